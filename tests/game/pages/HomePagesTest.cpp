// The pages that open the game: the intro's timed events and hand-over to
// the home screen, the textures it gives back and its restart when restored;
// the home menu's buttons and the mode each sets around its switch; the
// fade over a resumed game.

#include "FrontEndWorld.h"
#include "gamesupport/TestPages.h"

#include "file/BufferBinary.h"
#include "framework/CorvaneDatabase.h"
#include "gamesupport/CountedTexture.h"
#include "gui/PageSound.h"
#include "gui/SkeletonWidget.h"
#include "screen/Screen.h"
#include "texture/TextureManager.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/GamePages.h"
#include "tumblix/gui/PageHome.h"
#include "tumblix/gui/PageHomeIntro.h"
#include "tumblix/gui/PageLoadedSnapshot.h"
#include "tumblix/screen/GameScreens.h"

#include <string>
#include <vector>

using enginetest::EngineTest;

using gametest::NotingSounds;
using gametest::utf8;

namespace {

// Each screen entered, with the engine's mode at that moment.
class Switches : public screen::ScreenListener {
public:
  void screenEntered(screen::Screen *current, Symbol) override {
    screens.push_back(utf8(current->name().toString()));
    Engine *engine = Engine::instance();
    modes.push_back(engine ? engine->mode() : 99u);
  }
  std::vector<std::string> screens;
  std::vector<uint32_t> modes;
};

const std::vector<std::string> introEvents{"flyingSaucerFast", "flyingSaucerFastRightLeft",
                                           "flyingSaucer", "intro"};

class HomePages : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    testing::internal::CaptureStderr();
    engine->activate();
    GUI::createMenuPages();
    screen::registerGameScreens();
    testing::internal::GetCapturedStderr();
    GUI::setPageSoundPlayer(&sounds);
    screens().addListener(&switches);
    intro = page<GUI::PageHomeIntro>(L"homeIntro");
    home = page<GUI::PageHome>(L"home");
  }
  void TearDown() override {
    screens().removeListener(&switches);
    GUI::setPageSoundPlayer(nullptr);
    GUI::trashMenuPages();
    engine->deactivate();
    EngineTest::TearDown();
  }
  template <typename P> P *page(const wchar_t *name) {
    return dynamic_cast<P *>(GUI::PageFactory::page(Symbol::intern(name)));
  }
  screen::ScreenRegistry &screens() { return screen::ScreenRegistry::instance(); }
  void switchTo(const wchar_t *name) {
    testing::internal::CaptureStderr();
    screens().switchScreen(Symbol::intern(name));
    testing::internal::GetCapturedStderr();
  }
  // Plays the intro from its entry with frames of the step, until the
  // given time; returns what it played.
  std::vector<std::string> runIntro(float step, float until) {
    sounds.played.clear();
    testing::internal::CaptureStderr();
    for (float t = 0.0f; t < until; t += step)
      intro->update(step);
    testing::internal::GetCapturedStderr();
    return sounds.played;
  }

  NotingSounds sounds;
  Switches switches;
  GUI::PageHomeIntro *intro = nullptr;
  GUI::PageHome *home = nullptr;
};

} // namespace

TEST_F(HomePages, TheIntroFiresItsFourEventsInOrderOncePerEntryEvenUnderOneLongFrame) {
  ASSERT_NE(intro, nullptr);
  ASSERT_NE(home, nullptr);
  switchTo(L"homeIntro");
  ASSERT_EQ(intro->state(), uint32_t(GUI::Page::ACTIVE));
  EXPECT_EQ(page<GUI::Page>(L"homeBackground")->state(), uint32_t(GUI::Page::ACTIVE));
  home->title()->setAnimationTime(7.0f);
  switches.screens.clear();

  // One 3 s frame passes all four thresholds.
  EXPECT_EQ(runIntro(3.0f, 3.0f), introEvents);
  EXPECT_EQ(switches.screens, std::vector<std::string>{"home"});
  EXPECT_EQ(home->title()->animationTime(), 0.0f);
  // The intro stays up under the arriving menu, and fires nothing more.
  EXPECT_EQ(intro->state(), uint32_t(GUI::Page::ACTIVE));
  EXPECT_EQ(home->state(), uint32_t(GUI::Page::ENTER));
  EXPECT_TRUE(runIntro(3.0f, 3.0f).empty());

  // Entered again, it plays them all again; in quarter seconds the hand-over
  // comes with the frame that passes 2.6 s.
  switchTo(L"blank");
  EXPECT_EQ(intro->state(), uint32_t(GUI::Page::INACTIVE));
  intro->intro()->setAnimationTime(2.0f);
  switchTo(L"homeIntro");
  EXPECT_EQ(intro->intro()->animationTime(), 0.0f);
  EXPECT_EQ(
      runIntro(0.25f, 2.5f),
      (std::vector<std::string>{"flyingSaucerFast", "flyingSaucerFastRightLeft", "flyingSaucer"}));
  EXPECT_EQ(screens().currentScreenName(), SYM(L"homeIntro"));
  EXPECT_EQ(runIntro(0.25f, 0.25f), std::vector<std::string>{"intro"});
  EXPECT_EQ(screens().currentScreenName(), SYM(L"home"));
}

TEST_F(HomePages, LeavingTheIntroGivesBackItsEightTextures) {
  const wchar_t *names[] = {L"loadingBlockBlue",
                            L"loadingBlockGreen",
                            L"loadingBlockMagenta",
                            L"loadingBlockOrange",
                            L"loadingBlockRed",
                            L"loadingBlockTeal",
                            L"ulvLogo",
                            L"mainGlowSquare",
                            L"titleSplat"};
  int unloads[9] = {};
  TextureManager &textures = corvaneDatabase()->textureManager();
  for (int i = 0; i < 9; ++i)
    textures.addTexture(new gametest::CountedTexture(names[i], unloads[i]));
  switchTo(L"homeIntro");
  runIntro(3.0f, 3.0f);
  for (int count : unloads)
    EXPECT_EQ(count, 0);
  // Options closes the intro (and leaving home gives back the title's splat).
  switchTo(L"options");
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(unloads[i], 1) << utf8(String(names[i]));
}

TEST_F(HomePages, AnIntroRestoredMidPlayStartsOver) {
  struct Case {
    const char *what;
    bool shown;
    uint32_t restored;
    size_t events;
  };
  for (const Case c : {Case{"active", true, GUI::Page::ACTIVE, 4},
                       Case{"inactive", false, GUI::Page::INACTIVE, 0}}) {
    SCOPED_TRACE(c.what);
    switchTo(c.shown ? L"homeIntro" : L"blank");
    runIntro(1.0f, 2.0f);
    file::BufferBinary bytes;
    intro->serialize(bytes);
    bytes.seek(0);
    switchTo(L"blank");
    intro->deserialize(bytes);
    EXPECT_EQ(intro->state(), c.restored);
    EXPECT_EQ(intro->stateTime(), 0.0f);
    EXPECT_EQ(runIntro(3.0f, 3.0f).size(), c.events);
  }
}

TEST_F(HomePages, PlaySetsTheCampaignModeBeforeItsSwitchAndLevelsTheLevelsModeAfterIt) {
  struct Case {
    const char *what;
    bool campaign;
    uint32_t modeBefore;
    const char *screen;
    uint32_t modeAtSwitch;
    uint32_t modeAfter;
  };
  const Case cases[] = {
      {"play, no campaign", false, Engine::SINGLE_LEVEL, "campaignStart", Engine::CAMPAIGN,
       Engine::CAMPAIGN},
      {"play, a campaign at level 3", true, Engine::SINGLE_LEVEL, "game", Engine::CAMPAIGN,
       Engine::CAMPAIGN},
      {"levels", false, Engine::CAMPAIGN, "levelSelect", Engine::CAMPAIGN, Engine::SINGLE_LEVEL},
      {"options", false, Engine::NO_MODE, "options", Engine::NO_MODE, Engine::NO_MODE},
  };
  writeLevel(2);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    switchTo(L"home");
    profile().selectLevel(0);
    profile().setCampaignInProgress(c.campaign);
    profile().setCampaignLevel(c.campaign ? 2 : 0);
    engine->setMode(c.modeBefore);
    switches.screens.clear();
    switches.modes.clear();
    GUI::GameButton *button = home->playButton();
    if (std::string(c.screen) == "levelSelect")
      button = home->levelsButton();
    else if (std::string(c.screen) == "options")
      button = home->optionsButton();
    testing::internal::CaptureStderr();
    button->click();
    // A second press finds the screen switched already.
    button->click();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(switches.screens, std::vector<std::string>{c.screen});
    EXPECT_EQ(switches.modes, std::vector<uint32_t>{c.modeAtSwitch});
    EXPECT_EQ(engine->mode(), c.modeAfter);
    if (c.campaign) {
      // The campaign's level is made current and started.
      EXPECT_EQ(profile().currentLevel(), 2u);
      EXPECT_NE(engine->level(), nullptr);
      EXPECT_NE(log.find("Level begin: 2"), std::string::npos) << log;
    } else {
      EXPECT_EQ(profile().currentLevel(), 0u);
    }
  }
  EXPECT_EQ(home->playButton()->name(), SYM(L"play"));
}

TEST_F(HomePages, TheResumedGamesCoverPlaysIntroAndLeavesAfterASecondActive) {
  auto *cover = page<GUI::PageLoadedSnapshot>(L"loadedSnapshot");
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->layerName(), SYM(L"foregroundHighest"));
  cover->enter();
  EXPECT_EQ(sounds.played, std::vector<std::string>{"intro"});
  EXPECT_EQ(cover->state(), uint32_t(GUI::Page::ACTIVE));
  cover->update(0.5f);
  cover->update(0.45f);
  EXPECT_EQ(cover->state(), uint32_t(GUI::Page::ACTIVE));
  cover->update(0.1f);
  EXPECT_EQ(cover->state(), uint32_t(GUI::Page::INACTIVE));
  EXPECT_EQ(sounds.played.size(), 1u);

  // It tells only of the run that resumed a game: a saved game's reader
  // puts it away (and the next resume's entry fades from black again),
  // while its record, read back in the same run, keeps it mid-fade.
  EXPECT_FALSE(cover->outlastsItsRun());
  cover->enter();
  cover->update(0.5f);
  file::BufferBinary bytes;
  cover->serialize(bytes);
  bytes.seek(0);
  cover->deserialize(bytes);
  EXPECT_EQ(cover->state(), uint32_t(GUI::Page::ACTIVE));
  EXPECT_EQ(cover->stateTime(), 0.5f);
}

TEST_F(HomePages, TheTitleRestartsOrSkipsItsOpening) {
  home->title()->setAnimationTime(5.0f);
  home->restartTitle();
  EXPECT_EQ(home->title()->animationTime(), 0.0f);
  home->skipTitleStart();
  EXPECT_EQ(home->title()->animationTime(), 1.0f);
  // The front end's operation reaches the same page.
  home->restartTitle();
  frontEnd.skipTitleStart();
  EXPECT_EQ(home->title()->animationTime(), 1.0f);
}
