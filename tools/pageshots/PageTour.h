#pragma once
// The main loop's host that walks the game through its pages: before each
// frame it takes the next step of its list (an action, then frames until
// what the step waits for shows, then frames for it to settle) and asks the
// application to save the frame that ends a step with a picture. Frames run
// at the fixed step without waiting, so the pages play as on the device
// whatever the machine's speed. A step whose wait runs past 900 frames is
// reported and skipped.

#include "framework/MainLoop.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Tumblix;

namespace pageshots {

class PageTour : public framework::LoopHost {
public:
  PageTour(Tumblix &app, std::string folder);

  bool active(Framework &framework) override;
  void sleep(unsigned int) override {}
  // Some step never found what it waited for.
  bool missed() const { return m_missed; }
  // The pictures asked for.
  int shots() const { return m_shots; }

  struct Step {
    // The picture's path below the folder, without ".png"; empty for none.
    std::string shot;
    std::function<void()> act;
    std::function<bool()> ready;
    int settle = 0;
  };

private:
  void begin();
  void next();

  Tumblix &m_app;
  std::string m_folder;
  std::vector<Step> m_steps;
  size_t m_index = 0;
  enum Phase { ACT, WAIT, SETTLE } m_phase = ACT;
  int m_frames = 0;
  bool m_begun = false;
  bool m_missed = false;
  int m_shots = 0;
};

// The tour's steps: the pages at the window's size into the size's folder,
// the hazards, the pages again at 480 x 640.
std::vector<PageTour::Step> pageSteps(const std::string &folder);
std::vector<PageTour::Step> hazardSteps(const std::string &folder);
std::vector<PageTour::Step> resizeSteps(int width, int height);

} // namespace pageshots
