// A world of 1,000 objects (ten groups of 99 under the scene graph): its
// load from a "world.!" script, one update and one render traversal, and
// the canvas's late list with every object queued on it. The objects are
// the plainest kind, so the times are the object model's own.

#include "support/AllocationCount.h"
#include "support/NullCanvas.h"

#include "file/Database.h"
#include "game/Object3D.h"
#include "game/ObjectFactory.h"
#include "quipbuiltins/BuiltinTable.h"
#include "scene/Graph.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class Plain : public game::Object3D {
public:
  explicit Plain(game::ObjectWorld *world) : game::Object3D(world) {}
  Symbol className() const override { return SYM(L"light"); }
  void render(video::Canvas &canvas) override {
    game::Object3D::render(canvas);
    if (drawsLate)
      canvas.addToRenderList(this);
  }
  bool drawsLate = false;
};

game::Object3D *makePlain(game::ObjectWorld *world, const quip::Dictionary &) {
  return new Plain(world);
}

// Ten groups, each with 99 children: 1,000 objects with the groups' own
// objects and the graph.
std::string worldScript() {
  std::string text = "(scene: (children: [";
  for (int g = 0; g < 10; ++g) {
    text += "(class: light: name: group" + std::to_string(g) + ": transform: (translation: [" +
            std::to_string(g * 10) + " 0 0]) children: [";
    for (int i = 0; i < 99; ++i)
      text += "(class: light: name: o" + std::to_string(g * 100 + i) +
              ": transform: (translation: [0 " + std::to_string(i % 7) + " " + std::to_string(-i) +
              "] angle: " + std::to_string(i) + "))";
    text += "])";
  }
  return text + "]))";
}

// The world file in a folder of its own, removed at the end.
struct Fixture {
  std::string folder;
  Database *database;
  Fixture() {
    quip::installBuiltins();
    game::ObjectFactory::instance()->setMaker(SYM(L"light"), makePlain);
    char pattern[] = "/tmp/corvane-world-bench-XXXXXX";
    folder = mkdtemp(pattern) ? pattern : "/tmp";
    std::filesystem::create_directories(folder + "/worlds/big");
    std::ofstream(folder + "/worlds/big/world.!") << worldScript();
    database = new Database(Symbol::intern(L"bench"), String::fromUtf8(folder.c_str()));
  }
  ~Fixture() {
    delete database;
    game::ObjectFactory::destroyInstance();
    if (folder != "/tmp")
      std::filesystem::remove_all(folder);
  }
  World *loaded() {
    World *world = new World(database, Symbol::intern(L"big"), String(L"worlds/big"));
    world->load();
    return world;
  }
};

Fixture &fixture() {
  static Fixture f;
  return f;
}

void WorldLoad1000Objects(benchmark::State &state) {
  Fixture &f = fixture();
  for (auto _ : state) {
    World *world = f.loaded();
    benchmark::DoNotOptimize(world->sceneGraph());
    state.PauseTiming();
    delete world;
    state.ResumeTiming();
  }
  state.SetLabel("ms per load");
}
BENCHMARK(WorldLoad1000Objects)->Unit(benchmark::kMillisecond);

void WorldUpdateAndRender1000Objects(benchmark::State &state) {
  World *world = fixture().loaded();
  testing_support::NullCanvas canvas;
  // The first frame may grow what later frames reuse.
  world->update(1.0f / 30.0f);
  world->render(canvas);
  allocationCount = 0;
  allocationCounting = true;
  for (auto _ : state) {
    world->update(1.0f / 30.0f);
    world->render(canvas);
  }
  allocationCounting = false;
  state.counters["allocations_per_frame"] =
      benchmark::Counter(double(allocationCount) / double(state.iterations()));
  delete world;
}
BENCHMARK(WorldUpdateAndRender1000Objects)->Unit(benchmark::kMicrosecond);

void LateList1000Objects(benchmark::State &state) {
  World *world = fixture().loaded();
  for (uint32_t g = 0; g < world->sceneGraph()->childCount(); ++g) {
    game::Object3D *group = world->sceneGraph()->childAt(g);
    for (uint32_t i = 0; i < group->childCount(); ++i)
      static_cast<Plain *>(group->childAt(i))->drawsLate = true;
  }
  testing_support::NullCanvas canvas;
  // The distances of a render, once.
  world->render(canvas);
  container::Vector<game::Object3D *> queued;
  for (uint32_t g = 0; g < world->sceneGraph()->childCount(); ++g) {
    game::Object3D *group = world->sceneGraph()->childAt(g);
    for (uint32_t i = 0; i < group->childCount(); ++i)
      queued.push(group->childAt(i));
  }
  for (auto _ : state) {
    for (uint32_t i = 0; i < queued.size(); ++i)
      canvas.addToRenderList(queued[i]);
    canvas.renderRenderList();
    canvas.clearRenderList();
  }
  state.SetLabel("990 objects queued, visited nearest first and cleared");
  delete world;
}
BENCHMARK(LateList1000Objects)->Unit(benchmark::kMicrosecond);

} // namespace
