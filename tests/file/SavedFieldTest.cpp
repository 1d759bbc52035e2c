// The whole-number fields of a saved state (counts, flags, names, values
// with a last one, bits a writer sets) and the floats cut short: each refusal names the field,
// the value and what the field holds, and the first reason stands.

#include "file/SavedField.h"
#include "file/BinaryPrimitives.h"
#include "file/BufferBinary.h"
#include "file/SavedFloat.h"
#include "support/SavedFieldPlaces.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using savedtest::utf8;

// The bytes are copied in and the buffer is rewound to 0 so the reader starts at the first byte.
file::BufferBinary streamOf(const std::string &bytes) {
  file::BufferBinary in;
  in.receiveBytes(bytes.data(), uint32_t(bytes.size()));
  in.seek(0);
  return in;
}

} // namespace

TEST(SavedField, EachRefusalNamesItsFieldItsValueAndWhatTheFieldHolds) {
  struct Case {
    const char *what;
    std::string bytes;
    // Reads the field; true when it is taken.
    std::function<bool(file::ByteProducer &)> read;
    // Empty: taken.
    std::string said;
  };
  // Two bytes 01 02 read little-endian give 0x0201, so only the exact value counts as taken.
  const auto u16 = [](file::ByteProducer &in) {
    uint16_t value = 7;
    const bool taken = file::readSavedInteger(in, value, L"the test's count");
    return taken && value == 0x0201;
  };
  // The limit 4 is checked against the bytes left. 20 bytes fit a count of 5 because 20/4 = 5, but
  // 19 bytes hold at most 4, so a count of 5 is refused.
  const auto count = [](file::ByteProducer &in) {
    uint32_t value = 0;
    return file::readSavedCount(in, value, 4, L"the test's count");
  };
  const auto flag = [](file::ByteProducer &in) {
    bool value = true;
    const bool taken = file::readSavedFlag(in, value, L"the test's flag");
    // A flag refused reads as false.
    EXPECT_TRUE(taken || !value);
    return taken;
  };
  const auto name = [](file::ByteProducer &in) {
    Symbol value;
    return file::readSavedName(in, value, L"the test's name");
  };
  const auto f32 = [](file::ByteProducer &in) {
    float value = 0.0f;
    return file::readSaved(in, value, file::saved::unit, L"the test's value");
  };
  const auto mode = [](file::ByteProducer &in) {
    uint8_t value = 9;
    const bool taken = file::readSavedUpTo(in, value, 3, L"the test's mode");
    // A mode refused reads as 0.
    EXPECT_TRUE(taken || value == 0);
    return taken;
  };
  const auto bits = [](file::ByteProducer &in) {
    uint8_t value = 9;
    const bool taken = file::readSavedBits(in, value, 0x3f, L"the test's flag byte");
    EXPECT_TRUE(taken || value == 0);
    return taken;
  };
  // The count 5 as four little-endian bytes.
  const std::string five("\x05\x00\x00\x00", 4);
  const Case cases[] = {
      {"a u16", "\x01\x02", u16, ""},
      {"a u16 of one byte", "\x01", u16,
       "the test's count is cut short: the file holds 1 of its 2 bytes"},
      {"a u16 of no byte", "", u16,
       "the test's count is cut short: the file holds 0 of its 2 bytes"},
      {"a count its bytes hold", five + std::string(20, '\0'), count, ""},
      {"a count past its bytes", five + std::string(19, '\0'), count,
       "the test's count is 5; the 19 bytes left hold at most 4"},
      {"a flag of 0", std::string(1, '\0'), flag, ""},
      {"a flag of 1", "\x01", flag, ""},
      {"a flag of 2", "\x02", flag, "the test's flag is 2, neither 0 nor 1"},
      {"a flag of 255", "\xff", flag, "the test's flag is 255, neither 0 nor 1"},
      {"a flag cut short", "", flag,
       "the test's flag is cut short: the file holds 0 of its 1 bytes"},
      {"a name",
       std::string("\x01"
                   "ab\0",
                   4),
       name, ""},
      {"an empty name", std::string(1, '\0'), name, ""},
      {"a name of width 3",
       std::string("\x03"
                   "ab\0",
                   4),
       name, "the test's name has the width byte 3, none a name has (0 to 2)"},
      {"a name without its end",
       "\x01"
       "ab",
       name, "the test's name is cut short: the file ends inside it"},
      {"a mode at its last", "\x03", mode, ""},
      {"a mode past its last", "\x04", mode, "the test's mode is 4, past its last, 3"},
      {"a mode of 255", "\xff", mode, "the test's mode is 255, past its last, 3"},
      {"a mode cut short", "", mode,
       "the test's mode is cut short: the file holds 0 of its 1 bytes"},
      {"every bit the writer sets", "\x3f", bits, ""},
      {"a bit no writer sets", "\x40", bits,
       "the test's flag byte is 64, with bits no writer sets (0x40; its writer sets only 0x3f)"},
      {"bits no writer sets among those it does", "\xc1", bits,
       "the test's flag byte is 193, with bits no writer sets (0xc0; its writer sets only 0x3f)"},
      {"a float of two bytes", std::string(2, '\0'), f32,
       "the test's value is cut short: the file holds 2 of its 4 bytes"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    file::BufferBinary in = streamOf(c.bytes);
    // The first refusal stands, so it is cleared before each case, or an earlier case's reason
    // would be read.
    file::clearSavedRefusal();
    EXPECT_EQ(c.read(in), c.said.empty());
    EXPECT_EQ(utf8(file::savedRefusal()), c.said);
    // Every refusal also sets the stream's overrun flag, so a caller checking only overrun still
    // sees it.
    EXPECT_EQ(in.overrun(), !c.said.empty());
  }
}

TEST(SavedField, AValuePastTheLastAndTheFieldReadLast) {
  file::BufferBinary in = streamOf("\x01");
  file::clearSavedRefusal();
  // With no refusal recorded and no field read yet, the text names only the record.
  EXPECT_EQ(utf8(file::savedRefusalOf(L"the record")), "the record is cut short or damaged");
  bool flag = false;
  ASSERT_TRUE(file::readSavedFlag(in, flag, L"the test's flag"));
  // Refused by a reader that could give no reason of its own: named by the
  // field read last.
  in.markDamaged();
  EXPECT_EQ(utf8(file::savedRefusalOf(L"the record")),
            "the record is cut short or damaged after the test's flag");
  // refusePastLast records the reason and returns false so a reader can return its result
  // directly.
  EXPECT_FALSE(file::refusePastLast(in, L"the test's state", 9, 3));
  EXPECT_EQ(utf8(file::savedRefusal()), "the test's state is 9, past its last, 3");
  // The first reason stands.
  EXPECT_FALSE(file::refuseCutShort(in, L"the test's tail", 4));
  EXPECT_EQ(utf8(file::savedRefusalOf(L"the record")), "the test's state is 9, past its last, 3");
  file::clearSavedRefusal();
  EXPECT_TRUE(file::savedRefusal().isEmpty());
  // Clearing also forgets the field read last, so a later generic refusal names no field.
  EXPECT_TRUE(file::savedFieldReadLast().isEmpty());
}
