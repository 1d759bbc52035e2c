// The online scores panel: a frame of the panel showing a rank over 1000
// record dots, updated and drawn in the headless OpenGL ES context with the
// data tree's pictures, fonts and skeletons (ms, and the heap allocations
// after the first frames: a frame must allocate none); and its update while
// the local score server ("dripSlow") holds every request, the level
// changing each time, so that each update stops one records request and
// starts another (µs: the main thread never waits for a request). Needs the
// generated data (texpack, fontmake, skeletonc on data/).

#include "error/Clock.h"
#include "framework/CorvaneDatabase.h"
#include "framework/Framework.h"
#include "framework/LocationDelegate.h"
#include "support/AllocationCount.h"
#include "support/BenchCanvas.h"
#include "tumblix/engine/level/LevelCatalogue.h"
#include "tumblix/gui/GameFrontEnd.h"
#include "tumblix/gui/GlobalScores.h"
#include "tumblix/scores/Globe.h"
#include "tumblix/scores/SendAndReceiveThread.h"
#include "tumblix/scores/Server.h"
#include "tumblix/scores/UserProfile.h"
#include "video/OpenGLCanvas.h"
#include "video/OpenGLWindow.h"

#include <GLES/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "support/ScoreServerProcess.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using GUI::GlobalScores;
using video::Globe;

using benchsupport::glCanvas;

class BenchFramework : public Framework {
public:
  String applicationName() override { return String(L"GlobalScoresBench"); }
};

// A framework on the data tree with the game's front end installed, and a
// profile whose levels 1 and 2 are completed and posted.
struct PanelWorld {
  GameFrontEnd frontEnd;

  explicit PanelWorld(uint32_t mask) {
    if (!Framework::exists())
      Framework::setInstance(new BenchFramework);
    Database::current()->setPath(String(CORVANE_SOURCE_DIR) + L"/data");
    if (mask)
      corvaneDatabase()->loadAll(mask);
    FrontEnd::install(&frontEnd);
    UserProfile &p = UserProfile::instance();
    p.setPlayerId(String(L"Palm_bench"));
    p.setLevelsUnlocked(4);
    p.setLevelsCompleted(3);
    for (uint32_t level = 1; level <= 2; ++level) {
      p.localLevel(level)->setScore(1200 * level);
      p.localLevel(level)->setLocation(math::Vector2(-73.5f, 45.5f));
      p.localLevel(level)->m_posted = true;
    }
  }
  ~PanelWorld() {
    Globe::destroy();
    UserProfile::destroy();
    LevelCatalogue::destroy();
    frontEnd.coords().unregister();
    FrontEnd::install(nullptr);
    LocationDelegate::destroyInstance();
  }
};

void BM_GlobalScoresFrameShowingARank(benchmark::State &state) {
  video::OpenGLCanvas &canvas = glCanvas();
  PanelWorld world(CorvaneDatabase::LOAD_TEXTURES | CorvaneDatabase::LOAD_BILLBOARDS |
                   CorvaneDatabase::LOAD_FONTS | CorvaneDatabase::LOAD_SKELETONS);
  UserProfile &p = UserProfile::instance();
  ScoreRank answer;
  answer.rank = 41;
  answer.angle = 0.05f;
  answer.blockingRank = 40;
  answer.blockingScore = 25000;
  answer.blockingLocation = math::Vector2(-70.0f, 44.0f);
  answer.firstLocation = math::Vector2(2.0f, 48.0f);
  answer.firstScore = 99000;
  p.globalLevel(1)->setAnswer(answer);
  // The level's 1000 records on the globe already: no request starts.
  static math::Vector2 places[1000];
  for (int i = 0; i < 1000; ++i)
    places[i] = math::Vector2(std::fmod(float(i) * 137.5f, 360.0f) - 180.0f,
                              std::asin(float(i) / 500.0f - 0.999f) * 57.29578f);
  Globe::instance().setRecords(places, 1000, Globe::RECORDS_LEVEL, 1);
  GlobalScores panel;
  panel.update(GlobalScores::LEVEL_FAR, 0, 1);
  if (panel.status() != GlobalScores::SHOWN) {
    state.SkipWithError("the panel shows no rank");
    return;
  }
  long frames = 0;
  allocationCount = 0;
  for (auto _ : state) {
    allocationCounting = frames > 10;
    panel.update(1.0f / 60.0f);
    canvas.resetMatrices();
    canvas.setScreenProjection(320.0f, 480.0f);
    canvas.clear(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH);
    panel.render(canvas);
    canvas.flush();
    glFinish();
    allocationCounting = false;
    ++frames;
  }
  state.counters["allocations"] = double(allocationCount);
  state.counters["visible"] = double(Globe::instance().visibleRecords().size());
}
BENCHMARK(BM_GlobalScoresFrameShowingARank)->Unit(benchmark::kMillisecond);

void BM_GlobalScoresUpdateWhileTheServerHoldsEveryRequest(benchmark::State &state) {
  testing_support::ScoreServerProcess server("dripSlow", 10, 600, "", 120);
  if (server.port() == 0) {
    state.SkipWithError("the score server did not start");
    return;
  }
  glCanvas();
  PanelWorld world(0);
  Server::setServer(String(L"127.0.0.1"), server.port());
  Server::requestAddressLookup();
  for (int i = 0; i < 5000 && !Server::addressList(); ++i) {
    Server::update();
    sleepMilliseconds(1);
  }
  {
    GlobalScores panel;
    uint32_t level = 1;
    std::vector<double> times;
    times.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
      level = 3 - level;
      const auto began = std::chrono::steady_clock::now();
      panel.update(GlobalScores::LEVEL_FAR, 0, level);
      times.push_back(
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - began)
              .count());
      // A frame's worth of the main thread between two updates.
      Server::update();
      panel.update(1.0f / 30.0f);
    }
    // The middle and the tail: on a loaded machine the tail is the
    // scheduler's, not a wait for the network.
    std::sort(times.begin(), times.end());
    state.counters["update_p50_us"] = times[times.size() / 2];
    state.counters["update_p95_us"] = times[times.size() * 95 / 100];
    state.counters["requests_running"] =
        panel.levelRecords() && !panel.levelRecords()->isFinished();
  }
  Server::destroyAddrInfoThread();
  Server::deleteAddrInfo();
  Server::setServer(String(L"localhost"), Server::DefaultPort);
}
BENCHMARK(BM_GlobalScoresUpdateWhileTheServerHoldsEveryRequest)
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

} // namespace
