// The clock time, date, ordinal and separated number texts.

#include "tumblix/scores/ScoreTexts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The text is converted to UTF-8, and the string is built from the buffer's data read as a C
// string.
std::string narrow(const String &wide) {
  container::Vector<char> bytes;
  wide.toUtf8(bytes);
  return bytes.data();
}

} // namespace

// Hour 0 shows as 12am and hour 12 as 12pm. The month is counted from 0, so 12, -1 and 255 give
// "?". The tens digit 1 forces "th" for 11, 12, 13, 111 and 113. Commas split the digits into
// groups of three, counted from the right.
TEST(ScoreTexts, Formats) {
  struct Case {
    // Each case holds a callable, so its text is made only when the loop checks it.
    std::function<String()> make;
    const char *want;
  };
  const Case cases[] = {
      {[] { return formatClockTime(0, 5); }, "12:05am"},
      {[] { return formatClockTime(9, 7); }, "9:07am"},
      {[] { return formatClockTime(11, 59); }, "11:59am"},
      {[] { return formatClockTime(12, 0); }, "12:00pm"},
      {[] { return formatClockTime(13, 30); }, "1:30pm"},
      {[] { return formatClockTime(23, 59); }, "11:59pm"},
      {[] { return formatDate(2010, 0, 5); }, "January 5, 2010"},
      {[] { return formatDate(2010, 11, 31); }, "December 31, 2010"},
      {[] { return formatDate(2010, 12, 1); }, "?"},
      {[] { return formatDate(2010, -1, 1); }, "?"},
      {[] { return formatDate(2010, 255, 1); }, "?"},
      {[] { return formatOrdinal(0); }, "0th"},
      {[] { return formatOrdinal(1); }, "1st"},
      {[] { return formatOrdinal(2); }, "2nd"},
      {[] { return formatOrdinal(3); }, "3rd"},
      {[] { return formatOrdinal(4); }, "4th"},
      {[] { return formatOrdinal(11); }, "11th"},
      {[] { return formatOrdinal(12); }, "12th"},
      {[] { return formatOrdinal(13); }, "13th"},
      {[] { return formatOrdinal(21); }, "21st"},
      {[] { return formatOrdinal(111); }, "111th"},
      {[] { return formatOrdinal(113); }, "113th"},
      {[] { return formatOrdinal(1002); }, "1,002nd"},
      {[] { return formatOrdinal(1234567); }, "1,234,567th"},
      {[] { return formatOrdinal(4294967295u); }, "4,294,967,295th"},
      // Scores are unsigned: past int's range they stay positive.
      {[] { return formatWithSeparators(0); }, "0"},
      {[] { return formatWithSeparators(999); }, "999"},
      {[] { return formatWithSeparators(1000); }, "1,000"},
      {[] { return formatWithSeparators(2147483647u); }, "2,147,483,647"},
      {[] { return formatWithSeparators(2147483648u); }, "2,147,483,648"},
      {[] { return formatWithSeparators(4294967295u); }, "4,294,967,295"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(narrow(c.make()), c.want);
}
