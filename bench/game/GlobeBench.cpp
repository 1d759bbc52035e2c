// The score globe with 1000 record dots: the visible list rebuilt (the dots
// turned and those facing the camera kept), in microseconds; and a frame of
// the spinning globe, updated and drawn in the headless OpenGL ES context,
// in milliseconds, with the heap allocations of 600 frames after the dots are
// all revealed (a frame must allocate none: the benchmark fails when one
// does).

#include "support/AllocationCount.h"
#include "support/BenchCanvas.h"
#include "tumblix/scores/Globe.h"
#include "video/OpenGLCanvas.h"
#include "video/OpenGLWindow.h"

#include <GLES/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

// The dots are all revealed after the warm-up (1000 at about 200 a second);
// then a fixed run of frames is timed and counted, whatever the iteration
// count.
constexpr int kWarmUp = 360;
constexpr int kFrames = 600;

void BM_GlobeFrame(benchmark::State &state) {
  video::OpenGLCanvas &canvas = glCanvas();
  video::Globe &globe = globeWithRecords();
  globe.startSpin();
  auto frame = [&] {
    globe.update(1.0f / 60.0f);
    canvas.resetMatrices();
    canvas.setScreenProjection(320.0f, 480.0f);
    canvas.clear(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH);
    globe.render(canvas);
    canvas.flush();
    glFinish();
  };
  for (int i = 0; i < kWarmUp; ++i)
    frame();
  long allocations = 0;
  double totalMillis = 0.0, worstMillis = 0.0;
  for (auto _ : state) {
    for (int i = 0; i < kFrames; ++i) {
      allocationCount = 0;
      allocationCounting = true;
      const auto start = std::chrono::steady_clock::now();
      frame();
      const auto end = std::chrono::steady_clock::now();
      allocationCounting = false;
      allocations += allocationCount;
      const double millis = std::chrono::duration<double, std::milli>(end - start).count();
      totalMillis += millis;
      worstMillis = std::max(worstMillis, millis);
    }
  }
  state.counters["mean_ms"] = totalMillis / kFrames;
  state.counters["worst_ms"] = worstMillis;
  state.counters["allocations"] = double(allocations);
  state.counters["visible"] = double(globe.visibleRecords().size());
  if (globe.revealed() != 1000)
    state.SkipWithError("the dots were not all revealed before the count");
  else if (allocations != 0)
    state.SkipWithError("a frame of the globe allocated");
  video::Globe::destroy();
}
BENCHMARK(BM_GlobeFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
