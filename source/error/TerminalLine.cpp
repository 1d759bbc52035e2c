#include "error/TerminalLine.h"

#include "container/Vector.h"
#include "error/CappedLog.h"
#include "error/Redirect.h"

#include <cstring>

namespace {

// A fixed buffer: the name is set once, before anything else runs.
char g_name[256] = {};

} // namespace

void setTerminalName(const char *argument0) {
  const char *slash = argument0 ? std::strrchr(argument0, '/') : nullptr;
  const char *name = slash ? slash + 1 : argument0 ? argument0 : "";
  std::strncpy(g_name, name, sizeof g_name - 1);
  g_name[sizeof g_name - 1] = 0;
}

void sayOnTerminal(const String &text) {
  String line = g_name[0] ? String::fromUtf8(g_name) + L": " + text : text;
  line += L"\n";
  container::Vector<char> bytes;
  line.toUtf8(bytes);
  // The bytes end with the terminator, which the terminal does not take.
  writeAllBytes(terminalDescriptor(), bytes.data(), std::strlen(bytes.data()));
}
