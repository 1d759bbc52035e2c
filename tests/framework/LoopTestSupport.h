#pragma once
// A main-loop host with clocks the test moves by hand: sleeping advances it,
// the window is active unless the test says otherwise, no platform events
// arrive and no stop signal unless the test sends one.

#include "framework/MainLoop.h"

#include <vector>

namespace testing_support {

struct FakeLoopHost : framework::LoopHost {
  uint32_t now = 1000;
  uint32_t threadNow = 0;
  bool isActive = true;
  bool stop = false;
  int pumps = 0;
  std::vector<unsigned int> sleeps;

  uint32_t milliseconds() override { return now; }
  uint32_t threadMilliseconds() override { return threadNow; }
  void sleep(unsigned int milliseconds) override {
    sleeps.push_back(milliseconds);
    now += milliseconds;
  }
  bool active(Framework &) override { return isActive; }
  void pumpEvents() override { ++pumps; }
  bool stopRequested() override { return stop; }
};

} // namespace testing_support
