/*
 * Creates and recreates the SDL OpenGL video surface for the window's size, fullscreen flag and
 * depth and stencil buffers. Size, fullscreen and resize changes first ask the display host to
 * release graphics. They then call setVideoMode, which sets the GL attributes and the mode. It
 * ends with resetOpenGL, which rebuilds the viewport stack, the GL functions, the canvas
 * projection and the render state. When the display orientation swaps axes, the surface and the
 * device viewport take width and height exchanged.
 */
#include "video/OpenGLWindow.h"

#include "assert/Assert.h"
#include "error/Log.h"
#include "platform/GLContext.h"
#include "video/Canvas.h"
#include "video/DisplayHost.h"
#include "video/OpenGLFunctions.h"

#include <GLES/gl.h>
#include <SDL.h>

namespace video {

void OpenGLWindow::create(const math::Vector2i &size, bool fullscreen, bool depthBuffer,
                          bool stencilBuffer) {
  m_size = size;
  m_fullscreen = fullscreen;
  m_depthBuffer = depthBuffer;
  m_stencilBuffer = stencilBuffer;
  setVideoMode();
  m_created = true;
  m_active = true;
}

void OpenGLWindow::setSize(const math::Vector2i &size) {
  // A fullscreen window ignores size requests. A windowed change also tells the host that the size
  // changed, which resize() does not do.
  if (m_fullscreen)
    return;
  m_size = size;
  DisplayHost::instance().releaseGraphics();
  setVideoMode();
  DisplayHost::instance().windowSizeChanged();
}

void OpenGLWindow::resize(const math::Vector2i &size) {
  // An unchanged size skips the mode switch, so graphics are not released for nothing.
  if (size.x == m_size.x && size.y == m_size.y)
    return;
  m_size = size;
  DisplayHost::instance().releaseGraphics();
  setVideoMode();
}

void OpenGLWindow::setCaption(const String &caption) {
  char *text = caption.toNarrow();
  SDL_WM_SetCaption(text, text);
  delete[] text;
}

void OpenGLWindow::setFullscreen(bool fullscreen) {
  // Before create() there is no surface to switch, and an unchanged flag does nothing.
  if (!m_created || fullscreen == m_fullscreen)
    return;
  m_fullscreen = fullscreen;
  DisplayHost::instance().releaseGraphics();
  setVideoMode();
}

void OpenGLWindow::iconify() {
  m_iconified = true;
  SDL_WM_IconifyWindow();
}

void OpenGLWindow::applyDeviceViewport() {
  // With no viewport pushed there is nothing to apply.
  if (m_viewports.isEmpty())
    return;
  const math::Rectangle &v = m_viewports.last();
  int w = int(v.width);
  int h = int(v.height);
  // For example, a viewport 800 wide and 480 high goes to GL as 480 by 800 when the orientation
  // swaps axes.
  if (orientationSwapsAxes(DisplayHost::instance().orientation())) {
    int t = w;
    w = h;
    h = t;
  }
  glViewport(GLint(v.x), GLint(v.y), w, h);
}

void OpenGLWindow::setVideoMode() {
  DisplayHost &host = DisplayHost::instance();
  // The host's grab mode is saved, forced on while the mode changes and restored at the end.
  int grabMode = host.inputGrabMode();
  host.setInputGrabbed(SDL_GRAB_ON);

  // SDL GL attributes take effect only at the next video mode set, so they are set first. The
  // assertion expects zero on success.
  CORVANE_ASSERT_TEXT(!platform::gl::setAttribute(SDL_GL_DEPTH_SIZE, m_depthBuffer ? 24 : 0),
                      L"!SDL_GL_SetAttribute( SDL_GL_DEPTH_SIZE, m_depthBuffer ? 24 : 0 )");
  CORVANE_ASSERT_TEXT(!platform::gl::setAttribute(SDL_GL_STENCIL_SIZE, m_stencilBuffer ? 1 : 0),
                      L"!SDL_GL_SetAttribute( SDL_GL_STENCIL_SIZE, m_stencilBuffer ? 1 : 0 )");

  Uint32 flags = SDL_OPENGL | SDL_ANYFORMAT;
  if (m_fullscreen)
    flags |= SDL_FULLSCREEN;
  if (host.windowResizable())
    flags |= SDL_RESIZABLE;
  if (!host.windowDecorated())
    flags |= SDL_NOFRAME;

  const SDL_VideoInfo *info = SDL_GetVideoInfo();
  logLine(L"Got video info");
  // With no video info or format this is zero, which asks SDL for the current display depth.
  int bitsPerPixel = info && info->vfmt ? info->vfmt->BitsPerPixel : 0;

  int width = m_size.x;
  int height = m_size.y;
  if (orientationSwapsAxes(host.orientation())) {
    width = m_size.y;
    height = m_size.x;
  }
  // A failed mode set is only logged: the GL reset below still runs.
  if (!platform::gl::setVideoMode(width, height, bitsPerPixel, flags))
    logFormat(L"Video mode set failed: %S\n", String(SDL_GetError()).c_str());
  logLine(String(L"Set video mode, resolution: ") + String::format(L"%d,%d", m_size.x, m_size.y));

  // This comes after the mode set, because the reset works on the new context.
  resetOpenGL();
  logLine(L"Initialized OpenGL");
  host.setInputGrabbed(grabMode);
}

void OpenGLWindow::resetOpenGL() {
  // The viewport stack starts again with the whole window as its only entry.
  clearViewports();
  math::Rectangle whole;
  whole.set(0.0f, 0.0f, float(m_size.x), float(m_size.y));
  pushRawViewport(whole);
  OpenGLFunctions::initialize();
  if (Canvas *canvas = Canvas::instance()) {
    canvas->setScreenProjection(m_size);
    canvas->resetRenderState();
  }
  // Rows of RGB images and odd widths are not multiples of 4 bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // Alpha writes are masked off after the clear, so the framebuffer's alpha stays at the 1 written
  // here.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}

} // namespace video
