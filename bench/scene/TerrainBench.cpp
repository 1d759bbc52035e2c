// The terrain at 256 x 256 vertices (the most 16-bit strip indices reach)
// with four layers, an island as terraingen makes it: reading its data
// file from memory, the first buffer build (cells classified, vertex
// buffers and strips made, in the headless GLES 1.1 context), a new light
// direction (ms); and height, colour and segment queries over 10^5 points
// (ns each).

#include "IslandMaker.h"
#include "file/BufferBinary.h"
#include "terrain/Grid.h"
#include "video/OpenGLCanvas.h"
#include "video/OpenGLWindow.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

struct Island {
  terrain::Grid grid;
  file::BufferBinary file;
  std::vector<math::Vector3> points;

  Island() {
    if (!video::Canvas::instance()) {
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE);
      video::Canvas::setInstance(new video::OpenGLCanvas);
      auto *window = new video::OpenGLWindow;
      video::Window::setInstance(window);
      window->create(math::Vector2i(320, 480), false, true, false);
    }
    terraingen::IslandSettings settings;
    settings.size = 256;
    terraingen::makeIsland(grid, settings);
    for (int k = 0; k < 2; ++k) {
      terrain::Layer &layer = grid.addLayer();
      for (uint32_t v = 0; v < layer.colors.size(); ++v)
        layer.colors[v] = math::Color(0.5f, 0.5f, float(k), float(v % 5) / 4.0f);
    }
    grid.writeData(file);
    // Points over the whole grid and a little beyond, a fixed sequence.
    uint32_t seed = 12345;
    auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return float(seed >> 8) / float(1u << 24) * 280.0f - 140.0f;
    };
    for (int k = 0; k < 100000; ++k)
      points.push_back(math::Vector3(next(), 10.0f, next()));
  }
};

Island &island() {
  static Island *made = new Island;
  return *made;
}

void TerrainFileRead(benchmark::State &state) {
  Island &t = island();
  for (auto _ : state) {
    t.file.seek(0);
    benchmark::DoNotOptimize(t.grid.readData(t.file, String(L"bench")));
  }
}
BENCHMARK(TerrainFileRead)->Unit(benchmark::kMillisecond);

void TerrainFirstPrepareBuffers(benchmark::State &state) {
  Island &t = island();
  for (auto _ : state) {
    t.grid.markDirty();
    t.grid.prepareBuffers();
  }
}
BENCHMARK(TerrainFirstPrepareBuffers)->Unit(benchmark::kMillisecond);

void TerrainSetLightDirection(benchmark::State &state) {
  Island &t = island();
  t.grid.prepareLighting();
  int k = 0;
  for (auto _ : state) {
    t.grid.setLightDirection(math::Vector2(++k % 2 ? 0.6f : -0.6f, -1.0f), 5.0f);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(TerrainSetLightDirection)->Unit(benchmark::kMillisecond);

void TerrainHeightAt(benchmark::State &state) {
  Island &t = island();
  size_t k = 0;
  float height = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(t.grid.heightAt(t.points[k], height));
    k = k + 1 == t.points.size() ? 0 : k + 1;
  }
}
BENCHMARK(TerrainHeightAt)->Unit(benchmark::kNanosecond);

void TerrainColorAt(benchmark::State &state) {
  Island &t = island();
  size_t k = 0;
  math::Color color;
  for (auto _ : state) {
    benchmark::DoNotOptimize(t.grid.colorAt(t.points[k], true, color));
    k = k + 1 == t.points.size() ? 0 : k + 1;
  }
}
BENCHMARK(TerrainColorAt)->Unit(benchmark::kNanosecond);

void TerrainIntersectSegment(benchmark::State &state) {
  Island &t = island();
  size_t k = 0;
  math::Vector3 hit;
  for (auto _ : state) {
    const math::Vector3 &from = t.points[k];
    math::Vector3 to = from + math::Vector3(8.0f, -30.0f, -5.0f);
    benchmark::DoNotOptimize(t.grid.intersectSegment(from, to, nullptr, hit));
    k = k + 1 == t.points.size() ? 0 : k + 1;
  }
}
BENCHMARK(TerrainIntersectSegment)->Unit(benchmark::kNanosecond);

} // namespace
