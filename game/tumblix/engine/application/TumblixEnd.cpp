// The application's end of run, and the rebuild of its pages when the
// window takes a new size.

#include "tumblix/engine/application/Tumblix.h"

#include "error/Log.h"
#include "file/BufferBinary.h"
#include "framework/GameEngine.h"
#include "framework/LocationDelegate.h"
#include "gui/PageFactory.h"
#include "screen/ScreenRegistry.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/host/FrontEnd.h"
#include "tumblix/engine/host/GameProfile.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/level/LevelCatalogue.h"
#include "tumblix/engine/records/KeepAside.h"

void Tumblix::end() {
  FrontEnd *frontEnd = FrontEnd::installed();
  // Only a game that ran has a snapshot and a profile worth writing; the
  // profile is saved even when the snapshot could not be. A refused run
  // played nothing worth either.
  if (state() == FRAMEWORK_RUNNING && !m_runRefused) {
    std::vector<String> notSaved;
    const String game = writeSnapshot();
    if (!game.isEmpty())
      notSaved.push_back(game);
    if (frontEnd && frontEnd->hasProfile()) {
      GameProfile &profile = frontEnd->profile();
      holdPlayerWithWaitingGame(profile);
      profile.save();
      for (const String &line : profile.filesNotSaved())
        notSaved.push_back(line);
    }
    // What the run could not save is lost to the player: the run ends
    // failed, saying each file and why where the player sees it.
    if (!notSaved.empty()) {
      String why = notSaved[0];
      for (size_t i = 1; i < notSaved.size(); ++i)
        why += L"; and " + notSaved[i];
      failRun(why);
    }
  }
  if (framework::GameEngine *engine = framework::GameEngine::current()) {
    engine->deactivate();
    framework::GameEngine::deleteCurrent();
  }
  GUI::PageFactory *pages = GUI::PageFactory::instance();
  if (frontEnd)
    frontEnd->trashMenuPages();
  pages->deletePageGroups();
  LevelCatalogue::destroy();
  pages->trashAll();
  pages->emptyTrash();
  // What the pages may have used outlives them.
  if (frontEnd)
    frontEnd->end();
  LocationDelegate::destroyInstance();
  Framework::end();
}

// A game kept in place for the whole data tree resumes only where the
// profile stands as it stood with it. Every way on from there passes the
// guard that moves the game aside first (a level's start, a reset), so a
// profile that moved while the game still waits moved by a way into a level
// that never started (the run ended on the loading page): it goes back.
void Tumblix::holdPlayerWithWaitingGame(GameProfile &profile) {
  if (m_snapshotAwaits.isEmpty() || !keepaside::somethingAt(snapshotPath()) ||
      profile.standing() == m_snapshotStanding)
    return;
  const GameProfile::Standing moved = profile.standing();
  profile.standAt(m_snapshotStanding);
  logLine(String::format(L"Profile: saved at level %u, where the saved game kept at the start "
                         L"stands, not at level %u, where a way into a level that did not start "
                         L"left it",
                         m_snapshotStanding.level + 1, moved.level + 1));
}

void Tumblix::refuseRun(const String &why) {
  m_runRefused = true;
  failRun(why);
}

void Tumblix::windowSizeChanged() {
  // Before the menu pages exist (the window opens before loading) there is
  // nothing to rebuild.
  if (m_startupStage <= 2)
    return;
  // The pages are made for the window they show on, so each is made again;
  // what the player had open over the screen (the pause card, the tester
  // options over it, a message waiting for OK) comes back as it stood.
  file::BufferBinary shown;
  writeShownPagesTo(shown);
  static const Symbol blank = SYM(L"blank");
  screen::ScreenRegistry &screens = screen::ScreenRegistry::instance();
  Symbol current = screens.currentScreenName();
  if (screens.hasScreen(blank))
    screens.switchScreen(blank);
  FrontEnd *frontEnd = FrontEnd::installed();
  if (frontEnd) {
    frontEnd->trashMenuPages();
    frontEnd->createMenuPages();
    if (Engine::instance()) {
      frontEnd->trashGamePages();
      frontEnd->createGamePages();
    }
  }
  GUI::PageFactory::instance()->reloadPageGroups();
  if (!current.isEmpty())
    screens.switchScreen(current);
  shown.seek(0);
  String why;
  if (!showPagesAgain(shown, why)) {
    // Records the new pages refuse (a page script that changed on reload):
    // the screen opens its own pages, as on a switch.
    logLine(String(L"Window resized: the pages shown are opened afresh: ") + why);
    if (!current.isEmpty() && screens.hasScreen(blank)) {
      screens.switchScreen(blank);
      screens.switchScreen(current);
    }
  }
  if (Engine *engine = Engine::instance())
    if (Level *level = engine->level())
      level->touch();
  if (frontEnd)
    frontEnd->windowResized();
}
