/*
 * Tests the time helpers. FakeClock installs fakeTime as Clock's time source for a test's lifetime
 * and passes nullptr to restore the default. Under it, millisecond readings that wrap past 2^32
 * still give correct differences. Also checked are the wall-clock and date-text helpers,
 * Countdown's running and stopping, and relativeDateText's wording around a given moment.
 * operatingSystemVersion is fed scripted pdl answers, and the compile date and time are checked
 * for their shape.
 */
#include "error/Clock.h"
#include "file/BuildDate.h"
#include "file/Countdown.h"
#include "file/Pdl.h"
#include "file/RelativeDate.h"
#include "file/SystemVersion.h"
#include "support/TextShape.h"

#include <gtest/gtest.h>

namespace {

// fakeTime reads this value; tests set it to move the fake clock.
uint64_t g_fakeMilliseconds = 0;
void fakeTime(timeval &now) {
  now.tv_sec = time_t(g_fakeMilliseconds / 1000);
  // The remainder in milliseconds becomes microseconds; for example, 5000999 gives 5000 s and
  // 999000 µs.
  now.tv_usec = suseconds_t(g_fakeMilliseconds % 1000 * 1000);
}

struct FakeClock {
  FakeClock() { Clock::setTimeSource(fakeTime); }
  ~FakeClock() { Clock::setTimeSource(nullptr); }
};

time_t localMoment(int year, int month, int day, int hour, int minute) {
  tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  // -1 lets mktime decide whether daylight saving applies, so the hour given is kept as local wall
  // time.
  t.tm_isdst = -1;
  return mktime(&t);
}

std::string narrow(const String &s) {
  container::Vector<char> bytes;
  s.toUtf8(bytes);
  // The bytes are taken as a C string, so this relies on toUtf8 ending them with a zero byte.
  return bytes.data();
}

} // namespace

TEST(Clock, MillisecondsWrapAndDifferencesStayRight) {
  FakeClock fake;
  // 2^32 - 100 reads as 0xFFFFFF9C. Adding 250 wraps the reading to 150, and unsigned subtraction
  // still gives a difference of 250.
  g_fakeMilliseconds = (uint64_t(1) << 32) - 100;
  EXPECT_EQ(currentTimeMilliseconds(), 0xFFFFFF9Cu);
  uint32_t start = currentTimeMilliseconds();
  Clock clock;
  g_fakeMilliseconds += 250;
  EXPECT_EQ(currentTimeMilliseconds(), 150u);
  EXPECT_EQ(millisecondsSince(start), 250u);
  EXPECT_EQ(clock.elapsedMilliseconds(), 250u);

  // The two moments are 1 ms apart across a whole-second boundary, so the microsecond part must be
  // counted.
  g_fakeMilliseconds = 5000999;
  Clock other;
  g_fakeMilliseconds = 5001000;
  EXPECT_EQ(other.elapsedMilliseconds(), 1u);
}

TEST(Clock, WallClockHelpers) {
  time_t now = 0;
  EXPECT_EQ(getCurrentTime(now), now);
  EXPECT_GT(now, 0);
  EXPECT_TRUE(isLater(now + 1, now));
  EXPECT_FALSE(isLater(now, now));
  tm t{};
  getLocalTime(localMoment(2010, 10, 8, 19, 5), t);
  String text;
  dateText(t, text);
  EXPECT_EQ(narrow(text), "Fri Oct  8 19:05:00 2010");
  EXPECT_TRUE(
      testing_support::matchesShape(narrow(currentTimeText()), testing_support::timeShape()));
}

TEST(Clock, Countdown) {
  Countdown c;
  EXPECT_FALSE(c.isRunning());
  EXPECT_EQ(c.remaining(), 0.0f);
  c.set(1.0f);
  // Setting the countdown does not start it, so this update leaves it unchanged.
  c.update(0.5f);
  EXPECT_EQ(c.remaining(), 1.0f) << "only a running countdown moves";
  c.setRunning(true);
  c.update(0.25f);
  EXPECT_EQ(c.remaining(), 0.75f);
  // An overshooting update takes it below zero to -0.25; once it has run out, further updates
  // leave it there.
  c.update(1.0f);
  EXPECT_EQ(c.remaining(), -0.25f);
  c.update(1.0f);
  EXPECT_EQ(c.remaining(), -0.25f) << "a countdown that ran out stays";
  c.reset();
  EXPECT_FALSE(c.isRunning());
  EXPECT_EQ(c.remaining(), 0.0f);
}

// A wait of any length moves: 2^24 s into one of 2^25 s, a frame of 1/30 s
// still takes its time off.
TEST(Clock, DaysIntoACountdownAFrameStillMovesIt) {
  Countdown c;
  c.set(33554432.0f);
  c.setRunning(true);
  // This leaves 2^24 s. At that size float values are 2 apart, so subtracting 1/30 in float would
  // round back to the same value; the check needs the remainder to move anyway.
  c.update(16777216.0f);
  const double before = c.remaining();
  c.update(1.0f / 30.0f);
  EXPECT_LT(c.remaining(), before);
}

TEST(RelativeDate, TextsAroundNow) {
  const time_t friday = localMoment(2010, 10, 8, 19, 5);
  const time_t newYear = localMoment(2011, 1, 1, 10, 0);
  const time_t oldYear = localMoment(2010, 12, 31, 10, 0);
  struct Case {
    time_t moment, now;
    const char *text;
  };
  // The same day gives a 12-hour time, with 12 for midnight and noon. The day before gives
  // Yesterday and the day after Tomorrow. Other days within the past week give the weekday name,
  // and anything else gives a date whose day always has two digits.
  const Case cases[] = {
      {localMoment(2010, 10, 8, 9, 30), friday, "9:30am"},
      {localMoment(2010, 10, 8, 0, 5), friday, "12:05am"},
      {localMoment(2010, 10, 8, 12, 0), friday, "12:00pm"},
      {friday, friday, "7:05pm"},
      {localMoment(2010, 10, 8, 21, 0), friday, "9:00pm"},
      {localMoment(2010, 10, 7, 23, 59), friday, "Yesterday"},
      {localMoment(2010, 10, 5, 8, 0), friday, "Tuesday"},
      {localMoment(2010, 10, 2, 8, 0), friday, "Saturday"},
      {localMoment(2010, 10, 1, 8, 0), friday, "10/01/2010"},
      {localMoment(2010, 9, 28, 8, 0), friday, "9/28/2010"},
      {localMoment(2010, 10, 9, 1, 0), friday, "Tomorrow"},
      {localMoment(2010, 10, 10, 1, 0), friday, "10/10/2010"},
      // Across the year's end days still count.
      {localMoment(2010, 12, 31, 23, 0), newYear, "Yesterday"},
      {localMoment(2010, 12, 29, 23, 0), newYear, "Wednesday"},
      {localMoment(2011, 1, 1, 9, 0), oldYear, "Tomorrow"},
      {localMoment(2010, 1, 1, 10, 0), newYear, "1/01/2010"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(narrow(relativeDateText(c.moment, c.now)), c.text);
  time_t now;
  getCurrentTime(now);
  // The one-argument form measures against the current time, so it matches the two-argument form
  // given now.
  EXPECT_EQ(relativeDateText(now - 86400 * 10), relativeDateText(now - 86400 * 10, now));
}

TEST(Platform, OperatingSystemVersion) {
  EXPECT_EQ(narrow(operatingSystemVersion()), "Palm - Unknown version");
  struct Case {
    pdl::Answers answers;
    const char *text;
  };
  // An Ok first answer uses its text. OtherError falls back to the last number, where 100 gives
  // 1.4.5 and 200 gives no version. Error gives no version.
  const Case cases[] = {
      {{pdl::Ok, 2, 1, 0, "2.1.0", pdl::Ok, 200}, "Palm - 2.1.0"},
      {{pdl::OtherError, 0, 0, 0, nullptr, pdl::Ok, 100}, "Palm - 1.4.5"},
      {{pdl::OtherError, 0, 0, 0, nullptr, pdl::Ok, 200}, "Palm - Unknown version"},
      {{pdl::Error, 0, 0, 0, nullptr, pdl::Ok, 100}, "Palm - Unknown version"},
  };
  for (const auto &c : cases) {
    pdl::setAnswers(&c.answers);
    EXPECT_EQ(narrow(operatingSystemVersion()), c.text);
  }
  // The answers are reset so the default text returns for later tests.
  pdl::setAnswers(nullptr);
  EXPECT_EQ(narrow(operatingSystemVersion()), "Palm - Unknown version");
}

TEST(Platform, CompileDate) {
  std::string date = narrow(compileDate());
  EXPECT_TRUE(testing_support::matchesShape(date, "Aaa _9 9999")) << date;
  std::string both = narrow(compileDateAndTime());
  // The date and time begins with the date and one space, followed by the time.
  EXPECT_EQ(both.substr(0, date.size() + 1), date + " ");
  EXPECT_TRUE(testing_support::matchesShape(both.substr(date.size()), " 99:99:99")) << both;
}
