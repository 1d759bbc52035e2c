// The application's start-up: the system initialisation before loading, the
// game's layers, the seven stages after the framework's load steps (one per
// frame, so that the loading screen keeps drawing) and the first screen.

#include "tumblix/engine/application/Tumblix.h"

#include "animation/Skeleton.h"
#include "animation/SkeletonStore.h"
#include "audio/Library.h"
#include "audio/Player.h"
#include "error/Log.h"
#include "error/TerminalLine.h"
#include "file/Database.h"
#include "file/FileStatus.h"
#include "framework/BetaLog.h"
#include "framework/CorvaneDatabase.h"
#include "framework/GameEngine.h"
#include "framework/Shell.h"
#include "gui/PageFactory.h"
#include "screen/ScreenRegistry.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "threads/Socket.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/blocks/Block.h"
#include "tumblix/engine/host/FrontEnd.h"
#include "tumblix/engine/host/GameProfile.h"
#include "tumblix/engine/host/PageCalls.h"
#include "tumblix/engine/level/LevelCatalogue.h"
#include "tumblix/engine/records/KeepAside.h"
#include "video/Layer.h"
#include "video/LayerManager.h"

#include <vector>

String Tumblix::dataTreeLack(const String &folder) {
  if (file::isDirectory(folder + L"/config"))
    return String();
  return String(L"holds no data tree (its config folder is missing)");
}

void Tumblix::handleArguments(const container::Vector<String> &) {
  framework::BetaLog &events = framework::BetaLog::instance();
  events.logEvent(String(L"Build snapshot version"), String::format(L"%u", snapshotVersion()));
  events.logEvent(String(L"Build server version"), String(L"1"));
  events.logEvent(String(L"Build saved game version"), String(L"2"));

  CorvaneDatabase *database = corvaneDatabase();
  if (database)
    database->setLoadMonolithicSkeletonFile(true);

  if (framework::Shell *shell = framework::Shell::instance())
    shell->systemInitialize(shell->screenMetrics(), false, false, false, 0, iconPath(),
                            windowTitle());
  logLine(L"Initialized system");

  if (database) {
    database->textureManager().reserveBuffer(800000);
    database->reserveBuffer(20000);
  }
  audio::Player::instance().setChunkSize(2048);
}

void Tumblix::createLayers() {
  Framework::createLayers();
  struct Insertion {
    const wchar_t *layer;
    const wchar_t *after;
  };
  static const Insertion insertions[] = {{L"foregroundMenuUnder", L"foreground"},
                                         {L"foregroundMenuOver", L"foregroundMenu"},
                                         {L"foregroundHighest", L"foregroundMenuOver"}};
  video::LayerManager &layers = video::LayerManager::instance();
  for (const Insertion &insertion : insertions) {
    auto *layer = new video::Layer(Symbol::intern(insertion.layer));
    // Without the named layer there is nothing to put it after.
    if (!layers.insertLayerAfter(layer, Symbol::intern(insertion.after)))
      delete layer;
  }
}

void Tumblix::finishLoad1() {
  runStartupStage(m_startupStage);
  ++m_startupStage;
}

void Tumblix::runStartupStage(uint32_t stage) {
  FrontEnd *frontEnd = FrontEnd::installed();
  switch (stage) {
  case 0: {
    FPSMeter &meter = fpsMeter();
    meter.setFontName(SYM(L"fontSmall"));
    meter.setPosition(math::Vector2(290.0f, 470.0f));
    meter.setColor(math::Color(0.7f, 0.7f, 0.7f, 1.0f));
    break;
  }
  case 1:
    if (frontEnd) {
      GameProfile &profile = frontEnd->profile();
      profile.load();
      // A profile that did not open said so itself.
      if (!profile.unopened())
        logLine(L"Loaded user profile.");
      // A file refused is the player's all the same: where its copy is
      // kept is said where the player sees it, and so is a file the run
      // will not write, which costs the player this run's progress; both
      // before play.
      std::vector<String> lines = profile.filesSetAside();
      for (const String &line : profile.filesNotWritten())
        lines.push_back(line);
      for (const String &line : lines) {
        logLine(line);
        sayOnTerminal(line);
      }
    }
    break;
  case 2:
    if (frontEnd)
      frontEnd->createMenuPages();
    GUI::PageFactory::instance()->loadPageGroups();
    break;
  case 3:
    if (frontEnd)
      frontEnd->registerScreens();
    break;
  case 4: {
    auto *engine = new Engine;
    framework::GameEngine::setCurrent(engine);
    engine->activate();
    break;
  }
  case 5:
    Socket::startNetwork();
    if (frontEnd)
      frontEnd->requestServerAddress();
    logLine(L"Initialized socket system");
    break;
  case 6:
    preloadAssets();
    break;
  default:
    m_startupDone = true;
    break;
  }
}

void Tumblix::preloadAssets() {
  if (Database *database = Database::current()) {
    if (SkeletonStore *skeletons = SkeletonStore::of(*database))
      for (Symbol name : {SYM(L"pageScores"), SYM(L"titleBackground")})
        skeletons->skeleton(name)->touch(database);
    if (TextureManager *textures = TextureManager::of(*database))
      for (Symbol name : {SYM(L"earthLeft"), SYM(L"earthRight"), SYM(L"earthNorth")})
        textures->getTexture(name)->load();
    if (audio::Library *sounds = audio::Library::of(*database, false))
      for (Symbol name : {SYM(L"flyingSaucer"), SYM(L"flyingSaucerFast"),
                          SYM(L"flyingSaucerFastRightLeft"), SYM(L"intro")})
        if (audio::SoundBuffer *sound = sounds->lookup(name))
          sound->loadChunk();
  }
  if (FrontEnd *frontEnd = FrontEnd::installed())
    frontEnd->prepareDrawing();
  Engine::preloadTextures();
  Block::preloadTextures();
  Ball::preloadTextures();
}

void Tumblix::finishLoad3() {
  static const Symbol home = SYM(L"home");
  static const Symbol homeIntro = SYM(L"homeIntro");
  screen::ScreenRegistry &screens = screen::ScreenRegistry::instance();
  if (m_startLevelGiven) {
    // Started as on a fresh start: a snapshot's screen and pages (a pause
    // card) would stay over the level, whose own pages would never enter.
    log(String(L"Snapshot not read: a level to play was given"), false);
  } else if (!readSnapshot()) {
    log(String(L"No snapshot"), false);
    screens.switchScreen(homeIntro);
  } else {
    log(String(L"Loaded snapshot"), false);
    const Symbol current = screens.currentScreenName();
    if (current == home) {
      screens.switchScreen(homeIntro);
    } else if (current != homeIntro) {
      if (FrontEnd *frontEnd = FrontEnd::installed())
        frontEnd->skipTitleStart();
      enterPage(SYM(L"loadedSnapshot"));
    }
  }
  if (m_startLevelGiven)
    playStartLevel();
  GUI::PageFactory::instance()->touchShownPages();
}

void Tumblix::playStartLevel() {
  m_startLevelGiven = false;
  Engine *engine = Engine::instance();
  // A level chosen to play is played alone, as from level select.
  if (engine)
    engine->setMode(Engine::SINGLE_LEVEL);
  if (m_startLevel < LevelCatalogue::instance().levelCount()) {
    if (GameProfile *profile = FrontEnd::currentProfile()) {
      profile->prepareStart([profile, this] { profile->selectLevel(m_startLevel); });
      // The saved game there is not read, so it is not taken: the level's
      // start moves it aside before the end of the run saves the game in
      // its place, or the run does not start. A profile kept as it is saves
      // no game, so the file stays.
      if (engine && !profile->keptAsItIs() && keepaside::somethingAt(snapshotPath())) {
        m_levelGivenMovesSnapshot = true;
        guardMovesOn(*engine);
      }
    }
  } else {
    logLine(String::format(L"No level %u: the game has %u levels", m_startLevel,
                           LevelCatalogue::instance().levelCount()));
  }
  screen::ScreenRegistry::instance().switchScreen(SYM(L"game"));
  if (engine && !engine->restartLevel())
    refuseRun(String::format(L"--level %u: level %u did not start: ", m_startLevel,
                             engine->lastRefusal().level + 1) +
              engine->lastRefusal().account());
}
