// The camera's matrix cache: one whole rebuild after a change of the
// camera, and the view-volume tests against it, a million spheres or boxes
// a run (the counter gives the time of one test).

#include "support/FakeWindow.h"

#include "camera/Camera.h"
#include "math/Sphere.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const int testsPerRun = 1000000;

// Points spread through and around the default camera's view volume, so
// that tests stop at different planes.
std::vector<math::Vector3> scatteredPoints() {
  std::vector<math::Vector3> points;
  uint32_t seed = 12345;
  for (int i = 0; i < 4096; ++i) {
    auto next = [&seed]() {
      seed = seed * 1664525u + 1013904223u;
      return float(seed >> 8) / float(1u << 24);
    };
    points.emplace_back(next() * 200.0f - 100.0f, next() * 200.0f - 100.0f,
                        next() * -130.0f + 10.0f);
  }
  return points;
}

void BM_CameraMatricesRebuild(benchmark::State &state) {
  testing_support::FakeWindow window;
  testing_support::WindowSwap swap(&window);
  Camera camera;
  camera.setRotation(math::Vector3(1, 0, 0), -20.0f);
  float x = 0.0f;
  for (auto _ : state) {
    x = x == 0.0f ? 1.0f : 0.0f;
    camera.setPosition(math::Vector3(x, 6.0f, 14.0f));
    benchmark::DoNotOptimize(camera.matrices().viewMatrix);
  }
}
BENCHMARK(BM_CameraMatricesRebuild);

void BM_CameraSphereTests(benchmark::State &state) {
  testing_support::FakeWindow window;
  testing_support::WindowSwap swap(&window);
  Camera camera;
  const CameraMatrices &m = camera.matrices();
  std::vector<math::Vector3> points = scatteredPoints();
  for (auto _ : state) {
    int visible = 0;
    for (int i = 0; i < testsPerRun; ++i)
      visible += m.isVisible(math::Sphere(points[size_t(i) & 4095u], 2.0f)) ? 1 : 0;
    benchmark::DoNotOptimize(visible);
  }
  state.counters["test"] = benchmark::Counter(
      testsPerRun, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CameraSphereTests)->Unit(benchmark::kMillisecond);

void BM_CameraBoxTests(benchmark::State &state) {
  testing_support::FakeWindow window;
  testing_support::WindowSwap swap(&window);
  Camera camera;
  const CameraMatrices &m = camera.matrices();
  std::vector<math::Vector3> points = scatteredPoints();
  const math::Vector3 half(2.0f, 2.0f, 2.0f);
  for (auto _ : state) {
    int visible = 0;
    for (int i = 0; i < testsPerRun; ++i) {
      const math::Vector3 &p = points[size_t(i) & 4095u];
      visible += m.isVisible(p - half, p + half) ? 1 : 0;
    }
    benchmark::DoNotOptimize(visible);
  }
  state.counters["test"] = benchmark::Counter(
      testsPerRun, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CameraBoxTests)->Unit(benchmark::kMillisecond);

} // namespace
