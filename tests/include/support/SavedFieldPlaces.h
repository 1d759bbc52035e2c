#pragma once
// Where a record's saved fields lie: the reader of each names it as it reads
// it (file::readSaved, and the whole-number readers of file/SavedField.h),
// so a buffer that notes the names finds every field's place, and a test
// sets a field by its name to a value no play leaves it at.

#include "file/BufferBinary.h"
#include "file/SavedFloat.h"
#include "xstring/String.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace savedtest {

// A field's name (or a refusal) as the log writes it.
inline std::string utf8(const String &text) {
  container::Vector<char> bytes;
  text.toUtf8(bytes);
  std::string out(bytes.data(), bytes.data() + bytes.size());
  while (!out.empty() && out.back() == 0)
    out.pop_back();
  return out;
}

inline std::string bytesOf(const file::BufferBinary &buffer) {
  return std::string(reinterpret_cast<const char *>(buffer.data()), buffer.size());
}

// A stream over the bytes, at their start.
inline void fill(file::BufferBinary &in, const std::string &bytes) {
  in.clear();
  in.clearOverrun();
  in.receiveBytes(bytes.data(), uint32_t(bytes.size()));
  in.seek(0);
}

// Notes the place of every named read.
class NotingBuffer : public file::BufferBinary {
public:
  void noteSavedField(const wchar_t *field) override { m_places.emplace_back(tell(), field); }

  // Where the nth read of the field began; false when it was read fewer
  // times.
  bool placeOf(const std::wstring &field, uint32_t nth, uint32_t &at) const {
    for (const auto &place : m_places)
      if (place.second == field && nth-- == 0) {
        at = place.first;
        return true;
      }
    return false;
  }

  // Every named read, in the order read: where it began and the field.
  const std::vector<std::pair<uint32_t, std::wstring>> &places() const { return m_places; }
  // The field named last (empty when none was).
  std::wstring last() const { return m_places.empty() ? std::wstring() : m_places.back().second; }
  void forget() { m_places.clear(); }

private:
  std::vector<std::pair<uint32_t, std::wstring>> m_places;
};

// The bytes with the f32 at the place replaced.
inline std::string withFloat(std::string bytes, uint32_t at, float value) {
  if (size_t(at) + 4 <= bytes.size())
    std::memcpy(&bytes[at], &value, 4);
  return bytes;
}

// The f32 at the place.
inline float floatAt(const std::string &bytes, uint32_t at) {
  float value = 0.0f;
  if (size_t(at) + 4 <= bytes.size())
    std::memcpy(&value, &bytes[at], 4);
  return value;
}

} // namespace savedtest
