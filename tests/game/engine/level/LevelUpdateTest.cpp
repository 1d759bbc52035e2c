/*
 * Gameplay tests for a level's update loop, run in the PlayWorld fixture, which owns the level,
 * its ball, the engine, the app and a front end with a fake profile. Each test sets up a few
 * blocks, pages or profile values, brings the level into play, and then advances it. It does this
 * either by whole frames or by calling level->update with a chosen delta, so that a timer edge
 * falls exactly on one call. It then checks the state machine (tutorial, intro, play, lost ball,
 * completion, failure), scoring, block deletion and face masks, ice groups, clipping of ranges to
 * the grid, the camera, and the pause tap. tap builds a left-button press at a window pixel, and
 * faces reads a block's face mask.
 */
#include "gamesupport/PlayWorld.h"

#include "input/InputEvent.h"
#include "physics/Structure3D.h"
#include "tumblix/engine/bodies/BlockGeometry.h"
#include "tumblix/engine/bodies/BonusGeometry.h"
#include "tumblix/engine/effects/GroupScoreDrop.h"
#include "tumblix/engine/host/FrontEnd.h"
#include "tumblix/engine/host/GameProfile.h"

#include <gtest/gtest.h>

#include <cmath>

using leveltest::PlayWorld;

namespace {

class LevelUpdateTest : public PlayWorld {
protected:
  // A left-button press at (x, y) in window pixels, which is the event handleEvent is fed below.
  framework::InputEvent tap(int x, int y) {
    framework::InputEvent event;
    event.kind = framework::InputEvent::BUTTON_DOWN;
    event.button = framework::InputEvent::BUTTON_LEFT;
    event.position = math::Vector2i(x, y);
    return event;
  }
  // The static_cast assumes a BlockGeometry, which the NORMAL blocks it is used on are given here.
  // geometry() is called on a non-const Block, hence the const_cast.
  uint32_t faces(const Block &block) {
    return static_cast<const BlockGeometry &>(const_cast<Block &>(block).geometry()).faceMask();
  }
};

} // namespace

// The intro and the start of play.

TEST_F(LevelUpdateTest, TheTutorialShowsOnlyOnTheFirstLevelWhileOnlyItIsOpen) {
  // select is the chosen level index and unlocked the number of open levels; page says whether a
  // tutorial page exists, and state is the expected state after one frame.
  struct Case {
    uint32_t select, unlocked;
    bool page;
    int32_t state;
  };
  const Case cases[] = {
      // Without its page the tutorial counts as seen: the intro starts.
      {0, 1, false, Level::BALL_INTRO},
      {0, 1, true, Level::TUTORIAL},
      {0, 2, true, Level::BALL_INTRO},
      {1, 2, true, Level::BALL_INTRO},
  };
  // The page is added the first time a case needs it and then stays, so the later cases all have
  // it. Resetting it to INACTIVE after each case keeps one case from leaking into the next.
  GUI::Page *tutorial = nullptr;
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.select << " " << c.unlocked << " " << c.page);
    if (c.page && !tutorial)
      tutorial = addPage(L"tutorial");
    coretest::FakeProfile &profile = frontEnd.profile();
    profile.selectLevel(c.select);
    profile.unlocked = c.unlocked;
    // A fresh level for each case, so that begin reads the profile just set; the old one is
    // deleted first because the fixture holds it by raw pointer.
    delete level;
    level = new blocktest::TestLevel(engine);
    level->begin();
    frames(1);
    EXPECT_EQ(level->state(), c.state);
    if (tutorial)
      tutorial->setState(GUI::Page::INACTIVE);
  }
  // The tutorial ends when its page has gone.
  coretest::FakeProfile &profile = frontEnd.profile();
  profile.selectLevel(0);
  profile.unlocked = 1;
  // The page is only INACTIVE here, not exited, and the level stays in TUTORIAL for 5 frames. Only
  // after exit does the next frame move on.
  level->setState(Level::TUTORIAL);
  frames(5);
  EXPECT_EQ(level->state(), Level::TUTORIAL);
  tutorial->exit();
  tutorial->setState(GUI::Page::INACTIVE);
  frames(1);
  EXPECT_EQ(level->state(), Level::BALL_INTRO);
}

TEST_F(LevelUpdateTest, TheIntroPlacesTheBallAndPlaysAfterThreeSeconds) {
  // With two levels open the tutorial is skipped, so begin enters BALL_INTRO at once, before any
  // frame runs.
  frontEnd.profile().unlocked = 2;
  level->setBallStart(math::Vector2(6.0f, -3.0f));
  level->begin();
  EXPECT_EQ(level->state(), Level::BALL_INTRO);
  EXPECT_EQ(ball().state(), Ball::WAITING);
  EXPECT_EQ(ball().atomPosition(), math::Vector3(6.0f, -3.0f, 0.0f));
  level->setBonus(2, 3);
  // The ball still waits after 29 frames and is appearing after 31. Sixty frames later both the
  // level and the ball play.
  frames(29);
  EXPECT_EQ(ball().state(), Ball::WAITING);
  frames(2);
  EXPECT_EQ(ball().state(), Ball::APPEARING);
  frames(60);
  EXPECT_EQ(level->state(), Level::PLAYING);
  EXPECT_EQ(ball().state(), Ball::PLAYING);
  const math::Vector3 camera = level->camera().position();
  // The camera ends centred over the ball start (6, -3) at the fixed height.
  EXPECT_NEAR(camera.x, 6.0f, 1e-4f);
  EXPECT_NEAR(camera.y, -3.0f, 1e-4f);
  EXPECT_FLOAT_EQ(camera.z, Level::cameraHeight);
  // Each intro starts without a bonus charge.
  level->setBonus(2, 3);
  // Passing through BALL_LOST and back into BALL_INTRO clears the charge: bonusCount reads 1 after
  // setBonus(2, 3).
  level->setState(Level::BALL_LOST);
  level->setState(Level::BALL_INTRO);
  EXPECT_FALSE(level->hasBonusCharge());
  EXPECT_EQ(level->bonusCount(), 1u);
}

// The ball in play.

TEST_F(LevelUpdateTest, TheTiltRollsTheBallInItsPlaneKeepingAtMostOneUnitAStep) {
  play();
  // tilt rolls the ball only once it has settled on the floor.
  settle();
  tilt(math::Vector3(0.6f, -0.4f, 0.0f));
  physics::Atom &atom = ball().atom();
  float fastest = 0.0f;
  for (int i = 0; i < 90; ++i) {
    frames(1);
    // The ball never leaves z = 0 in any of the 90 frames.
    EXPECT_EQ(atom.position.z, 0.0f);
    // The distance moved in one step, which stays within the clamp checked below.
    fastest = std::fmax(fastest, (atom.position - atom.previousPosition).length());
  }
  // The speed carried into the next step is clamped; it reached the clamp.
  EXPECT_LE(fastest, 1.0f + 1e-5f);
  EXPECT_GT(fastest, 0.99f);
  EXPECT_GT(atom.position.x, 30.0f);
  EXPECT_LT(atom.position.y, -20.0f);
  // The tilt (0.6, -0.4) has a ratio of 1.5; a ratio above 1.4 shows the ball went roughly along
  // the tilt.
  EXPECT_GT(atom.position.x / -atom.position.y, 1.4f);
  EXPECT_EQ(level->tilt(), app->gravity());
}

TEST_F(LevelUpdateTest, PlayTimeGrowsOnlyWhileTheBallPlays) {
  level->begin();
  // Ninety frames are still within the intro, and the clock stays at zero; 15 more reach PLAYING.
  frames(90);
  EXPECT_EQ(level->playTime(), 0.0f);
  struct Case {
    int32_t state;
    bool grows;
  };
  const Case cases[] = {{Level::PLAYING, true},     {Level::SHAKE_OFF, true},
                        {Level::BALL_LOST, false},  {Level::COMPLETING, false},
                        {Level::COMPLETE, false},   {Level::FAILED, false},
                        {Level::BALL_INTRO, false}, {Level::TUTORIAL, false}};
  frames(15);
  ASSERT_EQ(level->state(), Level::PLAYING);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.state);
    level->setState(c.state);
    // The ball is forced to PLAYING so that only the level's state decides whether the clock
    // grows.
    ball().setState(Ball::PLAYING);
    const double before = level->playTime();
    level->update(0.25f);
    EXPECT_EQ(level->playTime() > before, c.grows);
  }
  // A ball still appearing does not count.
  level->setState(Level::PLAYING);
  ball().setState(Ball::APPEARING);
  const double before = level->playTime();
  level->update(0.25f);
  EXPECT_EQ(level->playTime(), before);
}

TEST_F(LevelUpdateTest, ADyingBallFailsWithoutAReserveAndIsReplacedWithOne) {
  play();
  // No reserve ball: the death leads to FAILED on the next frame.
  level->setBalls(0);
  ball().die();
  frames(1);
  EXPECT_EQ(level->state(), Level::FAILED);
  EXPECT_TRUE(level->isFailed());

  level->setState(Level::BALL_INTRO);
  // Ninety-five frames take the intro through to play again.
  frames(95);
  ASSERT_EQ(level->state(), Level::PLAYING);
  level->setBalls(1);
  ball().die();
  frames(1);
  EXPECT_EQ(level->state(), Level::BALL_LOST);
  // The reserve is not spent at the death; the count stays 1 while the ball is lost.
  EXPECT_EQ(level->balls(), 1u);
  // A single 2-second step is not enough to leave BALL_LOST; the next frame starts the intro and
  // takes the reserve (1 to 0).
  level->update(2.0f);
  EXPECT_EQ(level->state(), Level::BALL_LOST);
  frames(1);
  EXPECT_EQ(level->state(), Level::BALL_INTRO);
  EXPECT_EQ(level->balls(), 0u);
  EXPECT_EQ(ball().state(), Ball::WAITING);
}

TEST_F(LevelUpdateTest, BreakingEveryColouredBlockCompletesTheLevel) {
  GUI::Page *overlay = addPage(L"levelCompleteOverlay");
  Block *blue = addBlock(Block::NORMAL, 0, 5, 0);
  Block *bonus = addBlock(Block::BONUS, 3, 8, 0);
  // Stone and unbreakable blocks with COLOR_NONE do not count, so only the blue and bonus blocks
  // make up the 2 coloured blocks.
  addBlock(Block::STONE, COLOR_NONE, 5, 4);
  addBlock(Block::UNBREAKABLE, COLOR_NONE, 6, 4);
  EXPECT_EQ(grid().colouredCount(), 2u);
  play();
  touch(*blue);
  frames(1);
  EXPECT_EQ(level->blocksBroken(), 1u);
  EXPECT_EQ(level->state(), Level::PLAYING);
  touch(*bonus);
  frames(1);
  EXPECT_EQ(level->blocksBroken(), 2u);
  EXPECT_EQ(level->state(), Level::COMPLETING);
  EXPECT_EQ(ball().state(), Ball::COMPLETE);
  quiet();
  // One second is not enough to leave COMPLETING; the next frame reaches COMPLETE.
  level->update(1.0f);
  EXPECT_EQ(level->state(), Level::COMPLETING);
  frames(1);
  EXPECT_EQ(level->state(), Level::COMPLETE);
  EXPECT_TRUE(level->isComplete());
  EXPECT_TRUE(shown(*overlay));
  // The sound is checked only when the sound device is open.
  EXPECT_TRUE(!soundOpen || played(L"levelComplete"));
}

TEST_F(LevelUpdateTest, WithoutColouredBlocksTheLevelNeverCompletes) {
  Block *stone = addBlock(Block::STONE, COLOR_NONE, 3, 0);
  addBlock(Block::UNBREAKABLE, COLOR_NONE, 4, 0);
  play();
  touch(*stone);
  frames(300);
  // The stone breaks and scores 25, but it is not counted in blocksBroken, and 300 frames pass
  // without completion.
  EXPECT_EQ(grid().blockAt(3, 0), nullptr);
  EXPECT_EQ(level->blocksBroken(), 0u);
  EXPECT_EQ(level->score(), 25u);
  EXPECT_EQ(level->state(), Level::PLAYING);
}

TEST_F(LevelUpdateTest, ADeadBlockIsDeletedInItsUpdateAndItsNeighboursShowTheirFaces) {
  // A plus of blue blocks around (1, 1).
  Block *left = addBlock(Block::NORMAL, 0, 0, 1);
  Block *middle = addBlock(Block::NORMAL, 0, 1, 1);
  Block *right = addBlock(Block::NORMAL, 0, 2, 1);
  Block *below = addBlock(Block::NORMAL, 0, 1, 0);
  Block *above = addBlock(Block::NORMAL, 0, 1, 2);
  // Face masks are set only on this refresh. Each neighbour's bit on its side towards (1, 1) is
  // clear: 1 on the left block, 2 on the right, 4 below and 8 above.
  level->refreshBlockFaces(grid().origin(), grid().end());
  EXPECT_EQ(faces(*left) & 1u, 0u);
  EXPECT_EQ(faces(*right) & 2u, 0u);
  EXPECT_EQ(faces(*below) & 4u, 0u);
  EXPECT_EQ(faces(*above) & 8u, 0u);
  play();
  touch(*middle);
  frames(1);
  EXPECT_EQ(grid().blockAt(1, 1), nullptr);
  EXPECT_EQ(level->blocksBroken(), 1u);
  // The dead block's geometry entry is gone in the same frame, leaving the four neighbours.
  EXPECT_EQ(level->blockTableCount(), 4u);
  // Each neighbour's face towards the hole is open now.
  EXPECT_EQ(faces(*left) & 1u, 1u);
  EXPECT_EQ(faces(*right) & 2u, 2u);
  EXPECT_EQ(faces(*below) & 4u, 4u);
  EXPECT_EQ(faces(*above) & 8u, 8u);
}

// A bonus block's origin lies up to two cells left of and below a neighbour
// of its square: a block breaking there must still open the bonus block's
// side, or the ball rolls in through the gap and is held inside.
TEST_F(LevelUpdateTest, ABlockBreakingBesideABonusBlockOpensItsSide) {
  // The bonus block at (4, 4) covers (4..5, 4..5). Quarter 2 is its upper right (5, 5), with (6,
  // 5) to its right and (5, 6) above.
  Block *bonus = addBlock(Block::BONUS, 0, 4, 4);
  // Right of the upper right quarter, and above it.
  Block *right = addBlock(Block::NORMAL, 1, 6, 5);
  Block *above = addBlock(Block::NORMAL, 1, 5, 6);
  level->refreshBlockFaces(grid().origin(), grid().end());
  auto quarter = [&](uint32_t q) {
    return static_cast<const BonusGeometry &>(const_cast<Block &>(*bonus).geometry()).faceMask(q);
  };
  ASSERT_EQ(quarter(2) & (blockcell::FACE_PLUS_X | blockcell::FACE_PLUS_Y), 0u);
  play();
  touch(*right);
  touch(*above);
  frames(1);
  ASSERT_EQ(grid().blockAt(6, 5), nullptr);
  ASSERT_EQ(grid().blockAt(5, 6), nullptr);
  ASSERT_EQ(grid().blockAt(4, 4), bonus);
  EXPECT_EQ(quarter(2) & blockcell::FACE_PLUS_X, blockcell::FACE_PLUS_X);
  EXPECT_EQ(quarter(2) & blockcell::FACE_PLUS_Y, blockcell::FACE_PLUS_Y);
}

TEST_F(LevelUpdateTest, AGroupOfIceShattersTwoTenthsAfterItsLastFreezeSpreads) {
  Block *first = addBlock(Block::NORMAL, 1, 4, 0);
  Block *second = addBlock(Block::NORMAL, 1, 5, 0);
  play();
  // Ice spreads the freeze from the touched block to its same-coloured neighbour.
  ball().setPower(Ball::ICE);
  touch(*first);
  frames(1);
  ASSERT_TRUE(first->frozen());
  ASSERT_TRUE(second->frozen());
  // Both have spread by 0.075 s; the next update starts the timer.
  level->update(0.1f);
  ASSERT_EQ(level->groupCounts().count(), 0u);
  ASSERT_EQ(level->groupTimers().size(), 1u);
  EXPECT_FLOAT_EQ(level->groupTimers()[0].seconds, 0.2f);
  // 0.15 of the 0.2 s has passed, so the blocks still stand; the next 0.05 reaches the limit.
  level->update(0.15f);
  EXPECT_FALSE(first->isDead());
  level->update(0.05f);
  // Broken in the timer's last update and deleted in the next.
  EXPECT_TRUE(level->groupTimers().isEmpty());
  level->update(0.01f);
  EXPECT_EQ(grid().blockAt(4, 0), nullptr);
  EXPECT_EQ(grid().blockAt(5, 0), nullptr);
  EXPECT_EQ(level->blocksBroken(), 2u);
  // One drop shows the group's points.
  ASSERT_EQ(level->objects().all<GroupScoreDrop>().size(), 1u);
  // The group's points appear as one GroupScoreDrop and no per-block ScoreDrops.
  EXPECT_EQ(level->objects().all<GroupScoreDrop>()[0]->points(), 50u);
  EXPECT_TRUE(level->objects().all<ScoreDrop>().isEmpty());
}

TEST_F(LevelUpdateTest, RangesReachingPastTheGridAreClippedToIt) {
  // A grid of two cells; every range below reaches far past it.
  Block *low = addBlock(Block::NORMAL, 0, 5, 5);
  Block *high = addBlock(Block::NORMAL, 0, 6, 6);
  high->setGroup(3);
  play();
  for (const math::Vector3 &at :
       {math::Vector3(-300.0f, -300.0f, 0.0f), math::Vector3(300.0f, 18.0f, 0.0f)}) {
    ball().setPosition(at);
    frames(2);
  }
  EXPECT_EQ(level->blocksBroken(), 0u);
  // Only the block at (5, 5) is in range as a target.
  level->lightningFrom(*high);
  EXPECT_EQ(level->lightningTargetCount(), 1u);
  // Its bolt takes the target into the group at once.
  EXPECT_EQ(low->group(), 3u);
  // One blast lies far left of the grid and one has a radius far past it; the second still reaches
  // the low block and sets it shaking.
  level->blast(math::Vector3(-1000.0f, 0.0f, 0.0f), 6.0f, 1.0f);
  level->blast(math::Vector3(18.0f, 18.0f, 0.0f), 60.0f, 1.0f);
  EXPECT_TRUE(low->shaking());
  // A face refresh over a range far wider than the grid.
  level->refreshBlockFaces(math::Vector2i(-100, -100), math::Vector2i(100, 100));
  // The ball meets the blocks it reaches; the marked one breaks when the
  // bolt strikes.
  ball().setPosition(math::Vector3(15.0f, 15.0f, 0.0f));
  frames(1);
  EXPECT_TRUE(low->touched());
  frames(20);
  EXPECT_EQ(level->blocksBroken(), 1u);
  EXPECT_EQ(grid().blockAt(5, 5), nullptr);
}

// The camera.

TEST_F(LevelUpdateTest, WithTheFloorOnScreenTheCameraStaysHome) {
  // With fitsOnScreen, the camera's home is above the origin, whatever the ball start.
  level->setFitsOnScreen(true);
  level->setBallStart(math::Vector2(20.0f, 20.0f));
  play();
  const math::Vector3 home(0.0f, 0.0f, Level::cameraHeight);
  EXPECT_EQ(level->camera().position(), home);
  settle();
  tilt(math::Vector3(4.0f, 0.0f, 0.0f));
  frames(60);
  // The ball has rolled well past x = 60 while the camera stays still.
  EXPECT_GT(ball().atomPosition().x, 60.0f);
  EXPECT_EQ(level->camera().position(), home);

  // Shaking off tar closes in and goes back home.
  level->setState(Level::SHAKE_OFF);
  frames(30);
  // After 30 frames of shaking off, the camera has closed to half of the height of 55.
  EXPECT_NEAR(level->camera().position().z, 27.5f, 1e-4f);
  // Tilting the other way ends the shake-off in one frame.
  tilt(math::Vector3(-4.0f, 0.0f, 0.0f));
  frames(1);
  EXPECT_EQ(level->state(), Level::PLAYING);
  frames(30);
  EXPECT_EQ(level->camera().position(), home);
}

TEST_F(LevelUpdateTest, TheCameraKeepsTheBallInsideTheMargins) {
  play();
  settle();
  tilt(math::Vector3(0.0f, 4.0f, 0.0f));
  frames(45);
  ASSERT_GT(ball().atomPosition().y, 40.0f);
  const math::Vector2 pixel = level->camera().projectToPixel(ball().atomPosition());
  // The ball stays horizontally centred in the 320-pixel window.
  EXPECT_NEAR(pixel.x, 160.0f, 0.5f);
  // y upward: the ball stays 100 pixels below the top.
  EXPECT_NEAR(pixel.y, 380.0f, 0.5f);
  // Following the ball changes only x and y; the height stays fixed.
  EXPECT_FLOAT_EQ(level->camera().position().z, Level::cameraHeight);
  // Moving down it is held 120 pixels above the bottom, clear of the bar.
  tilt(math::Vector3(0.0f, -4.0f, 0.0f));
  frames(90);
  EXPECT_NEAR(level->camera().projectToPixel(ball().atomPosition()).y, 120.0f, 0.5f);
}

// Input.

TEST_F(LevelUpdateTest, ATapWellInsideTheWindowPausesOnceTheGameHasRunThreeSeconds) {
  GUI::Page *pause = addPage(L"pause", true);
  play();
  struct Case {
    int x, y;
    bool pauses;
  };
  // The tap must be at least 50 pixels from each window edge: 50 and 270 pause, 49 and 271 do not;
  // y = 430 pauses and 431 does not.
  const Case cases[] = {{160, 240, true},  {50, 50, true},    {270, 430, true}, {49, 240, false},
                        {160, 431, false}, {271, 240, false}, {160, 10, false}};
  // At exactly 3.0 s the tap does not pause. Each case taps 0.1 s later, and 3.5 s more then run,
  // so the next case again starts past the limit.
  app->updateRunning(3.0f);
  EXPECT_FALSE(level->handleEvent(tap(160, 240)));
  EXPECT_EQ(pause->state(), uint32_t(GUI::Page::INACTIVE));
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    app->updateRunning(0.1f);
    // handleEvent returns false even when it opens the pause page.
    EXPECT_FALSE(level->handleEvent(tap(c.x, c.y)));
    EXPECT_EQ(shown(*pause), c.pauses);
    pause->setState(GUI::Page::INACTIVE);
    app->updateRunning(3.5f);
  }
  // Only a press during the intro, play, shaking or a lost ball.
  level->setState(Level::COMPLETING);
  EXPECT_FALSE(level->handleEvent(tap(160, 240)));
  EXPECT_EQ(pause->state(), uint32_t(GUI::Page::INACTIVE));
}
