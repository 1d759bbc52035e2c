#pragma once
// The floats of a saved record tried at the ends of their ranges and past
// them: a value past an end is refused with the field named and the stream
// marked damaged; a value at an end is taken, written back as read, plays
// for seconds with every float it writes a number, and reads again. A
// periodic value far outside its period is taken modulo it.

#include "container/Vector.h"
#include "file/BufferBinary.h"
#include "file/SavedFloat.h"
#include "xstring/String.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace gametest {

// A field as any widget of its kind names it: a named widget's field
// ("the label "score"'s text's scale") is its kind's ("a label's text's
// scale"), so that a kind's field is tried once, not once for each name.
inline std::wstring ownerless(const std::wstring &field) {
  const std::wstring the = L"the ";
  const size_t quote = field.find(L" \"");
  const size_t end = quote == std::wstring::npos ? quote : field.find(L"\"'s ", quote + 2);
  if (field.compare(0, the.size(), the) != 0 || end == std::wstring::npos)
    return field;
  const std::wstring kind = field.substr(the.size(), quote - the.size());
  const bool vowel = !kind.empty() && std::wstring(L"aeiou").find(kind[0]) != std::wstring::npos;
  return (vowel ? L"an " : L"a ") + kind + field.substr(end + 1);
}

// One float of a record: where it lies in the written bytes, the words its
// refusal names it by and the range it keeps. A field the reader works out
// again (a length from the points) is not written back as read. Where the
// record asks more of a value than its range (a place within the level's
// reach), the ends tried as taken are those of takenWithin.
struct SavedFieldCase {
  const char *name;
  const wchar_t *named;
  size_t offset;
  file::SavedRange range;
  bool writtenAsRead = true;
  const file::SavedRange *takenWithin = nullptr;
};

// What the table is tried on: read the bytes into a fresh object (false when
// refused), play it for the seconds given, write it.
struct SavedRecordCalls {
  std::function<bool(file::ByteProducer &)> read;
  std::function<void(float)> play;
  std::function<void(file::ByteReceiver &)> write;
};

// A receiver that counts the floats written that are not numbers.
class FiniteFloatWatch : public file::BufferBinary {
public:
  void receiveFloats(const float *source, uint32_t count) override {
    for (uint32_t i = 0; i < count; ++i)
      nonFinite += std::isfinite(source[i]) ? 0 : 1;
    file::BufferBinary::receiveFloats(source, count);
  }
  uint32_t nonFinite = 0;
};

// The reason the last refused value was refused for, as UTF-8.
inline std::string savedRefusalText() {
  container::Vector<char> bytes;
  file::savedRefusal().toUtf8(bytes);
  return bytes.data();
}

inline float floatIn(const std::string &bytes, size_t at) {
  float value = 0.0f;
  if (at + 4 <= bytes.size())
    std::memcpy(&value, &bytes[at], 4);
  return value;
}

inline std::string withFloat(std::string bytes, size_t at, float value) {
  if (at + 4 <= bytes.size())
    std::memcpy(&bytes[at], &value, 4);
  return bytes;
}

// Where the one copy of the mark lies in the bytes (npos, failing, when
// there is none or more than one).
inline size_t offsetOf(const std::string &bytes, float mark) {
  const std::string raw(reinterpret_cast<const char *>(&mark), 4);
  const size_t at = bytes.find(raw);
  EXPECT_NE(at, std::string::npos) << mark;
  EXPECT_EQ(bytes.find(raw, at + 1), std::string::npos) << mark;
  return at;
}

// The coordinates a place that a record sets (a gate's end, a fire's
// position) takes on either axis: within the level's reach of its grid's
// cells on both.
template <typename LevelT> file::SavedRange reachOf(const LevelT &level) {
  const auto low = level.blockGrid().origin(), high = level.blockGrid().end();
  const int32_t first = low.x > low.y ? low.x : low.y, last = high.x < high.y ? high.x : high.y;
  return file::saved::within(double(first - LevelT::reachCells) * LevelT::cellSize,
                             double(last + LevelT::reachCells) * LevelT::cellSize);
}

// A value tried for a range: whether it is taken, and as what.
struct TriedValue {
  float value;
  bool taken;
  float as;
};

inline std::vector<TriedValue> triedValues(const file::SavedRange &range,
                                           const file::SavedRange *takenWithin = nullptr) {
  constexpr float largest = std::numeric_limits<float>::max();
  constexpr float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<TriedValue> tried = {{nan, false, 0.0f}, {inf, false, 0.0f}, {-inf, false, 0.0f}};
  if (range.periodic) {
    const double period = range.high - range.low;
    for (float value : {largest, -largest, -1.0f, float(range.high + 0.5 * period),
                        float(range.low - 2.5 * period)}) {
      double offset = std::fmod(double(value) - range.low, period);
      if (offset < 0.0)
        offset += period;
      float as = float(range.low + offset);
      if (as >= float(range.high))
        as = float(range.low);
      tried.push_back({value, true, as});
    }
    return tried;
  }
  const double step = 0.01 * (range.high - range.low);
  const file::SavedRange &ends = takenWithin ? *takenWithin : range;
  const float low = float(ends.low), high = float(ends.high);
  tried.push_back({low, true, low});
  tried.push_back({high, true, high});
  tried.push_back({float(range.low - step), false, 0.0f});
  tried.push_back({float(range.high + step), false, 0.0f});
  tried.push_back({-largest, false, 0.0f});
  tried.push_back({largest, false, 0.0f});
  return tried;
}

inline std::string writtenBy(const SavedRecordCalls &calls, uint32_t *nonFinite = nullptr) {
  FiniteFloatWatch out;
  calls.write(out);
  if (nonFinite)
    *nonFinite = out.nonFinite;
  return std::string(reinterpret_cast<const char *>(out.data()), out.size());
}

// Every field of the table at every tried value, from the written record.
inline void expectSavedFields(const std::string &written, const std::vector<SavedFieldCase> &fields,
                              const SavedRecordCalls &calls, float playSeconds = 3.0f) {
  for (const SavedFieldCase &field : fields) {
    for (const TriedValue &tried : triedValues(field.range, field.takenWithin)) {
      SCOPED_TRACE(testing::Message() << field.name << " at " << tried.value);
      file::BufferBinary in;
      const std::string bytes = withFloat(written, field.offset, tried.value);
      in.receiveBytes(bytes.data(), uint32_t(bytes.size()));
      in.seek(0);
      file::clearSavedRefusal();
      const bool read = calls.read(in);
      if (!tried.taken) {
        EXPECT_FALSE(read);
        EXPECT_TRUE(in.overrun());
        EXPECT_TRUE(file::savedRefusal().startsWith(field.named)) << savedRefusalText();
        continue;
      }
      ASSERT_TRUE(read) << savedRefusalText();
      EXPECT_TRUE(file::savedRefusal().isEmpty());
      const std::string back = writtenBy(calls);
      ASSERT_EQ(back.size(), written.size());
      if (field.writtenAsRead) {
        EXPECT_EQ(floatIn(back, field.offset), tried.as);
      }
      // Seconds of frames, every float written a number, and what is
      // written is taken again.
      calls.play(playSeconds);
      uint32_t nonFinite = 0;
      const std::string played = writtenBy(calls, &nonFinite);
      EXPECT_EQ(nonFinite, 0u);
      file::BufferBinary again;
      again.receiveBytes(played.data(), uint32_t(played.size()));
      again.seek(0);
      EXPECT_TRUE(calls.read(again)) << savedRefusalText();
    }
  }
}

// The snapshot's record of an object the level file holds too: its state
// and state time, then the level file's record.
inline std::vector<SavedFieldCase> withStateHeader(const wchar_t *stateTime,
                                                   const std::vector<SavedFieldCase> &levelFields) {
  std::vector<SavedFieldCase> fields = {{"state time", stateTime, 1, file::saved::clock}};
  for (SavedFieldCase field : levelFields) {
    field.offset += 5;
    fields.push_back(field);
  }
  return fields;
}

// The tables tried on both records of an object the level file and the
// snapshot hold, each read into a new object made on the level, played by
// the given steps (frames of the object's own update when none is given)
// and written again; what a level file record needs after its read (a
// reset) is done by the optional step.
template <typename T, typename LevelT>
void expectBothRecords(LevelT &level, T &original, const std::vector<SavedFieldCase> &levelFields,
                       const std::vector<SavedFieldCase> &stateFields,
                       std::function<void(T &, float)> play = {},
                       std::function<void(T &)> afterLevelRecord = {}) {
  constexpr float frame = 1.0f / 30.0f;
  for (bool snapshot : {false, true}) {
    SCOPED_TRACE(snapshot ? "snapshot" : "level file");
    std::unique_ptr<T> read;
    SavedRecordCalls calls;
    calls.read = [&](file::ByteProducer &in) {
      read = std::make_unique<T>(level);
      if (snapshot)
        return read->read(in);
      const bool taken = read->readLevelRecord(in);
      if (afterLevelRecord)
        afterLevelRecord(*read);
      return taken;
    };
    calls.play = [&](float seconds) {
      if (play) {
        play(*read, seconds);
        return;
      }
      for (float t = 0.0f; t < seconds; t += frame)
        read->update(frame);
    };
    calls.write = [&](file::ByteReceiver &out) {
      if (snapshot)
        read->write(out);
      else
        read->writeLevelRecord(out);
    };
    file::BufferBinary written;
    if (snapshot)
      original.write(written);
    else
      original.writeLevelRecord(written);
    expectSavedFields(std::string(reinterpret_cast<const char *>(written.data()), written.size()),
                      snapshot ? stateFields : levelFields, calls);
  }
}

} // namespace gametest
