#include "LoopTestSupport.h"
#include "support/FrameworkTestSupport.h"

#include "framework/FrameRateHistogram.h"
#include "framework/MainLoop.h"
#include "framework/SlowFrames.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"

#include <algorithm>
#include <vector>

using namespace testing_support;

TEST(FrameStep, ElapsedTimeIsCappedAndNeverZero) {
  const float thirtieth = 1.0f / 30.0f;
  struct Case {
    uint32_t elapsed;
    bool fixedRate;
    float step;
  } cases[] = {
      {200, true, thirtieth}, {200, false, thirtieth}, {0, false, 0.0001f},
      {16, false, 0.016f},    {33, false, 0.033f},     {34, false, thirtieth},
      {0, true, thirtieth},   {5, true, thirtieth},    {4000000000u, false, thirtieth},
  };
  for (const Case &c : cases)
    EXPECT_FLOAT_EQ(framework::frameStep(c.elapsed, c.fixedRate), c.step)
        << c.elapsed << (c.fixedRate ? " fixed" : "");
  EXPECT_EQ(framework::frameStep(200, true), 0.033333335f);
}

// With the fixed rate a short frame sleeps to 30 ms; the step stays 1/30 s.
TEST_F(FrameworkTest, FixedRateSleepsToThirtyMilliseconds) {
  FakeLoopHost host;
  framework::MainLoop loop(host);
  loop.pass(*framework); // the first pass: nothing elapsed yet
  host.now += 12;
  loop.pass(*framework);
  host.now += 200;
  loop.pass(*framework);
  EXPECT_EQ(host.sleeps, (std::vector<unsigned int>{30, 18}));
  ASSERT_EQ(framework->steps.size(), 3u);
  for (float dt : framework->steps)
    EXPECT_EQ(dt, 1.0f / 30.0f);
  EXPECT_EQ(framework->frameTime(), 1.0f / 30.0f);
  EXPECT_EQ(host.pumps, 3);
}

TEST_F(FrameworkTest, WithoutFixedRateTheStepFollowsTheClock) {
  framework->setFixedRate(false);
  FakeLoopHost host;
  framework::MainLoop loop(host);
  loop.pass(*framework);
  host.now += 16;
  loop.pass(*framework);
  host.now += 200;
  loop.pass(*framework);
  EXPECT_TRUE(host.sleeps.empty());
  EXPECT_EQ(framework->steps, (std::vector<float>{0.0001f, 0.016f, 1.0f / 30.0f}));
}

// Inactive passes neither update nor draw, and their time never reaches a step.
TEST_F(FrameworkTest, InactivePassesSkipTheFrameAndItsTime) {
  framework->setFixedRate(false);
  FakeLoopHost host;
  framework::MainLoop loop(host);
  loop.pass(*framework);
  host.isActive = false;
  host.now += 5000;
  loop.pass(*framework);
  host.now += 5000;
  loop.pass(*framework);
  EXPECT_EQ(framework->steps.size(), 1u);
  EXPECT_EQ(host.pumps, 3);
  host.isActive = true;
  host.now += 10;
  loop.pass(*framework);
  EXPECT_EQ(framework->steps.back(), 0.01f);
}

TEST_F(FrameworkTest, TheLoopEndsAfterThePassThatSetTheQuitFlag) {
  struct Quitting : FakeLoopHost {
    Framework *framework = nullptr;
    void pumpEvents() override {
      if (++pumps == 3)
        framework->setQuit(true);
    }
  } host;
  host.framework = framework;
  framework::MainLoop loop(host);
  loop.run(*framework);
  EXPECT_EQ(host.pumps, 3);
  EXPECT_EQ(framework->steps.size(), 3u);
  // Already set: not one more pass.
  loop.run(*framework);
  EXPECT_EQ(host.pumps, 3);
}

// A stop signal ends the loop as a quit request does, after the pass it
// came in.
TEST_F(FrameworkTest, AStopSignalEndsTheLoopAfterThePass) {
  struct Stopped : FakeLoopHost {
    void pumpEvents() override {
      if (++pumps == 2)
        stop = true;
    }
  } host;
  framework::MainLoop loop(host);
  loop.run(*framework);
  EXPECT_TRUE(framework->quitRequested());
  EXPECT_EQ(host.pumps, 2);
  EXPECT_EQ(framework->steps.size(), 2u);
}

TEST(FrameRateHistogram, RowsForCountedTicksScaledToForty) {
  FrameRateHistogram histogram;
  for (int i = 0; i < 30; ++i)
    histogram.add(16);
  for (int i = 0; i < 10; ++i)
    histogram.add(33);
  EXPECT_EQ(histogram.count(16), 30u);
  EXPECT_EQ(histogram.count(17), 0u);
  std::string rule(84, '-');
  std::string expected =
      rule + "\n" +
      "Frame rate histogram (number of ticks, number of frames, percentage of total frames)\n" +
      "16  ) " + std::string(40, '*') + " (30 frames, 75.00%)\n" + "33  ) " + std::string(13, '*') +
      " (10 frames, 25.00%)\n" + rule + "\n";
  container::Vector<char> text;
  histogram.text().toUtf8(text);
  EXPECT_EQ(std::string(text.data()), expected);
}

TEST(FrameRateHistogram, ExactHalvesOfAStarGoDown) {
  FrameRateHistogram histogram;
  for (int i = 0; i < 80; ++i)
    histogram.add(30);
  histogram.add(1); // half a star
  histogram.add(2);
  histogram.add(2);
  histogram.add(2); // one and a half
  histogram.add(4000000000u);
  container::Vector<char> bytes;
  histogram.text().toUtf8(bytes);
  std::string text(bytes.data());
  EXPECT_NE(text.find("1   )  (1 frames, 1.18%)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("2   ) * (3 frames, 3.53%)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("4000000000) "), std::string::npos) << text;
}

TEST(FrameRateHistogram, EmptyPrintsOnlyTheFrame) {
  FrameRateHistogram histogram;
  container::Vector<char> bytes;
  histogram.text().toUtf8(bytes);
  std::string rule(84, '-');
  EXPECT_EQ(std::string(bytes.data()),
            rule +
                "\nFrame rate histogram (number of ticks, number of frames, percentage of total "
                "frames)\n" +
                rule + "\n");
}

TEST_F(FrameworkTest, FrameRateLine) {
  container::Vector<char> bytes;
  framework->frameRateText().toUtf8(bytes);
  EXPECT_EQ(std::string(bytes.data()),
            "FrameRate: 0.00 frames per second (0 frames in 0.00 seconds)\n");
  framework->countFrame(30);
  framework->countFrame(50);
  framework->frameRateText().toUtf8(bytes);
  EXPECT_EQ(std::string(bytes.data()),
            "FrameRate: 25.00 frames per second (2 frames in 0.08 seconds)\n");
  EXPECT_EQ(framework->histogram().count(50), 1u);
}

namespace {

std::string utf8(const String &text) {
  container::Vector<char> bytes;
  text.toUtf8(bytes);
  return std::string(bytes.data());
}

GUI::Page *addPage(const wchar_t *name) {
  auto *page = new GUI::Page;
  page->setName(Symbol::intern(name));
  GUI::PageFactory::instance()->addPage(page);
  return page;
}

// Passes of the loop through the framework's load, each taking the
// milliseconds given, until it runs.
void loadThrough(TestFramework &framework, framework::MainLoop &loop, FakeLoopHost &host,
                 uint32_t milliseconds) {
  framework.mask = 0;
  testing::internal::CaptureStderr();
  framework.setState(FRAMEWORK_LOADING);
  for (int i = 0; i < 40 && framework.state() != FRAMEWORK_RUNNING; ++i) {
    host.now += milliseconds;
    loop.pass(framework);
  }
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(framework.state(), FRAMEWORK_RUNNING);
}

// The slow frames the histogram holds, slowest first.
std::vector<uint32_t> slowInHistogram(const FrameRateHistogram &histogram) {
  std::vector<uint32_t> slow;
  for (uint32_t ticks = 5000; ticks > SlowFrames::threshold; --ticks)
    slow.insert(slow.end(), histogram.count(ticks), ticks);
  return slow;
}

} // namespace

// A frame over 100 ms is listed with the page whose state changed last, as
// the frame left it; one of 100 ms is not, nor are the frames of the load
// but the last, whose update begins the statistics: the histogram counts it.
TEST_F(FrameworkTest, ASlowFrameIsListedWithThePageItCameWith) {
  FakeLoopHost host;
  framework::MainLoop loop(host);
  loadThrough(*framework, loop, host, 500);
  ASSERT_EQ(framework->slowFrames().count(), 1u);
  EXPECT_EQ(framework->slowFrames().frame(0).milliseconds, 500u);
  EXPECT_EQ(framework->histogram().count(500), 1u);
  loop.pass(*framework);
  EXPECT_EQ(framework->slowFrames().count(), 1u);

  GUI::Page *calm = addPage(L"calm");
  calm->enter();
  calm->update(1.0f);
  host.now += 100;
  loop.pass(*framework);
  EXPECT_EQ(framework->slowFrames().count(), 1u);

  addPage(L"fresh")->enter();
  host.now += 101;
  host.threadNow += 40;
  const uint32_t number = framework->frameCount();
  loop.pass(*framework);
  ASSERT_EQ(framework->slowFrames().count(), 2u);
  const SlowFrames::Frame &slow = framework->slowFrames().frame(1);
  EXPECT_EQ(slow.number, number);
  EXPECT_EQ(slow.milliseconds, 101u);
  EXPECT_EQ(slow.threadMilliseconds, 40u);
  EXPECT_EQ(slow.page, SYM(L"fresh"));
  EXPECT_EQ(framework->histogram().count(101), 1u);
}

// The time the event pump takes is in the frame the histogram counts it in,
// and so in the slow-frame list: both take one time, with the fixed rate and
// without, and the processor time of a listed frame is of the same span.
TEST_F(FrameworkTest, TheSlowFrameListHoldsTheHistogramsSlowFrames) {
  // A pump that takes its milliseconds, busy (processor time) or waiting.
  struct SlowPump : FakeLoopHost {
    uint32_t busy = 0, waiting = 0;
    void pumpEvents() override {
      ++pumps;
      now += busy + waiting;
      threadNow += busy;
    }
  } host;
  struct Pass {
    uint32_t before, busy, waiting;
  };
  // Before the pump and in it: with the fixed rate, 40 + 80 is slow only
  // with the pump, 10 + 50 + 45 only with the pump and the sleep to 30 ms.
  const Pass passes[] = {{40, 80, 0}, {10, 50, 45}, {120, 0, 0}, {20, 10, 0},
                         {101, 0, 0}, {5, 0, 0},    {60, 0, 41}, {0, 0, 0}};
  framework::MainLoop loop(host);
  loadThrough(*framework, loop, host, 20);
  ASSERT_EQ(framework->slowFrames().count(), 0u);
  for (bool fixedRate : {true, false}) {
    framework->setFixedRate(fixedRate);
    for (const Pass &p : passes) {
      host.now += p.before;
      host.threadNow += p.before;
      host.busy = p.busy;
      host.waiting = p.waiting;
      loop.pass(*framework);
    }
  }
  const SlowFrames &slow = framework->slowFrames();
  std::vector<uint32_t> listed;
  for (uint32_t i = 0; i < slow.kept(); ++i)
    listed.push_back(slow.frame(i).milliseconds);
  // With the fixed rate 120, 125, 120, 101, 101; on the clock the pump's
  // time goes to the next frame: 215 and 111.
  EXPECT_EQ(listed, (std::vector<uint32_t>{120, 125, 120, 101, 101, 215, 111}));
  std::sort(listed.rbegin(), listed.rend());
  EXPECT_EQ(listed, slowInHistogram(framework->histogram()));
  // 40 + 80, all of it the main thread's own; 10 + 50 + 45 + the sleep of
  // 20, 60 of it.
  ASSERT_GE(slow.kept(), 2u);
  EXPECT_EQ(slow.frame(0).threadMilliseconds, 120u);
  EXPECT_EQ(slow.frame(1).threadMilliseconds, 60u);
}

TEST(SlowFrames, ListsTheKeptFramesAndCountsTheRest) {
  SlowFrames frames;
  EXPECT_EQ(utf8(frames.text()), "No frame over 100 ms\n");
  SlowFrames::Frame shown;
  shown.number = 7;
  shown.milliseconds = 358;
  shown.threadMilliseconds = 120;
  shown.screen = SYM(L"levelSelect");
  shown.page = SYM(L"levelLoading");
  shown.pageState = L"active";
  frames.note(shown);
  SlowFrames::Frame bare;
  bare.number = 8;
  bare.milliseconds = 120;
  for (uint32_t i = 1; i < SlowFrames::room + 2; ++i)
    frames.note(bare);
  const std::string text = utf8(frames.text());
  EXPECT_EQ(text.rfind("Frames over 100 ms: 34 (frame number, milliseconds, the main thread's "
                       "own, screen, page)\n"
                       "7     ) 358 ms (120 ms), screen levelSelect, page levelLoading (active)\n"
                       "8     ) 120 ms (0 ms), screen -, page -\n",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("8     ) 120 ms (0 ms), screen -, page -\n(2 more not listed)\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(frames.kept(), SlowFrames::room);

  // A page named at length is named in a short line.
  SlowFrames named;
  shown.page = Symbol::intern(String(std::wstring(100000, L'p').c_str()));
  named.note(shown);
  EXPECT_LT(named.text().length(), 1000u);
}

// A busy machine makes many frames slow by the clock: once the room is
// full, a frame of more of the main thread's own time takes the place of
// the kept one of least, and the list keeps the order the frames came in.
TEST(SlowFrames, AFullListKeepsTheFramesOfMostOwnTime) {
  SlowFrames frames;
  SlowFrames::Frame frame;
  frame.milliseconds = 150;
  for (uint32_t i = 0; i < SlowFrames::room; ++i) {
    frame.number = i;
    frame.threadMilliseconds = i == 3 ? 1 : 20;
    frames.note(frame);
  }
  // Each in turn: 20 ms replaces frame 3's 1 ms, 130 ms the first kept 20,
  // 10 ms is only counted, 140 ms replaces the next 20.
  const uint32_t later[][2] = {{500, 20}, {600, 130}, {650, 10}, {700, 140}};
  for (const auto &f : later) {
    frame.number = f[0];
    frame.threadMilliseconds = f[1];
    frames.note(frame);
  }
  ASSERT_EQ(frames.kept(), SlowFrames::room);
  EXPECT_EQ(frames.count(), SlowFrames::room + 4);
  std::vector<uint32_t> numbers;
  for (uint32_t i = 0; i < frames.kept(); ++i)
    numbers.push_back(frames.frame(i).number);
  for (uint32_t gone : {0u, 1u, 3u, 650u})
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), gone), 0) << gone;
  EXPECT_EQ(numbers.front(), 2u);
  EXPECT_EQ(std::vector<uint32_t>(numbers.end() - 3, numbers.end()),
            (std::vector<uint32_t>{500, 600, 700}));
  EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
}
