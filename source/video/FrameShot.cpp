/*
 * Reads the whole window back from the canvas and writes it as one PNG through an atomic save,
 * logging every outcome and handing the reason for a failure back through why.
 */
#include "video/FrameShot.h"

#include "error/Log.h"
#include "file/AtomicSave.h"
#include "math/Rectangle.h"
#include "surface/PixelBuffer.h"
#include "surface/STBLoader.h"
#include "video/Canvas.h"
#include "video/Window.h"

namespace video {

bool readFrame(Canvas &canvas, int pixelFormat, PixelBuffer &frame) {
  math::Vector2 size = Window::screenSize();
  math::Rectangle whole;
  whole.set(0.0f, 0.0f, size.x, size.y);
  // Both the readback and the buffer's validity must hold.
  return canvas.readPixels(whole, pixelFormat, frame) && frame.isValid();
}

bool writeFramePng(Canvas &canvas, const String &path, String &why) {
  PixelBuffer frame;
  if (!readFrame(canvas, PixelBuffer::RGB888, frame)) {
    why = L"the frame could not be read back";
    logLine(String(L"Frame shot: the frame could not be read back for ") + path);
    return false;
  }
  container::Vector<unsigned char> bytes;
  // The image is encoded in memory first, so an encoding failure never touches the file.
  if (!STBLoader::encodePNG(frame, bytes)) {
    why = L"the frame could not be encoded as PNG";
  } else {
    // The reason is said by the caller, once, rather than as a warning here.
    file::AtomicSave save(path, false);
    save.write(bytes.data(), bytes.size());
    // The reason for a failed commit comes from the save object itself.
    if (!save.commit())
      why = save.failure();
  }
  // Success is decided by why being empty, so a why that arrives non-empty is taken as a failure.
  if (!why.isEmpty()) {
    logLine(String(L"Frame shot: could not write ") + path + L": " + why);
    return false;
  }
  logLine(String::format(L"Frame shot: %ux%u written to ", frame.width(), frame.height()) + path);
  return true;
}

} // namespace video
