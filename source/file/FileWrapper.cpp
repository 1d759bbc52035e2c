/*
 * Wraps one FILE as a byte producer and receiver. Reads, writes and seeks that fail trip an
 * assertion rather than returning a short count. The file's size is measured once and cached until
 * a write or close.
 */
#include "file/FileWrapper.h"

#include "assert/Assert.h"
#include "file/Path.h"

namespace file {

namespace {
// Reports under the caller's function name, passed in, rather than this helper's.
void check(bool ok, const wchar_t *text, int line, const char *function) {
  if (!ok)
    error::assertFailed(text, __FILE__, line, function, nullptr);
}
} // namespace

FileWrapper::FileWrapper(const String &path, const String &mode, bool mustOpen) {
  open(path, mode);
  if (mustOpen)
    CORVANE_ASSERT_TEXT_MSG(hasFile(), L"hasFile()", path);
}

FileWrapper::~FileWrapper() { close(); }

bool FileWrapper::open(const String &path, const String &mode) {
  close();
  m_file = openFile(path, mode);
  return m_file != nullptr;
}

bool FileWrapper::close() {
  // Closing with no file open counts as success; the size cache is reset either way.
  bool closed = !m_file || fclose(m_file) == 0;
  m_file = nullptr;
  m_sizeKnown = false;
  m_size = 0;
  return closed;
}

void FileWrapper::measureSize(const char *function) {
  if (m_sizeKnown)
    return;
  // The current position is saved and restored, so measuring does not move the read point.
  long current = ftell(m_file);
  check(!fseek(m_file, 0, SEEK_END), L"!fseek( m_file, 0, SEEK_END )", __LINE__, function);
  long end = ftell(m_file);
  check(!fseek(m_file, current, SEEK_SET), L"!fseek( m_file, current, SEEK_SET )", __LINE__,
        function);
  // A failed ftell at the end gives size 0.
  m_size = end < 0 ? 0 : uint32_t(end);
  m_sizeKnown = true;
}

uint32_t FileWrapper::size() {
  if (!m_file)
    return 0;
  measureSize(__func__);
  return m_size;
}

uint32_t FileWrapper::bytesRemaining() {
  if (!m_file)
    return 0;
  measureSize(__func__);
  long position = ftell(m_file);
  // Nothing remains at or past the measured end, or when ftell fails.
  if (position < 0 || uint32_t(position) >= m_size)
    return 0;
  return m_size - uint32_t(position);
}

void FileWrapper::seek(uint32_t position) {
  long offset = long(position);
  // Without a file every access fails the same assertion instead of crashing.
  CORVANE_ASSERT_TEXT(file() && !fseek(file(), offset, SEEK_SET),
                      L"!fseek( file(), offset, SEEK_SET )");
}

uint32_t FileWrapper::tell() { return m_file ? uint32_t(ftell(m_file)) : 0; }

void FileWrapper::produceBytes(void *destination, uint32_t count) {
  if (count == 0)
    return;
  size_t numBytes = count;
  CORVANE_ASSERT_TEXT(file() && fread(destination, 1, numBytes, file()) == numBytes,
                      L"fread( destination, 1, numBytes, file() ) == numBytes");
}

void FileWrapper::receiveBytes(const void *source, uint32_t count) {
  if (count == 0)
    return;
  size_t numBytes = count;
  CORVANE_ASSERT_TEXT(file() && fwrite(source, 1, numBytes, file()) == numBytes,
                      L"fwrite( source, 1, numBytes, file() ) == numBytes");
  // A write may extend the file, so the size is measured again next time.
  m_sizeKnown = false;
}

} // namespace file
