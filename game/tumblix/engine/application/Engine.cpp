#include "tumblix/engine/application/Engine.h"

#include "error/Log.h"
#include "file/FileStatus.h"
#include "file/SavedFloat.h"
#include "framework/Framework.h"
#include "gui/PageFactory.h"
#include "platform/DeviceServices.h"
#include "quip/ScriptManager.h"
#include "screen/ScreenRegistry.h"
#include "tumblix/engine/host/FrontEnd.h"
#include "tumblix/engine/host/GameProfile.h"
#include "tumblix/engine/host/PageCalls.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/level/LevelCatalogue.h"

Engine::Engine() : GameEngine(SYM(L"engine")) {}

Engine::~Engine() { delete m_level; }

Engine *Engine::instance() { return dynamic_cast<Engine *>(framework::GameEngine::current()); }

void Engine::update(float dt) {
  bool modal = GUI::PageFactory::instance()->isModalPageShown();
  platform::setScreenTimeoutEnabled(m_state != PLAYING || modal);
  if (!shouldUpdate())
    return;
  m_stateTime += dt;
  if (m_level) {
    m_level->update(dt);
    if (m_state == PLAYING) {
      if (m_level->isComplete())
        setState(COMPLETE);
      else if (m_level->isFailed())
        setState(FAILED);
    }
  }
  if (m_state == COMPLETE && m_stateTime > 1.5f) {
    static const Symbol levelComplete = SYM(L"levelComplete");
    screen::ScreenRegistry &screens = screen::ScreenRegistry::instance();
    if (screens.hasScreen(levelComplete))
      screens.switchScreen(levelComplete);
  }
  GameEngine::update(dt);
}

void Engine::render(video::Canvas &canvas) {
  if (m_level)
    m_level->render(canvas);
  GameEngine::render(canvas);
}

void Engine::activate() {
  GameEngine::activate();
  if (FrontEnd *frontEnd = FrontEnd::installed())
    frontEnd->createGamePages();
}

void Engine::deactivate() {
  leaveLevel();
  if (FrontEnd *frontEnd = FrontEnd::installed())
    frontEnd->trashGamePages();
  GameEngine::deactivate();
}

void Engine::focusChanged(bool focused) {
  if (focused || FrontEnd::testerPlaying() || m_state != PLAYING || !m_level)
    return;
  if (m_level->state() != Level::TUTORIAL)
    enterPage(SYM(L"pause"));
}

bool Engine::handleEvent(const framework::InputEvent &event) {
  return m_state == PLAYING && m_level && m_level->handleEvent(event);
}

bool Engine::shouldUpdate() const {
  if (m_state == PLAYING && GUI::PageFactory::instance()->isModalPageShown())
    return false;
  return !(Framework::exists() && Framework::instance()->isPaused());
}

bool Engine::restartLevel() { return start(true); }

bool Engine::startLevel() { return start(false); }

bool Engine::startFromPlay(Symbol chosenOn, bool readAgain) {
  m_fromPlay = m_level != nullptr;
  m_chosenOn = chosenOn;
  const bool started = start(readAgain);
  m_fromPlay = false;
  m_chosenOn = Symbol();
  return started;
}

String Engine::currentLevelFilePath() {
  GameProfile *profile = FrontEnd::currentProfile();
  LevelCatalogue &catalogue = LevelCatalogue::instance();
  if (!profile || profile->currentLevel() >= catalogue.levelCount())
    return String();
  return levelFilePathOf(profile->currentLevel());
}

String Engine::levelFilePathOf(uint32_t level) {
  return configDirectory() + L"/" + LevelCatalogue::instance().levelName(level) + L".bin";
}

void Engine::readLevelFile() {
  m_levelFile.clear();
  m_levelFile.clearOverrun();
  m_levelFilePath = currentLevelFilePath();
  // A file that does not open leaves the buffer empty.
  if (!m_levelFilePath.isEmpty())
    m_levelFile.open(m_levelFilePath);
  m_levelFileLoaded = true;
}

void Engine::newLevel() {
  delete m_level;
  m_level = makeLevel();
}

PlayView *Engine::playView() const { return m_level; }

Level *Engine::makeLevel() { return new Level(this); }

// Missing is not unreadable: a file or folder there that the program may not
// read, or a folder in the file's place, is said so, with the system's reason.
String Engine::unreadWords(const String &path) {
  String reason;
  switch (file::readStatus(path, reason)) {
  case file::ReadStatus::MISSING:
    return L"is missing";
  case file::ReadStatus::UNREADABLE:
    return String(L"cannot be read (") + reason + L")";
  case file::ReadStatus::READS:
    break;
  }
  unsigned int size = 0;
  if (file::fileSize(path, size) && size == 0)
    return L"is empty";
  // There and readable, yet not loaded whole (larger than any level file).
  return L"cannot be read";
}

bool Engine::mayMoveOn(const MoveOn &move, String &why, String &file) const {
  if (m_moveGuard)
    m_moveGuard(move, why, file);
  return why.isEmpty();
}

bool Engine::refuseLevel(GameProfile &profile, const String &what, const String &detail,
                         const String &file, bool anyLevel) {
  m_refusal = LevelRefusal();
  m_refusal.level = profile.currentLevel();
  m_refusal.file = file.isEmpty() ? m_levelFilePath : file;
  m_refusal.what = what;
  m_refusal.detail = detail;
  m_refusal.fromPlay = m_fromPlay;
  m_refusal.anyLevel = anyLevel;
  logLine(String(L"Level not started: ") + m_refusal.account());
  if (FrontEnd *frontEnd = FrontEnd::installed())
    frontEnd->levelNotStarted(m_refusal);
  // Only now: the pages the player is taken back to show the level chosen
  // (the level list stays at it), while the profile is as before the way in.
  profile.levelRefused(m_refusal.level);
  return false;
}

// The level is read and checked before anything of the level in play goes:
// a start that does not happen leaves it (from play) or, as before, leaves
// the level and takes the player back to the menu.
bool Engine::start(bool readAgain) {
  m_refusal = LevelRefusal();
  // What a restart stops of the level in play goes with it.
  auto leavePlay = [this, readAgain] {
    if (readAgain)
      scriptManager().haltAll();
    leaveLevel();
  };
  GameProfile *profile = FrontEnd::currentProfile();
  // Without a profile there is no front end to play for, nor to tell.
  if (!profile) {
    leavePlay();
    m_refusal.what = L"there is no player profile";
    logLine(L"Level not started: there is no player profile");
    return false;
  }
  const String pathInPlay = m_levelFilePath;
  if (readAgain || !m_levelFileLoaded)
    readLevelFile();
  String what, detail, refusedFile;
  bool anyLevel = false;
  Level *fresh = nullptr;
  if (m_levelFilePath.isEmpty()) {
    what = L"the game has no such level";
    detail = String::format(L"there is no level %u: the game has %u", profile->currentLevel(),
                            LevelCatalogue::instance().levelCount());
  } else if (m_levelFile.size() == 0) {
    // An empty file is no level.
    what = String(L"its file ") + unreadWords(m_levelFilePath);
  } else {
    fresh = makeLevel();
    m_levelFile.seek(0);
    m_levelFile.clearOverrun();
    if (!fresh->load(m_levelFile)) {
      detail = file::savedRefusal();
      what = L"its file is damaged";
    } else {
      // What the new game is to take the place of gives way first, or the
      // level does not start; no other level would either.
      anyLevel = !mayMoveOn({MoveOn::START, profile->currentLevel()}, what, refusedFile);
    }
    if (!what.isEmpty()) {
      delete fresh;
      fresh = nullptr;
    }
  }
  if (!fresh) {
    if (!m_fromPlay) {
      leavePlay();
      return refuseLevel(*profile, what, detail, refusedFile, anyLevel);
    }
    refuseLevel(*profile, what, detail, refusedFile, anyLevel);
    // The level in play stays; its own file is read again at its next start.
    m_levelFilePath = pathInPlay;
    m_levelFileLoaded = false;
    return false;
  }

  // The start happens: the page it was chosen on goes first, so that it
  // does not hold the new level.
  if (!m_chosenOn.isEmpty())
    exitPage(m_chosenOn);
  leavePlay();
  m_level = fresh;
  m_levelIndex = profile->currentLevel();
  Symbol background = m_level->backgroundName();
  Symbol interior = m_level->interiorName();
  ++m_levelStarts;
  if (m_levelStarts % 5 == 0) {
    if (Framework *framework = Framework::instance()) {
      container::HashTable<Symbol, bool> keep;
      keep.put(background, true);
      keep.put(interior, true);
      framework->unloadTexturesExcept(keep);
      framework->releaseSounds();
    }
  } else {
    unloadOtherBackgrounds(background, interior);
  }
  m_level->start();
  // The way into the level keeps what it changed of the player's state.
  profile->levelStarted();
  beginLevel();
  return true;
}

void Engine::beginLevel() {
  if (!m_level)
    return;
  // A level is only started with a profile to play it for.
  GameProfile *profile = FrontEnd::currentProfile();
  if (!profile)
    return;
  logLine(String::format(L"Level begin: %d", int(profile->currentLevel())));
  setState(PLAYING);
  m_level->begin();
  if (m_mode == CAMPAIGN)
    profile->beginCampaign();
}

void Engine::leaveLevel() {
  GameEngine::reset();
  exitPage(SYM(L"tutorial"));
  exitPage(SYM(L"bonusCharge"));
  exitPage(SYM(L"shakeIt"));
  exitPage(SYM(L"ballIntro"));
  delete m_level;
  m_level = nullptr;
  m_state = IDLE;
  m_stateTime = 0.0f;
  m_newRecord = false;
}

void Engine::setState(uint32_t state) {
  if (state == m_state)
    return;
  m_state = state;
  m_stateTime = 0.0f;
  if (state == FAILED) {
    enterPage(SYM(L"levelFailed"));
    return;
  }
  if (state != COMPLETE)
    return;
  GameProfile *profile = FrontEnd::currentProfile();
  if (!profile)
    return;
  uint32_t level = profile->currentLevel();
  uint32_t completed = profile->levelsCompleted();
  uint32_t total = m_level ? m_level->total() : 0;
  uint32_t count = LevelCatalogue::instance().levelCount();
  if (level + 1 < count)
    profile->unlockLevel(level + 1);
  // The profile keeps one score a level of the catalogue.
  if (level < count && (completed <= level || profile->levelScore(level) < total)) {
    profile->setLevelScore(level, total);
    m_newRecord = true;
  }
  if (m_mode == CAMPAIGN) {
    profile->setCampaignScore(total + profile->campaignScore());
    profile->setCampaignLastLevel(level);
  }
  profile->completeLevel(level);
  profile->save();
}

void Engine::undoCampaignScore() {
  GameProfile *profile = FrontEnd::currentProfile();
  if (m_mode != CAMPAIGN || !m_level || !profile)
    return;
  uint32_t score = profile->campaignScore();
  uint32_t total = m_level->total();
  profile->setCampaignScore(score - (total < score ? total : score));
}
