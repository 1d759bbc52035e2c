#pragma once
// The GLES canvas and a 320 x 480 window on SDL's dummy driver for the
// benchmarks that draw, made here when no other benchmark made them first.
// (The tests' GL fixture does the same with GoogleTest, which benchmarks do
// not link.)

#include "video/Canvas.h"
#include "video/OpenGLCanvas.h"
#include "video/OpenGLWindow.h"

#include <SDL.h>

#include <cstdlib>

namespace benchsupport {

inline video::OpenGLCanvas &glCanvas() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!SDL_WasInit(SDL_INIT_VIDEO))
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE);
  if (!video::Canvas::instance() || !video::Canvas::instance()->asOpenGLCanvas())
    video::Canvas::setInstance(new video::OpenGLCanvas);
  video::Window *window = video::Window::instance();
  if (!window || !window->asOpenGLWindow() || !window->asOpenGLWindow()->created()) {
    auto *made = new video::OpenGLWindow;
    video::Window::setInstance(made);
    made->create(math::Vector2i(320, 480), false, true, false);
  }
  return *video::Canvas::instance()->asOpenGLCanvas();
}

} // namespace benchsupport
