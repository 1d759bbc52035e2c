#pragma once
// A script's procedure from its file: the compiled value file beside it
// (path + ".bin") when that is at least as new as the source, else the
// translated source. A compiled file that cannot be read as a script is
// refused with a log line naming it, and the source translated instead.
// An allocation refused while loading leaves as error::OutOfMemoryLoading
// naming the file.

#include "quip/Token.h"

namespace quip {

// A literal array of tokens; empty when nothing could be loaded.
Array loadScript(const String &path);

} // namespace quip
