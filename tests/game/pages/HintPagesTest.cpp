// The in-game hint pages over a level in play, on a fake clock: the tutorial
// and its OK, the ball intro's labels, the bonus counter and its restart, the
// extra-ball notice and the counting after it, the pages a level end sends
// away, and a level that is gone.

#include "FrontEndWorld.h"
#include "gamesupport/TestPages.h"

#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/SkeletonWidget.h"
#include "math/GameColors.h"
#include "tumblix/engine/media/GameSound.h"
#include "tumblix/gui/BallMeter.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/PageBallIntro.h"
#include "tumblix/gui/PageBonusCharge.h"
#include "tumblix/gui/PageEarnBall.h"
#include "tumblix/gui/PageShakeIt.h"
#include "tumblix/gui/PageTutorial.h"

#include <string>
#include <vector>

using enginetest::EngineTest;

using gametest::utf8;

namespace {

// Records only queued sound requests, by name; unqueued ones and the volume are ignored.
class HeardSounds : public GameSoundWatcher {
public:
  void soundRequested(Symbol name, float, bool queued) override {
    if (queued)
      requests.push_back(utf8(name.toString()));
  }
  std::vector<std::string> requests;
};

// The watcher is a member, so TearDown unhooks it before the engine is deactivated and before the
// member is destroyed.
class HintPages : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine->activate();
    setGameSoundWatcher(&sounds);
  }
  void TearDown() override {
    setGameSoundWatcher(nullptr);
    engine->deactivate();
    EngineTest::TearDown();
  }
  template <typename P> P *page(const wchar_t *name) {
    return dynamic_cast<P *>(GUI::PageFactory::page(Symbol::intern(name)));
  }
  // An ASSERT failure here only returns from this helper, so the calling test goes on past it.
  void play(uint32_t level) {
    writeLevel(level);
    profile().selectLevel(level);
    engine->restartLevel();
    ASSERT_NE(engine->level(), nullptr);
  }
  // A page counts as shown while entering or active, but not while exiting.
  static bool shown(const GUI::Page &page) {
    return page.state() == GUI::Page::ENTER || page.state() == GUI::Page::ACTIVE;
  }
  // The page's frames until its state is the one asked for, at most 5 s.
  static void runUntil(GUI::Page &page, uint32_t state) {
    // Steps the page itself, not the engine, by 0.1 s; if the state is not reached in 50 steps it
    // returns anyway, so callers check the state afterwards.
    for (int i = 0; i < 50 && page.state() != state; ++i)
      page.update(0.1f);
  }
  int heard(const char *name) const {
    int n = 0;
    for (const std::string &s : sounds.requests)
      n += s == name ? 1 : 0;
    return n;
  }

  HeardSounds sounds;
};

} // namespace

TEST_F(HintPages, TheTutorialShowsOnTheFirstLevelWhileOnlyItIsOpenAndItsOkReleasesPlay) {
  struct Case {
    const char *what;
    uint32_t level;
    bool secondOpen;
    bool tutorial;
  };
  // The last case must stay last: the rest of the test works on the tutorial it leaves on screen.
  const Case cases[] = {{"second level", 1, false, false},
                        {"first level, second open", 0, true, false},
                        {"first level alone", 0, false, true}};
  auto *tutorial = page<GUI::PageTutorial>(L"tutorial");
  auto *intro = page<GUI::PageBallIntro>(L"ballIntro");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh profile each case, so only the first level is open unless the case opens the second.
    UserProfile::destroy();
    if (c.secondOpen)
      profile().unlockLevel(1);
    play(c.level);
    EXPECT_EQ(shown(*tutorial), c.tutorial);
    EXPECT_EQ(shown(*intro), !c.tutorial);
  }
  // The level stands still under the card.
  const int updates = engine->staged()->updates;
  engine->update(0.03f);
  EXPECT_EQ(engine->staged()->updates, updates);
  // 0.7 s is enough to finish the tutorial's entry.
  tutorial->update(0.7f);
  ASSERT_EQ(tutorial->state(), uint32_t(GUI::Page::ACTIVE));
  tutorial->okButton()->click();
  // While the card exits, the level already takes updates again.
  EXPECT_EQ(tutorial->state(), uint32_t(GUI::Page::EXIT));
  engine->update(0.03f);
  EXPECT_EQ(engine->staged()->updates, updates + 1);
  // The ball intro follows only once the tutorial has wholly gone.
  runUntil(*tutorial, GUI::Page::INACTIVE);
  engine->update(0.03f);
  EXPECT_EQ(engine->level()->state(), int32_t(Level::BALL_INTRO));
  EXPECT_TRUE(shown(*intro));
}

TEST_F(HintPages, TheBallIntroNamesTheLevelAndItsHighScore) {
  // Set before play so the intro reads it on entry; the stored level 4 is shown as "Level 5".
  profile().setLevelScore(4, 1234);
  play(4);
  auto *intro = page<GUI::PageBallIntro>(L"ballIntro");
  ASSERT_TRUE(shown(*intro));
  EXPECT_EQ(utf8(intro->levelLabel()->text().text()), "Level 5");
  EXPECT_EQ(utf8(intro->scoreLabel()->text().text()), "High score: 1,234");
  EXPECT_EQ(intro->card()->animationTime(), 0.0f);
  EXPECT_EQ(intro->ballMeter()->mode(), uint32_t(GUI::BallMeter::BALL_INTRO));
  EXPECT_EQ(intro->ballMeter()->timer(), 0.0f);
  // The page fades in over its 0.4 s entry.
  intro->update(0.2f);
  // Halfway through the 0.4 s entry, at 0.2 s, the alpha is about 0.5.
  EXPECT_NEAR(intro->animationState().color.a, 0.5f, 0.05f);
}

TEST_F(HintPages, TheBonusCounterNamesTheColourAndRestartsOneHigherOnASecondPickup) {
  play(1);
  auto *bonus = page<GUI::PageBonusCharge>(L"bonusCharge");
  EXPECT_FALSE(shown(*bonus));
  engine->level()->chargeBonus(3);
  ASSERT_TRUE(shown(*bonus));
  EXPECT_EQ(utf8(bonus->countLabel()->text().text()), "Yellow x2!");
  EXPECT_EQ(bonus->countLabel()->text().format().color, colorValue(3));
  EXPECT_EQ(bonus->glow()->color(), colorValue(3));
  bonus->update(0.6f);
  ASSERT_EQ(bonus->state(), uint32_t(GUI::Page::ACTIVE));
  // The same colour again restarts the page's entry from zero and raises the count from 2 to 3.
  engine->level()->chargeBonus(3);
  EXPECT_EQ(bonus->state(), uint32_t(GUI::Page::ENTER));
  EXPECT_EQ(bonus->stateTime(), 0.0f);
  EXPECT_EQ(utf8(bonus->countLabel()->text().text()), "Yellow x3!");
  EXPECT_EQ(heard("acquireBonus"), 2);

  // Each colour's display name: a new colour starts at two.
  const char *const names[] = {"Blue x2!",   "Green x2!", "Magenta x2!",
                               "Yellow x2!", "Red x2!",   "Teal x2!"};
  // Charging colour (k+1) % 6 first makes k a new colour, so it shows x2; for k = 3 that is Red
  // first, then "Yellow x2!".
  for (unsigned k = 0; k < 6; ++k) {
    engine->level()->chargeBonus((k + 1) % 6);
    engine->level()->chargeBonus(k);
    EXPECT_EQ(utf8(bonus->countLabel()->text().text()), names[k]);
  }
  // It leaves by itself: 0.5 s in, 1.0 s up, 0.2 s out.
  runUntil(*bonus, GUI::Page::EXIT);
  runUntil(*bonus, GUI::Page::INACTIVE);
  EXPECT_EQ(bonus->state(), uint32_t(GUI::Page::INACTIVE));
}

TEST_F(HintPages, AnEarnedBallIsAnnouncedOnceAndTheCountStartsAgainAfterTheNotice) {
  play(1);
  Level *level = engine->level();
  auto *earn = page<GUI::PageEarnBall>(L"earnBall");
  const uint32_t balls = level->balls();
  // Twenty-five coins earn one ball.
  for (int i = 0; i < 25; ++i)
    level->coinCollected();
  EXPECT_EQ(level->balls(), balls + 1);
  EXPECT_TRUE(shown(*earn));
  EXPECT_EQ(heard("extraLife"), 1);
  EXPECT_EQ(earn->ballMeter()->mode(), uint32_t(GUI::BallMeter::EARN_BALL));
  runUntil(*earn, GUI::Page::EXIT);
  // By the time the notice starts leaving, the earned flag and the coin count are both reset.
  EXPECT_FALSE(level->ballEarned());
  EXPECT_EQ(level->coinCount(), 0u);
  runUntil(*earn, GUI::Page::INACTIVE);
  // After the reset, 24 coins earn nothing; the 25th earns the next ball and a second "extraLife".
  for (int i = 0; i < 24; ++i)
    level->coinCollected();
  EXPECT_EQ(level->balls(), balls + 1);
  EXPECT_FALSE(shown(*earn));
  level->coinCollected();
  EXPECT_EQ(level->balls(), balls + 2);
  EXPECT_TRUE(shown(*earn));
  EXPECT_EQ(heard("extraLife"), 2);
}

TEST_F(HintPages, ALevelEndSendsTheLevelsHintsAway) {
  play(0);
  // Entered by hand, so the only thing that sends them away is the level's end.
  const wchar_t *const names[] = {L"tutorial", L"bonusCharge", L"shakeIt", L"ballIntro"};
  for (const wchar_t *name : names)
    GUI::PageFactory::page(Symbol::intern(name))->enter();
  engine->leaveLevel();
  for (const wchar_t *name : names) {
    SCOPED_TRACE(utf8(String(name)));
    EXPECT_FALSE(shown(*GUI::PageFactory::page(Symbol::intern(name))));
  }
}

TEST_F(HintPages, WithoutALevelThePagesReadNothingAndTheNoticeEndsQuietly) {
  play(1);
  engine->leaveLevel();
  ASSERT_EQ(engine->level(), nullptr);
  auto *bonus = page<GUI::PageBonusCharge>(L"bonusCharge");
  bonus->enter();
  // With no level, the count reads zero and the colour falls to the first name.
  EXPECT_EQ(utf8(bonus->countLabel()->text().text()), "Blue x0!");
  auto *earn = page<GUI::PageEarnBall>(L"earnBall");
  earn->enter();
  // The notice still runs its course to INACTIVE with no level to read.
  runUntil(*earn, GUI::Page::INACTIVE);
  EXPECT_EQ(earn->state(), uint32_t(GUI::Page::INACTIVE));
  auto *shake = page<GUI::PageShakeIt>(L"shakeIt");
  shake->enter();
  EXPECT_EQ(shake->prompt()->animationTime(), 0.0f);
}
