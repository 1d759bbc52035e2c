/*
 * Starts SDL's video and the OpenGL window for the framework, and stops them at the end. The
 * constructor starts video with one retry, logs PDL's hardware and language, and asks for the GL
 * attributes. systemInitialize then makes the canvas and window, with a second window try that
 * restarts video first. A start that fails twice leaves SDL's text in m_videoFailure, and
 * systemInitialize then stops after storing the orientation. listDisplayModes changes the depth
 * and stencil sizes only for its query. Screen size comes from PDL and the cursor from SDL.
 */
#include "framework/OpenGLShell.h"

#include "assert/Assert.h"
#include "error/Clock.h"
#include "error/Log.h"
#include "file/Pdl.h"
#include "framework/Framework.h"
#include "framework/InputState.h"
#include "platform/GLContext.h"
#include "platform/SystemAllocations.h"
#include "video/OpenGLCanvas.h"
#include "video/OpenGLWindow.h"

#include <SDL.h>

namespace framework {

namespace {

// Without a Framework instance both answer false: no alpha channel is asked for and the cursor is
// left as it is.
bool wantsAlpha() { return Framework::exists() && Framework::instance()->wantsAlphaChannel(); }
bool hidesCursor() { return Framework::exists() && Framework::instance()->hidesCursor(); }

// SDL's first connection to the X server only probes it; a server that
// resets when its last client leaves can go down under the connection that
// follows. After a short pause it is up again, so each start gets one more
// try; SDL's reason for the last failure is kept.
const unsigned int RetryPauseMilliseconds = 300;

// The attempt gets false on its first call and true on its retry. The first failure is logged and
// followed by the pause. After two failures, failure holds the second call's SDL reason; success
// empties it.
template <typename Attempt> bool twice(const wchar_t *what, Attempt attempt, String &failure) {
  for (int i = 0; i < 2; ++i) {
    if (attempt(i > 0)) {
      failure = String();
      return true;
    }
    failure = String(SDL_GetError());
    if (i == 0) {
      logLine(String(what) + L" failed: " + failure + L"; trying once more");
      sleepMilliseconds(RetryPauseMilliseconds);
    }
  }
  return false;
}

// SDL's error text survives the clean-up that follows a failure.
bool failedWith(const String &reason) {
  // The reason is set back as SDL's error through "%s", so a percent sign in it is not read as a
  // format. It returns false so a failing lambda can end with it.
  container::Vector<char> text;
  reason.toUtf8(text);
  SDL_SetError("%s", text.data());
  return false;
}

} // namespace

OpenGLShell::OpenGLShell() {
  // Both tries are the same SDL_Init. The reason is read before SDL_QuitSubSystem, because that
  // call's own error text could take its place.
  auto startVideo = [](bool) {
    platform::SystemAllocations system;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) == 0)
      return true;
    const String reason(SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return failedWith(reason);
  };
  // After two failures the constructor ends here, with no PDL and no GL attributes; m_videoFailure
  // tells systemInitialize and the caller.
  if (!twice(L"Video start", startVideo, m_videoFailure))
    return;
  pdl::init(0);
  logFormat(L"PDL Hardware: %S", String(pdl::getHardware()).c_str());
  char language[128] = {};
  pdl::getLanguage(language, int(sizeof language));
  // The last byte is forced to 0, so a language that fills all 128 bytes still ends as a string.
  language[sizeof language - 1] = 0;
  logFormat(L"PDL Language: %S", String(language).c_str());

  platform::gl::setAttribute(platform::gl::ContextMajorVersion, 1);
  // setAttribute answers 0 on success, hence the negation. One bit per channel is a minimum, so
  // any colour depth the display offers will do.
  CORVANE_ASSERT_TEXT(!platform::gl::setAttribute(SDL_GL_RED_SIZE, 1),
                      L"!SDL_GL_SetAttribute( SDL_GL_RED_SIZE, 1 )");
  CORVANE_ASSERT_TEXT(!platform::gl::setAttribute(SDL_GL_GREEN_SIZE, 1),
                      L"!SDL_GL_SetAttribute( SDL_GL_GREEN_SIZE, 1 )");
  CORVANE_ASSERT_TEXT(!platform::gl::setAttribute(SDL_GL_BLUE_SIZE, 1),
                      L"!SDL_GL_SetAttribute( SDL_GL_BLUE_SIZE, 1 )");
  if (wantsAlpha())
    CORVANE_ASSERT_TEXT(!platform::gl::setAttribute(SDL_GL_ALPHA_SIZE, 1),
                        L"!SDL_GL_SetAttribute( SDL_GL_ALPHA_SIZE, 1 )");
  CORVANE_ASSERT_TEXT(!platform::gl::setAttribute(SDL_GL_DOUBLEBUFFER, 1),
                      L"!SDL_GL_SetAttribute( SDL_GL_DOUBLEBUFFER, 1 )");
}

void OpenGLShell::systemInitialize(const math::Vector2i &resolution, bool fullscreen,
                                   bool depthBuffer, bool stencilBuffer, int orientation,
                                   const String &, const String &caption) {
  logLine(String(L"OpenGLShell::systemInitialize(), resolution: ") + resolution.toString());
  // Kept before the failure check, so orientation() answers even without video.
  m_orientation = orientation;
  if (!m_videoFailure.isEmpty())
    return;
  if (hidesCursor())
    showCursor(false);

  // Both instances are set before the window is created, so quit can destroy them even when
  // creation fails.
  video::Canvas::setInstance(new video::OpenGLCanvas);
  video::OpenGLWindow *window = new video::OpenGLWindow;
  video::Window::setInstance(window);
  auto openWindow = [&](bool again) {
    if (again) {
      // SDL's video starts again under the second try.
      platform::gl::shutdown();
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      platform::SystemAllocations system;
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    }
    window->create(resolution, fullscreen, depthBuffer, stencilBuffer);
    // A try counts as done only when a GL context exists, whatever create itself went through.
    return platform::gl::hasContext();
  };
  if (!twice(L"Window", openWindow, m_videoFailure))
    return;
  window->setCaption(caption);

  if (wantsAlpha()) {
    int alphaBits = 0;
    CORVANE_ASSERT_TEXT(!platform::gl::getAttribute(SDL_GL_ALPHA_SIZE, &alphaBits),
                        L"!SDL_GL_GetAttribute( SDL_GL_ALPHA_SIZE, &alphaBits )");
  }
  InputState::instance().enableKeyboard();
  logLine(L"Opened window");
}

void OpenGLShell::quit() {
  InputState::instance().setEnabled(false);
  // The canvas and the window go while their context still exists.
  video::Canvas::destroyInstance();
  video::Window::destroyInstance();
  platform::gl::shutdown();
  // PDL stops before SDL_Quit, the reverse of the constructor's start.
  pdl::quit();
  SDL_Quit();
}

void OpenGLShell::listDisplayModes(container::Vector<math::Vector2i> &modes, bool depthBuffer,
                                   bool stencilBuffer) {
  modes.clear();
  // The current sizes are saved and restored around SDL_ListModes, so the query leaves the GL
  // attributes as it found them.
  int prevDepthSize = 0, prevStencilSize = 0;
  CORVANE_ASSERT_TEXT(!platform::gl::getAttribute(SDL_GL_DEPTH_SIZE, &prevDepthSize),
                      L"!SDL_GL_GetAttribute( SDL_GL_DEPTH_SIZE, &prevDepthSize )");
  CORVANE_ASSERT_TEXT(!platform::gl::getAttribute(SDL_GL_STENCIL_SIZE, &prevStencilSize),
                      L"!SDL_GL_GetAttribute( SDL_GL_STENCIL_SIZE, &prevStencilSize )");
  CORVANE_ASSERT_TEXT(!platform::gl::setAttribute(SDL_GL_DEPTH_SIZE, depthBuffer ? 1 : 0),
                      L"!SDL_GL_SetAttribute( SDL_GL_DEPTH_SIZE, depthBuffer ? 1 : 0 )");
  CORVANE_ASSERT_TEXT(!platform::gl::setAttribute(SDL_GL_STENCIL_SIZE, stencilBuffer ? 1 : 0),
                      L"!SDL_GL_SetAttribute( SDL_GL_STENCIL_SIZE, stencilBuffer ? 1 : 0 )");
  SDL_Rect **list =
      SDL_ListModes(nullptr, SDL_FULLSCREEN | SDL_ANYFORMAT | SDL_OPENGL | SDL_HWSURFACE);
  CORVANE_ASSERT_TEXT(!platform::gl::setAttribute(SDL_GL_DEPTH_SIZE, prevDepthSize),
                      L"!SDL_GL_SetAttribute( SDL_GL_DEPTH_SIZE, prevDepthSize )");
  CORVANE_ASSERT_TEXT(!platform::gl::setAttribute(SDL_GL_STENCIL_SIZE, prevStencilSize),
                      L"!SDL_GL_SetAttribute( SDL_GL_STENCIL_SIZE, prevStencilSize )");
  // Null means none, -1 that any size will do: neither is a list.
  if (!list || list == reinterpret_cast<SDL_Rect **>(-1))
    return;
  // The list ends at a null entry: {640x480, 320x240, null} gives two modes.
  for (int i = 0; list[i]; ++i)
    modes.push(math::Vector2i(list[i]->w, list[i]->h));
}

math::Vector2i OpenGLShell::screenMetrics() {
  // Zero-initialised, so any field the call leaves unset reads as 0.
  pdl::ScreenMetrics metrics = {};
  pdl::getScreenMetrics(&metrics);
  return math::Vector2i(metrics.horizontalPixels, metrics.verticalPixels);
}

void OpenGLShell::showCursor(bool show) {
  int wanted = show ? SDL_ENABLE : SDL_DISABLE;
  // SDL_ShowCursor(SDL_QUERY) reads the state without changing it, so the change is made only when
  // the state differs.
  if (SDL_ShowCursor(SDL_QUERY) != wanted)
    SDL_ShowCursor(wanted);
}

} // namespace framework
