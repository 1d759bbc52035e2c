// The one reader of a saved float: a value outside its range refuses the
// record, naming the field; a periodic one is taken modulo its period; what
// a writer saves through savedForm is always taken back. And an object's
// state header takes its time only as a clock.

#include "file/BufferBinary.h"
#include "file/SavedFloat.h"
#include "tumblix/engine/records/StateHeader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr float largest = std::numeric_limits<float>::max();
constexpr float infinity = std::numeric_limits<float>::infinity();
const float notANumber = std::numeric_limits<float>::quiet_NaN();
const float pastLimit = std::nextafter(4294967296.0f, infinity);

std::string utf8(const String &text) {
  container::Vector<char> bytes;
  text.toUtf8(bytes);
  return bytes.data();
}

void bytesOf(file::BufferBinary &in, float value) {
  in.clear();
  in.clearOverrun();
  file::write(value, in);
  in.seek(0);
}

// The refusal of one read, or empty when the value is taken.
std::string refusalOf(float written, const file::SavedRange &range, float &taken) {
  file::BufferBinary in;
  bytesOf(in, written);
  file::clearSavedRefusal();
  const bool read = file::readSaved(in, taken, range, L"the test's value");
  EXPECT_EQ(read, !in.overrun());
  EXPECT_EQ(read, file::savedRefusal().isEmpty());
  return utf8(file::savedRefusal());
}

} // namespace

TEST(SavedFloat, AValueOutsideItsRangeIsRefusedNamingTheField) {
  struct Case {
    float value;
    file::SavedRange range;
    const char *refusal;
  };
  const Case cases[] = {
      {notANumber, file::saved::clock, "the test's value is not a number"},
      // An infinity is named as the value it is.
      {infinity, file::saved::clock,
       "the test's value is inf s, past the 4.29497e+09 s that no game runs"},
      {-infinity, file::saved::clock, "the test's value is below zero (-inf s)"},
      {infinity, file::saved::within(-1.0, 1.0),
       "the test's value is inf, outside the -1 to 1 that play leaves it in"},
      {-infinity, file::saved::degrees, "the test's value is -inf, not a finite value"},
      {infinity, file::saved::degrees, "the test's value is inf, not a finite value"},
      {-1.0f, file::saved::clock, "the test's value is below zero (-1 s)"},
      {pastLimit, file::saved::clock,
       "the test's value is 4.29497e+09 s, past the 4.29497e+09 s that no game runs"},
      {1.5f, file::saved::timeUpTo(1.0),
       "the test's value is 1.5 s, outside the 0 s to 1 s that play leaves it in"},
      {-largest, file::saved::within(-1.0, 1.0),
       "the test's value is -3.40282e+38, outside the -1 to 1 that play leaves it in"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value);
    float taken = 5.0f;
    EXPECT_EQ(refusalOf(c.value, c.range, taken), c.refusal);
    EXPECT_EQ(taken, 0.0f);
  }
}

TEST(SavedFloat, AValueWithinItsRangeIsTakenAsItIsAndAPeriodicOneModuloItsPeriod) {
  struct Case {
    float value;
    file::SavedRange range;
    float taken;
  };
  const Case cases[] = {
      {0.0f, file::saved::clock, 0.0f},
      {4294967296.0f, file::saved::clock, 4294967296.0f},
      {1.0f, file::saved::timeUpTo(1.0), 1.0f},
      // An end no f32 holds is taken as the f32 beyond it.
      {0.1f, file::saved::within(0.0, 0.1), 0.1f},
      {-0.1f, file::saved::within(-0.1, 0.0), -0.1f},
      {725.0f, file::saved::degrees, 5.0f},
      {-90.0f, file::saved::degrees, 270.0f},
      {360.0f, file::saved::degrees, 0.0f},
      {largest, file::saved::degrees, float(std::fmod(double(largest), 360.0))},
      {-1e30f, file::saved::degrees, float(360.0 - std::fmod(double(1e30f), 360.0))},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value);
    float taken = -7.0f;
    EXPECT_EQ(refusalOf(c.value, c.range, taken), "");
    EXPECT_EQ(taken, c.taken);
  }
}

// What a writer saves is read back, whatever play left: past either end, or
// a turn's worth of degrees that rounds to a whole turn. Not a number stays
// one, so that a game holding it is not saved.
TEST(SavedFloat, WhatAWriterSavesIsAlwaysTakenBack) {
  const file::SavedRange ranges[] = {file::saved::clock, file::saved::timeUpTo(1.5),
                                     file::saved::within(-0.1, 0.1), file::saved::degrees};
  const double held[] = {-1e300,       -1.0,         -1e-9, 0.0,      0.1,      1.5 + 1e-9,
                         359.99999999, 4294967296.5, 1e300, HUGE_VAL, -HUGE_VAL};
  for (const file::SavedRange &range : ranges)
    for (double value : held) {
      // An angle that is not finite is one no play turns to.
      if (range.periodic && std::isinf(value))
        continue;
      SCOPED_TRACE(testing::Message() << value << " in " << range.low << " to " << range.high);
      float taken = 0.0f;
      EXPECT_EQ(refusalOf(file::savedForm(value, range), range, taken), "");
      if (value >= range.low && value <= range.high && !range.periodic) {
        EXPECT_EQ(double(taken), double(float(value)));
      }
    }
  for (const file::SavedRange &range : ranges)
    EXPECT_TRUE(std::isnan(file::savedForm(std::nan(""), range)));
}

// A saved object's state time is a clock: refused, naming the object's
// field, below zero, past any game or not a number; taken at either end.
TEST(StateHeader, TakesItsTimeOnlyAsAClock) {
  struct Case {
    float time;
    bool taken;
  };
  const Case cases[] = {{0.0f, true},        {4294967296.0f, true}, {-1.0f, false},
                        {notANumber, false}, {pastLimit, false},    {largest, false},
                        {-largest, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.time);
    file::BufferBinary bytes;
    file::write(uint8_t(2), bytes);
    file::write(c.time, bytes);
    bytes.seek(0);
    file::clearSavedRefusal();
    uint8_t state = 0;
    float time = 3.0f;
    EXPECT_EQ(stateheader::read(bytes, state, time, L"a gate"), c.taken);
    EXPECT_EQ(state, 2);
    if (c.taken) {
      EXPECT_EQ(time, c.time);
      EXPECT_TRUE(file::savedRefusal().isEmpty());
    } else {
      EXPECT_TRUE(bytes.overrun());
      EXPECT_EQ(utf8(file::savedRefusal()).rfind("a gate's state time is ", 0), 0u)
          << utf8(file::savedRefusal());
    }
  }
  // The writer holds a clock past the limit to it, and one below zero to 0.
  for (double time : {-5.0, 1e12}) {
    file::BufferBinary bytes;
    stateheader::write(1, time, bytes);
    bytes.seek(0);
    uint8_t state = 0;
    float read = 3.0f;
    EXPECT_TRUE(stateheader::read(bytes, state, read, L"a gate's state time")) << time;
    EXPECT_EQ(read, time < 0.0 ? 0.0f : 4294967296.0f);
  }
}
