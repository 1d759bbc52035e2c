/*
 * Tests score drops and the score bar. A score drop picks an image from its points and fades out
 * with age, while a group drop gathers points and restarts its life with each addition. Group drop
 * records are written, truncated and range-checked, and the score bar's texts, star and time-bonus
 * gauge are checked against a recording canvas. The score bar tests use a 320 × 480 fake window.
 */
#include "gamesupport/LevelTestSupport.h"

#include "file/BufferBinary.h"
#include "file/SavedFloat.h"
#include "support/FakeWindow.h"
#include "support/RecordingCanvas.h"
#include "tumblix/engine/effects/GroupScoreDrop.h"
#include "tumblix/engine/effects/ScoreDrop.h"
#include "tumblix/engine/objects/BlockColors.h"
#include "tumblix/engine/scoring/ScoreBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using blocktest::TestLevel;

// The results fit (points - 25) / 25, limited to 0–8: 50 gives 1, 75 gives 2, 200 gives 7, and 225
// and beyond give 8; anything below 50 gives 0.
TEST(ScoreDrop, ThePointsPickTheImage) {
  struct Case {
    int points;
    uint32_t image;
  };
  const Case cases[] = {{-5, 0}, {1, 0},   {10, 0},  {25, 0},  {49, 0},  {50, 1},
                        {75, 2}, {200, 7}, {225, 8}, {250, 8}, {1000, 8}};
  TestLevel level(nullptr);
  for (const Case &c : cases) {
    ScoreDrop drop(level, c.points);
    EXPECT_EQ(drop.image(), c.image) << c.points;
  }
}

// The bounds are a square 3 units across centred on the position: (6, -3) ± 1.5. The life lasts
// 0.6 s, and alpha falls from 1 at 0.3 s to 0 at 0.6 s, so at 0.45 s it is 0.5; the drop counts as
// dead only after 0.6 s.
TEST(ScoreDrop, FadesOverTheSecondHalfOfItsLifeAndDies) {
  TestLevel level(nullptr);
  ScoreDrop drop(level, 50);
  drop.setPosition(math::Vector3(6.0f, -3.0f, 0.0f));
  EXPECT_EQ(drop.bounds().minimum(), math::Vector3(4.5f, -4.5f, 0.0f));
  EXPECT_EQ(drop.bounds().maximum(), math::Vector3(7.5f, -1.5f, 0.0f));
  struct Step {
    float dt, alpha;
    bool dead;
  };
  const Step steps[] = {{0.0f, 1.0f, false},  {0.3f, 1.0f, false}, {0.15f, 0.5f, false},
                        {0.15f, 0.0f, false}, {0.01f, 0.0f, true}, {1.0f, 0.0f, true}};
  for (const Step &s : steps) {
    drop.update(s.dt);
    SCOPED_TRACE(drop.age());
    EXPECT_NEAR(drop.color().a, s.alpha, 1e-5f);
    EXPECT_EQ(drop.color().r, 1.0f);
    EXPECT_EQ(drop.isDead(), s.dead);
  }
  // A dead drop ages no more.
  EXPECT_NEAR(drop.age(), 0.61f, 1e-5f);
}

// Each addition comes at 0.9 of a life and sets the age back to 0, so the drop never dies. The
// points total 25 + 5 × 50 = 275, and the place given to addPoints does not move the drop.
TEST(GroupScoreDrop, AdditionsRestartItAndItDiesOnlyWhenNoneCome) {
  TestLevel level(nullptr);
  GroupScoreDrop drop(level);
  drop.setGroup(4);
  drop.setPoints(25);
  drop.setPosition(math::Vector3(3.0f, 6.0f, 0.0f));
  const float life = drop.animationTime();
  ASSERT_GT(life, 0.0f);
  for (int i = 0; i < 5; ++i) {
    drop.update(0.9f * life);
    drop.addPoints(math::Vector3(30.0f, 30.0f, 0.0f), 50);
    EXPECT_EQ(drop.age(), 0.0f);
  }
  EXPECT_FALSE(drop.isDead());
  EXPECT_EQ(drop.points(), 275u);
  EXPECT_EQ(drop.text(), String(L"275"));
  EXPECT_EQ(drop.getPosition(), math::Vector3(3.0f, 6.0f, 0.0f));
  drop.update(life + 0.001f);
  EXPECT_TRUE(drop.isDead());
}

// The record is 15 bytes; z and age are not saved, so the copy reads back with z 0 and age 0.
// 70000 is above 16 bits, so the points do not share the two-byte limit of the group.
TEST(GroupScoreDrop, RecordRoundTripsAndAShortOneChangesNothing) {
  TestLevel level(nullptr);
  GroupScoreDrop drop(level);
  drop.setGroup(0x1234);
  drop.setPoints(70000);
  drop.setPosition(math::Vector3(-4.5f, 12.25f, 3.0f));
  drop.update(0.2f);
  file::BufferBinary buffer;
  drop.write(buffer);
  ASSERT_EQ(buffer.size(), 15u);
  std::vector<uint8_t> bytes(15);
  buffer.seek(0);
  buffer.produceBytes(bytes.data(), 15);
  // x, y, then the group as two bytes, low first.
  EXPECT_EQ(bytes[8], 0x34);
  EXPECT_EQ(bytes[9], 0x12);
  EXPECT_EQ(bytes[14], 0);

  GroupScoreDrop copy(level);
  buffer.seek(0);
  ASSERT_TRUE(copy.read(buffer));
  EXPECT_EQ(copy.getPosition(), math::Vector3(-4.5f, 12.25f, 0.0f));
  EXPECT_EQ(copy.group(), 0x1234u);
  EXPECT_EQ(copy.points(), 70000u);
  EXPECT_FALSE(copy.isDead());
  EXPECT_EQ(copy.age(), 0.0f);

  // Every length short of the full 15 bytes fails, and it changes neither the preset points of 9
  // nor the default group of 0.
  for (uint32_t size = 0; size < 15; ++size) {
    SCOPED_TRACE(size);
    file::BufferBinary cut;
    cut.receiveBytes(bytes.data(), size);
    cut.seek(0);
    GroupScoreDrop untouched(level);
    untouched.setPoints(9);
    EXPECT_FALSE(untouched.read(cut));
    EXPECT_EQ(untouched.points(), 9u);
    EXPECT_EQ(untouched.group(), 0u);
  }
}

// A saved group drop lies in the level's world: one outside is refused,
// naming the field; one at the world's end is taken as saved and plays out.
TEST(GroupScoreDrop, APlaceOutsideTheWorldIsRefusedAndOneAtItsEndPlays) {
  // ±65536 is accepted on either axis; -65537, 1e30 and NaN are refused. An accepted copy must
  // write back byte for byte and die within 90 frames.
  struct Case {
    size_t at;
    float value;
    bool taken;
  };
  const Case cases[] = {{0, 65536.0f, true},
                        {4, -65536.0f, true},
                        {0, -65537.0f, false},
                        {4, 1.0e30f, false},
                        {0, std::nanf(""), false}};
  TestLevel level(nullptr);
  GroupScoreDrop drop(level);
  drop.setGroup(3);
  drop.setPoints(50);
  file::BufferBinary whole;
  drop.write(whole);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value);
    file::BufferBinary in;
    in.receiveBytes(whole.data(), whole.size());
    std::memcpy(in.data() + c.at, &c.value, 4);
    in.seek(0);
    file::clearSavedRefusal();
    GroupScoreDrop copy(level);
    ASSERT_EQ(copy.read(in), c.taken);
    if (!c.taken) {
      EXPECT_EQ(copy.points(), 0u);
      EXPECT_TRUE(file::savedRefusal().startsWith(L"a group score drop's position"))
          << file::savedRefusal().c_str();
      continue;
    }
    file::BufferBinary back;
    copy.write(back);
    EXPECT_EQ(memcmp(back.data(), in.data(), in.size()), 0);
    for (int i = 0; i < 90 && !copy.isDead(); ++i)
      copy.update(1.0f / 30.0f);
    EXPECT_TRUE(copy.isDead());
  }
}

namespace {

// Members are built in declaration order, so the fake window exists before the swap takes it, and
// both exist before the level is built.
class ScoreBarTest : public testing::Test {
protected:
  testing_support::FakeWindow window{320, 480};
  testing_support::WindowSwap swap{&window};
  TestLevel level{nullptr};
  ScoreBar &bar() { return level.starDisplay(); }
};

} // namespace

// A bonus colour of 9 is treated like COLOR_NONE: the dim star and a grey "1", whatever the count.
// Scores are shown with comma groups.
TEST_F(ScoreBarTest, ShowsTheScoreTheStarAndItsCount) {
  struct Case {
    uint32_t score;
    unsigned colour, count;
    const wchar_t *scoreText, *star, *countText;
    bool grey;
  };
  const Case cases[] = {
      // Without a bonus colour: the dim star and a grey "1".
      {0, COLOR_NONE, 1, L"Score 0", L"starSmallDim", L"1", true},
      {1234567, 0, 3, L"Score 1,234,567", L"starSmallBlue", L"3", false},
      {999, 5, 12, L"Score 999", L"starSmallTeal", L"12", false},
      {1000, 3, 2, L"Score 1,000", L"starSmallOrange", L"2", false},
      {1000, 9, 7, L"Score 1,000", L"starSmallDim", L"1", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.score);
    level.setScore(c.score);
    level.setBonus(c.colour, c.count);
    EXPECT_EQ(bar().scoreText(), String(c.scoreText));
    EXPECT_EQ(bar().starName(), Symbol::intern(c.star));
    EXPECT_EQ(bar().bonusText(), String(c.countText));
    const math::Color expected =
        c.grey ? math::Color(0.25f, 0.25f, 0.25f, 1.0f) : math::Color(0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(bar().bonusTextColor(), expected);
  }
}

// The gauge is 114 wide, starting at x 204, and its white share is 114 × (1 − playTime / par): at
// 25 of 100 that is 114 × 0.75 = 85.5, and at the par time it is 0.
TEST_F(ScoreBarTest, DrawsTheStripAndTheTimeBonusGauge) {
  level.setParTime(100);
  struct Case {
    float playTime, white;
  };
  const Case cases[] = {{0.0f, 114.0f}, {25.0f, 85.5f}, {100.0f, 0.0f}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.playTime);
    level.setPlayTime(c.playTime);
    testing_support::RecordingCanvas canvas;
    bar().render(canvas);
    // The filled rectangles drawn at the box.
    auto find = [&](float left, float bottom, float width, float height) {
      // Counts the drawn shapes whose vertex bounding box matches the rectangle to within 1e-3.
      return std::count_if(canvas.drawn.begin(), canvas.drawn.end(), [&](const auto &d) {
        math::Vector3 low = d.position(0), high = low;
        for (int i = 1; i < d.vertexCount(); ++i) {
          const math::Vector3 p = d.position(i);
          low = math::Vector3(std::fmin(low.x, p.x), std::fmin(low.y, p.y), 0.0f);
          high = math::Vector3(std::fmax(high.x, p.x), std::fmax(high.y, p.y), 0.0f);
        }
        return std::fabs(low.x - left) < 1e-3f && std::fabs(low.y - bottom) < 1e-3f &&
               std::fabs(high.x - low.x - width) < 1e-3f &&
               std::fabs(high.y - low.y - height) < 1e-3f;
      });
    };
    EXPECT_EQ(find(0.0f, 0.0f, 320.0f, 18.0f), 1);
    // The grey gauge, and the white share over it when there is one.
    const int full = c.white == 114.0f ? 2 : 1;
    EXPECT_EQ(find(204.0f, 1.0f, 114.0f, 16.0f), full);
    EXPECT_EQ(find(204.0f, 1.0f, c.white, 16.0f), c.white == 0.0f ? 0 : full);
  }
}
