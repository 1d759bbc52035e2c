// Asset query builtins: scripts list what a database holds, test for single
// assets, load assets ahead of their first use, reload skeletons and
// shaders, measure text and select a world. A database or font name that
// finds nothing fails the call; in a preloading list, an element that is no
// symbol or names nothing is reported and skipped, and the rest still load.

#include "animation/Skeleton.h"
#include "animation/SkeletonStore.h"
#include "audio/Library.h"
#include "audio/Player.h"
#include "audio/SoundBuffer.h"
#include "audio/SoundscapeManager.h"
#include "bindings/BindingDatabases.h"
#include "bindings/BindingRows.h"
#include "bindings/WorldAccess.h"
#include "framework/CorvaneDatabase.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "quip/Array.h"
#include "quip/Builtin.h"
#include "text/Font.h"
#include "text/FontFactory.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "video/Shader.h"

#include <utility>

namespace bindings {

namespace {

using quip::Interpreter;
using quip::Token;

// The names as executable symbols, in their order.
void pushNames(Interpreter *interpreter, const container::Vector<Symbol> &names) {
  quip::Array list(names.size());
  for (uint32_t i = 0; i < names.size(); ++i)
    list.set(Token(names[i], true), i);
  interpreter->push(Token(list, false));
}

// dbName, filter: the names of the database's manager of the kind.
void listNames(Interpreter *interpreter, int *error, const char *function,
               CorvaneDatabase::Kind kind) {
  Token filter, dbName;
  if (!quip::popArgument(interpreter, error, function, L"filter", quip::TYPE_STRING, filter))
    return;
  if (!quip::popArgument(interpreter, error, function, L"dbName", quip::TYPE_SYMBOL, dbName))
    return;
  if (CorvaneDatabase *database = namedDatabase(interpreter, error, function, dbName.symbol()))
    pushNames(interpreter, database->manager(kind).findNames(std::as_const(filter).string()));
}

void builtin_listAllTextures(Interpreter *interpreter, int *error) {
  listNames(interpreter, error, __func__, CorvaneDatabase::TEXTURES);
}

void builtin_listAllShapes(Interpreter *interpreter, int *error) {
  listNames(interpreter, error, __func__, CorvaneDatabase::SHAPES);
}

void builtin_listAllParticleSystems(Interpreter *interpreter, int *error) {
  listNames(interpreter, error, __func__, CorvaneDatabase::PARTICLE_SYSTEMS);
}

void builtin_listAllSounds(Interpreter *interpreter, int *error) {
  listNames(interpreter, error, __func__, CorvaneDatabase::AUDIO_LIBRARY);
}

void builtin_listAllBillboards(Interpreter *interpreter, int *error) {
  listNames(interpreter, error, __func__, CorvaneDatabase::BILLBOARDS);
}

void builtin_listAllObstacles(Interpreter *interpreter, int *error) {
  listNames(interpreter, error, __func__, CorvaneDatabase::OBSTACLES);
}

void builtin_listAllWorlds(Interpreter *interpreter, int *error) {
  listNames(interpreter, error, __func__, CorvaneDatabase::WORLDS);
}

// The store's manager lists its index or its loaded skeletons, as the
// database's settings chose.
void builtin_listAllSkeletons(Interpreter *interpreter, int *error) {
  listNames(interpreter, error, __func__, CorvaneDatabase::SKELETONS);
}

void builtin_listAllSoundscapes(Interpreter *interpreter, int *error) {
  Token filter;
  if (quip::popArgument(interpreter, error, __func__, L"filter", quip::TYPE_STRING, filter))
    pushNames(interpreter,
              audio::SoundscapeManager::instance().findNames(std::as_const(filter).string()));
}

// The factory's own order, filtered but not sorted again.
void builtin_listAllPages(Interpreter *interpreter, int *error) {
  Token filter;
  if (quip::popArgument(interpreter, error, __func__, L"filter", quip::TYPE_STRING, filter))
    pushNames(interpreter, GUI::PageFactory::instance()->pageNames(std::as_const(filter).string()));
}

// dbName, name: whether the database's manager of the kind holds the name.
void assetExists(Interpreter *interpreter, int *error, const char *function,
                 const wchar_t *argument, CorvaneDatabase::Kind kind) {
  Token name, dbName;
  if (!quip::popArgument(interpreter, error, function, argument, quip::TYPE_SYMBOL, name))
    return;
  if (!quip::popArgument(interpreter, error, function, L"dbName", quip::TYPE_SYMBOL, dbName))
    return;
  if (CorvaneDatabase *database = namedDatabase(interpreter, error, function, dbName.symbol()))
    quip::pushTruth(interpreter, database->manager(kind).contains(name.symbol()));
}

void builtin_billboardExists(Interpreter *interpreter, int *error) {
  assetExists(interpreter, error, __func__, L"billboardName", CorvaneDatabase::BILLBOARDS);
}

void builtin_particleSystemExists(Interpreter *interpreter, int *error) {
  assetExists(interpreter, error, __func__, L"particleSystem", CorvaneDatabase::PARTICLE_SYSTEMS);
}

void builtin_skeletonExists(Interpreter *interpreter, int *error) {
  assetExists(interpreter, error, __func__, L"skeletonName", CorvaneDatabase::SKELETONS);
}

// Each element of the "names" array that is a symbol, handed to touch in
// order; the others are reported and left out.
template <typename Touch>
void touchEach(Interpreter *interpreter, int *error, const char *function, const Token &names,
               Touch &&touch) {
  const quip::Array &list = names.array();
  for (uint32_t i = 0; i < list.count(); ++i) {
    if (list[i].isSymbol())
      touch(list[i].symbol());
    else
      quip::builtinError(interpreter, error, function,
                         String::format(L"element %u is no symbol: ", i) +
                             list[i].toReportString());
  }
}

bool popNames(Interpreter *interpreter, int *error, const char *function, Token &names) {
  return quip::popArgument(interpreter, error, function, L"names", quip::TYPE_ARRAY, names);
}

void builtin_touchPages(Interpreter *interpreter, int *error) {
  const char *function = __func__;
  Token names;
  if (!popNames(interpreter, error, function, names))
    return;
  touchEach(interpreter, error, function, names, [&](Symbol name) {
    if (GUI::Page *page = GUI::PageFactory::page(name))
      page->touch();
    else
      quip::builtinError(interpreter, error, function, String(L"no page named ") + name.text());
  });
}

// Sample data loads only into an open audio device; without one the call
// loads nothing and reports no names.
void builtin_touchSounds(Interpreter *interpreter, int *error) {
  const char *function = __func__;
  Token names;
  if (!popNames(interpreter, error, function, names))
    return;
  CorvaneDatabase *database = currentDatabase(interpreter, error, function);
  if (!database)
    return;
  bool open = audio::Player::exists() && audio::Player::instance().isInitialized();
  touchEach(interpreter, error, function, names, [&](Symbol name) {
    if (!open)
      return;
    if (audio::SoundBuffer *sound = database->audioLibrary().lookup(name))
      sound->loadChunk();
    else
      quip::builtinError(interpreter, error, function, String(L"no sound named ") + name.text());
  });
}

// A missing name loads the texture manager's placeholder.
void builtin_touchTextures(Interpreter *interpreter, int *error) {
  Token names;
  if (!popNames(interpreter, error, __func__, names))
    return;
  CorvaneDatabase *database = currentDatabase(interpreter, error, __func__);
  if (!database)
    return;
  touchEach(interpreter, error, __func__, names,
            [&](Symbol name) { database->textureManager().getTexture(name)->load(); });
}

// A missing name touches the store's placeholder.
void builtin_touchSkeletons(Interpreter *interpreter, int *error) {
  Token names;
  if (!popNames(interpreter, error, __func__, names))
    return;
  CorvaneDatabase *database = currentDatabase(interpreter, error, __func__);
  if (!database)
    return;
  touchEach(interpreter, error, __func__, names,
            [&](Symbol name) { database->skeletonStore().skeleton(name)->touch(database); });
}

void builtin_refreshSkeletons(Interpreter *interpreter, int *error) {
  Token dbName;
  if (!quip::popArgument(interpreter, error, __func__, L"dbName", quip::TYPE_SYMBOL, dbName))
    return;
  if (CorvaneDatabase *database = namedDatabase(interpreter, error, __func__, dbName.symbol()))
    database->skeletonStore().refreshSkeletons();
}

void builtin_refreshShaders(Interpreter *, int *) { video::Shader::releaseAll(); }

// The database on top, the skeleton below it.
void builtin_skeletonTotalAnimationTime(Interpreter *interpreter, int *error) {
  Token dbName, skeleton;
  if (!quip::popArgument(interpreter, error, __func__, L"database", quip::TYPE_SYMBOL, dbName))
    return;
  if (!quip::popArgument(interpreter, error, __func__, L"skeleton", quip::TYPE_SYMBOL, skeleton))
    return;
  CorvaneDatabase *database = namedDatabase(interpreter, error, __func__, dbName.symbol());
  if (!database)
    return;
  animation::Skeleton *found = database->skeletonStore().skeleton(skeleton.symbol());
  interpreter->push(Token(found->totalAnimationTime()));
}

// string, fontName: the font of the current database; null after a report.
Font *popFont(Interpreter *interpreter, int *error, const char *function, Token &string) {
  Token fontName;
  if (!quip::popArgument(interpreter, error, function, L"fontName", quip::TYPE_SYMBOL, fontName))
    return nullptr;
  if (!quip::popArgument(interpreter, error, function, L"string", quip::TYPE_STRING, string))
    return nullptr;
  CorvaneDatabase *database = currentDatabase(interpreter, error, function);
  if (!database)
    return nullptr;
  Font *font = database->fontFactory().font(fontName.symbol());
  if (!font)
    quip::builtinError(interpreter, error, function,
                       String(L"no font named ") + fontName.symbol().text());
  return font;
}

void builtin_stringWidth(Interpreter *interpreter, int *error) {
  Token string;
  if (Font *font = popFont(interpreter, error, __func__, string))
    interpreter->push(Token(font->stringWidth(std::as_const(string).string(), false, 0.0f)));
}

// The font's line height; the string is taken but not measured.
void builtin_stringHeight(Interpreter *interpreter, int *error) {
  Token string;
  if (Font *font = popFont(interpreter, error, __func__, string))
    interpreter->push(Token(font->height()));
}

// A name the world manager does not list leaves no world selected.
void builtin_selectWorld(Interpreter *interpreter, int *error) {
  Token name;
  if (!quip::popArgument(interpreter, error, __func__, L"name", quip::TYPE_SYMBOL, name))
    return;
  CorvaneDatabase *database = currentDatabase(interpreter, error, __func__);
  if (!database)
    return;
  WorldAccess *worlds = worldAccess();
  if (!worlds) {
    quip::builtinError(interpreter, error, __func__, L"no worlds in this program");
    return;
  }
  worlds->selectWorld(*database, name.symbol());
}

const Binding g_rows[] = {
    {L"listAllTextures", builtin_listAllTextures},
    {L"listAllSoundscapes", builtin_listAllSoundscapes},
    {L"listAllPages", builtin_listAllPages},
    {L"listAllShapes", builtin_listAllShapes},
    {L"listAllSkeletons", builtin_listAllSkeletons},
    {L"listAllParticleSystems", builtin_listAllParticleSystems},
    {L"listAllSounds", builtin_listAllSounds},
    {L"listAllBillboards", builtin_listAllBillboards},
    {L"listAllObstacles", builtin_listAllObstacles},
    {L"listAllWorlds", builtin_listAllWorlds},
    {L"billboardExists", builtin_billboardExists},
    {L"particleSystemExists", builtin_particleSystemExists},
    {L"skeletonExists", builtin_skeletonExists},
    {L"touchPages", builtin_touchPages},
    {L"touchSounds", builtin_touchSounds},
    {L"touchTextures", builtin_touchTextures},
    {L"touchSkeletons", builtin_touchSkeletons},
    {L"refreshSkeletons", builtin_refreshSkeletons},
    {L"refreshShaders", builtin_refreshShaders},
    {L"skeletonTotalAnimationTime", builtin_skeletonTotalAnimationTime},
    {L"stringWidth", builtin_stringWidth},
    {L"stringHeight", builtin_stringHeight},
    {L"selectWorld", builtin_selectWorld},
};

} // namespace

BindingRows assetQueryBindings() { return rowsOf(g_rows); }

} // namespace bindings
