// What a world file can ask the scene to draw, each drawn alone through the
// OpenGL canvas in the headless GLES 1.1 context (ms per frame): a terrain
// decoration over a flat terrain, as an ordinary world's grass (a cut-off
// radius of 100, a step of 10) and at the readers' bound (128 x 128
// candidates: a radius of 64, a step of 1); water of tesselation 256 with one
// pass; and a reference grid of extents 256. Each must stay well inside a
// frame at 30 frames a second.

#include "support/BenchCanvas.h"

#include "billboard/Billboard3D.h"
#include "camera/Camera.h"
#include "scene/Grid.h"
#include "terrain/Grid.h"
#include "video/CanvasDecoration.h"
#include "water/Water.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

namespace {

Camera &camera() {
  static Camera *made = [] {
    auto *c = new Camera;
    c->setPosition(math::Vector3(0, 20, 0));
    c->setRotation(math::Vector3(1, 0, 0), -20);
    c->setClipFar(500.0f);
    return c;
  }();
  return *made;
}

template <typename Draw> void frames(benchmark::State &state, Draw draw) {
  video::OpenGLCanvas &canvas = benchsupport::glCanvas();
  for (auto _ : state) {
    canvas.beginFrame();
    canvas.clear(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH);
    camera().apply(canvas);
    draw(canvas);
    camera().release(canvas);
    canvas.flush();
    glFinish();
  }
}

// Arguments: the cut-off radius and the step.
void DecorationPlacement(benchmark::State &state) {
  terrain::Grid grid;
  HeightMap flat(math::Size2i(101, 101), math::Vector3(1, 1, 1));
  grid.setHeightMap(flat, math::Vector3(4, 1, 4));
  terrain::Decoration &decoration = grid.addDecoration();
  Billboard3D *billboard = new Billboard3D;
  billboard->size = math::Vector2(1, 2);
  decoration.setBillboard(billboard);
  decoration.cutoffRadius = float(state.range(0));
  decoration.step = float(state.range(1));
  frames(state, [&grid](video::Canvas &canvas) { grid.visit(canvas); });
}
// An ordinary world's grass, and the bound.
BENCHMARK(DecorationPlacement)
    ->Args({100, 10})
    ->Args({int64_t(video::MaxDecorationSteps / 2), 1})
    ->Unit(benchmark::kMillisecond);

void WaterAtItsBound(benchmark::State &state) {
  static water::Water *sea = [] {
    auto *made = new water::Water(nullptr);
    video::RenderPass *surface = new video::RenderPass;
    surface->lit = false;
    surface->color = math::Color(0.1f, 0.3f, 0.8f, 0.6f);
    made->addRenderPass(surface);
    made->tesselation = water::Water::MaxTesselation;
    return made;
  }();
  frames(state, [](video::Canvas &canvas) {
    sea->render(canvas);
    sea->finishRender(canvas);
  });
}
BENCHMARK(WaterAtItsBound)->Unit(benchmark::kMillisecond);

void GridAtItsBound(benchmark::State &state) {
  static scene::Grid *lines = [] {
    auto *made = new scene::Grid(nullptr);
    made->setExtents(scene::Grid::MaxExtents);
    return made;
  }();
  frames(state, [](video::Canvas &canvas) {
    lines->render(canvas);
    lines->finishRender(canvas);
  });
}
BENCHMARK(GridAtItsBound)->Unit(benchmark::kMillisecond);

} // namespace
