#pragma once
// The frame now in the back buffer, read back and written as one PNG file:
// the programs' "--shot FILE", taken after the last frame is drawn and
// before it is swapped away.

#include "xstring/String.h"

class PixelBuffer;

namespace video {

class Canvas;

// The whole window, top row first, in the pixel format asked for; false
// when nothing could be read.
bool readFrame(Canvas &canvas, int pixelFormat, PixelBuffer &frame);
// The frame as an opaque RGB PNG, written whole or not at all; false, after
// a log line, when it could not be read or written, with the reason in why
// ("No such file or directory").
bool writeFramePng(Canvas &canvas, const String &path, String &why);

} // namespace video
