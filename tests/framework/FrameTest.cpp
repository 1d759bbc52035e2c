/*
 * Tests the framework's per-frame work against a canvas that only counts its calls: what render
 * draws in each state, how update passes queued input to the layers, what end reports and shuts
 * down, how the display host asks the framework about its window, and the frame-rate meter's
 * readings and layout. Each TEST_F uses the fixture's framework. CanvasScope installs a fresh
 * NullCanvas for one test's duration.
 */
#include "support/FrameworkTestSupport.h"
#include "support/NullCanvas.h"

#include "framework/FPSMeter.h"
#include "framework/InputState.h"
#include "framework/Shell.h"
#include "screen/Screen.h"
#include "screen/ScreenRegistry.h"
#include "video/DisplayHost.h"
#include "video/Layer.h"

using namespace testing_support;

namespace {

// The canvas of one test, gone again after it.
struct CanvasScope {
  // The pointer is kept after setInstance so the test can read the canvas's counters.
  NullCanvas *canvas = new NullCanvas;
  CanvasScope() { video::Canvas::setInstance(canvas); }
  ~CanvasScope() { video::Canvas::destroyInstance(); }
};

struct Recorder : framework::EventHandler {
  std::vector<int> keys;
  bool handleEvent(const framework::InputEvent &event) override {
    keys.push_back(event.key);
    // Returning false leaves each event unhandled, and the test relies on this to see the lower
    // layer receive it too.
    return false;
  }
};

} // namespace

TEST_F(FrameworkTest, EachStateDrawsItsOwnFrame) {
  CanvasScope scope;
  framework->render(); // idle: nothing
  EXPECT_EQ(scope.canvas->frames, 0);

  // Capturing stderr keeps what entering the loading state prints out of the test output.
  testing::internal::CaptureStderr();
  framework->setState(FRAMEWORK_LOADING);
  testing::internal::GetCapturedStderr();
  math::Color before(0.2f, 0.3f, 0.4f, 1.0f);
  scope.canvas->setClearColor(before);
  framework->render();
  EXPECT_EQ(scope.canvas->frames, 1);
  EXPECT_EQ(scope.canvas->lastClearFlags, 7);
  // The loading screen's background colour is put back afterwards.
  EXPECT_EQ(scope.canvas->clearColor(), before);
  // An empty colour stack shows every push made while drawing the loading frame was popped again.
  EXPECT_EQ(scope.canvas->colorStackSize(), 0u);

  framework->setState(FRAMEWORK_RUNNING);
  framework->createLayers();
  framework->render();
  EXPECT_EQ(scope.canvas->frames, 2);
  EXPECT_EQ(scope.canvas->clears, 2);
  EXPECT_EQ(scope.canvas->lastClearFlags, 7);
}

// Queued records reach the layers once, top first, and are then deleted.
TEST_F(FrameworkTest, TheFramesInputGoesToTheLayersAndIsDeleted) {
  framework->createLayers();
  Recorder bottom, top;
  video::LayerManager::instance().getLayerAt(0).addEventHandler(&bottom);
  video::LayerManager::instance().getLayerAt(7).addEventHandler(&top);
  framework::InputState &input = framework::InputState::instance();
  for (int key : {1, 2}) {
    auto *record = new framework::InputEvent;
    record->key = key;
    input.enqueue(record);
  }
  framework->update(0.01f);
  EXPECT_EQ(top.keys, (std::vector<int>{1, 2}));
  EXPECT_EQ(bottom.keys, (std::vector<int>{1, 2}));
  // The queue is emptied by the first update, so the second update below delivers nothing new.
  EXPECT_EQ(input.queue().size(), 0u);
  framework->update(0.01f);
  EXPECT_EQ(top.keys.size(), 2u);
  // The handlers are stack objects, so they are removed before the test returns.
  video::LayerManager::instance().getLayerAt(0).removeEventHandler(&bottom);
  video::LayerManager::instance().getLayerAt(7).removeEventHandler(&top);
}

TEST_F(FrameworkTest, EndReportsTheFrameRateAndShutsDown) {
  struct CountingShell : framework::Shell {
    int quits = 0;
    void quit() override { ++quits; }
  } shell;
  framework::Shell::setInstance(&shell);
  framework->addScriptLibrary(String(L"a.!"));
  framework->addPageSet(Symbol::intern(L"menus"));
  // A screen that records its going: the screens go before the event log.
  struct Recording : screen::Screen {
    ~Recording() override { framework::BetaLog::instance().logEvent(L"Screen gone", L"home"); }
  };
  auto *home = new Recording;
  home->setName(Symbol::intern(L"home"));
  screen::ScreenRegistry::instance().addScreen(home);
  // Creating the log here lets the test check afterwards that end destroyed it.
  framework::BetaLog::instance();
  // Twenty milliseconds for one frame gives the reported line: 1 frame in 0.02 seconds, 1 / 0.02 =
  // 50.00 frames per second.
  framework->countFrame(20);
  testing::internal::CaptureStderr();
  framework->end();
  std::string log = testing::internal::GetCapturedStderr();
  // The shell pointer is cleared before the local shell goes out of scope.
  framework::Shell::setInstance(nullptr);
  EXPECT_EQ(log.rfind("FrameRate: 50.00 frames per second (1 frames in 0.02 seconds)\n", 0), 0u)
      << log;
  EXPECT_NE(log.find("20  ) ****************************************"), std::string::npos);
  EXPECT_EQ(shell.quits, 1);
  EXPECT_FALSE(framework::BetaLog::exists());
  EXPECT_EQ(framework->scriptLibraries().size(), 0u);
  EXPECT_EQ(framework->pageSetCount(), 0u);
}

TEST_F(FrameworkTest, TheWindowAsksTheFrameworkThroughItsHost) {
  struct Resizable : TestFramework {
    bool windowResizable() override { return true; }
    void windowSizeChanged() override { ++changes; }
    int changes = 0;
  };
  // The fixture's framework is torn down first so the resizable one becomes the instance the host
  // asks.
  tearDownFramework();
  auto *resizable = new Resizable;
  Framework::setInstance(resizable);
  EXPECT_TRUE(video::DisplayHost::instance().windowResizable());
  EXPECT_TRUE(video::DisplayHost::instance().windowDecorated());
  video::DisplayHost::instance().windowSizeChanged();
  EXPECT_EQ(resizable->changes, 1);
  EXPECT_EQ(resizable->iconPath(), String(L"./Test.png"));
  tearDownFramework();
  // Gone with the framework: the defaults answer again.
  EXPECT_FALSE(video::DisplayHost::instance().windowResizable());
  // A plain framework is put back so the fixture's own teardown still has one.
  framework = new TestFramework;
  Framework::setInstance(framework);
}

TEST(FPSMeter, RateAndPlacement) {
  FPSMeter meter;
  EXPECT_EQ(meter.measure(1000), 0); // the first reading
  EXPECT_EQ(meter.measure(1000), 0); // the same millisecond
  // The rate is 1000 over the milliseconds since the previous reading, truncated: 1000 / 30 gives
  // 33, and 1000 / 16 gives 62.
  EXPECT_EQ(meter.measure(1030), 33);
  EXPECT_EQ(meter.measure(1046), 62);

  // In the corner: the box's right edge at the window's, its centre half a box down.
  FPSMeter::Layout corner = meter.layout(20.0f, 10.0f, math::Vector2(320.0f, 480.0f));
  // In a 320 by 480 window, the 30 by 20 box starts at 320 - 30 = 290 and 480 - 20 = 460. The text
  // sits at 290 + 5 and 460 + 10, the box's middle row.
  EXPECT_FLOAT_EQ(corner.box.x, 290.0f);
  EXPECT_FLOAT_EQ(corner.box.y, 460.0f);
  EXPECT_FLOAT_EQ(corner.box.width, 30.0f);
  EXPECT_FLOAT_EQ(corner.box.height, 20.0f);
  EXPECT_FLOAT_EQ(corner.text.x, 295.0f);
  EXPECT_FLOAT_EQ(corner.text.y, 470.0f);

  meter.setPosition(math::Vector2(290.0f, 470.0f));
  // Setting a position ends corner placement. The position then gives the box's left edge and
  // vertical centre.
  EXPECT_FALSE(meter.cornerPlacement());
  FPSMeter::Layout placed = meter.layout(20.0f, 10.0f, math::Vector2(320.0f, 480.0f));
  EXPECT_FLOAT_EQ(placed.box.x, 290.0f);
  EXPECT_FLOAT_EQ(placed.box.y + placed.box.height / 2.0f, 470.0f);
  EXPECT_FLOAT_EQ(placed.text.x, 295.0f);
  EXPECT_FLOAT_EQ(placed.text.y, 470.0f);
}
