#pragma once
// The whole-number fields of a widget's saved record that hold one of a few
// values (a flag, a state, a mode, a blend, a texture style), a set of flag
// bits, or a name's width byte: what a kind's writer gives is found by
// writing the widget in each of the states the kind lists, every record so
// written is taken and written back the same, and every value of a field
// its writer never gives is refused naming the field. A value the writer
// leaves out (a default whose bit the record may still set) is taken.

#include "file/BufferBinary.h"
#include "file/SavedFloat.h"
#include "gui/Widget.h"
#include "support/SavedFieldPlaces.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace savedtest {

enum class Holds {
  // One of the values its writer gives: every other is refused.
  VALUES,
  // Bits: one its writer never sets is refused.
  BITS,
  // A name's width byte: one the text form does not have (3 and up).
  NAME_WIDTH
};

struct EnumeratedField {
  // As its reader names it in a widget without a name.
  const wchar_t *field;
  // 1 or 4 bytes.
  uint32_t width;
  Holds holds;
  // A value the writer leaves out, being the default; -1 for none.
  int64_t leftOut = -1;
};

struct WidgetKind {
  const char *what;
  // Widgets written in the states between them give every value the writer
  // gives.
  std::vector<std::function<GUI::Widget *()>> states;
  std::vector<EnumeratedField> fields;
};

inline uint64_t valueAt(const std::string &bytes, uint32_t at, uint32_t width) {
  uint32_t value = 0;
  std::memcpy(&value, &bytes[at], width);
  return value;
}

inline std::string withValue(std::string bytes, uint32_t at, uint32_t width, uint64_t value) {
  const uint32_t v = uint32_t(value);
  std::memcpy(&bytes[at], &v, width);
  return bytes;
}

// The values to try in a field, past what the writer gives.
inline std::vector<uint64_t> valuesNotGiven(const EnumeratedField &f,
                                            const std::set<uint64_t> &given, uint64_t first) {
  std::set<uint64_t> tried;
  switch (f.holds) {
  case Holds::VALUES:
    for (uint64_t v = 0; v < 256; ++v)
      tried.insert(v);
    if (f.width == 4) {
      for (uint32_t k = 8; k < 32; ++k)
        tried.insert(uint64_t(1) << k);
      tried.insert(0xffffffffu);
      for (uint64_t v : given) {
        tried.insert((v + 1) & 0xffffffffu);
        tried.insert((v - 1) & 0xffffffffu);
      }
    }
    for (uint64_t v : given)
      tried.erase(v);
    if (f.leftOut >= 0)
      tried.erase(uint64_t(f.leftOut));
    break;
  case Holds::BITS: {
    uint64_t bits = 0;
    for (uint64_t v : given)
      bits |= v;
    for (uint32_t k = 0; k < 8 * f.width; ++k)
      if (!(bits & (uint64_t(1) << k)))
        tried.insert(first | (uint64_t(1) << k));
    break;
  }
  case Holds::NAME_WIDTH:
    for (uint64_t v = 3; v < 256; ++v)
      tried.insert(v);
    break;
  }
  return std::vector<uint64_t>(tried.begin(), tried.end());
}

// The bytes read into a widget of the state: true when taken whole; the
// refusal, else.
inline bool readWidget(const std::function<GUI::Widget *()> &make, const std::string &bytes,
                       std::string &refusal, std::string *writtenBack = nullptr) {
  file::BufferBinary in;
  fill(in, bytes);
  std::unique_ptr<GUI::Widget> read(make());
  file::clearSavedRefusal();
  testing::internal::CaptureStderr();
  read->deserialize(in);
  testing::internal::GetCapturedStderr();
  refusal = utf8(file::savedRefusal());
  const bool taken = !in.overrun() && in.bytesRemaining() == 0;
  if (taken && writtenBack) {
    file::BufferBinary out;
    read->serialize(out);
    *writtenBack = bytesOf(out);
  }
  return taken;
}

inline void checkEnumeratedFields(const WidgetKind &kind) {
  SCOPED_TRACE(kind.what);
  struct Written {
    size_t state;
    std::string bytes;
    std::vector<std::pair<uint32_t, std::wstring>> places;
  };
  std::vector<Written> written;
  for (size_t s = 0; s < kind.states.size(); ++s) {
    std::unique_ptr<GUI::Widget> made(kind.states[s]());
    file::BufferBinary out;
    made->serialize(out);
    Written w{s, bytesOf(out), {}};
    NotingBuffer noting;
    fill(noting, w.bytes);
    std::unique_ptr<GUI::Widget> read(kind.states[s]());
    file::clearSavedRefusal();
    read->deserialize(noting);
    EXPECT_FALSE(noting.overrun()) << "state " << s << ": " << utf8(file::savedRefusal());
    w.places = noting.places();
    std::string refusal, back;
    EXPECT_TRUE(readWidget(kind.states[s], w.bytes, refusal, &back))
        << "state " << s << ": " << refusal;
    EXPECT_EQ(back, w.bytes) << "state " << s << " is written back otherwise";
    written.push_back(std::move(w));
  }
  for (const EnumeratedField &f : kind.fields) {
    const std::string field = utf8(String(f.field));
    SCOPED_TRACE(field);
    std::set<uint64_t> given;
    const Written *first = nullptr;
    uint32_t firstAt = 0;
    for (const Written &w : written)
      for (const auto &[at, name] : w.places)
        if (name == f.field) {
          given.insert(valueAt(w.bytes, at, f.width));
          if (!first) {
            first = &w;
            firstAt = at;
          }
        }
    ASSERT_NE(first, nullptr) << "no state holds the field";
    const uint64_t firstValue = valueAt(first->bytes, firstAt, f.width);
    const std::vector<uint64_t> tried = valuesNotGiven(f, given, firstValue);
    EXPECT_FALSE(tried.empty());
    for (uint64_t v : tried) {
      std::string refusal;
      EXPECT_FALSE(readWidget(kind.states[first->state],
                              withValue(first->bytes, firstAt, f.width, v), refusal))
          << v << " is taken";
      EXPECT_EQ(refusal.find(field + " "), 0u) << v << ": " << refusal;
    }
    if (f.leftOut >= 0) {
      std::string refusal;
      EXPECT_TRUE(readWidget(kind.states[first->state],
                             withValue(first->bytes, firstAt, f.width, uint64_t(f.leftOut)),
                             refusal))
          << "the value left out, " << f.leftOut << ": " << refusal;
    }
  }
}

} // namespace savedtest
