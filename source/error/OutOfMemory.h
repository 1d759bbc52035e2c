#pragma once
// A refused allocation while a file was being loaded, naming the file: the
// program's last word on it says which file it could not load, rather than
// ending with an uncaught std::bad_alloc. It is a std::bad_alloc itself, so
// that whatever catches a refused allocation catches this one too.

#include "xstring/String.h"

#include <exception>
#include <memory>
#include <new>

namespace error {

class OutOfMemoryLoading : public std::bad_alloc {
public:
  // `cause` is the refusal met inside the load (the exception being
  // handled, when made in a handler).
  explicit OutOfMemoryLoading(const String &file,
                              std::exception_ptr cause = std::current_exception())
      : m_file(std::make_shared<String>(file)), m_cause(std::move(cause)) {}
  const char *what() const noexcept override { return "out of memory loading a file"; }
  const String &file() const { return *m_file; }
  // What refused: a limit of the program's own (a script's value budget) or
  // the system; null when unknown.
  const std::exception_ptr &cause() const { return m_cause; }

private:
  // Shared, so that copying the exception cannot throw.
  std::shared_ptr<const String> m_file;
  std::exception_ptr m_cause;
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
    throw OutOfMemoryLoading(file, std::current_exception());
  }
}

} // namespace error
