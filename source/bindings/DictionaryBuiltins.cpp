// Dictionary and object builtins: a widget of a page, an object of the
// current world, a billboard prototype, a shape, the framework and the
// current game engine read a script's dictionary, or describe themselves in
// a new one. A page, widget, object or database that is not there fails the
// call, which then applies and pushes nothing.

#include "billboard/Billboard.h"
#include "billboard/Billboard2D.h"
#include "billboard/Billboard2DManager.h"
#include "billboard/Billboard3D.h"
#include "bindings/BindingDatabases.h"
#include "bindings/BindingRows.h"
#include "bindings/NumberArguments.h"
#include "bindings/WorldAccess.h"
#include "framework/CorvaneDatabase.h"
#include "framework/Framework.h"
#include "framework/GameEngine.h"
#include "gui/LoadWidget.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "gui/Widget.h"
#include "quip/Builtin.h"
#include "quip/Dictionary.h"
#include "quip/ReadContext.h"
#include "shape/ShapeManager.h"

#include <utility>

namespace bindings {

namespace {

using quip::Interpreter;
using quip::Token;

// page, widget: the widget of that name in the page; null after a report.
GUI::Widget *popWidget(Interpreter *interpreter, int *error, const char *function) {
  Token widgetName, pageName;
  if (!quip::popArgument(interpreter, error, function, L"widget", quip::TYPE_SYMBOL, widgetName))
    return nullptr;
  if (!quip::popArgument(interpreter, error, function, L"page", quip::TYPE_SYMBOL, pageName))
    return nullptr;
  GUI::Page *page = GUI::PageFactory::page(pageName.symbol());
  if (!page) {
    quip::builtinError(interpreter, error, function,
                       String(L"no page named ") + quip::shownName(pageName.symbol().text()));
    return nullptr;
  }
  GUI::Widget *widget = page->findWidget(widgetName.symbol());
  if (!widget)
    quip::builtinError(interpreter, error, function,
                       String(L"no widget named ") + quip::shownName(widgetName.symbol().text()) +
                           L" in page " + quip::shownName(pageName.symbol().text()));
  return widget;
}

void builtin_readDict(Interpreter *interpreter, int *error) {
  Token dict;
  if (!quip::popArgument(interpreter, error, __func__, L"dict", quip::TYPE_DICTIONARY, dict))
    return;
  if (GUI::Widget *widget = popWidget(interpreter, error, __func__)) {
    CallScope call(__func__);
    GUI::loadWidget(*widget, dict.dictionary());
  }
}

void builtin_writeDict(Interpreter *interpreter, int *error) {
  GUI::Widget *widget = popWidget(interpreter, error, __func__);
  if (!widget)
    return;
  quip::Dictionary written;
  widget->write(written);
  interpreter->push(Token(written));
}

// The world side of the calling script's database; null after a report.
WorldAccess *worldsOf(Interpreter *interpreter, int *error, const char *function,
                      CorvaneDatabase *&database) {
  database = scriptDatabase(interpreter, error, function);
  if (!database)
    return nullptr;
  WorldAccess *worlds = worldAccess();
  if (!worlds)
    quip::builtinError(interpreter, error, function, L"no worlds in this program");
  return worlds;
}

void builtin_objectReadDict(Interpreter *interpreter, int *error) {
  Token dict, name;
  if (!quip::popArgument(interpreter, error, __func__, L"dict", quip::TYPE_DICTIONARY, dict))
    return;
  if (!quip::popArgument(interpreter, error, __func__, L"name", quip::TYPE_SYMBOL, name))
    return;
  CorvaneDatabase *database = nullptr;
  WorldAccess *worlds = worldsOf(interpreter, error, __func__, database);
  String failure;
  CallScope call(__func__);
  if (worlds && !worlds->readObject(*database, name.symbol(), dict.dictionary(), failure))
    quip::builtinError(interpreter, error, __func__, failure);
}

void builtin_objectWriteDict(Interpreter *interpreter, int *error) {
  Token name;
  if (!quip::popArgument(interpreter, error, __func__, L"name", quip::TYPE_SYMBOL, name))
    return;
  CorvaneDatabase *database = nullptr;
  WorldAccess *worlds = worldsOf(interpreter, error, __func__, database);
  if (!worlds)
    return;
  quip::Dictionary written;
  String failure;
  if (worlds->writeObject(*database, name.symbol(), written, failure))
    interpreter->push(Token(written));
  else
    quip::builtinError(interpreter, error, __func__, failure);
}

// dbName, name: the database's prototype of that name (a placeholder, with
// the manager's warning, when none is defined); null after a report.
Billboard2D *popPrototype(Interpreter *interpreter, int *error, const char *function,
                          CorvaneDatabase *&database) {
  Token name, dbName;
  if (!quip::popArgument(interpreter, error, function, L"name", quip::TYPE_SYMBOL, name))
    return nullptr;
  if (!quip::popArgument(interpreter, error, function, L"dbName", quip::TYPE_SYMBOL, dbName))
    return nullptr;
  database = namedDatabase(interpreter, error, function, dbName.symbol());
  return database ? database->billboard2DManager().billboard(name.symbol()) : nullptr;
}

// Changed in place: billboards made from it afterwards take the new settings.
void builtin_prototypeRead(Interpreter *interpreter, int *error) {
  Token dict;
  if (!quip::popArgument(interpreter, error, __func__, L"dict", quip::TYPE_DICTIONARY, dict))
    return;
  CorvaneDatabase *database = nullptr;
  if (Billboard2D *prototype = popPrototype(interpreter, error, __func__, database)) {
    CallScope call(__func__);
    prototype->read(database, dict.dictionary());
  }
}

void writePrototype(Interpreter *interpreter, int *error, const char *function) {
  CorvaneDatabase *database = nullptr;
  Billboard2D *prototype = popPrototype(interpreter, error, function, database);
  if (!prototype)
    return;
  quip::Dictionary written;
  prototype->write(written);
  interpreter->push(Token(written));
}

void builtin_prototypeWrite(Interpreter *interpreter, int *error) {
  writePrototype(interpreter, error, __func__);
}

void builtin_describeBillboard(Interpreter *interpreter, int *error) {
  writePrototype(interpreter, error, __func__);
}

// The prototype it replaces is deleted: billboards copy a prototype's
// settings when made, so none keeps it.
void builtin_defineBillboard(Interpreter *interpreter, int *error) {
  Token dict, name, dbName;
  if (!quip::popArgument(interpreter, error, __func__, L"dict", quip::TYPE_DICTIONARY, dict))
    return;
  if (!quip::popArgument(interpreter, error, __func__, L"name", quip::TYPE_SYMBOL, name))
    return;
  if (!quip::popArgument(interpreter, error, __func__, L"dbName", quip::TYPE_SYMBOL, dbName))
    return;
  if (CorvaneDatabase *database = namedDatabase(interpreter, error, __func__, dbName.symbol())) {
    CallScope call(__func__);
    database->billboard2DManager().define(name.symbol(), dict.dictionary());
  }
}

// dbName, dictionary, flipStr: a billboard of the kind with default
// settings reads the dictionary, toggles its flips once by the text's flags
// and describes itself whole.
template <typename Kind>
void flipBillboard(Interpreter *interpreter, int *error, const char *function) {
  Token flipStr, dictionary, dbName;
  if (!quip::popArgument(interpreter, error, function, L"flipStr", quip::TYPE_STRING, flipStr))
    return;
  if (!quip::popArgument(interpreter, error, function, L"dictionary", quip::TYPE_DICTIONARY,
                         dictionary))
    return;
  if (!quip::popArgument(interpreter, error, function, L"dbName", quip::TYPE_SYMBOL, dbName))
    return;
  CorvaneDatabase *database = namedDatabase(interpreter, error, function, dbName.symbol());
  if (!database)
    return;
  Kind billboard;
  {
    CallScope call(function);
    billboard.read(database, dictionary.dictionary());
  }
  billboard.flip(Billboard::parseFlip(std::as_const(flipStr).string()));
  quip::Dictionary written;
  billboard.write(written);
  interpreter->push(Token(written));
}

void builtin_flipBillboard2D(Interpreter *interpreter, int *error) {
  flipBillboard<Billboard2D>(interpreter, error, __func__);
}

void builtin_flipBillboard3D(Interpreter *interpreter, int *error) {
  flipBillboard<Billboard3D>(interpreter, error, __func__);
}

void builtin_frameworkRead(Interpreter *interpreter, int *error) {
  Token config;
  if (!quip::popArgument(interpreter, error, __func__, L"config", quip::TYPE_DICTIONARY, config))
    return;
  if (!Framework::exists()) {
    quip::builtinError(interpreter, error, __func__, L"no framework");
    return;
  }
  CallScope call(__func__);
  Framework::instance()->readOptions(config.dictionary());
}

void builtin_gameEngineRead(Interpreter *interpreter, int *error) {
  Token config;
  if (!quip::popArgument(interpreter, error, __func__, L"config", quip::TYPE_DICTIONARY, config))
    return;
  framework::GameEngine *engine = framework::GameEngine::current();
  if (!engine) {
    quip::builtinError(interpreter, error, __func__, L"no game engine is current");
    return;
  }
  CallScope call(__func__);
  engine->readOptions(config.dictionary());
}

// Without an engine, an empty dictionary.
void gameEngineWrite(Interpreter *interpreter, int *) {
  quip::Dictionary written;
  if (framework::GameEngine *engine = framework::GameEngine::current())
    engine->writeOptions(written);
  interpreter->push(Token(written));
}

const Binding g_rows[] = {
    {L"readDict", builtin_readDict},
    {L"writeDict", builtin_writeDict},
    {L"objectReadDict", builtin_objectReadDict},
    {L"objectWriteDict", builtin_objectWriteDict},
    {L"prototypeRead", builtin_prototypeRead},
    {L"prototypeWrite", builtin_prototypeWrite},
    {L"describeBillboard", builtin_describeBillboard},
    {L"defineBillboard", builtin_defineBillboard},
    {L"flipBillboard2D", builtin_flipBillboard2D},
    {L"flipBillboard3D", builtin_flipBillboard3D},
    // The shape definitions' own builtin, which their loading scripts use too.
    {L"defineShape", shape::builtin_defineShape},
    {L"frameworkRead", builtin_frameworkRead},
    {L"gameEngineRead", builtin_gameEngineRead},
    {L"gameEngineWrite", gameEngineWrite},
};

} // namespace

BindingRows objectBindings() { return rowsOf(g_rows); }

} // namespace bindings
