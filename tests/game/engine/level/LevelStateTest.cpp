// The level's state in a saved game: a level in play written and read into a
// new level gives the same bytes and the same play, what is left out stays
// out, and damaged or hostile records are refused.

#include "gamesupport/PlayWorld.h"
#include "gamesupport/SixBlockRoom.h"

#include "LevelWriter.h"
#include "gamesupport/LevelFileBytes.h"
#include "math/Random.h"
#include "particle/Effect3DList.h"
#include "support/SavedFieldPlaces.h"
#include "tumblix/engine/blocks/BlockLightning.h"
#include "tumblix/engine/blocks/Explosion.h"
#include "tumblix/engine/bodies/FloorArea.h"
#include "tumblix/engine/effects/GroupScoreDrop.h"
#include "tumblix/engine/effects/Neutron.h"
#include "tumblix/engine/hazards/Chomp.h"
#include "tumblix/engine/hazards/Fire.h"
#include "tumblix/engine/hazards/Lava.h"
#include "tumblix/engine/hazards/MoneyBug.h"
#include "tumblix/engine/hazards/TarBall.h"
#include "tumblix/engine/hazards/Worm.h"
#include "tumblix/engine/host/FrontEnd.h"
#include "tumblix/engine/objects/BlockColors.h"
#include "tumblix/engine/passages/Door.h"
#include "tumblix/engine/passages/Gate.h"
#include "tumblix/engine/passages/Secret.h"
#include "tumblix/engine/passages/Switch.h"
#include "tumblix/engine/passages/Tube.h"
#include "tumblix/engine/scoring/Coin.h"
#include "tumblix/engine/scoring/CoinMeter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

using blocktest::TestLevel;
using leveltest::PlayWorld;

namespace {

constexpr float frame = 1.0f / 30.0f;

using gametest::stateOf;

bool readInto(Level &level, const std::string &bytes) {
  file::BufferBinary in;
  gametest::fill(in, bytes);
  return level.readState(in);
}

class LevelStateTest : public PlayWorld {
protected:
  void SetUp() override {
    PlayWorld::SetUp();
    framework::GameEngine::setCurrent(engine);
  }
  void TearDown() override {
    delete restored;
    framework::GameEngine::setCurrent(nullptr);
    PlayWorld::TearDown();
  }

  // The room of six blocks with a pool of lava and two coins off to the side.
  static levelwriter::LevelPlan room() {
    levelwriter::LevelPlan plan = gametest::roomWithSixBlocks();
    plan.lavas.push_back(levelwriter::CellRect{-2, 10, -2, 11});
    plan.coins = {{2, 10}, {2, 11}};
    return plan;
  }

  // The engine's level of the plan, past its intro, with the ball tilted up
  // the line until the given number of blocks broke.
  Level *playUntilBroken(uint32_t broken) {
    file::BufferBinary bytes;
    std::string error;
    EXPECT_TRUE(levelwriter::levelFile(room(), bytes, error)) << error;
    container::Vector<char> name;
    LevelCatalogue::instance().levelName(0).toUtf8(name);
    folder.write("engineConfig/" + std::string(name.data()) + ".bin", gametest::bytesOf(bytes));
    coretest::FakeProfile &profile = frontEnd.profile();
    profile.selectLevel(0);
    profile.unlocked = 2;
    Random::globalSeed(7);
    engine->restartLevel();
    Level *played = engine->level();
    if (!played)
      return nullptr;
    for (int i = 0; i < 95; ++i)
      engine->update(frame);
    settle();
    for (int i = 0; i < 600 && played->blocksBroken() < broken; ++i) {
      app->accelerationChanged(math::Vector3(0.0f, 0.5f, 0.0f));
      engine->update(frame);
    }
    EXPECT_EQ(played->blocksBroken(), broken);
    return played;
  }

  // The saved state read whole into a level of its own, noting where each
  // field its reader names lies.
  void noteFields(const std::string &written, savedtest::NotingBuffer &noted) {
    savedtest::fill(noted, written);
    TestLevel level(engine);
    testing::internal::CaptureStderr();
    const bool taken = level.readState(noted);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(taken) << log;
  }

  // What the refusal of a saved state said, the log saying it too.
  std::string refusalOf(const std::string &bytes) {
    TestLevel level(engine);
    file::clearSavedRefusal();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(readInto(level, bytes));
    const std::string log = testing::internal::GetCapturedStderr();
    const std::string refusal = savedtest::utf8(file::savedRefusal());
    EXPECT_NE(log.find("Saved level: " + refusal + "; refused"), std::string::npos) << log;
    return refusal;
  }

  // Everything the record keeps, set on the level in play: frozen, charged
  // and grouped blocks, a neutron, an explosion, a bolt, a group drop, the
  // ball's power and sparks, the bonus charge, coin progress, a camera move, an effect,
  // and a chunk and a score drop that the record leaves out.
  void stir(Level &played) {
    BlockGrid &cells = played.blockGrid();
    cells.blockAt(0, 8)->freeze(false);
    cells.blockAt(0, 7)->setCharge(Ball::BOMB);
    const unsigned group = played.takeGroupId();
    cells.blockAt(0, 6)->setGroup(group);
    played.groupCounts().put(group, 2);
    played.ball().setPower(Ball::FIRE);
    played.ball().sparkSystem().emit(3, math::Vector3(0.0f, 3.0f, 0.0f));
    auto *neutron = new Neutron(played);
    neutron->launch(math::Vector2(1.0f, 2.0f), math::Vector2(3.0f, 0.5f), 4, 2);
    played.addNeutron(neutron);
    auto *explosion = new Explosion(played);
    explosion->position = math::Vector3(-3.0f, 6.0f, 0.0f);
    explosion->setGroup(group);
    played.addExplosion(explosion);
    auto *bolt = new BlockLightning(played);
    bolt->setup(math::Vector2i(0, 6), math::Vector2i(0, 7), 0, group, 1);
    played.objects().add(bolt);
    played.addScore(125, group, math::Vector3(0.0f, 9.0f, 0.0f));
    played.addScore(25, 0, math::Vector3(0.0f, 9.0f, 0.0f));
    cells.blockAt(0, 8)->throwChunk();
    played.chargeBonus(0);
    played.chargeBonus(0);
    played.coinCollected();
    played.moveCamera(math::Vector3(0.0f, 1.0f, 55.0f), math::Vector3(0.0f, 4.0f, 40.0f), 1.5f,
                      true);
    played.stepCameraMove(0.5f);
    played.spawnEffect(SYM(L"splash"), math::Vector3(1.0f, 2.0f, 0.0f), 2.0f,
                       math::Color(1.0f, 0.5f, 0.5f, 1.0f), Level::groundEffects());
    // A dying worm with a segment burst, and a tar ball on its way.
    Worm *worm = played.objects().add(new Worm(played));
    worm->setup(math::Vector3(-6.0f, 30.0f, 0.0f), 90.0f, 3, true);
    worm->segment(0).burst();
    worm->kill(worm->segment(0).position());
    auto *tar = new TarBall(played);
    played.objects().add(tar);
    tar->place(math::Vector2i(2, 12), 3);
    tar->update(frame);
    // A secret found and revealed, and a tube off beside the room.
    auto *secret = new Secret(played);
    secret->setCorners(math::Vector2i(3, 0), math::Vector2i(4, 0), math::Vector2i(3, 3),
                       math::Vector2i(4, 3));
    secret->setState(Secret::REVEALED);
    played.objects().add(secret);
    auto *tube = new Tube(played);
    container::Vector<math::Vector2> points;
    for (float x : {33.0f, 30.0f, 60.0f, 63.0f})
      points.push(math::Vector2(x, 9.0f));
    tube->setPoints(points);
    played.objects().add(tube);
    groupId = group;
    // An extended chomp, a stopped fire and a bug on its way.
    auto *chomp = new Chomp(played);
    chomp->setCell(math::Vector2i(2, 2));
    played.objects().add(chomp);
    played.ball().setPosition(math::Vector3(6.0f, 3.0f, 0.0f));
    chomp->update(frame);
    auto *fire = new Fire(played);
    fire->setSpokes(math::Vector3(-6.0f, 30.0f, 0.0f), 60.0f, 3.0f, 10.0f, 2);
    played.objects().add(fire);
    fire->setState(Fire::STOPPED);
    fire->update(frame);
    auto *bug = new MoneyBug(played);
    container::Vector<math::Vector2> path;
    path.push(math::Vector2(6.0f, 0.0f));
    path.push(math::Vector2(6.0f, 30.0f));
    bug->setPath(path, false);
    bug->update(1.5f);
    played.objects().add(bug);

    // Off to the side: an open door in the middle of closing, a switch just
    // hit, and a gate warming up.
    auto *door = new Door(played);
    door->setStartsClosed(false);
    door->setEndA(Level::cellCentre(math::Vector2i(2, 0)));
    door->setEndB(Level::cellCentre(math::Vector2i(2, 2)));
    door->reset();
    door->toggle();
    door->update(0.1f);
    played.objects().add(door);
    auto *pad = new Switch(played);
    pad->setCell(math::Vector2i(2, -2));
    pad->setState(Switch::HIT);
    played.objects().add(pad);
    auto *gate = new Gate(played);
    gate->setEnds(Level::cellCentre(math::Vector2i(-2, 1)),
                  Level::cellCentre(math::Vector2i(-2, 3)));
    gate->setPhase(2.5f);
    gate->startAtPhase();
    played.objects().add(gate);
  }

  TestLevel *restored = nullptr;
  unsigned groupId = 0;
};

} // namespace

TEST_F(LevelStateTest, ALevelInPlayReadIntoANewLevelKeepsItsPlayAndWritesTheSameBytes) {
  Level *played = playUntilBroken(2);
  ASSERT_NE(played, nullptr);
  stir(*played);
  ASSERT_FALSE(played->objects().all<ChunkNormal>().isEmpty());
  ASSERT_FALSE(played->objects().all<ScoreDrop>().isEmpty());
  const std::string written = stateOf(*played);

  restored = new TestLevel(engine);
  ASSERT_TRUE(readInto(*restored, written));
  EXPECT_EQ(stateOf(*restored), written);

  EXPECT_EQ(restored->state(), played->state());
  // Kept as a float.
  EXPECT_EQ(restored->stateTime(), double(float(played->stateTime())));
  EXPECT_EQ(restored->score(), played->score());
  EXPECT_EQ(restored->balls(), played->balls());
  EXPECT_EQ(restored->blocksBroken(), 2u);
  EXPECT_EQ(restored->coinCount(), played->coinCount());
  EXPECT_EQ(restored->pendingCoins(), played->pendingCoins());
  EXPECT_EQ(restored->ballEarned(), played->ballEarned());
  EXPECT_EQ(restored->objects().all<Coin>().size(), 2u);
  EXPECT_EQ(restored->bonusColor(), 0u);
  EXPECT_EQ(restored->bonusCount(), played->bonusCount());
  EXPECT_EQ(restored->ball().power(), unsigned(Ball::FIRE));
  EXPECT_EQ(restored->camera().position(), played->camera().position());
  const CameraMove &was = played->cameraMove(), &is = restored->cameraMove();
  EXPECT_EQ(is.from, was.from);
  EXPECT_EQ(is.to, was.to);
  EXPECT_EQ(is.elapsed, was.elapsed);
  EXPECT_EQ(is.duration, was.duration);
  EXPECT_EQ(is.moveXY, was.moveXY);
  EXPECT_EQ(is.moveZ, was.moveZ);
  EXPECT_EQ(restored->objects().all<Lava>().size(), 1u);
  ASSERT_EQ(restored->objects().all<Worm>().size(), 1u);
  EXPECT_EQ(restored->objects().all<Worm>()[0]->state(), Worm::DYING);
  EXPECT_FALSE(restored->objects().all<Worm>()[0]->segment(0).geometry.enabled);
  ASSERT_EQ(restored->objects().all<TarBall>().size(), 1u);
  EXPECT_EQ(restored->objects().all<TarBall>()[0]->atomCount(), 3u);
  EXPECT_EQ(restored->objects().all<TarBall>()[0]->getPosition(),
            played->objects().all<TarBall>()[0]->getPosition());
  EXPECT_EQ(restored->objects().all<Neutron>().size(), 1u);
  EXPECT_EQ(restored->objects().all<Explosion>().size(), 1u);
  EXPECT_EQ(restored->objects().all<BlockLightning>().size(), 1u);
  ASSERT_EQ(restored->objects().all<Chomp>().size(), 1u);
  EXPECT_EQ(played->objects().all<Chomp>()[0]->state(), Chomp::EXTENDED);
  EXPECT_EQ(restored->objects().all<Chomp>()[0]->state(), Chomp::IDLE);
  ASSERT_EQ(restored->objects().all<Fire>().size(), 1u);
  EXPECT_EQ(restored->objects().all<Fire>()[0]->state(), Fire::STOPPED);
  EXPECT_EQ(restored->objects().all<Fire>()[0]->spokeAngle(),
            played->objects().all<Fire>()[0]->spokeAngle());
  ASSERT_EQ(restored->objects().all<MoneyBug>().size(), 1u);
  EXPECT_EQ(restored->objects().all<MoneyBug>()[0]->getPosition(),
            played->objects().all<MoneyBug>()[0]->getPosition());
  EXPECT_EQ(restored->objects().all<MoneyBug>()[0]->along(), 13.5f);
  ASSERT_EQ(restored->objects().all<Door>().size(), 1u);
  EXPECT_EQ(restored->objects().all<Door>()[0]->state(), uint32_t(Door::CLOSING));
  EXPECT_FLOAT_EQ(restored->objects().all<Door>()[0]->stateTime(), 0.1f);
  EXPECT_TRUE(restored->objects().all<Door>()[0]->beam().enabled);
  ASSERT_EQ(restored->objects().all<Switch>().size(), 1u);
  EXPECT_EQ(restored->objects().all<Switch>()[0]->state(), uint32_t(Switch::HIT));
  EXPECT_FALSE(restored->objects().all<Switch>()[0]->armed());
  ASSERT_EQ(restored->objects().all<Gate>().size(), 1u);
  EXPECT_EQ(restored->objects().all<Gate>()[0]->state(), uint32_t(Gate::WARMING));
  EXPECT_FLOAT_EQ(restored->objects().all<Gate>()[0]->stateTime(), 0.5f);
  ASSERT_EQ(restored->objects().all<Secret>().size(), 1u);
  EXPECT_EQ(restored->objects().all<Secret>()[0]->state(), uint32_t(Secret::REVEALED));
  EXPECT_TRUE(restored->objects().all<Secret>()[0]->found());
  ASSERT_EQ(restored->objects().all<Tube>().size(), 1u);
  EXPECT_EQ(restored->objects().all<Tube>()[0]->state(), uint32_t(Tube::IDLE));
  EXPECT_EQ(restored->objects().all<Tube>()[0]->path().controlPointCount(), 4u);
  EXPECT_TRUE(restored->objects().all<Tube>()[0]->mouth().enabled);
  EXPECT_TRUE(restored->blockGrid().blockAt(0, 8)->frozen());
  EXPECT_EQ(restored->blockGrid().blockAt(0, 7)->charge(), unsigned(Ball::BOMB));
  EXPECT_EQ(restored->blockGrid().blockAt(0, 6)->group(), groupId);
  EXPECT_EQ(restored->groupCounts().get(groupId), 2u);
  const uint32_t effects = played->effects().list(Level::groundEffects())->count();
  EXPECT_GT(effects, 0u);
  EXPECT_EQ(restored->effects().list(Level::groundEffects())->count(), effects);
  // The grid counts the broken blocks with the live ones, as at the start.
  EXPECT_EQ(restored->blockGrid().colouredCount(), 6u);
  // Chunks and score drops are not kept; the margins are the defaults.
  EXPECT_TRUE(restored->objects().all<ChunkNormal>().isEmpty());
  EXPECT_TRUE(restored->objects().all<ScoreDrop>().isEmpty());
  EXPECT_EQ(restored->cameraMargins().x, 100.0f);

  // The group's drop is found by its id: later points of the group add to it.
  GroupScoreDrop *drop = restored->groupScoreDropTable().get(groupId);
  ASSERT_NE(drop, nullptr);
  EXPECT_EQ(drop->points(), 125u);
  restored->addScore(50, groupId, math::Vector3(0.0f, 6.0f, 0.0f));
  EXPECT_EQ(drop->points(), 175u);
  EXPECT_EQ(restored->objects().all<GroupScoreDrop>().size(), 1u);
}

TEST_F(LevelStateTest, AResumedLevelCompletesAtItsLastColouredBlock) {
  Level *played = playUntilBroken(2);
  ASSERT_NE(played, nullptr);
  const std::string written = stateOf(*played);
  restored = new TestLevel(engine);
  ASSERT_TRUE(readInto(*restored, written));
  ASSERT_EQ(restored->state(), Level::PLAYING);
  for (int i = 0; i < 900 && restored->state() != Level::COMPLETE; ++i) {
    app->accelerationChanged(math::Vector3(0.0f, 0.5f, 0.0f));
    restored->update(frame);
  }
  EXPECT_EQ(restored->blocksBroken(), 6u);
  EXPECT_EQ(restored->blockGrid().blockCount(), 0u);
  EXPECT_EQ(restored->state(), Level::COMPLETE);
}

TEST_F(LevelStateTest, EveryPrefixOfARecordIsRefused) {
  Level *played = playUntilBroken(1);
  ASSERT_NE(played, nullptr);
  stir(*played);
  const std::string written = stateOf(*played);
  testing::internal::CaptureStderr();
  for (size_t cut = 0; cut < written.size(); ++cut) {
    TestLevel level(engine);
    EXPECT_FALSE(readInto(level, written.substr(0, cut))) << "cut at " << cut;
  }
  testing::internal::GetCapturedStderr();
}

TEST_F(LevelStateTest, ANaNOrInfinityAnywhereIsRefusedOrNeverReachesTheState) {
  // Each four bytes in turn replaced by a NaN, then by an infinity: a record
  // read anyway (the bytes held no float) writes back one that reads again.
  Level *played = playUntilBroken(1);
  ASSERT_NE(played, nullptr);
  stir(*played);
  const std::string written = stateOf(*played);
  testing::internal::CaptureStderr();
  uint32_t refused = 0;
  for (const char *bits : {"\x00\x00\xc0\x7f", "\x00\x00\x80\xff"}) {
    for (size_t at = 0; at + 4 <= written.size(); ++at) {
      std::string damaged = written;
      damaged.replace(at, 4, bits, 4);
      TestLevel level(engine);
      if (!readInto(level, damaged)) {
        ++refused;
        continue;
      }
      TestLevel again(engine);
      EXPECT_TRUE(readInto(again, stateOf(level))) << "at " << at;
    }
  }
  testing::internal::GetCapturedStderr();
  EXPECT_GT(refused, 0u);
}

TEST_F(LevelStateTest, TwoGroupDropsOfOneGroupAreRefused) {
  Level *played = playUntilBroken(1);
  ASSERT_NE(played, nullptr);
  for (uint32_t points : {100u, 200u}) {
    auto *drop = new GroupScoreDrop(*played);
    drop->setGroup(9);
    drop->setPoints(points);
    played->objects().add(drop);
  }
  restored = new TestLevel(engine);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(readInto(*restored, stateOf(*played)));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("two group drops"), std::string::npos);
}

// A saved game is read whole or refused: a byte of 2 put where the record
// holds a 0 or a 1 (a flag, a state, a count, part of a number) is either
// refused or taken as the 2 it is. A flag that took it for true writes back
// a 1 where the 2 was. (What the level works out again from other fields,
// such as a path's length or the order of the grid's records, may differ,
// so only the damaged byte is compared.)
TEST_F(LevelStateTest, AByteOfTwoAnywhereIsRefusedOrTakenAsItStands) {
  Level *played = playUntilBroken(1);
  ASSERT_NE(played, nullptr);
  stir(*played);
  const std::string written = stateOf(*played);
  // The group counts come back in their table's own order: their entries,
  // before the ball's start and the level word, are left out.
  const size_t tail = 2 * 4 + 4;
  const size_t pairs = written.size() - tail - 8 * played->groupCounts().keys().size();
  testing::internal::CaptureStderr();
  uint32_t refused = 0;
  for (size_t at = 0; at < written.size(); ++at) {
    if (uint8_t(written[at]) > 1 || (at >= pairs && at < written.size() - tail))
      continue;
    std::string damaged = written;
    damaged[at] = 2;
    TestLevel level(engine);
    if (!readInto(level, damaged)) {
      ++refused;
      continue;
    }
    const std::string back = stateOf(level);
    if (back.size() == damaged.size()) {
      EXPECT_NE(uint8_t(back[at]), 1u) << "at " << at;
    }
  }
  testing::internal::GetCapturedStderr();
  EXPECT_GT(refused, 0u);
}

// The ball meets the walls of its own floor region: a region the level does
// not have would let it through every wall.
TEST_F(LevelStateTest, ABallInAFloorRegionTheLevelDoesNotHaveIsRefused) {
  Level *played = playUntilBroken(1);
  ASSERT_NE(played, nullptr);
  ASSERT_EQ(played->objects().all<FloorArea>().size(), 1u);
  std::string written = stateOf(*played);
  // After the level's state and time, the ball's position; then its region.
  const size_t region = 1 + 4 + 3 * 4;
  ASSERT_EQ(written.substr(region, 2), std::string(2, '\0'));
  written[region] = 1;
  restored = new TestLevel(engine);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(readInto(*restored, written));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("the ball's floor region is 1; the level has 1; refused"), std::string::npos)
      << said;
}

namespace {

// The object's record with its state byte (at the given place) replaced,
// read into a new object of its kind.
template <typename T, typename Owner>
bool readsWithState(Owner &level, const T &object, uint8_t state, size_t at) {
  file::BufferBinary out;
  object.write(out);
  std::string bytes = gametest::bytesOf(out);
  bytes[at] = char(state);
  file::BufferBinary in;
  gametest::fill(in, bytes);
  T copy(level);
  return copy.read(in);
}

} // namespace

// A state no object has is damage like any other: the record is refused,
// not read as some other state.
TEST_F(LevelStateTest, AStateNoObjectHasIsRefused) {
  Level *played = playUntilBroken(1);
  ASSERT_NE(played, nullptr);
  stir(*played);
  ASSERT_FALSE(played->objects().all<Secret>().isEmpty());
  ASSERT_FALSE(played->objects().all<Fire>().isEmpty());
  ASSERT_FALSE(played->objects().all<Tube>().isEmpty());
  ASSERT_FALSE(played->objects().all<Coin>().isEmpty());
  ASSERT_FALSE(played->objects().all<Door>().isEmpty());
  ASSERT_FALSE(played->objects().all<Switch>().isEmpty());
  ASSERT_FALSE(played->objects().all<MoneyBug>().isEmpty());
  ASSERT_FALSE(played->objects().all<Gate>().isEmpty());
  // The coin meter's state follows its place.
  const size_t meterState = 2 * 4;
  for (uint8_t state : {uint8_t(5), uint8_t(200)}) {
    SCOPED_TRACE(int(state));
    // Refused, and named: "a fire's state is 5, past its last, 3".
    auto refusedByName = [state](const char *object, bool taken) {
      const std::string refusal = savedtest::utf8(file::savedRefusal());
      file::clearSavedRefusal();
      EXPECT_EQ(refusal.find(std::string(object) + "'s state is " + std::to_string(state) +
                             ", past its last, "),
                0u)
          << refusal;
      return !taken;
    };
    file::clearSavedRefusal();
    EXPECT_TRUE(refusedByName(
        "a secret", readsWithState(*played, *played->objects().all<Secret>()[0], state, 0)));
    EXPECT_TRUE(refusedByName(
        "a fire", readsWithState(*played, *played->objects().all<Fire>()[0], state, 0)));
    EXPECT_TRUE(refusedByName(
        "a tube", readsWithState(*played, *played->objects().all<Tube>()[0], state, 0)));
    EXPECT_TRUE(refusedByName(
        "a coin", readsWithState(*played, *played->objects().all<Coin>()[0], state, 0)));
    EXPECT_TRUE(refusedByName(
        "a door", readsWithState(*played, *played->objects().all<Door>()[0], state, 0)));
    EXPECT_TRUE(refusedByName(
        "a switch", readsWithState(*played, *played->objects().all<Switch>()[0], state, 0)));
    // A bug's state was read as resting, a gate's past its cycle as off.
    EXPECT_TRUE(refusedByName(
        "a money bug", readsWithState(*played, *played->objects().all<MoneyBug>()[0], state, 0)));
    EXPECT_TRUE(refusedByName(
        "a gate", readsWithState(*played, *played->objects().all<Gate>()[0], state, 0)));
    EXPECT_TRUE(refusedByName("the coin meter",
                              readsWithState(*played, played->coinMeter(), state, meterState)));
  }
  // Their own states read, and each state a bug and a gate has.
  EXPECT_TRUE(readsWithState(*played, *played->objects().all<Secret>()[0],
                             played->objects().all<Secret>()[0]->state(), 0));
  for (uint8_t state = MoneyBug::IDLE; state <= MoneyBug::SPINNING; ++state)
    EXPECT_TRUE(readsWithState(*played, *played->objects().all<MoneyBug>()[0], state, 0));
  for (uint8_t state = Gate::OFF; state <= Gate::COOLING; ++state)
    EXPECT_TRUE(readsWithState(*played, *played->objects().all<Gate>()[0], state, 0));
  EXPECT_TRUE(
      readsWithState(*played, played->coinMeter(), played->coinMeter().state(), meterState));
}

// A place within what a saved coordinate holds but beyond the level's reach
// (its grid and the cells round it) is refused naming the field and the
// place, not as a record cut short: the ball's start, a money bug's path
// point, a lava pool's outline point and either corner of its bounds.
TEST_F(LevelStateTest, APlaceBeyondTheLevelsReachIsRefusedNamingItsField) {
  Level *played = playUntilBroken(1);
  ASSERT_NE(played, nullptr);
  stir(*played);
  ASSERT_FALSE(played->objects().all<Lava>().isEmpty());
  ASSERT_FALSE(played->objects().all<MoneyBug>().isEmpty());
  const std::string written = stateOf(*played);
  savedtest::NotingBuffer places;
  ASSERT_NO_FATAL_FAILURE(noteFields(written, places));
  const float edge = 65536.0f;
  struct Case {
    const char *what;
    const wchar_t *field;
    // Which read of the field, and which of its two values, moves.
    uint32_t nth;
    float value;
    const char *said;
  };
  const Case cases[] = {
      {"the ball's start at the world's edge", L"the level's ball start", 0, edge,
       "the level's ball start is (65536, "},
      {"the ball's start far below", L"the level's ball start", 1, -edge,
       ", -65536), beyond the level's reach"},
      {"a money bug's path point", L"a money bug's path point", 0, edge,
       "a money bug's path point is (65536, "},
      {"a money bug's last path point", L"a money bug's path point", 3, -edge,
       "a money bug's path point is ("},
      {"a lava pool's outline point", L"a lava pool's outline point", 0, -edge,
       "a lava pool's outline point is (-65536, "},
      {"a lava pool's bounds", L"a lava pool's bounds", 1, edge, "a lava pool's bounds is ("},
      {"a lava pool's bounds reaching past it", L"a lava pool's bounds", 2, 3.0f * edge,
       "a lava pool's bounds is ("},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    uint32_t at = 0;
    ASSERT_TRUE(places.placeOf(c.field, c.nth, at));
    const std::string refusal = refusalOf(savedtest::withFloat(written, at, c.value));
    EXPECT_NE(refusal.find(c.said), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("beyond the level's reach"), std::string::npos) << refusal;
  }
  // The place as written is taken.
  TestLevel level(engine);
  EXPECT_TRUE(readInto(level, written));
}

namespace {

std::string utf8(const std::wstring &text) { return savedtest::utf8(String(text.c_str())); }

// "(x, y)" as a refusal shows a place.
std::string shownPlace(const math::Vector3 &p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%g, %g)", double(p.x), double(p.y));
  return text;
}

} // namespace

// A whole kind of fault: each byte of a level in play holding objects of
// every kind the state keeps, damaged each of four ways, is either taken or
// refused naming what was wrong: the file is whole, so a refusal with no
// reason of its own (the bare "cut short or damaged") never says the truth.
// Fails listing, by the field read last before it, each byte whose damage
// was refused naming nothing.
TEST_F(LevelStateTest, EveryByteDamagedIsTakenOrRefusedNamingTheField) {
  Level *played = playUntilBroken(1);
  ASSERT_NE(played, nullptr);
  stir(*played);
  const std::string written = stateOf(*played);
  file::BufferBinary in;
  testing::internal::CaptureStderr();
  const uint32_t refused = savedtest::damageEveryByte(written, [&](const std::string &bytes) {
    savedtest::fill(in, bytes);
    TestLevel level(engine);
    return level.readState(in);
  });
  testing::internal::GetCapturedStderr();
  EXPECT_GT(refused, 0u);
}

// Every flag of the state (each field its reader names a flag), set to 2 or
// to 255, is refused naming the flag and the byte. The state tried holds a
// flag of each of the level's records that keeps one.
TEST_F(LevelStateTest, AFlagOtherThanZeroOrOneIsRefusedNamingTheFlag) {
  Level *played = playUntilBroken(1);
  ASSERT_NE(played, nullptr);
  stir(*played);
  const std::string written = stateOf(*played);
  savedtest::NotingBuffer places;
  ASSERT_NO_FATAL_FAILURE(noteFields(written, places));
  // The first place of each flag.
  std::map<std::wstring, uint32_t> flags;
  for (const auto &[at, field] : places.places())
    if (field.find(L"flag") != std::wstring::npos)
      flags.emplace(field, at);
  const wchar_t *const held[] = {
      L"the ball's moving flag",
      L"a spark's arrived flag",
      L"a neutron's stopped flag",
      L"a neutron's dead flag",
      L"a secret's found flag",
      L"a door's starts-closed flag",
      L"a switch's armed flag",
      L"a coin's dead flag",
      L"a worm's segment's breakable flag",
      L"a worm's segment's exploded flag",
      L"a money bug's closed flag",
      L"a money bug's forward flag",
      L"an explosion's dead flag",
      L"a block lightning's struck flag",
      L"a block lightning's dead flag",
      L"a group score drop's dead flag",
      L"the level's ball-earned flag",
      L"the level's camera move's flag for x and y",
      L"the level's camera move's flag for height",
  };
  for (const wchar_t *flag : held)
    EXPECT_EQ(flags.count(flag), 1u) << "no flag is read as \"" << utf8(flag) << "\"";
  for (const auto &[field, at] : flags)
    for (uint8_t byte : {uint8_t(2), uint8_t(255)}) {
      const std::string said = utf8(field) + " is " + std::to_string(byte) + ", neither 0 nor 1";
      SCOPED_TRACE(said);
      std::string bytes = written;
      ASSERT_LE(uint8_t(bytes[at]), 1u);
      bytes[at] = char(byte);
      EXPECT_EQ(refusalOf(bytes), said);
    }
}

// A floor area's points lie on the lattice of cell corners within the
// level's reach, as a lava pool's outline does, and its indices are whole
// triangles into its points: a saved floor that is not is refused, naming
// the area's field. At the edge of reach a point is taken.
TEST_F(LevelStateTest, AFloorAreaBeyondTheLevelsReachOrWithoutWholeTrianglesIsRefusedByName) {
  Level *played = playUntilBroken(1);
  ASSERT_NE(played, nullptr);
  ASSERT_EQ(played->objects().all<FloorArea>().size(), 1u);
  FloorArea &area = *played->objects().all<FloorArea>()[0];
  const container::Vector<math::Vector2i> points = area.points();
  const container::Vector<uint32_t> indices = area.indices();
  ASSERT_GE(points.size(), 3u);
  const math::Vector2i low = played->blockGrid().origin(), high = played->blockGrid().end();
  const int32_t reach = Level::reachCells;
  const uint32_t n = points.size();
  struct Case {
    const char *what;
    // The lattice point put in place of the first, and the indices.
    math::Vector2i first;
    std::vector<uint32_t> indices;
    // Empty: taken.
    std::string said;
  };
  auto beyond = [](const math::Vector2i &p) {
    return "floor area 0's point is " + shownPlace(Level::cellCorner(p)) +
           ", beyond the level's reach";
  };
  const std::vector<uint32_t> whole(indices.begin(), indices.end());
  const math::Vector2i right(high.x + reach + 1, points[0].y), below(points[0].x, low.y - reach);
  const math::Vector2i far(0x7FFFFFFF, -0x7FFFFFFF);
  const Case cases[] = {
      {"at the right edge of reach", {high.x + reach, points[0].y}, whole, ""},
      {"at the lower edge of reach", {points[0].x, low.y - reach + 1}, whole, ""},
      {"a cell past the right edge", right, whole, beyond(right)},
      {"a cell below the lower edge", below, whole, beyond(below)},
      {"at the lattice's far corner", far, whole, beyond(far)},
      {"a triangle corner past the points",
       points[0],
       {0, 1, n},
       "floor area 0's triangle corner is " + std::to_string(n) + ", past its " +
           std::to_string(n) + " points"},
      {"two indices",
       points[0],
       {0, 1},
       "floor area 0's index count is 2, not three for each "
       "triangle"},
      {"four indices",
       points[0],
       {0, 1, 2, 0},
       "floor area 0's index count is 4, not three for "
       "each triangle"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    container::Vector<math::Vector2i> damaged = points;
    damaged[0] = c.first;
    container::Vector<uint32_t> triangles;
    for (uint32_t i : c.indices)
      triangles.push(i);
    area.setFloor(damaged, triangles);
    const std::string bytes = stateOf(*played);
    if (!c.said.empty()) {
      EXPECT_EQ(refusalOf(bytes), c.said);
      continue;
    }
    TestLevel level(engine);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(readInto(level, bytes));
    testing::internal::GetCapturedStderr();
  }
  area.setFloor(points, indices);
}

namespace {

// Whether a field, by the name its reader gives it, holds a place of the
// level's plane or grid: its name's last word says so ("a chomp's cell", "a
// gate's end", "a fire's position", "floor area 0's point").
bool namesAPlace(const std::wstring &field) {
  static const wchar_t *const words[] = {L"position", L"cell",   L"corner", L"end",  L"base",
                                         L"start",    L"point",  L"bounds", L"home", L"place",
                                         L"anchor",   L"vertex", L"centre"};
  const std::wstring last = field.substr(field.rfind(L' ') + 1);
  for (const wchar_t *word : words)
    if (last == word)
      return true;
  return false;
}

// The places read that play moves, or that are worked out from places held,
// and why: taken as any coordinate within the world's extent, never held to
// the level's reach (a saved game leaves them wherever play took them).
const std::map<std::wstring, const char *> &movedPlaces() {
  static const std::map<std::wstring, const char *> moved = {
      {L"the ball's position", "the ball rolls where play takes it"},
      {L"the ball's bomb anchor", "the ball's place when it took the bomb"},
      {L"a spark's position", "sparks fly from the ball"},
      {L"a smoke puff's place", "smoke trails the ball"},
      {L"a coin's position", "a coin flies to the ball"},
      {L"a coin's home", "where a bug dropped it, or the origin for one that never flew"},
      {L"a tar ball's atom position", "a tar creeps after the ball; its cell is held"},
      {L"a worm's segment position", "a dying worm's segments fly; its base is held"},
      {L"a money bug's position", "a bug walks its path, whose points are held"},
      {L"a group score drop's position", "points are scored where a tar or a worm ends too"},
      {L"a tube's bounds", "worked out again from the tube's path"},
      {L"the level's camera move start", "the camera, above the plane"},
      {L"the level's camera move end", "the camera, above the plane"},
      {L"the level's camera position", "the camera, above the plane"},
      {L"a wall edge's zone point", "worked out from the wall's corners, which are held"},
      {L"a wall edge's centre", "worked out from the wall's corners, which are held"},
      {L"a wall border's vertex", "worked out from the wall's corners, which are held"},
      {L"a wall's extra point", "kept with the wall and written back, never used"},
      {L"a 3-D effect's position", "an effect plays where its object is"},
      {L"the coin meter's position", "a place on the window, in pixels"},
  };
  return moved;
}

// The level's two records as a level in play writes them, the level file
// and the saved game, each with its reader and the word its refusal is
// logged under.
struct Record {
  const char *what;
  std::string bytes;
  bool (*read)(Level &, file::BufferBinary &);
  const char *line;
};

std::vector<Record> recordsOf(const Level &played) {
  file::BufferBinary levelFile;
  played.writeFile(levelFile);
  return {{"the level file", gametest::bytesOf(levelFile),
           [](Level &level, file::BufferBinary &in) { return level.load(in); }, "Level file: "},
          {"the saved game", stateOf(played),
           [](Level &level, file::BufferBinary &in) { return level.readState(in); },
           "Saved level: "}};
}

// The first place of each field the reader named, in a record read whole.
std::map<std::wstring, uint32_t> namedPlaces(const savedtest::NotingBuffer &noted) {
  std::map<std::wstring, uint32_t> first;
  for (const auto &[at, field] : noted.places())
    first.emplace(field, at);
  return first;
}

} // namespace

// A whole kind of fault: every place a record of the level file or of the
// saved game sets, found by the names its readers give the fields they read
// (every object kind's cells, corners, ends, bases and points, and the
// level's own), is held to the level's reach. Each in turn is moved a cell
// past it (the f32 of a place, or for a cell or a corner the same four bytes
// read as its column, which puts it far past) and must be refused naming
// the field and saying so. A place that play moves is listed with why it is
// not held; a new place field that is neither held nor listed fails here.
TEST_F(LevelStateTest, EveryPlaceARecordSetsIsHeldToTheLevelsReach) {
  Level *played = playUntilBroken(1);
  ASSERT_NE(played, nullptr);
  stir(*played);
  const math::Vector2i high = played->blockGrid().end();
  const float past = Level::cellSize * float(high.x + Level::reachCells + 1);
  std::set<std::wstring> held;
  for (const Record &written : recordsOf(*played)) {
    SCOPED_TRACE(written.what);
    savedtest::NotingBuffer noted;
    savedtest::fill(noted, written.bytes);
    {
      TestLevel level(engine);
      testing::internal::CaptureStderr();
      ASSERT_TRUE(written.read(level, noted)) << testing::internal::GetCapturedStderr();
      testing::internal::GetCapturedStderr();
    }
    for (const auto &[field, at] : namedPlaces(noted)) {
      if (!namesAPlace(field))
        continue;
      if (movedPlaces().count(field))
        continue;
      SCOPED_TRACE(utf8(field));
      held.insert(field);
      file::BufferBinary in;
      savedtest::fill(in, savedtest::withFloat(written.bytes, at, past));
      TestLevel level(engine);
      file::clearSavedRefusal();
      testing::internal::CaptureStderr();
      EXPECT_FALSE(written.read(level, in));
      testing::internal::GetCapturedStderr();
      const std::string refusal = savedtest::utf8(file::savedRefusal());
      EXPECT_EQ(refusal.find(utf8(field) + " is ("), 0u) << refusal;
      EXPECT_NE(refusal.find("), beyond the level's reach"), std::string::npos) << refusal;
    }
  }
  // The level tried holds every kind that sets a place.
  for (const wchar_t *field : {L"a chomp's cell",
                               L"a switch's cell",
                               L"a coin's cell",
                               L"a tar ball's cell",
                               L"a secret's corner",
                               L"a gate's end",
                               L"a door's end",
                               L"a fire's position",
                               L"a worm's base",
                               L"a tube's path point",
                               L"a money bug's start",
                               L"a money bug's path point",
                               L"a lava pool's outline point",
                               L"a lava pool's bounds",
                               L"a neutron's position",
                               L"an explosion's position",
                               L"a block lightning's position",
                               L"a block lightning's source cell",
                               L"a block lightning's target cell",
                               L"the level's ball start",
                               L"floor area 0's point",
                               L"floor area 0's outline's corner"})
    EXPECT_EQ(held.count(field), 1u) << "no place is held as \"" << utf8(field) << "\"";
}

// A colour no block has (past none, 6), or a bolt struck from further than
// lightning leaps, was taken as it stood: each field of the saved game its
// reader names a colour or a depth, one past its last and at 255, is
// refused naming the field and the byte.
TEST_F(LevelStateTest, AColourOrADepthPastItsLastIsRefusedNamingTheField) {
  Level *played = playUntilBroken(1);
  ASSERT_NE(played, nullptr);
  stir(*played);
  const std::string written = stateOf(*played);
  savedtest::NotingBuffer noted;
  ASSERT_NO_FATAL_FAILURE(noteFields(written, noted));
  auto endsWith = [](const std::wstring &text, const std::wstring &end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
  };
  std::set<std::wstring> tried;
  for (const auto &[field, at] : namedPlaces(noted)) {
    const bool colour = endsWith(field, L" colour");
    // An effect's colour is its tint, four floats held to their ranges.
    if ((!colour && !endsWith(field, L" depth")) || field == L"a 3-D effect's colour")
      continue;
    tried.insert(field);
    const unsigned last = colour ? COLOR_NONE : BlockLightning::lastDepth;
    ASSERT_LE(uint8_t(written[at]), last) << utf8(field);
    for (unsigned byte : {last + 1, 255u}) {
      const std::string said = utf8(field) + " is " + std::to_string(byte);
      SCOPED_TRACE(said);
      std::string bytes = written;
      bytes[at] = char(byte);
      const std::string refusal = refusalOf(bytes);
      EXPECT_EQ(refusal.find(said + ", "), 0u) << refusal;
    }
  }
  for (const wchar_t *field :
       {L"a neutron's colour", L"an explosion's colour", L"a block lightning's colour",
        L"a block lightning's depth", L"the level's bonus colour"})
    EXPECT_EQ(tried.count(field), 1u) << "no field is read as \"" << utf8(field) << "\"";
}

// A lava pool's indices are whole triangles into its outline, in a level
// file and in a saved game alike, as a floor area's are: an index count
// that is not three for each triangle is refused naming it.
TEST_F(LevelStateTest, ALavaPoolsIndicesAreWholeTrianglesInTheLevelFileAndTheSavedGame) {
  Level *played = playUntilBroken(1);
  ASSERT_NE(played, nullptr);
  ASSERT_EQ(played->objects().all<Lava>().size(), 1u);
  Lava &pool = *played->objects().all<Lava>()[0];
  const math::Points2D outline = pool.outline();
  const container::Vector<uint16_t> whole = pool.triangles();
  ASSERT_GE(whole.size(), 3u);
  ASSERT_EQ(whole.size() % 3, 0u);
  struct Case {
    const char *what;
    std::vector<uint16_t> indices;
    // Empty: taken.
    std::string said;
  };
  const std::string notWhole = " not three for each triangle";
  const Case cases[] = {
      {"its own triangles", std::vector<uint16_t>(whole.begin(), whole.end()), ""},
      {"one triangle", {0, 1, 2}, ""},
      {"none", {}, ""},
      {"two indices", {0, 1}, "a lava pool's index count is 2," + notWhole},
      {"four indices", {0, 1, 2, 0}, "a lava pool's index count is 4," + notWhole},
      {"a triangle and two", {0, 1, 2, 2, 3}, "a lava pool's index count is 5," + notWhole},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    container::Vector<uint16_t> indices;
    for (uint16_t i : c.indices)
      indices.push(i);
    pool.setOutline(outline, indices);
    for (const Record &r : recordsOf(*played)) {
      SCOPED_TRACE(r.what);
      file::BufferBinary in;
      gametest::fill(in, r.bytes);
      TestLevel level(engine);
      file::clearSavedRefusal();
      testing::internal::CaptureStderr();
      EXPECT_EQ(r.read(level, in), c.said.empty());
      const std::string log = testing::internal::GetCapturedStderr();
      if (c.said.empty()) {
        ASSERT_EQ(level.objects().all<Lava>().size(), 1u);
        EXPECT_EQ(level.objects().all<Lava>()[0]->triangles().size(), c.indices.size());
        continue;
      }
      EXPECT_EQ(savedtest::utf8(file::savedRefusal()), c.said);
      EXPECT_NE(log.find(r.line + c.said + "; refused"), std::string::npos) << log;
    }
  }
  pool.setOutline(outline, whole);
}
