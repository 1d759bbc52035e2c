// The wave surface at 64 x 64 vertices with 4 waves and 32 ripples: an
// update and a placing of the grid for a moved camera (ms), in the headless
// GLES 1.1 context.

#include "camera/Camera.h"
#include "video/OpenGLCanvas.h"
#include "video/OpenGLWindow.h"
#include "water/Waves.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Makes the headless OpenGL canvas and a 320 x 480 window only when no canvas instance exists yet,
// with SDL on its dummy video and audio drivers; otherwise it reuses the instance already set.
video::Canvas &context() {
  if (!video::Canvas::instance()) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE);
    video::Canvas::setInstance(new video::OpenGLCanvas);
    auto *window = new video::OpenGLWindow;
    video::Window::setInstance(window);
    window->create(math::Vector2i(320, 480), false, true, false);
  }
  return *video::Canvas::instance();
}

struct Sea {
  water::Waves waves;
  Camera camera;

  Sea() {
    // The canvas must exist before the waves are set up and the grid is placed.
    context();
    waves.setResolution(64, 64);
    // Matches the 320 x 480 window that context() creates.
    waves.screenBounds.width = 320;
    waves.screenBounds.height = 480;
    for (int k = 0; k < 4; ++k) {
      water::Wave *wave = new water::Wave;
      // Amplitudes fall as 0.3, 0.15, 0.1, 0.075; directions alternate (0, 1), (1, 0); only the
      // fourth wave is positional.
      wave->amplitude = 0.3f / float(k + 1);
      wave->wavelength = 0.5f + float(k);
      wave->speed = 1.0f + 0.5f * float(k);
      wave->direction = math::Vector2(float(k % 2), float((k + 1) % 2));
      wave->positional = k == 3;
      waves.addWave(wave);
    }
    camera.setPosition(math::Vector3(0, 8, 0));
    camera.setRotation(math::Vector3(1, 0, 0), -25);
    camera.setClipFar(300.0f);
    waves.placeGrid(camera);
  }
  // Ripples that never die, so that every update visits 32.
  void fillRipples() {
    // Adds only what is missing, so a second call adds nothing and the count stays at 32.
    while (waves.rippleCount() < 32) {
      float k = float(waves.rippleCount());
      waves.addRipple(new water::Ripple(1e9f, 2.0f, 0.2f, 3.0f, math::Vector2(k, -k)));
    }
  }
};

// Built once, shared by both benchmarks and never deleted.
Sea &sea() {
  static Sea *made = new Sea;
  return *made;
}

void WavesUpdate(benchmark::State &state) {
  Sea &s = sea();
  s.fillRipples();
  for (auto _ : state)
    s.waves.update(1.0f / 30.0f);
}
BENCHMARK(WavesUpdate)->Unit(benchmark::kMillisecond);

void WavesPlaceGrid(benchmark::State &state) {
  Sea &s = sea();
  s.fillRipples();
  int k = 0;
  for (auto _ : state) {
    // The height alternates 9, 8, 9, … (++k starts at 1), so each placing sees a moved camera.
    s.camera.setPosition(math::Vector3(0, 8.0f + float(++k % 2), 0));
    s.waves.placeGrid(s.camera);
  }
}
BENCHMARK(WavesPlaceGrid)->Unit(benchmark::kMillisecond);

} // namespace
