/*
 * Checks the screen table that registerGameScreens installs in the screen registry: which names
 * are screens, which pages a screen opens, how a switch enters and exits pages, that switching to
 * the current screen does nothing, and that leaving home unloads one texture. Each test's fixture
 * points the framework's documents at the fixture folder and registers the screens. It tears down
 * the registry, user profile and level catalogue singletons before the framework base, so every
 * test starts from fresh singletons. Pages made with addPage go to the page factory, where a
 * switch can find them by name.
 */
#include "tumblix/screen/GameScreens.h"
#include "file/Database.h"
#include "framework/CorvaneDatabase.h"
#include "gamesupport/CountedTexture.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "screen/Screen.h"
#include "screen/ScreenRegistry.h"
#include "support/FrameworkTestSupport.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "tumblix/engine/level/LevelCatalogue.h"
#include "tumblix/scores/UserProfile.h"

#include <map>
#include <string>
#include <vector>

using gametest::CountedTexture;

namespace {

class GameScreensTest : public testing_support::FrameworkTest {
protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    framework->documents = folder.path();
    screen::registerGameScreens();
  }
  // The game singletons go first and the framework base last, the reverse of SetUp, so they are
  // gone before the framework they were made under.
  void TearDown() override {
    screen::ScreenRegistry::destroyInstance();
    UserProfile::destroy();
    LevelCatalogue::destroy();
    FrameworkTest::TearDown();
  }

  // Interns the name and gives the page to the page factory, so a screen that opens a page of that
  // name finds this one; the test keeps only the pointer, to read its state.
  GUI::Page *addPage(const wchar_t *name) {
    auto *page = new GUI::Page;
    page->setName(Symbol::intern(name));
    GUI::PageFactory::instance()->addPage(page);
    return page;
  }

  screen::ScreenRegistry &screens() { return screen::ScreenRegistry::instance(); }
};

} // namespace

// Checks all thirteen names, with the failing name printed next to a missing screen, and that
// registering leaves no screen current.
TEST_F(GameScreensTest, RegistersTheThirteenScreensWithNoneCurrent) {
  const wchar_t *names[] = {L"blank",         L"calibration",    L"campaignComplete",
                            L"campaignStart", L"campaignScores", L"game",
                            L"help",          L"home",           L"homeIntro",
                            L"levelComplete", L"levelSelect",    L"options",
                            L"savedScores"};
  for (const wchar_t *name : names) {
    const screen::Screen *s = screens().getScreen(Symbol::intern(name));
    ASSERT_NE(s, nullptr) << Symbol::intern(name).text();
    EXPECT_EQ(s->name(), Symbol::intern(name));
  }
  // These are page names only: a page a screen opens is not a screen itself.
  for (const wchar_t *notAScreen : {L"homeBackground", L"optionsHome"})
    EXPECT_FALSE(screens().hasScreen(Symbol::intern(notAScreen)));
  EXPECT_EQ(screens().currentScreen(), nullptr);
  // The lists of two screens, as samples of the table.
  const screen::Screen *options = screens().getScreen(SYM(L"options"));
  EXPECT_TRUE(options->opensPage(SYM(L"optionsHome")));
  const screen::Screen *complete = screens().getScreen(SYM(L"levelComplete"));
  EXPECT_TRUE(complete->opensPage(SYM(L"levelCompleteOverlay")));
  EXPECT_TRUE(complete->opensPage(SYM(L"levelCompleteStage1")));
  // A second registration replaces them all.
  screens().switchScreen(SYM(L"game"));
  screen::registerGameScreens();
  EXPECT_EQ(screens().currentScreen(), nullptr);
}

// Each case starts on blank, switches to "from", enters the extra pages by hand, ages every page
// by half a second, then switches to "to" and checks the listed pages. ANY leaves a page's state
// unchecked.
TEST_F(GameScreensTest, ScreenSwitchesEnterAndLeaveTheRightPages) {
  enum Expect { ACTIVE, INACTIVE, ANY };
  struct Case {
    const char *what;
    const wchar_t *from;
    // Pages shown before the switch (besides those "from" opens).
    std::vector<const wchar_t *> shownBefore;
    const wchar_t *to;
    std::vector<std::pair<const wchar_t *, Expect>> after;
  };
  const Case cases[] = {
      {"home to options exits all three",
       L"home",
       {L"homeIntro"},
       L"options",
       {{L"homeBackground", INACTIVE},
        {L"home", INACTIVE},
        {L"homeIntro", INACTIVE},
        {L"optionsHome", ACTIVE}}},
      {"intro to home keeps the background and the intro",
       L"homeIntro",
       {},
       L"home",
       {{L"homeBackground", ACTIVE}, {L"homeIntro", ACTIVE}, {L"home", ACTIVE}}},
      {"blank exits in-game pages too",
       L"game",
       {L"pause", L"levelFailed"},
       L"blank",
       {{L"game", INACTIVE}, {L"pause", INACTIVE}, {L"levelFailed", INACTIVE}}},
      {"game opens the game page alone",
       L"home",
       {},
       L"game",
       {{L"game", ACTIVE}, {L"home", INACTIVE}, {L"homeBackground", INACTIVE}}},
  };
  std::map<std::wstring, GUI::Page *> pages;
  for (const wchar_t *name : {L"game", L"home", L"homeBackground", L"homeIntro", L"optionsHome",
                              L"pause", L"levelFailed"})
    pages[name] = addPage(name);
  // Every switch of a page into enter is counted: a page kept on view is not
  // entered again.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Going through blank first means a case starts from the blank screen, not from wherever the
    // previous case ended.
    screens().switchScreen(SYM(L"blank"));
    screens().switchScreen(Symbol::intern(c.from));
    for (const wchar_t *shown : c.shownBefore)
      pages[shown]->enter();
    // A page that stays on view keeps its state time running.
    for (auto &page : pages)
      page.second->update(0.5f);
    // Every page now has half a second of state time, so a page entered again by this switch would
    // start its time anew and fail the check below.
    screens().switchScreen(Symbol::intern(c.to));
    EXPECT_EQ(screens().currentScreenName(), Symbol::intern(c.to));
    for (const auto &[name, expect] : c.after) {
      const uint32_t state = pages[name]->state();
      if (expect == ACTIVE) {
        EXPECT_EQ(state, uint32_t(GUI::Page::ACTIVE)) << Symbol::intern(name).text();
        // Kept on view: not entered anew.
        if (screens().getScreen(Symbol::intern(c.from))->opensPage(Symbol::intern(name))) {
          EXPECT_GT(pages[name]->stateTime(), 0.0f) << Symbol::intern(name).text();
        }
      } else if (expect == INACTIVE) {
        EXPECT_EQ(state, uint32_t(GUI::Page::INACTIVE)) << Symbol::intern(name).text();
      }
    }
  }
}

TEST_F(GameScreensTest, SwitchingToTheCurrentScreenDoesNothing) {
  GUI::Page *game = addPage(L"game");
  std::vector<std::string> events;
  // Static, so the captureless lambda below can reach this test's vector without capturing it.
  static std::vector<std::string> *logged;
  logged = &events;
  // The current script manager and event log are kept so the last line can put them back for later
  // tests.
  quip::ScriptManager *scripts = screen::ScreenRegistry::scriptManager();
  screen::ScreenRegistry::EventLog log = screen::ScreenRegistry::eventLog();
  screen::ScreenRegistry::setServices(scripts, [](const String &event, const String &data) {
    container::Vector<char> a, b;
    event.toUtf8(a);
    data.toUtf8(b);
    logged->push_back(std::string(a.data()) + ":" + b.data());
  });
  screens().switchScreen(SYM(L"game"));
  ASSERT_EQ(events.size(), 1u);
  screens().update(0.25f);
  game->exit();
  // The switch reports false, logs no event and does not enter the page that was exited by hand.
  EXPECT_FALSE(screens().switchScreen(SYM(L"game")));
  EXPECT_EQ(events.size(), 1u);
  // No enter: the page left alone stays out.
  EXPECT_EQ(game->state(), uint32_t(GUI::Page::INACTIVE));
  screens().update(0.25f);
  // Two updates of 0.25 s give 0.5 s, so the no-op switch did not restart the screen's time.
  EXPECT_FLOAT_EQ(screens().currentScreen()->time(), 0.5f);
  screen::ScreenRegistry::setServices(scripts, log);
}

// The counter handed to each CountedTexture is read after screen switches: leaving home moves
// "titleSplat"'s counter from 0 to 1, and "other"'s stays at 0.
TEST_F(GameScreensTest, LeavingHomeGivesBackTheTitlePicture) {
  int title = 0, other = 0;
  TextureManager &textures = corvaneDatabase()->textureManager();
  textures.addTexture(new CountedTexture(L"titleSplat", title));
  textures.addTexture(new CountedTexture(L"other", other));
  // Whatever the switches write to stderr is captured and dropped, keeping the test output quiet.
  testing::internal::CaptureStderr();
  // Game to blank never passes through home, so the title counter stays 0.
  screens().switchScreen(SYM(L"game"));
  screens().switchScreen(SYM(L"blank"));
  EXPECT_EQ(title, 0);
  // Only the move from home to game counts once.
  screens().switchScreen(SYM(L"home"));
  screens().switchScreen(SYM(L"game"));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(title, 1);
  EXPECT_EQ(other, 0);
  // Leaving any other screen unloads nothing.
  for (const wchar_t *name : {L"options", L"levelSelect", L"blank"})
    screens().switchScreen(Symbol::intern(name));
  // Still 1: options, levelSelect and blank unload nothing when left.
  EXPECT_EQ(title, 1);
}
