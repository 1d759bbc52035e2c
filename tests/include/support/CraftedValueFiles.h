#pragma once
// Value files built byte by byte against the reader's limits, shared by the
// hostile-input tests and their benchmarks.

#include "file/BufferBinary.h"
#include "quip/Serializer.h"

#include <cstdint>
#include <vector>

namespace quiptest {

struct ValueBytes {
  std::vector<unsigned char> bytes{0x21, 1, 2, 0};
  // The header and an empty text table.
  static ValueBytes withoutTexts() {
    ValueBytes file;
    file.u32(0);
    return file;
  }
  void u32(uint32_t v) {
    for (int i = 0; i < 4; ++i)
      bytes.push_back(uint8_t(v >> (8 * i)));
  }
  quip::Token read() const {
    file::BufferBinary buffer;
    buffer.receiveBytes(bytes.data(), uint32_t(bytes.size()));
    buffer.seek(0);
    return quip::Serializer::readBytes(buffer);
  }
};

// 1,000 nested array headers in 405 KB, each count just under the bytes left.
inline ValueBytes nestedHeaders() {
  ValueBytes file = ValueBytes::withoutTexts();
  const uint32_t size = 405 * 1024;
  for (int level = 0; level < 1000; ++level) {
    file.bytes.push_back('[');
    file.u32(size - uint32_t(file.bytes.size()) - 4 - 1000 * 5);
  }
  file.bytes.resize(size, 'e');
  return file;
}

// depth nested array headers, each count claiming excess elements more than
// the bytes after it could hold, the rest of size bytes filled with error
// tags.
inline ValueBytes nestedClaims(int depth, uint32_t excess, uint32_t size = 405 * 1024) {
  ValueBytes file = ValueBytes::withoutTexts();
  for (int level = 0; level < depth; ++level) {
    file.bytes.push_back('[');
    file.u32(size - uint32_t(file.bytes.size()) - 4 + excess);
  }
  file.bytes.resize(size, 'e');
  return file;
}

// 1,000 nested arrays in size bytes, each claiming exactly as many elements
// as there are bytes after its count, then zeros (unknown tags). Each claim
// fits the bytes left alone; the claims together far exceed them.
inline ValueBytes claimsOfTheBytesLeft(uint32_t size = 405 * 1024) {
  ValueBytes file = ValueBytes::withoutTexts();
  for (int level = 0; level < 1000; ++level) {
    file.bytes.push_back('[');
    file.u32(size - uint32_t(file.bytes.size()) - 4);
  }
  file.bytes.resize(size, 0);
  return file;
}

// One text of length characters and an array of count references to it,
// 3 bytes each.
inline ValueBytes referencesToOneText(uint32_t length, uint32_t count) {
  ValueBytes file;
  file.u32(1);
  file.u32(4 * length);
  for (uint32_t i = 0; i < length; ++i)
    file.u32('a' + i % 26);
  file.bytes.push_back('[');
  file.u32(count);
  for (uint32_t i = 0; i < count; ++i) {
    file.bytes.push_back('s');
    file.bytes.push_back(0);
    file.bytes.push_back(0);
  }
  return file;
}

// n two-character texts that a character-by-character hash over 10,007
// buckets puts in one chain, then an array of them all.
inline ValueBytes collidingTexts(uint32_t n) {
  ValueBytes file;
  file.u32(n);
  const uint32_t p = 10007, a1 = 31415, a2 = (27183u * a1) % (p - 1);
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t c1 = 0x100 + i;
    uint32_t c2 = (p - (a2 * (c1 % p)) % p) % p + p * (1 + i % 50);
    file.u32(8);
    file.u32(c1);
    file.u32(c2);
  }
  file.bytes.push_back('[');
  file.u32(n);
  for (uint32_t i = 0; i < n; ++i) {
    file.bytes.push_back('S');
    file.bytes.push_back(uint8_t(i));
    file.bytes.push_back(uint8_t(i >> 8));
  }
  return file;
}

} // namespace quiptest
