#pragma once
// The frame last drawn, saved as a PNG picture of the whole window (written
// whole or not at all): what the programs' "--shot FILE" leaves behind.

#include "xstring/String.h"

namespace video {

class Canvas;

// False, after a warning, when the window cannot be read or the file not
// written.
bool writeFramePng(Canvas &canvas, const String &path);

} // namespace video
