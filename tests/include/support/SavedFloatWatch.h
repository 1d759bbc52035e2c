#pragma once
// Streams that watch a saved file's floats: where its writer puts each one,
// and how its reader takes each one (by the ranged reader, which names the
// field, or plainly, which no saved float may be).

#include "file/BufferBinary.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

// A buffer that lists where each float written to it lies.
class FloatListingBuffer : public file::BufferBinary {
public:
  void receiveFloats(const float *source, uint32_t count) override {
    for (uint32_t i = 0; i < count; ++i)
      floats.push_back(tell() + 4 * i);
    file::ByteReceiver::receiveFloats(source, count);
  }
  // The offset of every float written, in order.
  std::vector<uint32_t> floats;
};

// A buffer read back that names each saved float as its reader names it,
// and lists where a float is read plainly.
class SavedReadWatch : public file::BufferBinary {
public:
  void produceFloats(float *destination, uint32_t count) override {
    for (uint32_t i = 0; i < count; ++i)
      plain.push_back(tell() + 4 * i);
    file::ByteProducer::produceFloats(destination, count);
  }
  // A value read twice (checked first, then taken) keeps its first name.
  void noteSavedField(const wchar_t *field) override { named.emplace(tell(), field); }

  // A fresh read of the bytes.
  void reset(const std::string &bytes) {
    clear();
    clearOverrun();
    receiveBytes(bytes.data(), uint32_t(bytes.size()));
    seek(0);
    plain.clear();
    named.clear();
  }

  std::vector<uint32_t> plain;
  std::map<uint32_t, std::wstring> named;
};

} // namespace testing_support
