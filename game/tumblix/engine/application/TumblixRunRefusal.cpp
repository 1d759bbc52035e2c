// A run refused after it started: what it was asked for cannot be done (a
// level given to play that does not start). Its standard error is a file by
// then, so the reason goes to the terminal it was started from as well, as a
// command line refused before the start says its reason there.

#include "tumblix/engine/application/Tumblix.h"

#include "container/Vector.h"
#include "error/Log.h"
#include "error/Redirect.h"

#include <unistd.h>

namespace {

void tellTerminal(const String &line) {
  const int terminal = terminalDescriptor();
  // Standard error is the terminal itself: the log line was said there.
  if (terminal == 2)
    return;
  container::Vector<char> bytes;
  (String(L"tumblix: ") + line + L"\n").toUtf8(bytes);
  // The text's own terminator is not written.
  const char *at = bytes.data();
  size_t left = bytes.size() > 0 ? bytes.size() - 1 : 0;
  while (left > 0) {
    const ssize_t n = ::write(terminal, at, left);
    if (n <= 0)
      return;
    at += n;
    left -= size_t(n);
  }
}

} // namespace

void Tumblix::refuseRun(const String &why) {
  logLine(why + L"; the program will end with status 1");
  tellTerminal(why);
  m_runRefused = true;
  setExitStatus(1);
  // Without --frames nothing else would end it.
  setQuit(true);
}
