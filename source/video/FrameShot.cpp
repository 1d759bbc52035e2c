#include "video/FrameShot.h"

#include "error/Log.h"
#include "math/Rectangle.h"
#include "surface/PNGLoader.h"
#include "surface/PixelBuffer.h"
#include "video/Canvas.h"
#include "video/Window.h"

namespace video {

bool readFrame(Canvas &canvas, int pixelFormat, PixelBuffer &frame) {
  math::Vector2 size = Window::screenSize();
  math::Rectangle whole;
  whole.set(0.0f, 0.0f, size.x, size.y);
  return canvas.readPixels(whole, pixelFormat, frame) && frame.isValid();
}

bool writeFramePng(Canvas &canvas, const String &path) {
  PixelBuffer frame;
  if (!readFrame(canvas, PixelBuffer::RGB888, frame)) {
    logLine(String(L"Frame shot: the frame could not be read back for ") + path);
    return false;
  }
  if (!PNGLoader::savePNG(path, frame, 0)) {
    logLine(String(L"Frame shot: could not write ") + path);
    return false;
  }
  logLine(String::format(L"Frame shot: %ux%u written to ", frame.width(), frame.height()) + path);
  return true;
}

} // namespace video
