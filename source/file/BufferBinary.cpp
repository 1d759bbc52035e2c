/*
 * Implements the byte stream over one Vector, whose size marks the data's end and whose capacity
 * may run ahead of it. Writes grow the Vector and reads stop at its size. open, clear,
 * releaseStorage, adopt and detach also set the position and clear the overrun flag.
 */
#include "file/BufferBinary.h"

#include "assert/Assert.h"
#include "error/OutOfMemory.h"
#include "file/AtomicSave.h"
#include "file/Path.h"

#include <cstring>

namespace file {

void BufferBinary::receiveBytes(const void *source, uint32_t count) {
  if (count == 0)
    return;
  // Computed in 64 bits, so a position near 4 GiB plus count cannot wrap before the size check.
  uint64_t end = uint64_t(m_position) + count;
  CORVANE_ASSERT_MSG(end <= UINT32_MAX, L"byte buffer larger than 4 GiB");
  uint32_t size = m_buffer.size();
  if (m_buffer.capacity() < end) {
    // Capacity doubles to keep appends cheap, or grows to exactly end when doubling is too little
    // or too large. Capacity 100 with end 110 gives 200; capacity 0 with end 110 gives 110.
    uint64_t grown = 2 * uint64_t(m_buffer.capacity());
    if (grown < end || grown > UINT32_MAX)
      grown = end;
    m_buffer.reserve(uint32_t(grown));
  }
  // Bytes skipped by a seek past the end read as 0, not as stale storage.
  if (m_position > size)
    std::memset(m_buffer.data() + size, 0, m_position - size);
  std::memcpy(m_buffer.data() + m_position, source, count);
  // A write inside the existing data overwrites it without changing the size.
  if (end > size)
    m_buffer.setSize(uint32_t(end));
  m_position = uint32_t(end);
}

void BufferBinary::produceBytes(void *destination, uint32_t count) {
  if (count == 0)
    return;
  uint32_t available = bytesRemaining();
  if (count <= available) {
    std::memcpy(destination, m_buffer.data() + m_position, count);
    m_position += count;
    return;
  }
  if (available)
    std::memcpy(destination, m_buffer.data() + m_position, available);
  // On a short read with size 10, position 8 and count 4, two bytes are copied and two zeroed. The
  // position becomes 10 and overrun is set.
  std::memset(static_cast<unsigned char *>(destination) + available, 0, count - available);
  m_overrun = true;
  // A position already past the end after a seek stays where it is.
  if (m_position < m_buffer.size())
    m_position = m_buffer.size();
}

bool BufferBinary::open(const String &path) {
  m_buffer.clear();
  m_position = 0;
  m_overrun = false;
  FILE *file = openFile(path, L"rb");
  if (!file)
    return false;
  long fileSize = -1;
  if (fseek(file, 0, SEEK_END) == 0)
    fileSize = ftell(file);
  // A directory or a stream without a size cannot be loaded whole.
  if (fileSize < 0 || !sizeAllowed(path, uint64_t(fileSize), maxBinaryFileBytes) ||
      fseek(file, 0, SEEK_SET) != 0) {
    fclose(file);
    return false;
  }
  // The handle is closed before the allocation failure is rethrown naming the file.
  try {
    m_buffer.reserve(uint32_t(fileSize));
  } catch (const std::bad_alloc &) {
    fclose(file);
    throw error::OutOfMemoryLoading(path);
  }
  CORVANE_ASSERT_TEXT(
      fread(m_buffer.data(), sizeof(unsigned char), (size_t)fileSize, file) == (size_t)fileSize,
      L"fread( m_buffer.data(), sizeof( unsigned char ), (size_t) fileSize, file ) == (size_t) "
      L"fileSize");
  m_buffer.setSize(uint32_t(fileSize));
  fclose(file);
  return true;
}

void BufferBinary::writeToFile(FILE *file) const {
  // An empty buffer calls no fwrite, and its result 0 still matches the size.
  size_t result = m_buffer.size() ? fwrite(m_buffer.data(), 1, m_buffer.size(), file) : 0;
  CORVANE_ASSERT_TEXT(result == (size_t)m_buffer.size(), L"result == (size_t) m_buffer.size()");
}

bool BufferBinary::writeFile(const String &path, const char *mode, const char *function) const {
  FILE *file = openFile(path, String(mode));
  if (!file)
    return false;
  // The failure is reported under the caller's name, passed in as function.
  size_t result = m_buffer.size() ? fwrite(m_buffer.data(), 1, m_buffer.size(), file) : 0;
  if (result != (size_t)m_buffer.size())
    error::assertFailed(L"result == (size_t) m_buffer.size()", __FILE__, __LINE__, function,
                        nullptr);
  // Buffered bytes may only fail to reach the disk here.
  return fclose(file) == 0;
}

// Whole or not at all: a full disk leaves the old file and returns false.
bool BufferBinary::save(const String &path) const {
  return saveWhole(path, m_buffer.data(), m_buffer.size());
}

bool BufferBinary::save(const String &path, String &failure) const {
  return saveWhole(path, m_buffer.data(), m_buffer.size(), failure);
}

bool BufferBinary::appendToFile(const String &path) const {
  // The mode does not start with r, so openFile hands it straight to fopen.
  return writeFile(path, "ab", __func__);
}

// The whole source is loaded into memory and then saved whole. Returns false if either step fails.
bool BufferBinary::copyFile(const String &from, const String &to) {
  BufferBinary buffer;
  if (!buffer.open(from))
    return false;
  return buffer.save(to);
}

void BufferBinary::clear() {
  m_buffer.clear();
  m_position = 0;
  m_overrun = false;
}

void BufferBinary::releaseStorage() {
  m_buffer.release();
  m_position = 0;
  m_overrun = false;
}

void BufferBinary::resize(uint32_t n) {
  uint32_t size = m_buffer.size();
  // Only growth writes zeros; shrinking just lowers the size.
  if (n > size) {
    m_buffer.reserve(n);
    std::memset(m_buffer.data() + size, 0, n - size);
  }
  m_buffer.setSize(n);
  if (m_position > n)
    m_position = n;
}

bool BufferBinary::peekByte(unsigned char &out) const {
  if (m_position >= m_buffer.size())
    return false;
  out = m_buffer[m_position];
  return true;
}

bool BufferBinary::nextByte(unsigned char &out) {
  if (!peekByte(out))
    return false;
  ++m_position;
  return true;
}

void BufferBinary::adopt(unsigned char *bytes, uint32_t n) {
  m_buffer.adopt(bytes, n);
  // The position is set to the end, so the next write appends.
  m_position = n;
  m_overrun = false;
}

unsigned char *BufferBinary::detach() {
  m_position = 0;
  m_overrun = false;
  return m_buffer.detach();
}

} // namespace file
