#include "tumblix/engine/effects/SmokeSystem.h"
#include "file/BufferBinary.h"
#include "file/SavedFloat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

constexpr float sprite = 32.0f;

} // namespace

TEST(SmokeSystem, APuffGrowsThenFades) {
  struct Case {
    float age;
    float size;
    unsigned char alpha;
  };
  const Case cases[] = {
      {0.2f, sprite * std::sin(0.25f * 3.14159265f), 204},
      // Full size from 0.4 s on.
      {0.4f, sprite, 153},
      {0.7f, sprite, 76},
  };
  for (const Case &c : cases) {
    video::SmokeSystem smoke;
    smoke.position = math::Vector3(3, 4, 5);
    // The puff is made at the start of the update and ages in the same one.
    smoke.update(c.age, sprite);
    ASSERT_EQ(smoke.puffCount(), 1u) << c.age;
    EXPECT_EQ(smoke.puffPoint(0).x, 3.0f);
    EXPECT_EQ(smoke.puffPoint(0).y, 4.0f);
    EXPECT_NEAR(smoke.puffSize(0), c.size, 1e-4f) << c.age;
    EXPECT_EQ(smoke.puffColour(0).a, c.alpha) << c.age;
    EXPECT_EQ(smoke.puffColour(0).r, 255);
  }
  // Gone at one second.
  video::SmokeSystem smoke;
  smoke.emitting = false;
  smoke.emitTimer = 0;
  smoke.update(0.0f, sprite);
  smoke.emitting = true;
  smoke.update(0.5f, sprite);
  smoke.emitting = false;
  smoke.update(0.49f, sprite);
  EXPECT_EQ(smoke.puffCount(), 1u);
  smoke.update(0.01f, sprite);
  EXPECT_EQ(smoke.puffCount(), 0u);
}

TEST(SmokeSystem, TenPuffsASecondThatFadeOutWhenEmissionStops) {
  video::SmokeSystem smoke;
  // A puff at the first update and every 0.1 s after it; none a second old.
  for (int i = 0; i < 19; ++i)
    smoke.update(0.05f, sprite);
  EXPECT_EQ(smoke.puffCount(), 10u);
  // Oldest first.
  EXPECT_GT(smoke.puffAge(0), smoke.puffAge(9));
  smoke.emitting = false;
  smoke.update(0.5f, sprite);
  EXPECT_GT(smoke.puffCount(), 0u);
  EXPECT_LT(smoke.puffCount(), 10u);
  smoke.update(0.5f, sprite);
  EXPECT_EQ(smoke.puffCount(), 0u);
}

TEST(SmokeSystem, RecordRoundTripAndDamage) {
  video::SmokeSystem smoke;
  for (int i = 0; i < 4; ++i) {
    smoke.position = math::Vector3(float(i), 1, 0);
    smoke.update(0.1f, sprite);
  }
  file::BufferBinary whole;
  smoke.write(whole);
  ASSERT_EQ(whole.size(), 2u + 4u * 20u + 5u);
  whole.seek(0);
  video::SmokeSystem copy;
  ASSERT_TRUE(copy.read(whole));
  file::BufferBinary again;
  copy.write(again);
  ASSERT_EQ(again.size(), whole.size());
  EXPECT_EQ(memcmp(again.data(), whole.data(), whole.size()), 0);

  for (uint32_t length = 0; length < whole.size(); ++length) {
    file::BufferBinary cut;
    cut.receiveBytes(whole.data(), length);
    cut.seek(0);
    video::SmokeSystem damaged;
    damaged.update(0.1f, sprite);
    EXPECT_FALSE(damaged.read(cut)) << length;
    EXPECT_EQ(damaged.puffCount(), 0u) << length;
  }
}

// A puff's place lies in the level's world, its size between 0 and any
// window's width, its age within the lifetime, the emit timer within the
// interval: one outside is refused, naming the field. One at an end of its
// range is taken as saved and plays.
TEST(SmokeSystem, SavedFieldsOutsideTheirRangesAreRefusedAndTheirEndsPlay) {
  // One puff: the count, its place, size, age and colour, then the emitting
  // flag and the emit timer.
  constexpr size_t placeAt = 2, sizeAt = 10, ageAt = 14, timerAt = 23;
  struct Case {
    const char *name;
    size_t at;
    float value;
    // Null when the record reads.
    const wchar_t *refusal;
  };
  const Case cases[] = {
      {"the world's end", placeAt, 65536.0f, nullptr},
      {"past the world's end", placeAt + 4, -65537.0f, L"a smoke puff's place"},
      {"no size", sizeAt, 0.0f, nullptr},
      {"a size below 0", sizeAt, -1.0f, L"a smoke puff's size"},
      {"the lifetime", ageAt, 1.0f, nullptr},
      {"an age below 0", ageAt, -1.0f, L"a smoke puff's age"},
      {"an age past the lifetime", ageAt, 1.5f, L"a smoke puff's age"},
      {"the interval", timerAt, 0.1f, nullptr},
      {"a timer past the interval", timerAt, 1.0e9f, L"the smoke's emit timer"},
      {"a timer below 0", timerAt, -1.0e9f, L"the smoke's emit timer"},
  };
  video::SmokeSystem smoke;
  smoke.update(0.05f, sprite);
  file::BufferBinary whole;
  smoke.write(whole);
  ASSERT_EQ(whole.size(), 2u + 20u + 5u);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    file::BufferBinary in;
    in.receiveBytes(whole.data(), whole.size());
    std::memcpy(in.data() + c.at, &c.value, 4);
    in.seek(0);
    file::clearSavedRefusal();
    video::SmokeSystem copy;
    const bool read = copy.read(in);
    if (c.refusal) {
      EXPECT_FALSE(read);
      EXPECT_EQ(copy.puffCount(), 0u);
      EXPECT_TRUE(file::savedRefusal().startsWith(c.refusal)) << file::savedRefusal().c_str();
      continue;
    }
    ASSERT_TRUE(read) << file::savedRefusal().c_str();
    file::BufferBinary back;
    copy.write(back);
    ASSERT_EQ(back.size(), in.size());
    EXPECT_EQ(memcmp(back.data(), in.data(), in.size()), 0);
    // Puffs keep coming and going, each gone within its second.
    for (int frame = 0; frame < 90; ++frame)
      copy.update(1.0f / 30.0f, sprite);
    EXPECT_GE(copy.puffCount(), 9u);
    EXPECT_LE(copy.puffCount(), 11u);
    for (uint32_t i = 0; i < copy.puffCount(); ++i)
      EXPECT_LT(copy.puffAge(i), 1.0);
  }
}
