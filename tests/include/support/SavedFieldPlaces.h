#pragma once
// Where a record's saved fields lie: the reader of each names it as it reads
// it (file::readSaved, and the whole-number readers of file/SavedField.h),
// so a buffer that notes the names finds every field's place, and a test
// sets a field by its name to a value no play leaves it at.

#include "file/BufferBinary.h"
#include "file/SavedFloat.h"
#include "xstring/String.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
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

// A whole kind of fault: each byte of a record as its writer gives it,
// damaged each of four ways (0xFF, one more, its top bit flipped, 0), is
// either taken or refused naming what was wrong; the record is whole, so a
// refusal with no reason of its own never says the truth. `read` answers
// whether the damaged bytes were taken; `counts` whether a refusal of them
// must name its field (a newer version is kept, not read). Adds a failure
// for each field read last before a byte refused naming nothing, listing
// the bytes; answers how many were refused.
inline uint32_t damageEveryByte(
    const std::string &written, const std::function<bool(const std::string &)> &read,
    const std::function<bool(const std::string &)> &counts = [](const std::string &) {
      return true;
    }) {
  struct Damage {
    const char *name;
    uint8_t (*to)(uint8_t);
  };
  static const Damage damages[] = {
      {"0xFF", [](uint8_t) { return uint8_t(0xFF); }},
      {"one more", [](uint8_t b) { return uint8_t(b + 1); }},
      {"its top bit flipped", [](uint8_t b) { return uint8_t(b ^ 0x80); }},
      {"0", [](uint8_t) { return uint8_t(0); }},
  };
  std::map<std::string, std::vector<std::string>> unnamed;
  uint32_t refused = 0;
  for (size_t at = 0; at < written.size(); ++at)
    for (const Damage &damage : damages) {
      const uint8_t was = uint8_t(written[at]), to = damage.to(was);
      if (to == was)
        continue;
      std::string bytes = written;
      bytes[at] = char(to);
      file::clearSavedRefusal();
      if (read(bytes))
        continue;
      ++refused;
      if (counts(bytes) && file::savedRefusal().isEmpty())
        unnamed[utf8(file::savedFieldReadLast())].push_back(std::to_string(at) + " (" +
                                                            damage.name + ")");
    }
  for (const auto &[field, places] : unnamed) {
    std::string list;
    for (size_t i = 0; i < places.size() && i < 16; ++i)
      list += (i ? ", " : "") + places[i];
    ADD_FAILURE() << places.size() << " damaged bytes refused naming nothing, the field read last "
                  << (field.empty() ? std::string("none") : "\"" + field + "\"") << ": at " << list
                  << (places.size() > 16 ? ", ..." : "");
  }
  return refused;
}

} // namespace savedtest
