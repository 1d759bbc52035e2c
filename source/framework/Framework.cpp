/*
 * Builds and tears down the program's framework. The constructor installs each asset kind's makers
 * and loaders and routes the particle frame time and database load messages back to the framework.
 * It then makes the framework's database at ".", registers it as current, and gives it a script
 * manager and a render group. The destructor unhooks these and releases the layers, pictures,
 * script manager, render group and database. Between the two, the framework steps through the
 * splash, loading and running states, releases graphics and sounds across all registered
 * databases, and keeps frame counts, a histogram and notes of slow frames.
 */
#include "framework/Framework.h"

#include "animation/TextureAnimations.h"
#include "assert/Assert.h"
#include "audio/Library.h"
#include "billboard/SplitImage.h"
#include "error/AssertHandler.h"
#include "error/Clock.h"
#include "error/Log.h"
#include "error/Report.h"
#include "file/Localization.h"
#include "framework/BetaLog.h"
#include "framework/BillboardAssets.h"
#include "framework/CorvaneDatabase.h"
#include "framework/DropAssets.h"
#include "framework/FontAssets.h"
#include "framework/GameEngine.h"
#include "framework/InputState.h"
#include "framework/MeshAssets.h"
#include "framework/ParticleAssets.h"
#include "framework/ShapeAssets.h"
#include "framework/Shell.h"
#include "framework/SkeletonAssets.h"
#include "framework/SoundAssets.h"
#include "framework/TextureAssets.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "gui/PageStateRecord.h"
#include "particle/FrameTime.h"
#include "quip/Limits.h"
#include "quip/ScriptManager.h"
#include "quip/ScriptManagerRegistry.h"
#include "quipbuiltins/BuiltinTable.h"
#include "screen/ScreenRegistry.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "texture/TexturePool.h"
#include "video/BufferObject.h"
#include "video/Canvas.h"
#include "video/Layer.h"
#include "video/LayerManager.h"
#include "video/RenderGroup.h"
#include "video/Shader.h"
#include "video/Window.h"

#include <SDL.h>
#include <cstdlib>

namespace {

// Not set by the constructor: setInstance installs it, and the destructor clears it only when it
// points at this framework.
Framework *theFramework = nullptr;

// Screens log each entry to the beta log.
void logScreenEvent(const String &event, const String &data) {
  framework::BetaLog::instance().logEvent(event, data);
}

// An error report takes the window out of full screen so that its message
// can be seen.
void prepareScreenForError() {
  // The pointer must be free to answer the error.
  framework::InputState::instance().setInputGrabbed(SDL_GRAB_OFF);
  if (video::Window *window = video::Window::instance())
    if (window->fullscreen())
      window->setFullscreen(false);
}

// The database's load messages and the particles' frame step come from the
// framework while there is one; both sit below it and cannot ask it.
void frameworkLoadMessage(const String &text, bool enabled) {
  if (Framework::exists())
    Framework::instance()->log(text, enabled);
  else if (enabled)
    logLine(text);
}

float frameworkFrameTime() {
  // Without a framework, particles step by a fixed 0.033 seconds.
  return Framework::exists() ? Framework::instance()->frameTime() : 0.033f;
}

} // namespace

String buildFlagsText() {
  String flags;
  // A fixed list, so the text is always " SHIP PALM USE_OPENGL OPENGL_ES USE_SDL USE_STB
  // USE_SDL_MIXER".
  for (const wchar_t *flag : {L" SHIP", L" PALM", L" USE_OPENGL", L" OPENGL_ES", L" USE_SDL",
                              L" USE_STB", L" USE_SDL_MIXER"})
    flags += flag;
  return flags;
}

Framework::Framework() {
  error::AssertHandler::registerInstance(new error::CorvaneAssertHandler);
  Clock::startClock();
  // Seeds rand from the clock, so each run gets a different sequence.
  srand(currentTimeMilliseconds());

  // Before the first script manager, so that it binds the language's builtins.
  quip::installBuiltins();
  installTextureAssets();
  installSoundAssets();
  installBillboardAssets();
  installParticleAssets();
  setParticleFrameTimeSource(frameworkFrameTime);
  installSkeletonAssets();
  installDropAssets();
  installFontAssets();
  animation::installTextureAnimations();
  installMeshAssets();
  installShapeAssets();
  // Installed before the database is made, so its load messages go through Framework::log once an
  // instance is set.
  CorvaneDatabase::setLogSink(frameworkLoadMessage);
  static const Symbol name = Symbol::intern(L"framework");
  m_database = new CorvaneDatabase(name, String(L"."));
  Database::registerDatabase(m_database);
  Database::setCurrent(name);
  m_scriptManager = new quip::ScriptManager(m_database->scriptManagers(), name);
  // Caps the script steps so that one frame cannot run scripts without end.
  m_scriptManager->setMostStepsToEnd(quip::kMostStepsToEndInAFrame);

  m_frameworkGroup = new video::RenderGroup(name);
  // Held in the group table until placeOnLayers hands it to the foreground layer, which then owns
  // it.
  video::RenderGroupTable::instance().add(m_frameworkGroup);

  // The engine's builtins, when the program installed them (the bindings
  // sit above the framework, so it reaches them only through the hook).
  if (quip::BuiltinRegistrar registrar = quip::engineBuiltinRegistrar())
    registrar(m_scriptManager->builtins(), false);

  video::DisplayHost::setInstance(&m_displayHost);
  framework::setErrorScreenHook(prepareScreenForError);
  screen::ScreenRegistry::setServices(m_scriptManager, logScreenEvent);
}

int Framework::DisplayHost::orientation() {
  framework::Shell *shell = framework::Shell::instance();
  return shell ? shell->orientation() : 0;
}

bool Framework::DisplayHost::framesSuspended() {
  framework::Shell *shell = framework::Shell::instance();
  return shell && shell->framesSuspended();
}

int Framework::DisplayHost::inputGrabMode() { return framework::InputState::instance().grabMode(); }

void Framework::DisplayHost::setInputGrabbed(int mode) {
  framework::InputState::instance().setInputGrabbed(mode);
}

math::Vector2 Framework::DisplayHost::worldToScreen(const math::Vector2 &point) {
  framework::GameEngine *engine = framework::GameEngine::current();
  return engine ? engine->viewTransform().worldToScreen(point) : point;
}

float Framework::DisplayHost::worldLengthToScreen(float length) {
  framework::GameEngine *engine = framework::GameEngine::current();
  return engine ? engine->viewTransform().scaleX(length) : length;
}

Framework::~Framework() {
  // Clears the display host only if it is still this framework's, so a newer host is left in
  // place.
  if (&video::DisplayHost::instance() == &m_displayHost)
    video::DisplayHost::setInstance(nullptr);
  framework::setErrorScreenHook(nullptr);
  // Likewise, clears the screen services only if they still use this script manager.
  if (screen::ScreenRegistry::scriptManager() == m_scriptManager)
    screen::ScreenRegistry::setServices(nullptr, nullptr);
  // The layers may outlive the framework; they must not keep its parts.
  bool groupOnLayer = takeOffLayers();
  // Pictures give their textures back to the database, so they go first.
  delete m_loadingScreen;
  m_loadingScreen = nullptr;
  m_splash.clear();
  // Everything from the constructor's script-manager, group and database block is released under
  // this one test, and each pointer is nulled after its delete.
  if (m_scriptManager) {
    delete m_scriptManager;
    m_scriptManager = nullptr;
    // A group placed on a layer that is gone went with it.
    if (groupOnLayer || !m_frameworkGroupPlaced) {
      // Deleted here when it was never placed, or when takeOffLayers just removed it. A placed
      // group found on no layer is left alone.
      video::RenderGroupTable::instance().remove(m_frameworkGroup);
      delete m_frameworkGroup;
    }
    m_frameworkGroup = nullptr;
    video::RenderGroupTable::destroyInstance();
    // The database lives as long as the framework that made it.
    if (Database::find(m_database->name()) == m_database)
      Database::unregisterDatabase(m_database);
    delete m_database;
    m_database = nullptr;
    Clock::releaseStartClock();
    xstring::Localization::release();
  }
  delete m_texturePool;
  m_texturePool = nullptr;
  for (uint32_t i = 0; i < m_pageSets.size(); ++i)
    delete m_pageSets[i];
  for (uint32_t i = 0; i < m_scriptLibraries.size(); ++i)
    delete m_scriptLibraries[i];
  if (theFramework == this)
    theFramework = nullptr;
}

Framework *Framework::instance() { return theFramework; }
bool Framework::exists() { return theFramework != nullptr; }
void Framework::setInstance(Framework *framework) { theFramework = framework; }

void Framework::destroyInstance() {
  // The pointer is cleared before the delete, so code run by the destructor sees no framework; for
  // example, frameworkLoadMessage then falls back to logLine.
  Framework *framework = theFramework;
  theFramework = nullptr;
  delete framework;
}

bool Framework::handleEvent(const framework::InputEvent &) { return true; }

void Framework::failRun(const String &why) {
  logLine(why + L"; the program will end with status 1");
  // Keeps only the first reason; later failures are logged but not stored.
  if (m_failure.isEmpty())
    m_failure = why;
  // Without a frame limit nothing else would end it: a window with nothing
  // more to do would stay.
  setQuit(true);
}

void Framework::setPaused(bool paused) {
  m_paused = paused;
  // The caption marks the paused state by appending " (paused)" to the window title.
  if (video::Window *window = video::Window::instance())
    window->setCaption(paused ? windowTitle() + L" (paused)" : windowTitle());
}

// Sounds that play keep their chunks; the player's own release stops them.
void Framework::releaseSounds() {
  // Visits every registered database, and asks each for its audio library with false as the second
  // argument.
  for (Symbol name : Database::names())
    if (Database *database = Database::find(name))
      if (audio::Library *library = audio::Library::of(*database, false))
        library->freeUnusedChunks();
}

namespace {
// Every texture of every registered database that the keep test spares not
// gives up its GL copy; it loads again when next drawn.
template <typename Keep> void unloadTextures(Keep keeps) {
  for (Symbol name : Database::names()) {
    Database *database = Database::find(name);
    // Uses the existing texture manager, so a database that has none is skipped rather than given
    // one.
    TextureManager *textures = database ? existingTextureManager(*database) : nullptr;
    for (uint32_t i = 0; textures && i < textures->count(); ++i)
      if (!keeps(textures->at(i)->name()))
        textures->at(i)->unload();
  }
}
} // namespace

void Framework::releaseGraphics(const container::Vector<Symbol> *keep) {
  video::Shader::releaseAll();
  video::BufferObjectPool::instance().releaseAll();
  // A null keep list spares nothing, so every texture is unloaded; shaders and buffer objects are
  // always released first.
  unloadTextures([keep](Symbol name) { return keep && keep->indexOf(name) >= 0; });
}

void Framework::unloadTexturesExcept(const container::HashTable<Symbol, bool> &keep) {
  unloadTextures([&keep](Symbol name) { return keep.contains(name); });
}

TexturePool &Framework::texturePool() {
  // Made on first use against the database that is current at that moment.
  if (!m_texturePool)
    m_texturePool = new TexturePool(Database::current(), String(L"frameworkTexturePool"));
  return *m_texturePool;
}

void Framework::log(const String &text, bool enabled) {
  if (enabled)
    logLine(text);
}

void Framework::releaseAll() {
  releaseGraphics();
  releaseSounds();
}

String Framework::iconPath() {
  Database *database = Database::current();
  String root = database ? database->path() : String(L".");
  return root + L"/" + applicationName() + L".png";
}

void Framework::setState(FrameworkState state) {
  // Setting the same state again is ignored, so the state timer is not reset. Entering loading
  // drops the splash and loads the loading screen, and entering running releases it.
  if (state == m_state)
    return;
  m_state = state;
  m_stateTime = 0.0;
  if (state == FRAMEWORK_LOADING) {
    m_splash.clear();
    loadLoadingScreen();
  } else if (state == FRAMEWORK_RUNNING) {
    releaseLoadingScreen();
  }
}

void Framework::updateSplash(float dt) {
  m_splash.update(dt);
  // The splash's end is what moves the framework into loading.
  if (m_splash.isFinished())
    setState(FRAMEWORK_LOADING);
}

void Framework::updateLoading(float) { loadSequence(); }

void Framework::preRender(video::Canvas &canvas) {
  canvas.clear(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH |
               video::Canvas::CLEAR_STENCIL);
}

void Framework::loadScriptLibraries() {
  for (uint32_t i = 0; i < m_scriptLibraries.size(); ++i) {
    // Libraries load in the order they were added; a failed load raises an assertion that names
    // the file.
    bool loaded = scriptManager().loadScriptLibrary(*m_scriptLibraries[i]);
    CORVANE_ASSERT_TEXT_MSG(
        loaded, L"scriptManager().loadScriptLibrary( *m_scriptLibraryFilename.get( i ) )",
        *m_scriptLibraries[i]);
  }
}

void Framework::addScriptLibrary(const String &fileName) {
  m_scriptLibraries.push(new String(fileName));
}

String Framework::stringValue(Symbol key) const {
  // A missing key, or a value that is not a string, gives an empty String.
  const quip::Token *value = m_strings.lookupTyped(key, quip::TYPE_STRING);
  return value && value->isString() ? value->string() : String();
}

void Framework::addPageSet(Symbol name) { m_pageSets.push(new GUI::PageStateRecord(name)); }

void Framework::savePageSets() {
  for (uint32_t i = 0; i < m_pageSets.size(); ++i)
    m_pageSets[i]->save();
}

void Framework::restorePageSets() {
  for (uint32_t i = 0; i < m_pageSets.size(); ++i)
    m_pageSets[i]->restore();
}

void Framework::countFrame(uint32_t elapsedMilliseconds) {
  // These totals feed frameRateText, and the histogram keeps each frame's duration.
  ++m_frameCount;
  m_frameMilliseconds += elapsedMilliseconds;
  m_histogram.add(elapsedMilliseconds);
}

void Framework::noteSlowFrame(uint32_t elapsedMilliseconds, uint32_t threadMilliseconds) {
  SlowFrames::Frame frame;
  frame.number = m_frameCount;
  frame.milliseconds = elapsedMilliseconds;
  frame.threadMilliseconds = threadMilliseconds;
  frame.screen = screen::ScreenRegistry::instance().currentScreenName();
  // The shown page whose state changed last: the page change the frame
  // came with.
  const GUI::PageFactory &pages = *GUI::PageFactory::instance();
  const GUI::Page *newest = nullptr;
  // Among the pages that are not inactive, the one with the smallest stateTime wins; with <=, a
  // tie goes to the later page in the name list.
  for (uint32_t i = 0; i < pages.pageNames().size(); ++i) {
    const GUI::Page *page = pages.lookup(pages.pageNames()[i]);
    if (page && page->state() != GUI::Page::INACTIVE &&
        (!newest || page->stateTime() <= newest->stateTime()))
      newest = page;
  }
  if (newest) {
    static const wchar_t *const states[] = {L"entering", L"active", L"exiting"};
    frame.page = newest->name();
    // states is indexed by the page's state value.
    frame.pageState = states[newest->state()];
  }
  m_slowFrames.note(frame);
}

void Framework::placeOnLayers() {
  static const Symbol backgroundInput = Symbol::intern(L"backgroundInput");
  static const Symbol foreground = Symbol::intern(L"foreground");
  static const Symbol cursor = Symbol::intern(L"cursor");
  static const Symbol videoCapture = Symbol::intern(L"videoCapture");
  video::LayerManager &layers = video::LayerManager::instance();
  // With no layers, nothing is placed and the group stays unplaced, so the destructor deletes it
  // itself.
  if (!layers.layerCount())
    return;
  // The framework takes background input as an event handler, while the FPS meter and the capture
  // are drawn on the cursor and videoCapture layers.
  layers.getLayer(backgroundInput).addEventHandler(this);
  // As a group, so that the layer updates it and retires its finished
  // children; the layer then owns it.
  layers.getLayer(foreground).addRenderGroup(m_frameworkGroup);
  m_frameworkGroupPlaced = true;
  layers.getLayer(cursor).addRenderable(&m_fpsMeter);
  layers.getLayer(videoCapture).addRenderable(&m_capture);
}

bool Framework::takeOffLayers() {
  if (!video::LayerManager::exists())
    return false;
  bool groupFound = false;
  video::LayerManager &layers = video::LayerManager::instance();
  for (uint32_t i = 0; i < layers.layerCount(); ++i) {
    video::Layer &layer = layers.getLayerAt(i);
    // Each loop repeats until its removal fails, so copies added more than once all come off.
    while (layer.removeEventHandler(this)) {
    }
    // Reports whether the group was still on a layer, which tells the destructor to delete it
    // itself.
    while (layer.removeRenderGroup(m_frameworkGroup))
      groupFound = true;
    while (layer.removeRenderable(&m_fpsMeter)) {
    }
    while (layer.removeRenderable(&m_capture)) {
    }
  }
  return groupFound;
}

String Framework::frameRateText() const {
  // Gives 0 when either count is zero, avoiding a division by zero. For example, 120 frames in
  // 4000 ms give 30.00 frames per second over 4.00 seconds.
  double rate = m_frameCount && m_frameMilliseconds
                    ? double(m_frameCount) * 1000.0 / double(m_frameMilliseconds)
                    : 0.0;
  return String::format(L"FrameRate: %.2f frames per second (%d frames in %.2f seconds)\n", rate,
                        int(m_frameCount), double(m_frameMilliseconds) * 0.001);
}
