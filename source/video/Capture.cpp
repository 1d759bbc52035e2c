/*
 * Saves rendered frames as numbered image files under the database folder and can draw the pointer
 * into them. read() takes the folder, base name, first frame number, skip count, pointer flag,
 * format and enabled flag from a dictionary. frameRendered() is called once per finished frame: it
 * reads the whole window back, writes it as PNG or JPEG, then advances the frame number and resets
 * the skip counter. render() draws the pointer through the drawer registered with
 * setPointerDrawer(), which every Capture shares.
 */
#include "video/Capture.h"

#include "error/AssertHandler.h"
#include "error/Report.h"
#include "file/Database.h"
#include "file/FileStatus.h"
#include "input/Pointer.h"
#include "math/KeyRead.h"
#include "math/Rectangle.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"
#include "surface/JPEGLoader.h"
#include "surface/PNGLoader.h"
#include "surface/PixelBuffer.h"
#include "video/Canvas.h"
#include "video/Window.h"

namespace video {

namespace {

// Shared by every Capture object; while it is null, render() draws nothing.
Capture::PointerDrawer g_pointerDrawer = nullptr;

struct Keys {
  Symbol folder = Symbol::intern(L"folder");
  Symbol base = Symbol::intern(L"base");
  Symbol frame = Symbol::intern(L"frame");
  Symbol skip = Symbol::intern(L"skip");
  Symbol showMouse = Symbol::intern(L"showMouse");
  Symbol format = Symbol::intern(L"format");
  Symbol enabled = Symbol::intern(L"enabled");
};

// The symbols are interned once, on the first call.
const Keys &keys() {
  static const Keys k;
  return k;
}

// With no current database the frames go under ".".
String databaseRoot() {
  Database *database = Database::current();
  return database ? database->path() : String(L".");
}

void warn(const String &text) {
  // Every warning from this file is reported under the name frameRendered.
  framework::reportWarning(error::sourcePath(__FILE__).c_str(), __LINE__, L"frameRendered", text);
}

} // namespace

void Capture::setPointerDrawer(PointerDrawer drawer) { g_pointerDrawer = drawer; }

// Clearing the counter means the first frame after enabling is always saved.
void Capture::setEnabled(bool enabled) {
  m_enabled = enabled;
  m_skipCounter = 0;
}

void Capture::read(const quip::Dictionary &d) {
  const Keys &k = keys();
  math::readKey(d, k.folder, m_folder);
  math::readKey(d, k.base, m_base);
  math::readKey(d, k.frame, m_frame);
  math::readKey(d, k.skip, m_skip);
  math::readKey(d, k.showMouse, m_showMouse);
  Symbol format;
  if (math::readKey(d, k.format, format)) {
    m_suffix = format.toString();
    String kind = m_suffix;
    // The check ignores case, so "PNG" or "Jpeg" is accepted, while m_suffix keeps the spelling it
    // was given.
    kind.toLower();
    if (kind == L"png")
      m_format = PNG;
    else if (kind == L"jpg" || kind == L"jpeg")
      m_format = JPEG;
    else
      // The images are named with it all the same.
      math::warnRead(String(L"\"format\" ") + quip::shownName(m_suffix) +
                     L" is neither png nor jpeg; the images keep the format they had");
  }
  // setEnabled() runs only when the key is present, so a dictionary without it leaves capture as
  // it was.
  bool enabled = false;
  if (math::readKey(d, k.enabled, enabled))
    setEnabled(enabled);
}

String Capture::framePath(int frame) const {
  // The number is padded to four digits: root "db", folder "shots", base "f", frame 7 and suffix
  // "png" give "db/shots/f0007.png"; 12345 is written in full.
  return databaseRoot() + L"/" + m_folder + L"/" + m_base + String::format(L"%04d", frame) + L"." +
         m_suffix;
}

void Capture::frameRendered() {
  if (!m_enabled)
    return;
  // With m_skip at 2 a frame is saved, the next two are passed over, then one is saved again: one
  // frame in three.
  if (m_skipCounter > 0) {
    --m_skipCounter;
    return;
  }
  Canvas *canvas = Canvas::instance();
  math::Vector2 size = Window::screenSize();
  math::Rectangle whole;
  whole.set(0.0f, 0.0f, size.x, size.y);
  PixelBuffer frame;
  // read is false when there is no canvas, the readback fails or the buffer is invalid; the save
  // below is then skipped and reported.
  bool read = canvas && canvas->readPixels(whole, PixelBuffer::RGB888, frame) && frame.isValid();

  String folder = databaseRoot() + L"/" + m_folder;
  // A folder that cannot be made is warned about, but the save is still tried.
  if (!file::isDirectory(folder) && !file::makeDirectory(folder))
    warn(String(L"Failed to create folder to save video: ") + folder);
  String path = framePath(m_frame);
  // Any format other than PNG takes the JPEG branch, at quality 100.
  if (m_format == PNG) {
    if (!read || !PNGLoader::savePNG(path, frame, 0))
      warn(String(L"Failed to save PNG video frame: ") + path);
  } else {
    if (!read || !JPEGLoader::saveJPEG(path, frame, 100))
      warn(String(L"Failed to save JPEG video frame: ") + path);
  }
  // The number and the counter move on even after a failed save, so a lost frame leaves a gap in
  // the numbering.
  ++m_frame;
  m_skipCounter = m_skip;
}

void Capture::render(Canvas &canvas) {
  if (!m_enabled || !m_showMouse || !g_pointerDrawer)
    return;
  const math::Vector2i &at = framework::pointerPosition();
  g_pointerDrawer(canvas, math::Vector2(float(at.x), float(at.y)));
}

} // namespace video
