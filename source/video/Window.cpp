/*
 * Keeps the one current window and its stack of viewports. Each push or pop first flushes the
 * canvas, so geometry already queued is drawn under the viewport it was made for. A pushed
 * rectangle is cut to the screen, and a clipping one is also cut to the nearest clipping viewport
 * beneath it. The new top is then applied: clipping viewports set the canvas's screen projection
 * and translation, and every viewport sets the device viewport.
 */
#include "video/Window.h"

#include "assert/Assert.h"
#include "video/Canvas.h"

namespace video {

namespace {

Window *theWindow = nullptr;

void flushCanvas() {
  if (Canvas *canvas = Canvas::instance())
    canvas->flush();
}

} // namespace

Window *Window::instance() { return theWindow; }
void Window::setInstance(Window *window) { theWindow = window; }

// The global is cleared before the delete, so instance() already returns null while the window is
// being destroyed.
void Window::destroyInstance() {
  Window *window = theWindow;
  theWindow = nullptr;
  delete window;
}

// Without a window the size is zero, so every later push collapses to the empty rectangle.
math::Vector2 Window::screenSize() {
  if (!theWindow)
    return math::Vector2();
  return math::Vector2(float(theWindow->m_size.x), float(theWindow->m_size.y));
}

math::Vector2 Window::screenCenter() { return screenSize() * 0.5f; }

math::Rectangle Window::screenRectangle() {
  math::Vector2 size = screenSize();
  math::Rectangle r;
  r.set(0.0f, 0.0f, size.x, size.y);
  return r;
}

math::Rectangle Window::viewport() const {
  if (!m_viewports.isEmpty())
    return m_viewports.last();
  math::Rectangle r;
  r.set(0.0f, 0.0f, float(m_size.x), float(m_size.y));
  return r;
}

void Window::pushViewport(const math::Rectangle &rectangle) { push(rectangle, true); }
void Window::pushRawViewport(const math::Rectangle &rectangle) { push(rectangle, false); }

// On an 800x600 screen, pushing (700,500,200,200) keeps (700,500,100,100). A rectangle wholly
// off-screen becomes all zeros. Raw viewports are skipped when the loop narrows a clipping push.
void Window::push(const math::Rectangle &rectangle, bool clip) {
  flushCanvas();
  math::Rectangle v = math::Rectangle::intersection(rectangle, screenRectangle());
  if (v.width == 0.0f || v.height == 0.0f)
    v.set(0.0f, 0.0f, 0.0f, 0.0f);
  if (clip) {
    // Only clipping viewports narrow a later clipping one.
    for (uint32_t i = m_viewports.size(); i-- > 0;) {
      if (m_viewportClips[i]) {
        v = math::Rectangle::intersection(v, m_viewports[i]);
        break;
      }
    }
  }
  m_viewports.push(v);
  m_viewportClips.push(clip);
  applyTop();
}

void Window::popViewport() {
  flushCanvas();
  CORVANE_ASSERT(!m_viewports.isEmpty());
  m_viewports.pop();
  m_viewportClips.pop();
  // The new top's size sets the screen projection even when that top is raw; applyTop then adds
  // the translation only for a clipping top.
  reapplyViewport();
  applyTop();
}

void Window::popRawViewport() {
  flushCanvas();
  CORVANE_ASSERT(!m_viewports.isEmpty());
  m_viewports.pop();
  m_viewportClips.pop();
  applyTop();
}

void Window::clearViewports() {
  m_viewports.clear();
  m_viewportClips.clear();
}

// An empty stack leaves the device viewport as it was. A raw top still sets the device viewport
// but leaves the canvas alone.
void Window::applyTop() {
  if (m_viewports.isEmpty())
    return;
  if (m_viewportClips.last()) {
    math::Rectangle top = m_viewports.last();
    applyViewport(top);
  }
  applyDeviceViewport();
}

// Sizes are truncated to whole pixels, so 320.7 becomes 320. An empty rectangle keeps the canvas's
// previous projection but is still translated.
void Window::applyViewport(const math::Rectangle &v) {
  Canvas *canvas = Canvas::instance();
  if (!canvas)
    return;
  if (v.width > 0.0f && v.height > 0.0f)
    canvas->setScreenProjection(float(int(v.width)), float(int(v.height)));
  canvas->translate(-v.x, -v.y, 0.0f);
}

void Window::reapplyViewport() {
  Canvas *canvas = Canvas::instance();
  if (!canvas || m_viewports.isEmpty())
    return;
  const math::Rectangle &v = m_viewports.last();
  if (v.width > 0.0f && v.height > 0.0f)
    canvas->setScreenProjection(float(int(v.width)), float(int(v.height)));
}

} // namespace video
