#pragma once
// A saved file that was refused as damaged is moved aside before anything is
// saved in its place, so what it still holds stays on the disk for the
// player (or a developer) to look at. It goes to "<name>.damaged", or to
// "<name>.damaged.1", ".2", ... when that name is taken; a copy kept by an
// earlier run is never replaced. A file whole in itself that a start does
// not take (a saved game whose profile was refused, or one that waits for
// its level's file) goes the same way to "<name>.kept".

#include "xstring/String.h"

namespace keepaside {

// The name (without its folder) the file was moved to, or empty when it
// could not be moved, with the reason in why; the file then stays where it is.
String moveAside(const String &path, String &why);
// The same to "<name>.kept", ".kept.1", ...: for a file not taken, not damaged.
String moveAsideKept(const String &path, String &why);

// Something is at the path (a file, a folder, a link, whatever it is).
bool somethingAt(const String &path);

// The path of the copy of the name moved aside from the path: in its folder.
String keptPath(const String &path, const String &kept);

// The sentence that follows a refusal's log line: " It is kept as <name>."
// for a file that was moved aside, or " It could not be moved aside (<why>)
// and is not written over." for one that stays.
String note(const String &kept, const String &why);

// Why a file that did not open is there all the same (a folder, a pipe or
// a file that cannot be read in its place, with the system's reason);
// empty when nothing is there.
String unopenedReason(const String &path);

// Why a save is not made over a file that stays.
extern const wchar_t *const StaysReason;

} // namespace keepaside
