#pragma once
// What a reader is reading: the file and the object within it, named while
// their keys are read, so that a warning about a key can say where the key
// was written without every reader passing the names down. Each scope lives
// on its reader's stack and names a text that outlives it; scopes nest
// (a world file, an object in it, a component of the object).

#include "xstring/String.h"

namespace quip {

class ReadContext {
public:
  explicit ReadContext(const String &name);
  // The name must outlive the scope: a temporary would not.
  explicit ReadContext(String &&name) = delete;
  ~ReadContext();
  ReadContext(const ReadContext &) = delete;
  ReadContext &operator=(const ReadContext &) = delete;

  // The names of the open scopes, outermost first, joined by ": ", each cut
  // as shownName does; empty when none is open.
  static String owner();
  // The innermost open scope (null when none is open), and the names of a
  // scope and those around it, as owner() joins them while it is innermost:
  // a reader keeps the scope and names it only when it has a fault to say.
  static const ReadContext *innermost();
  static String ownerFrom(const ReadContext *innermost);

private:
  const String &m_name;
  ReadContext *m_outer;
};

// A name as a report shows it: a longer one is cut after kMaxNameShown
// characters and ends with "...", so that one line of a log names a file and
// an object however long an author made them.
String shownName(const String &name);

} // namespace quip
