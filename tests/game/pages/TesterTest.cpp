// The automatic tester: the buttons it presses page by page, its replays and
// skips of failed levels, its pace on the campaign scores page, when it hits
// blocks, what it does with a button a page lacks, and its tilt.

#include "FrontEndWorld.h"
#include "gamesupport/FolderTumblix.h"
#include "gamesupport/LevelTestSupport.h"

#include "gui/Button.h"
#include "gui/ButtonListener.h"
#include "gui/RadioButton.h"
#include "gui/RadioButtonListener.h"
#include "math/Random.h"
#include "tumblix/engine/blocks/Block.h"
#include "tumblix/gui/Tester.h"
#include "tumblix/screen/FixedScreen.h"

#include <string>
#include <vector>

using enginetest::EngineTest;
using testing_support::logTexts;

namespace {

std::string utf8(Symbol name) {
  container::Vector<char> bytes;
  name.toString().toUtf8(bytes);
  return bytes.data();
}

// Notes the names of the buttons clicked and radio buttons selected.
class Presses : public GUI::ButtonListener, public GUI::RadioButtonListener {
public:
  void clicked(GUI::Button *button) override { names.push_back(utf8(button->name())); }
  void selectionChanged(GUI::RadioButton *radio) override { names.push_back(utf8(radio->name())); }
  std::vector<std::string> names;
};

// A bare page of the name holding a button of the name, both heard.
GUI::Page *pageWithButton(const wchar_t *page, const wchar_t *button, Presses &presses) {
  GUI::Page *made = gametest::addPage(page);
  auto *pressable = new GUI::Button;
  pressable->setName(Symbol::intern(button));
  pressable->addListener(&presses);
  made->addChild(pressable);
  return made;
}

class TesterTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    tester().enabled = true;
  }
  Tester &tester() { return frontEnd.tester(); }
  // The log lines of one tester step.
  std::vector<std::string> step(float dt = 0.03f) {
    testing::internal::CaptureStderr();
    tester().update(dt);
    return logTexts(testing::internal::GetCapturedStderr());
  }
  // Runs the page's enter transition to its end.
  void show(GUI::Page *page) {
    page->enter();
    while (page->state() == GUI::Page::ENTER)
      page->update(0.1f);
    ASSERT_EQ(page->state(), uint32_t(GUI::Page::ACTIVE));
  }
  Presses presses;
};

struct PageTest {
  const wchar_t *page;
  const wchar_t *button;
  const char *line;
};

// In the order the tester looks at them.
const PageTest pageTests[] = {
    {L"home", L"play", "Tester pressing play button on page home."},
    {L"campaignStart", L"play", "Tester pressing play button on page campaignStart."},
    {L"globalScoresRequest", L"ok", "Tester pressing ok button on page globalScoresRequest."},
    {L"tutorial", L"ok", "Tester pressing ok button on page tutorial."},
    {L"campaignComplete", L"ok", "Tester pressing ok button on page campaignComplete."},
    {L"levelCompleteStage1", L"ok", "Tester pressing ok button on page levelCompleteStage1."},
    {L"levelFailed", L"replay", "Tester pressing replay button on page levelFailed."},
    {L"campaignScores", L"next", "Tester pressing next button on page campaignScores."},
};

} // namespace

TEST_F(TesterTest, EachPageGetsItsButtonPressedAndAllTogetherInTheirOrder) {
  std::vector<GUI::Page *> pages;
  for (const PageTest &t : pageTests)
    pages.push_back(pageWithButton(t.page, t.button, presses));
  // The scores page moves on after 12 s.
  auto advance = [](GUI::Page *page) {
    if (page->name() == SYM(L"campaignScores"))
      page->update(12.5f);
  };
  tester().enabled = false;
  pages[0]->enter();
  EXPECT_TRUE(step().empty());
  EXPECT_TRUE(presses.names.empty());
  pages[0]->exit();
  tester().enabled = true;

  for (size_t i = 0; i < pages.size(); ++i) {
    const PageTest &t = pageTests[i];
    SCOPED_TRACE(t.line);
    presses.names.clear();
    pages[i]->enter();
    advance(pages[i]);
    EXPECT_EQ(step(), std::vector<std::string>{t.line});
    EXPECT_EQ(presses.names, std::vector<std::string>{utf8(Symbol::intern(t.button))});
    pages[i]->exit();
  }
  // A page that is still entering is left alone.
  pages[0]->stateTransition(GUI::Page::ENTER).duration = 1.0f;
  pages[0]->enter();
  EXPECT_TRUE(step().empty());
  pages[0]->exit();
  pages[0]->stateTransition(GUI::Page::ENTER).duration = 0.0f;

  std::vector<std::string> all;
  for (size_t i = 0; i < pages.size(); ++i) {
    pages[i]->enter();
    advance(pages[i]);
    all.push_back(pageTests[i].line);
  }
  presses.names.clear();
  EXPECT_EQ(step(), all);
  EXPECT_EQ(presses.names.size(), pages.size());
}

TEST_F(TesterTest, PressesNothingWhileTheTesterOptionsShow) {
  GUI::Page *home = pageWithButton(L"home", L"play", presses);
  GUI::Page *options = addPage(L"optionsTester", true);
  home->enter();
  options->stateTransition(GUI::Page::ENTER).duration = 0.5f;
  options->enter();
  // Entering counts as showing, as does active.
  EXPECT_TRUE(step().empty());
  options->update(0.6f);
  ASSERT_EQ(options->state(), uint32_t(GUI::Page::ACTIVE));
  EXPECT_TRUE(step().empty());
  EXPECT_TRUE(presses.names.empty());
  options->exit();
  step();
  EXPECT_EQ(presses.names, std::vector<std::string>{"play"});
}

TEST_F(TesterTest, AButtonThePageLacksIsLoggedAndNothingIsPressed) {
  GUI::Page *home = pageWithButton(L"home", L"menu", presses);
  // A widget of the name that is no button.
  auto *label = new GUI::Widget;
  label->setName(SYM(L"ok"));
  home->addChild(label);
  home->enter();
  struct Case {
    const wchar_t *page, *button;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {L"home", L"play", {"Tester pressing play button on page home.", "Page: home, Widget: play"}},
      {L"home",
       L"ok",
       {"Tester pressing ok button on page home.", "Page: home, Widget: ok is no button"}},
      {L"nowhere",
       L"play",
       {"Tester pressing play button on page nowhere.", "Tester found no page nowhere"}},
  };
  for (const Case &c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(tester().pressButton(Symbol::intern(c.page), Symbol::intern(c.button)));
    EXPECT_EQ(logTexts(testing::internal::GetCapturedStderr()), c.lines);
  }
  // The home test itself meets the missing button the same way.
  EXPECT_EQ(step(), cases[0].lines);
  EXPECT_TRUE(presses.names.empty());
  testing::internal::CaptureStderr();
  EXPECT_TRUE(tester().pressButton(SYM(L"home"), SYM(L"menu")));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(presses.names, std::vector<std::string>{"menu"});
}

TEST_F(TesterTest, TheCampaignScoresShowTheLevelThenTheCampaignThenMoveOn) {
  GUI::Page *scores = pageWithButton(L"campaignScores", L"next", presses);
  GUI::RadioButton *radios[2];
  const wchar_t *radioNames[2] = {L"modeCampaign", L"modeLevels"};
  for (int i = 0; i < 2; ++i) {
    radios[i] = new GUI::RadioButton;
    radios[i]->setName(Symbol::intern(radioNames[i]));
    radios[i]->addListener(&presses);
    scores->addChild(radios[i]);
  }
  GUI::RadioButton *campaign = radios[0], *levels = radios[1];
  GUI::Page *loading = addPage(L"levelLoading", true);
  scores->enter();
  // Up to 4 s it only waits.
  scores->update(4.0f);
  EXPECT_TRUE(step().empty());
  scores->update(0.5f);
  EXPECT_EQ(step(),
            std::vector<std::string>{"Tester pressing modeLevels button on page campaignScores."});
  EXPECT_EQ(levels->state(), GUI::RadioButton::DOWN);
  // Selected already: left alone.
  scores->update(3.5f);
  EXPECT_TRUE(step().empty());
  EXPECT_EQ(presses.names, std::vector<std::string>{"modeLevels"});
  scores->update(0.5f);
  EXPECT_EQ(step(), std::vector<std::string>{
                        "Tester pressing modeCampaign button on page campaignScores."});
  EXPECT_EQ(campaign->state(), GUI::RadioButton::DOWN);
  EXPECT_EQ(levels->state(), GUI::RadioButton::UP);
  scores->update(3.5f);
  EXPECT_TRUE(step().empty());
  // Past 12 s, no Next while the next level is loading.
  loading->enter();
  scores->update(0.5f);
  EXPECT_TRUE(step().empty());
  loading->exit();
  EXPECT_EQ(step(),
            std::vector<std::string>{"Tester pressing next button on page campaignScores."});
  EXPECT_EQ(presses.names, (std::vector<std::string>{"modeLevels", "modeCampaign", "next"}));
  // A scores page shown anew starts with the level's scores again.
  scores->exit();
  scores->enter();
  scores->update(4.5f);
  step();
  EXPECT_EQ(levels->state(), GUI::RadioButton::DOWN);
}

TEST_F(TesterTest, AFailedLevelIsReplayedThreeTimesThenSkipped) {
  testing::internal::CaptureStderr();
  engine->activate();
  testing::internal::GetCapturedStderr();
  // Past the tutorial, which shows while only the first level is open.
  profile().unlockLevel(1);
  writeLevel(0);
  writeLevel(1);
  testing::internal::CaptureStderr();
  engine->restartLevel();
  testing::internal::GetCapturedStderr();
  GUI::Page *failed = GUI::PageFactory::page(SYM(L"levelFailed"));
  GUI::Page *card = GUI::PageFactory::page(SYM(L"levelCompleteStage1"));
  const std::string replay = "Tester pressing replay button on page levelFailed.";
  auto fail = [&] {
    ASSERT_NE(engine->staged(), nullptr);
    engine->staged()->failed = true;
    engine->update(0.03f);
    ASSERT_EQ(engine->state(), uint32_t(Engine::FAILED));
    show(failed);
  };

  for (uint32_t i = 1; i <= 3; ++i) {
    fail();
    EXPECT_EQ(step(), (std::vector<std::string>{replay, "Level begin: 0"}));
    EXPECT_EQ(tester().replays(), i);
    EXPECT_EQ(failed->state(), uint32_t(GUI::Page::INACTIVE));
    EXPECT_EQ(engine->state(), uint32_t(Engine::PLAYING));
    EXPECT_EQ(profile().currentLevel(), 0u);
  }
  const uint32_t starts = engine->levelStarts();
  fail();
  EXPECT_EQ(step(), (std::vector<std::string>{"Tester skipping level - too many replays.",
                                              "Level begin: 1"}));
  EXPECT_EQ(tester().replays(), 0u);
  EXPECT_EQ(profile().currentLevel(), 1u);
  EXPECT_EQ(engine->levelStarts(), starts + 1);
  EXPECT_EQ(engine->state(), uint32_t(Engine::PLAYING));
  EXPECT_NE(failed->state(), uint32_t(GUI::Page::ACTIVE));

  // The next level starts counting from 0; a level-complete card resets it.
  for (uint32_t i = 1; i <= 2; ++i) {
    fail();
    EXPECT_EQ(step(), (std::vector<std::string>{replay, "Level begin: 1"}));
    EXPECT_EQ(tester().replays(), i);
  }
  show(card);
  EXPECT_EQ(step(),
            std::vector<std::string>{"Tester pressing ok button on page levelCompleteStage1."});
  EXPECT_EQ(tester().replays(), 0u);
  card->exit();
  fail();
  step();
  EXPECT_EQ(tester().replays(), 1u);
  engine->deactivate();
}

TEST_F(TesterTest, BlocksAreHitOnlyDuringPlayOnTheGameScreenWithNoModalPageUp) {
  testing::internal::CaptureStderr();
  engine->activate();
  profile().unlockLevel(1);
  writeLevel(0);
  engine->restartLevel();
  testing::internal::GetCapturedStderr();
  ASSERT_NE(engine->level(), nullptr);
  Level &level = *engine->level();
  Block *block = blocktest::placeBlock(level, Block::UNBREAKABLE, COLOR_NONE, 2, 2);
  screen::ScreenRegistry &screens = screen::ScreenRegistry::instance();
  screens.addScreen(new screen::FixedScreen(L"game", {}));
  screens.addScreen(new screen::FixedScreen(L"home", {}));
  GUI::Page *pause = GUI::PageFactory::page(SYM(L"pause"));

  // Off the "game" screen.
  level.setState(Level::PLAYING);
  screens.switchScreen(SYM(L"home"));
  step();
  EXPECT_FALSE(block->pendingHit().pending);
  // Under a modal page.
  screens.switchScreen(SYM(L"game"));
  pause->enter();
  step();
  EXPECT_FALSE(block->pendingHit().pending);
  pause->exit();
  // Outside play.
  level.setState(Level::SHAKE_OFF);
  step();
  EXPECT_FALSE(block->pendingHit().pending);
  EXPECT_EQ(tester().hitCountdown(), 0.0f);

  // In play the first hit comes at once, the next after r squared seconds,
  // counted down: the draw seeded, the same wait every run.
  level.setState(Level::PLAYING);
  Random::globalSeed(1);
  step();
  EXPECT_TRUE(block->pendingHit().pending);
  const double wait = tester().hitCountdown();
  EXPECT_GE(wait, 0.0f);
  EXPECT_LE(wait, 1.0f);
  const float half = float(wait / 2);
  step(half);
  EXPECT_DOUBLE_EQ(tester().hitCountdown(), wait - double(half));
  engine->deactivate();
}

namespace {

// The application itself, whose reading the tilt feeds.
class TesterTiltTest : public testing::Test {
protected:
  void SetUp() override {
    FrontEnd::install(&frontEnd);
    app = new FolderTumblix(folder);
    Database::current()->setPath(folder.wide());
  }
  void TearDown() override {
    framework::GameEngine::deleteCurrent();
    gametest::tearDownGame();
  }
  // Frames of the application, which runs the tester first.
  void frames(int count) {
    for (int i = 0; i < count; ++i)
      app->updateRunning(0.1f);
  }

  testing_support::TempFolder folder;
  GameFrontEnd frontEnd;
  FolderTumblix *app = nullptr;
  Presses presses;
};

} // namespace

TEST_F(TesterTiltTest, TheTiltIsFedEveryFrameAlsoUnderTheTesterOptions) {
  // Readings count half a second after any pause.
  app->updateRunning(0.6f);
  frames(10);
  EXPECT_EQ(app->smoothedAcceleration(), math::Vector3());

  GUI::Page *home = pageWithButton(L"home", L"play", presses);
  GUI::Page *options = gametest::addPage(L"optionsTester", true);
  home->enter();
  options->enter();
  frontEnd.tester().enabled = true;
  testing::internal::CaptureStderr();
  frames(40);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(presses.names.empty());
  // The device's own reading (none here) comes first each frame, then the
  // tester's: unit vectors (x, y, -1) normalised, so tilted at most 45
  // degrees each way, that change from frame to frame.
  const math::Vector3 a = app->smoothedAcceleration();
  EXPECT_LT(a.z, -0.3f);
  EXPECT_LE(a.length(), 1.0001f);
  frames(5);
  EXPECT_FALSE(app->smoothedAcceleration() == a);

  options->exit();
  testing::internal::CaptureStderr();
  frames(1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(presses.names, std::vector<std::string>{"play"});
  // Switched off, it stops at once: only the device's reading is smoothed
  // in, and nothing is pressed.
  frontEnd.tester().enabled = false;
  math::Vector3 b = app->smoothedAcceleration();
  frames(1);
  b *= 0.7f;
  EXPECT_EQ(app->smoothedAcceleration(), b);
  frames(3);
  EXPECT_EQ(presses.names.size(), 1u);
}
