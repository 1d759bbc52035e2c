#include "video/FrameShot.h"

#include "math/Rectangle.h"
#include "surface/PNGLoader.h"
#include "surface/PixelBuffer.h"
#include "surface/Reports.h"
#include "video/Canvas.h"
#include "video/Window.h"

namespace video {

bool writeFramePng(Canvas &canvas, const String &path) {
  const math::Vector2 size = Window::screenSize();
  math::Rectangle whole;
  whole.set(0.0f, 0.0f, size.x, size.y);
  PixelBuffer frame;
  if (!canvas.readPixels(whole, PixelBuffer::RGB888, frame) || !frame.isValid()) {
    RENDER_WARNING(L"writeFramePng", String(L"Cannot read the window for ") + path);
    return false;
  }
  return PNGLoader::savePNG(path, frame, 0);
}

} // namespace video
