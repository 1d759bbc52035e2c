/*
 * A game engine owns a render group, which it adds to the global render group table, and a script
 * manager built for the current database. Each frame it advances both unless the framework is
 * paused. activate() loads the options from a file under the database's engineConfig directory,
 * evaluates it as script and hands the dictionary to the framework. When that file is missing, the
 * defaults from writeOptions are saved instead. A single file-scope pointer marks the current
 * engine, and setCurrent also points the layer backdrop, the engine widget and the canvas clear
 * color at it.
 */
#include "framework/GameEngine.h"

#include "error/AssertHandler.h"
#include "error/Report.h"
#include "file/AtomicSave.h"
#include "file/Database.h"
#include "file/FileStatus.h"
#include "framework/Framework.h"
#include "gui/GameEngineWidget.h"
#include "gui/PageStateRecord.h"
#include "quip/Limits.h"
#include "quip/ReadContext.h"
#include "quip/ScriptManager.h"
#include "video/Canvas.h"
#include "video/Layer.h"
#include "video/RenderGroup.h"
#include "video/Window.h"
#include "xstring/Print.h"

namespace framework {

namespace {
// Set only through setCurrent; an engine's destructor resets it when that engine is the current
// one.
GameEngine *theCurrent = nullptr;

// With no current database, paths are built from "." instead.
String databaseRoot() {
  Database *database = Database::current();
  return database ? database->path() : String(L".");
}

// With a current database the manager is built on the database's script managers, else on its own;
// either way it gets the per-frame step limit from quip's limits.
quip::ScriptManager *makeScriptManager(Symbol name) {
  Database *database = Database::current();
  quip::ScriptManager *manager = database
                                     ? new quip::ScriptManager(database->scriptManagers(), name)
                                     : new quip::ScriptManager(name);
  manager->setMostStepsToEnd(quip::kMostStepsToEndInAFrame);
  return manager;
}
} // namespace

// The engine owns the render group and the script manager, and the destructor deletes both after
// taking the group out of the table.
GameEngine::GameEngine(Symbol name)
    : m_name(name), m_renderGroup(new video::RenderGroup(name)),
      m_scriptManager(makeScriptManager(name)) {
  video::RenderGroupTable::instance().add(m_renderGroup);
}

// Removal from the table is skipped when no table exists.
GameEngine::~GameEngine() {
  if (video::RenderGroupTable::exists())
    video::RenderGroupTable::instance().remove(m_renderGroup);
  delete m_renderGroup;
  delete m_scriptManager;
  clearPageSets();
  // Clearing the current engine also unlinks the backdrop and widget, so none of them keeps a
  // pointer to this deleted engine.
  if (theCurrent == this)
    setCurrent(nullptr);
}

// While the framework is paused, both the render group and the scripts stand still.
void GameEngine::update(float dt) {
  if (Framework::exists() && Framework::instance()->isPaused())
    return;
  m_renderGroup->update(dt);
  m_scriptManager->update(20, dt);
}

void GameEngine::render(video::Canvas &canvas) { m_renderGroup->render(canvas); }

// Draws nothing by default.
void GameEngine::renderLayer(video::Canvas &, Symbol) {}

void GameEngine::activate() {
  loadOptions();
  m_active = true;
}

void GameEngine::deactivate() {
  clearPageSets();
  m_active = false;
}

void GameEngine::reset() { m_renderGroup->clear(); }

String GameEngine::configDirectory() { return databaseRoot() + L"/engineConfig"; }

// With no database this is "./engineConfig/options.!".
String GameEngine::optionsPath() { return configDirectory() + L"/options.!"; }

void GameEngine::loadOptions() {
  String path = optionsPath();
  // When neither the file nor its ".bin" form exists, the defaults are written and not read back
  // this time.
  if (!file::exists(path) && !file::exists(path + L".bin")) {
    saveOptions();
    return;
  }
  // What the options hold of a wrong type is said under the file.
  quip::ReadContext reading(path);
  quip::Token options = m_scriptManager->evaluateFile(path);
  // Anything other than a dictionary is reported as a warning, and the options are left as they
  // were.
  if (!options.isDictionary()) {
    reportWarning(error::sourcePath(__FILE__).c_str(), __LINE__, L"loadOptions",
                  String(L"Options file ") + path + L" does not hold a dictionary");
    return;
  }
  // The dictionary is only applied when a framework exists.
  if (Framework::exists())
    Framework::instance()->readOptions(options.dictionary());
}

void GameEngine::saveOptions() {
  quip::Dictionary options;
  writeOptions(options);
  String path = optionsPath();
  // A folder that is missing or read-only, or a full disk, keeps the old
  // options and is reported by the save.
  file::AtomicSave out(path);
  // A header line naming the engine comes before the dictionary's text.
  xstring::print(out.file(), L"%% Game options for %S\n\n", m_name.text());
  xstring::print(out.file(), L"%S\n", quip::Token(options).toString().c_str());
  // The new file takes the old one's place only here.
  out.commit();
}

math::Vector2 GameEngine::viewCenter() { return video::Window::screenCenter(); }

// Each record is owned by the engine; clearPageSets deletes them, and deactivate and the
// destructor call it.
void GameEngine::addPageSet(Symbol name) { m_pageSets.push(new GUI::PageStateRecord(name)); }

void GameEngine::savePageSets() {
  for (uint32_t i = 0; i < m_pageSets.size(); ++i)
    m_pageSets[i]->save();
}

void GameEngine::restorePageSets() {
  for (uint32_t i = 0; i < m_pageSets.size(); ++i)
    m_pageSets[i]->restore();
}

void GameEngine::clearPageSets() {
  for (uint32_t i = 0; i < m_pageSets.size(); ++i)
    delete m_pageSets[i];
  m_pageSets.clear();
}

GameEngine *GameEngine::current() { return theCurrent; }

// Null is passed to all three links, but the clear color changes only for a non-null engine while
// a canvas exists.
void GameEngine::setCurrent(GameEngine *engine) {
  theCurrent = engine;
  video::Layer::setBackdrop(engine);
  GUI::GameEngineWidget::setCurrentEngine(engine, engine);
  if (engine && video::Canvas::instance())
    video::Canvas::instance()->setClearColor(engine->backgroundColor());
}

// The engine is detached before it is deleted, so its destructor finds it is no longer current.
void GameEngine::deleteCurrent() {
  GameEngine *engine = theCurrent;
  setCurrent(nullptr);
  delete engine;
}

NullEngine::NullEngine() : GameEngine(Symbol::intern(L"null")) {}

// With this override the null engine's options file sits straight in the database root, as
// "<root>/options.!".
String NullEngine::configDirectory() { return databaseRoot(); }

} // namespace framework
