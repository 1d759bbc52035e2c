// A frame of play among the hazards, updated and drawn, allocates nothing:
// a chomp woken by the ball, a fire turning, money bugs walking a loop and
// a line through their whole cycle.

#include "BlockRing.h"

#include "audio/Player.h"
#include "support/AllocationCount.h"
#include "support/IdleFrame.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/hazards/Chomp.h"
#include "tumblix/engine/hazards/Fire.h"
#include "tumblix/engine/hazards/MoneyBug.h"
#include "tumblix/engine/hazards/Worm.h"
#include "tumblix/engine/level/Level.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

container::Vector<math::Vector2> pathOf(std::initializer_list<math::Vector2> points) {
  container::Vector<math::Vector2> path;
  for (const math::Vector2 &p : points)
    path.push(p);
  return path;
}

} // namespace

TEST(HazardFrame, AFrameAmongTheHazardsAllocatesNothing) {
  testing_support::IdleFrame idle;
  ASSERT_TRUE(idle.start());
  auto *engine = new Engine;
  engine->setState(Engine::PLAYING);
  auto *level = new Level(engine);
  file::BufferBinary ring = blockRingLayout();
  ASSERT_TRUE(level->blockGrid().read(ring));
  auto *chomp = new Chomp(*level);
  chomp->setCell(math::Vector2i(0, 3));
  level->objects().add(chomp);
  auto *fire = new Fire(*level);
  fire->setSpokes(math::Vector3(-10.0f, -10.0f, 0.0f), 120.0f, 3.0f, 0.0f, 3);
  level->objects().add(fire);
  auto *loop = new MoneyBug(*level);
  loop->setPath(pathOf({{8.0f, -8.0f}, {12.0f, -8.0f}, {12.0f, -12.0f}}), true);
  level->objects().add(loop);
  auto *line = new MoneyBug(*level);
  line->setPath(pathOf({{-12.0f, 8.0f}, {-8.0f, 12.0f}}), false);
  level->objects().add(line);
  level->camera().setPosition(math::Vector3(0.0f, 0.0f, 55.0f));
  level->refreshVisibleRectangle();
  level->setState(Level::PLAYING);
  level->objects().resetAll<Chomp>();
  level->objects().resetAll<Fire>();
  Ball &ball = level->ball();
  ball.setState(Ball::PLAYING);

  const float dt = 1.0f / 30.0f;
  int frames = 0;
  auto frame = [&] {
    ++frames;
    const float t = 0.1f * float(frames);
    ball.setPosition(math::Vector3(5.0f * std::cos(t), 5.0f * std::sin(t), 0.0f));
    level->update(dt);
    level->render(*idle.canvas);
  };
  // A whole cycle of the bugs, every look drawn once.
  for (int i = 0; i < 300; ++i)
    frame();
  allocationCount = 0;
  allocationCounting = true;
  for (int i = 0; i < 300; ++i)
    frame();
  allocationCounting = false;
  EXPECT_EQ(allocationCount, 0);
  EXPECT_EQ(chomp->state(), Chomp::EXTENDED);
  EXPECT_EQ(fire->state(), Fire::TURNING);
  EXPECT_EQ(level->objects().all<MoneyBug>().size(), 2u);
  EXPECT_EQ(ball.state(), unsigned(Ball::PLAYING));
  EXPECT_EQ(level->state(), Level::PLAYING);

  delete level;
  delete engine;
}

// The first tap on a worm's shell comes in the middle of play: it must find
// its sound's name already made.
TEST(HazardFrame, AWormsFirstTapAllocatesNothing) {
  testing_support::IdleFrame idle;
  ASSERT_TRUE(idle.start());
  auto *engine = new Engine;
  engine->setState(Engine::PLAYING);
  auto *level = new Level(engine);
  Worm *worm = level->objects().add(new Worm(*level));
  worm->setup(math::Vector3(3.0f, 6.0f, 0.0f), 90.0f, 4, true);
  level->setState(Level::PLAYING);
  Ball &ball = level->ball();
  ball.setState(Ball::WAITING);
  ball.setState(Ball::PLAYING);
  uint32_t shell = 0;
  while (worm->segment(shell).breakable)
    ++shell;
  Worm::Segment &segment = worm->segment(shell);
  // Without a mixer the sound goes nowhere: what is left to the first tap
  // is its own work, naming the sound among it.
  if (audio::Player::exists())
    audio::Player::instance().shutdown();

  allocationCount = 0;
  allocationCounting = true;
  segment.onContact(&segment.geometry, &ball.structure(), 0);
  allocationCounting = false;
  EXPECT_EQ(allocationCount, 0);
  EXPECT_FALSE(segment.exploded);

  delete level;
  delete engine;
}
