#pragma once
// A refused allocation while a file was being loaded, naming the file: the
// program's last word on it says which file it could not load, rather than
// ending with an uncaught std::bad_alloc. It is a std::bad_alloc itself, so
// that whatever catches a refused allocation catches this one too.

#include "xstring/String.h"

#include <memory>
#include <new>

namespace error {

class OutOfMemoryLoading : public std::bad_alloc {
public:
  explicit OutOfMemoryLoading(const String &file) : m_file(std::make_shared<String>(file)) {}
  const char *what() const noexcept override { return "out of memory loading a file"; }
  const String &file() const { return *m_file; }

private:
  // Shared, so that copying the exception cannot throw.
  std::shared_ptr<const String> m_file;
};

// Runs load(); a refused allocation inside it leaves it as an
// OutOfMemoryLoading naming `file`, unless a load nested in it named its own
// file already.
template <typename Load> auto loadingFile(const String &file, Load &&load) -> decltype(load()) {
  try {
    return load();
  } catch (const OutOfMemoryLoading &) {
    throw;
  } catch (const std::bad_alloc &) {
    throw OutOfMemoryLoading(file);
  }
}

} // namespace error
