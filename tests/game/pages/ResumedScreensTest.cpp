// A saved game's shown pages against its screen and its game: the game's
// own application with a level in play. Each case leaves the game on a
// screen with some pages shown and the engine in some state, and saves it.
// Pages that play leaves together resume as saved; pages that do not (a
// card of play over a menu, a screen without its own page, a failed level
// without its card) are refused whole, naming the page and the screen, and
// the file is kept aside: nothing of it is taken.

#include "FrontEndWorld.h"
#include "ResumedPagesSupport.h"
#include "gamesupport/TestPages.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "screen/ScreenRegistry.h"
#include "support/TempFolder.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/level/Level.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using namespace resumedpages;

class ResumedScreens : public ResumedPages {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ResumedPages::SetUp());
    ASSERT_NO_FATAL_FAILURE(play());
  }

  // The game left on the screen with these pages shown and the engine in
  // that state, the level kept.
  static void leave(const wchar_t *screen, std::initializer_list<const wchar_t *> shown,
                    uint32_t state) {
    // The state first: a failed one raises its card.
    Engine::instance()->setState(state);
    GUI::PageFactory &pages = *GUI::PageFactory::instance();
    for (Symbol name : pages.pageNames())
      pages.lookup(name)->setState(GUI::Page::INACTIVE);
    screen::ScreenRegistry::instance().setCurrentByName(Symbol::intern(screen));
    for (const wchar_t *name : shown)
      pages.lookup(Symbol::intern(name))->setState(GUI::Page::ACTIVE);
  }

  static bool shows(const wchar_t *name) {
    const GUI::Page *page = GUI::PageFactory::page(Symbol::intern(name));
    return page && (page->state() == GUI::Page::ENTER || page->state() == GUI::Page::ACTIVE);
  }

  static std::vector<std::string> shownNames() {
    std::vector<std::string> names;
    GUI::PageFactory &pages = *GUI::PageFactory::instance();
    for (Symbol name : pages.openPageNames())
      names.push_back(utf8(name.toString()));
    return names;
  }
};

// Every case a screen, the pages shown on it and the engine's state, with
// the refusal's reason, or none for a game play leaves so.
TEST_F(ResumedScreens, PagesThatNoPlayLeavesTogetherAreRefusedNamingThePageAndTheScreen) {
  gametest::addPage(L"scripted");
  const uint32_t playing = Engine::PLAYING, failed = Engine::FAILED, complete = Engine::COMPLETE;
  struct Case {
    const char *what;
    const wchar_t *screen;
    std::initializer_list<const wchar_t *> shown;
    uint32_t state;
    const char *reason; // null: taken
  };
  const Case cases[] = {
      {"the pause card over play", L"game", {L"game", L"pause"}, playing, nullptr},
      {"play, left without the pause card", L"game", {L"game"}, playing, nullptr},
      {"the tester options over the pause card",
       L"game",
       {L"game", L"pause", L"optionsTester"},
       playing,
       nullptr},
      {"the level's title over play",
       L"game",
       {L"game", L"ballIntro", L"bonusCharge"},
       playing,
       nullptr},
      {"a failed level under its card", L"game", {L"game", L"levelFailed"}, failed, nullptr},
      {"the level complete cards",
       L"levelComplete",
       {L"levelCompleteOverlay", L"levelCompleteStage1"},
       complete,
       nullptr},
      {"the level loading over the level's scores",
       L"campaignScores",
       {L"campaignScores", L"levelLoading"},
       complete,
       nullptr},
      {"a locked level's notice over the level list",
       L"levelSelect",
       {L"levelSelect", L"levelLocked"},
       playing,
       nullptr},
      {"the question on posting scores over the level list",
       L"levelSelect",
       {L"levelSelect", L"globalScoresRequest"},
       playing,
       nullptr},
      {"the reset question over the options",
       L"options",
       {L"optionsHome", L"resetCampaign"},
       playing,
       nullptr},
      {"the home menu with its title's intro still on",
       L"home",
       {L"homeBackground", L"home", L"homeIntro"},
       playing,
       nullptr},
      {"the fade over a resumed game, on the options",
       L"options",
       {L"optionsHome", L"loadedSnapshot"},
       playing,
       nullptr},
      {"a page a script built, over the home menu",
       L"home",
       {L"homeBackground", L"home", L"scripted"},
       playing,
       nullptr},

      {"the home menu with only the pause card",
       L"home",
       {L"pause"},
       playing,
       "the page \"pause\" shows on the screen \"home\", where the game never shows it"},
      {"the tutorial over the home menu",
       L"home",
       {L"homeBackground", L"home", L"tutorial"},
       playing,
       "the page \"tutorial\" shows on the screen \"home\", where the game never shows it"},
      {"play with the reset question over it",
       L"game",
       {L"game", L"pause", L"resetCampaign"},
       playing,
       "the page \"resetCampaign\" shows on the screen \"game\", where the game never shows it"},
      {"the level list's notice over the home menu",
       L"home",
       {L"homeBackground", L"home", L"levelLocked"},
       playing,
       "the page \"levelLocked\" shows on the screen \"home\", where the game never shows it"},
      {"play without its page",
       L"game",
       {L"pause"},
       playing,
       "the screen \"game\" shows without its page \"game\""},
      {"the home menu without its buttons",
       L"home",
       {L"homeBackground"},
       playing,
       "the screen \"home\" shows without its page \"home\""},
      {"the level complete screen without its score card",
       L"levelComplete",
       {L"levelCompleteOverlay"},
       complete,
       "the screen \"levelComplete\" shows without its page \"levelCompleteStage1\""},
      {"a failed level without its card",
       L"game",
       {L"game"},
       failed,
       "the screen \"game\" shows a failed level without its page \"levelFailed\""},
      {"the failed card over a level in play",
       L"game",
       {L"game", L"levelFailed"},
       playing,
       "the page \"levelFailed\" shows on the screen \"game\" over a level that has not failed "
       "(the game's state is 0)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    leave(c.screen, c.shown, c.state);
    const std::string bytes = write();
    // What stands before the read: play under the pause card.
    leave(L"game", {L"game", L"pause"}, playing);
    const Level *level = Engine::instance()->level();
    folder.write("snapshot.bin", bytes);
    testing::internal::CaptureStderr();
    const bool taken = app->readSnapshot();
    const std::string said = testing::internal::GetCapturedStderr();
    if (!c.reason) {
      EXPECT_TRUE(taken) << said;
      EXPECT_EQ(said.find("Snapshot refused"), std::string::npos) << said;
      EXPECT_EQ(screen::ScreenRegistry::instance().currentScreenName(), Symbol::intern(c.screen));
      for (const wchar_t *name : c.shown)
        if (std::wstring(name) != L"loadedSnapshot") {
          EXPECT_TRUE(shows(name)) << utf8(String(name)) << " is not shown";
        }
      continue;
    }
    EXPECT_FALSE(taken);
    EXPECT_NE(said.find(std::string("Snapshot refused: ") + c.reason +
                        ". It is kept as snapshot.bin.damaged."),
              std::string::npos)
        << said;
    // Kept aside whole, and nothing of it taken.
    EXPECT_FALSE(folder.exists("snapshot.bin"));
    EXPECT_EQ(folder.read("snapshot.bin.damaged"), bytes);
    std::filesystem::remove(folder.path("snapshot.bin.damaged"));
    EXPECT_EQ(screen::ScreenRegistry::instance().currentScreenName(), SYM(L"game"));
    // Every page as before any showed, as at the start of a run.
    EXPECT_EQ(shownNames(), std::vector<std::string>());
    EXPECT_EQ(Engine::instance()->level(), level);
    EXPECT_EQ(Engine::instance()->state(), playing);
  }
}

} // namespace
