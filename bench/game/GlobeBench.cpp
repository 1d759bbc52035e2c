// The score globe with 1000 record dots: the visible list rebuilt (the dots
// turned and those facing the camera kept), in microseconds; and a frame of
// the spinning globe, updated and drawn in the headless OpenGL ES context,
// in milliseconds, with the heap allocations after the first frames (a frame
// must allocate none).

#include "support/AllocationCount.h"
#include "support/BenchCanvas.h"
#include "tumblix/scores/Globe.h"
#include "video/OpenGLCanvas.h"
#include "video/OpenGLWindow.h"

#include <GLES/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace {

using benchsupport::glCanvas;

// A globe with 1000 records spread over the sphere, all revealed.
video::Globe &globeWithRecords() {
  video::Globe::destroy();
  video::Globe &globe = video::Globe::instance();
  static math::Vector2 places[1000];
  for (int i = 0; i < 1000; ++i)
    places[i] = math::Vector2(std::fmod(float(i) * 137.5f, 360.0f) - 180.0f,
                              std::asin(float(i) / 500.0f - 0.999f) * 57.29578f);
  globe.setRecords(places, 1000, video::Globe::RECORDS_CAMPAIGN, 0);
  globe.update(5.0f);
  globe.placeOwnPin(math::Vector2(10.0f, 45.0f));
  globe.showRank(true, 3, 0.2f, 2, math::Vector2(20.0f, 40.0f), math::Vector2(-70.0f, 30.0f));
  return globe;
}

void BM_GlobeVisibleList(benchmark::State &state) {
  glCanvas();
  video::Globe &globe = globeWithRecords();
  for (auto _ : state) {
    // Adding no records rebuilds the list.
    globe.setRecords(nullptr, 0, video::Globe::RECORDS_CAMPAIGN, 0);
    benchmark::DoNotOptimize(globe.visibleRecords().size());
  }
  state.counters["visible"] = double(globe.visibleRecords().size());
  video::Globe::destroy();
}
BENCHMARK(BM_GlobeVisibleList)->Unit(benchmark::kMicrosecond);

void BM_GlobeFrame(benchmark::State &state) {
  video::OpenGLCanvas &canvas = glCanvas();
  video::Globe &globe = globeWithRecords();
  globe.startSpin();
  long frames = 0;
  allocationCount = 0;
  for (auto _ : state) {
    allocationCounting = frames > 10;
    globe.update(1.0f / 60.0f);
    canvas.resetMatrices();
    canvas.setScreenProjection(320.0f, 480.0f);
    canvas.clear(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH);
    globe.render(canvas);
    canvas.flush();
    glFinish();
    allocationCounting = false;
    ++frames;
  }
  state.counters["allocations"] = double(allocationCount);
  state.counters["visible"] = double(globe.visibleRecords().size());
  video::Globe::destroy();
}
BENCHMARK(BM_GlobeFrame)->Unit(benchmark::kMillisecond);

} // namespace
