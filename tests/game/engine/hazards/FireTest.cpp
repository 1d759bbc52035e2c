#include "gamesupport/BlockWorld.h"

#include "file/BinaryPrimitives.h"
#include "file/BufferBinary.h"
#include "gamesupport/SavedFieldCases.h"
#include "math/Scalar.h"
#include "tumblix/engine/hazards/Fire.h"
#include "tumblix/engine/records/SavedBounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

using blocktest::BlockWorld;

namespace {

constexpr float frame = 1.0f / 30.0f;

void writeFireRecord(file::BufferBinary &out, float x, float y, float speed, float length,
                     float phase, uint8_t count) {
  for (float v : {x, y, speed, length, phase})
    file::write(v, out);
  file::write(count, out);
}

class FireTest : public BlockWorld {
protected:
  Fire *fireOf(float x, float y, float speed, float length, float phase, uint8_t count) {
    file::BufferBinary bytes;
    writeFireRecord(bytes, x, y, speed, length, phase, count);
    bytes.seek(0);
    auto *fire = new Fire(*level);
    file::clearSavedRefusal();
    EXPECT_TRUE(fire->readLevelRecord(bytes)) << gametest::savedRefusalText();
    level->objects().add(fire);
    return fire;
  }
  // Play time runs on; the fire updates.
  void play(Fire &fire, float seconds) {
    for (float t = 0.0f; t < seconds; t += frame) {
      playTime += frame;
      level->setPlayTime(playTime);
      fire.update(frame);
    }
  }
  void touch(Fire &fire) { fire.onContact(nullptr, &ball().structure(), 0); }
  void playingBall() {
    ball().setState(Ball::WAITING);
    ball().setState(Ball::PLAYING);
  }

  double playTime = 0.0;
};

void expectNear(const math::Vector3 &a, const math::Vector3 &b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

} // namespace

TEST_F(FireTest, SpokesStandEvenlyClockwiseFromThePhaseAndACountOfZeroMakesOne) {
  struct Case {
    uint8_t count;
    uint32_t spokes;
  };
  for (const Case &c : {Case{0, 1}, Case{1, 1}, Case{4, 4}, Case{7, 7}}) {
    SCOPED_TRACE(int(c.count));
    Fire *fire = fireOf(3.0f, 6.0f, 90.0f, 9.0f, 0.0f, c.count);
    EXPECT_EQ(fire->spokeCount(), c.spokes);
    ASSERT_EQ(fire->spokeTips().size(), c.spokes);
    expectNear(fire->spokeTips()[0], math::Vector3(3.0f, 15.0f, 0.0f));
    EXPECT_EQ(fire->state(), Fire::UNSET);
  }
  // Four spokes a quarter turn apart, the second to the right; a phase of
  // 90 degrees turns them all clockwise.
  Fire *four = fireOf(0.0f, 0.0f, 0.0f, 9.0f, 90.0f, 4);
  expectNear(four->spokeTips()[0], math::Vector3(9.0f, 0.0f, 0.0f));
  expectNear(four->spokeTips()[1], math::Vector3(0.0f, -9.0f, 0.0f));
  expectNear(four->spokeTips()[2], math::Vector3(-9.0f, 0.0f, 0.0f));
  expectNear(four->spokeTips()[3], math::Vector3(0.0f, 9.0f, 0.0f));
  // Written back, a count of 0 is the one spoke it made.
  file::BufferBinary bytes;
  fireOf(0.0f, 0.0f, 0.0f, 9.0f, 0.0f, 0)->writeLevelRecord(bytes);
  EXPECT_EQ(bytes.size(), Fire::levelRecordBytes);
  EXPECT_EQ(bytes.data()[Fire::levelRecordBytes - 1], 1u);
}

TEST_F(FireTest, TwoFiresOfEqualSpeedAndPhaseTurnInStepWhateverTheirLoadTimes) {
  Fire *early = fireOf(0.0f, 0.0f, 180.0f, 9.0f, 30.0f, 3);
  early->reset();
  play(*early, 1.7f);
  Fire *late = fireOf(30.0f, 0.0f, 180.0f, 9.0f, 30.0f, 3);
  late->reset();
  for (int i = 0; i < 40; ++i) {
    playTime += frame;
    level->setPlayTime(playTime);
    early->update(frame);
    late->update(frame);
    EXPECT_EQ(late->state(), Fire::TURNING);
    EXPECT_FLOAT_EQ(early->spokeAngle(), late->spokeAngle());
    EXPECT_FLOAT_EQ(early->spokeAngle(), float(math::wrapTime(30.0 + 180.0 * playTime, 360.0)));
  }
}

// The wheel's place in its turn is taken from the play time in double
// precision: as a float sum it turned in 8-degree steps after 2^20 s and
// stood still for minutes after 2^31 s; the fastest speed a level gives
// still turns it every frame.
TEST_F(FireTest, ALongPlayTimeStillTurnsTheWheelByItsSpeedEveryFrame) {
  struct Case {
    double playTime;
    float speed;
  };
  const Case cases[] = {{0.0, 180.0f},
                        {1048576.0, 180.0f},
                        {16777216.0, 180.0f},
                        {2147483648.0, 180.0f},
                        {16777216.0, -90.0f},
                        {4294967296.5, 7.5f},
                        {16777216.0, float(Fire::maxSpeed)},
                        {16777216.0, float(-Fire::maxSpeed)},
                        {3.4028235e38, 180.0f}};
  for (const Case &c : cases) {
    Fire *fire = fireOf(0.0f, 0.0f, c.speed, 9.0f, 30.0f, 3);
    playTime = c.playTime;
    level->setPlayTime(playTime);
    fire->reset();
    play(*fire, 0.5f);
    const float before = fire->spokeAngle();
    play(*fire, frame);
    const float after = fire->spokeAngle();
    const std::string what = std::to_string(c.playTime) + " s at " + std::to_string(c.speed);
    ASSERT_TRUE(std::isfinite(before) && std::isfinite(after)) << what;
    EXPECT_GE(after, 0.0f) << what;
    EXPECT_LE(after, 360.0f) << what;
    for (const math::Vector3 &tip : fire->spokeTips())
      EXPECT_TRUE(std::isfinite(tip.x) && std::isfinite(tip.y)) << what;
    // A clock past where a frame moves it stands still, but stays whole.
    if (c.playTime + frame == c.playTime || std::fabs(c.speed) > 1.0e6f)
      continue;
    EXPECT_NEAR(math::angleDifference(before, after), c.speed * frame, 1e-3f) << what;
  }
}

TEST_F(FireTest, AShieldedHitStopsItTwoSecondsThenItResumesWhereTheTurnMeetsItsSpokes) {
  Fire *fire = fireOf(0.0f, 0.0f, 180.0f, 9.0f, 0.0f, 2);
  fire->reset();
  play(*fire, 0.5f);
  ASSERT_EQ(fire->state(), Fire::TURNING);
  playingBall();
  ball().setPower(Ball::ICE);
  touch(*fire);
  EXPECT_EQ(fire->state(), Fire::STOPPED);
  EXPECT_EQ(ball().power(), unsigned(Ball::NO_POWER));
  EXPECT_EQ(ball().state(), unsigned(Ball::PLAYING));
  const float stopped = fire->spokeAngle();
  const math::Vector3 tip = fire->spokeTips()[0];

  double still = 0.0;
  float before = fire->spokeAngle();
  bool resumed = false;
  for (int i = 0; i < 200 && !resumed; ++i) {
    play(*fire, frame);
    if (fire->state() == Fire::TURNING) {
      resumed = true;
      // No more than the turn of one frame from where it stood.
      EXPECT_LE(std::fabs(Fire::angleDifference(before, fire->spokeAngle())),
                180.0f * frame + 1e-3f);
    } else {
      EXPECT_EQ(fire->spokeAngle(), stopped);
      expectNear(fire->spokeTips()[0], tip);
      still += frame;
    }
    before = fire->spokeAngle();
  }
  EXPECT_TRUE(resumed);
  EXPECT_GE(still, 2.0f);
  // Then a whole turn at most until the running turn meets the spokes.
  EXPECT_LE(still, 2.0f + 2.0f + 2.0f * frame);
}

TEST_F(FireTest, WithoutAShieldASpokeKillsOrSparesABallInItsGraceAndTheWheelTurnsOn) {
  struct Case {
    const char *what;
    uint32_t engineState;
    bool grace;
    unsigned ballAfter;
  };
  const Case cases[] = {{"playing", Engine::PLAYING, false, Ball::DYING},
                        {"in its grace", Engine::PLAYING, true, Ball::PLAYING},
                        {"engine not playing", Engine::FAILED, false, Ball::PLAYING}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    engine->setState(Engine::PLAYING);
    playingBall();
    if (c.grace) {
      ball().setPower(Ball::BOMB);
      ball().loseShield();
    }
    engine->setState(c.engineState);
    Fire *fire = fireOf(0.0f, 0.0f, 180.0f, 9.0f, 0.0f, 2);
    fire->reset();
    touch(*fire);
    EXPECT_EQ(ball().state(), c.ballAfter);
    EXPECT_EQ(fire->state(), Fire::WAITING);
  }
}

TEST_F(FireTest, AFireOfSpeedZeroNeverTurnsAndWaitsForEverAfterAHit) {
  Fire *fire = fireOf(0.0f, 0.0f, 0.0f, 9.0f, 45.0f, 3);
  fire->reset();
  play(*fire, 1.0f);
  EXPECT_EQ(fire->state(), Fire::WAITING);
  playingBall();
  ball().setPower(Ball::ICE);
  touch(*fire);
  play(*fire, 10.0f);
  EXPECT_EQ(fire->state(), Fire::WAITING);
  EXPECT_FLOAT_EQ(fire->spokeAngle(), 45.0f);
}

TEST_F(FireTest, TheSnapshotRecordIsThirtyFourBytesAndRestoresStateAndAngles) {
  Fire *fire = fireOf(4.5f, -3.0f, 120.0f, 7.5f, 15.0f, 5);
  fire->reset();
  play(*fire, 0.7f);
  playingBall();
  ball().setPower(Ball::ICE);
  touch(*fire);
  play(*fire, 0.3f);
  file::BufferBinary bytes;
  fire->write(bytes);
  EXPECT_EQ(bytes.size(), 34u);
  EXPECT_EQ(Fire::recordBytes, 34u);

  bytes.seek(0);
  Fire restored(*level);
  ASSERT_TRUE(restored.read(bytes));
  EXPECT_EQ(restored.state(), Fire::STOPPED);
  EXPECT_EQ(restored.stateTime(), double(float(fire->stateTime())));
  EXPECT_EQ(restored.getPosition(), math::Vector3(4.5f, -3.0f, 0.0f));
  EXPECT_EQ(restored.speed(), 120.0f);
  EXPECT_EQ(restored.spokeLength(), 7.5f);
  EXPECT_EQ(restored.phase(), 15.0f);
  EXPECT_EQ(restored.spokeCount(), 5u);
  EXPECT_EQ(restored.lastAngle(), fire->lastAngle());
  EXPECT_EQ(restored.spokeAngle(), fire->spokeAngle());
  for (uint32_t i = 0; i < 5; ++i)
    expectNear(restored.spokeTips()[i], fire->spokeTips()[i]);

  // Every cut of the record is refused and changes nothing.
  for (uint32_t size = 0; size < 34; ++size) {
    file::BufferBinary cut;
    cut.receiveBytes(bytes.data(), size);
    cut.seek(0);
    Fire other(*level);
    EXPECT_FALSE(other.read(cut)) << size;
    EXPECT_EQ(other.spokeCount(), 1u);
    EXPECT_EQ(other.state(), Fire::UNSET);
  }
}

// Every float of the level file's record and of the snapshot's: past its
// range it is refused with the field named; at either end it is taken,
// written back as read and plays; a phase or an angle far outside a turn is
// taken modulo it.
TEST_F(FireTest, EachFloatOfItsRecordsIsRefusedPastItsRangeOrTakenAndPlayed) {
  Fire *fire = fireOf(4.5f, -3.0f, 120.0f, 7.5f, 15.0f, 3);
  fire->reset();
  play(*fire, 0.7f);
  using gametest::SavedFieldCase;
  const file::SavedRange place = savedbounds::coordinate, turn = file::saved::degrees;
  // Its place is one of the level's: within its reach.
  const file::SavedRange reach = gametest::reachOf(*level);
  const std::vector<SavedFieldCase> levelFields = {
      {"x", L"a fire's position", 0, place, true, &reach},
      {"y", L"a fire's position", 4, place, true, &reach},
      {"speed", L"a fire's speed", 8, Fire::speedRange},
      {"spoke length", L"a fire's spoke length", 12, Fire::spokeLengthRange},
      {"phase", L"a fire's phase", 16, turn}};
  // The snapshot's: the state and its time, the level record, the angles.
  std::vector<SavedFieldCase> stateFields =
      gametest::withStateHeader(L"a fire's state time", levelFields);
  stateFields.push_back({"last angle", L"a fire's last angle", 26, turn});
  stateFields.push_back({"spoke angle", L"a fire's spoke angle", 30, turn});

  gametest::expectBothRecords<Fire>(
      *level, *fire, levelFields, stateFields,
      [&](Fire &read, float seconds) { play(read, seconds); }, [](Fire &read) { read.reset(); });
}

// A phase of the largest float, read plainly, stood the wheel still for
// good: the phase plus the turn of any play time was the phase. Taken
// modulo a turn, from the level file or the snapshot, the wheel turns.
TEST_F(FireTest, APhaseOfTheLargestFloatIsTakenModuloATurnAndTheWheelTurns) {
  constexpr float largest = std::numeric_limits<float>::max();
  const float modulo = float(std::fmod(double(largest), 360.0));
  Fire *fromFile = fireOf(0.0f, 0.0f, 180.0f, 9.0f, largest, 2);
  // The snapshot of a turning fire, its phase made the largest float.
  Fire *turning = fireOf(0.0f, 0.0f, 180.0f, 9.0f, 30.0f, 2);
  turning->reset();
  play(*turning, 0.5f);
  file::BufferBinary state;
  turning->write(state);
  const float phase = largest;
  std::memcpy(state.pointerAt(5 + 16), &phase, 4);
  state.seek(0);
  auto *fromSnapshot = new Fire(*level);
  ASSERT_TRUE(fromSnapshot->read(state));
  level->objects().add(fromSnapshot);

  for (Fire *fire : {fromFile, fromSnapshot}) {
    EXPECT_EQ(fire->phase(), modulo);
    EXPECT_GE(fire->phase(), 0.0f);
    EXPECT_LT(fire->phase(), 360.0f);
    fire->reset();
    play(*fire, 0.5f);
    ASSERT_EQ(fire->state(), Fire::TURNING);
    const float before = fire->spokeAngle();
    play(*fire, frame);
    EXPECT_NEAR(math::angleDifference(before, fire->spokeAngle()), 180.0f * frame, 1e-3f);
  }
}

// A level file's fire is read by the same reader: one turning faster than
// any level gives is damage, the level refused with the field named.
TEST_F(FireTest, ALevelFileWithAFireFasterThanAnyLevelGivesIsRefusedNamingTheSpeed) {
  constexpr float mark = 1111.5f;
  fireOf(6.0f, 3.0f, mark, 9.0f, 0.0f, 2);
  file::BufferBinary written;
  level->writeFile(written);
  const std::string bytes(reinterpret_cast<const char *>(written.data()), written.size());
  const size_t at = gametest::offsetOf(bytes, mark);
  for (float speed : {float(Fire::maxSpeed), 1.0e30f}) {
    SCOPED_TRACE(speed);
    file::BufferBinary in;
    const std::string patched = gametest::withFloat(bytes, at, speed);
    in.receiveBytes(patched.data(), uint32_t(patched.size()));
    in.seek(0);
    file::clearSavedRefusal();
    blocktest::TestLevel loaded(engine);
    testing::internal::CaptureStderr();
    const bool read = loaded.load(in);
    testing::internal::GetCapturedStderr();
    if (speed <= Fire::maxSpeed) {
      EXPECT_TRUE(read) << gametest::savedRefusalText();
      continue;
    }
    EXPECT_FALSE(read);
    EXPECT_TRUE(file::savedRefusal().startsWith(L"a fire's speed is 1e+30"))
        << gametest::savedRefusalText();
  }
}
