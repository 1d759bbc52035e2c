/*
 * Drives the screenshot tour, advancing one phase per frame. begin fills the step list once the
 * game shows its first screen and makes the output folders. active then runs each step's action,
 * polls its ready test and waits its settle frames. It then asks the application to save the frame
 * and moves on through next, which resets the phase and frame count.
 */
#include "PageTour.h"

#include "framework/Framework.h"
#include "screen/ScreenRegistry.h"
#include "tumblix/engine/application/Tumblix.h"
#include "video/Window.h"

#include <cstdio>
#include <filesystem>
#include <utility>

namespace pageshots {

namespace {
// Frames a ready test may fail before the step is reported, marked missed and skipped without its
// picture.
const int MaximumWait = 900;
}

PageTour::PageTour(Tumblix &app, std::string folder) : m_app(app), m_folder(std::move(folder)) {}

void PageTour::begin() {
  m_app.setFixedRate(true);
  auto add = [this](std::vector<Step> more) {
    for (Step &s : more)
      m_steps.push_back(std::move(s));
  };
  add(pageSteps("320x480"));
  add(hazardSteps("hazards"));
  add(resizeSteps(480, 640));
  add(pageSteps("480x640"));
  std::error_code failed;
  for (const char *sub : {"320x480", "480x640", "hazards"})
    std::filesystem::create_directories(m_folder + "/" + sub, failed);
}

void PageTour::next() {
  ++m_index;
  m_phase = ACT;
  m_frames = 0;
}

bool PageTour::active(Framework &framework) {
  if (!video::Window::instance())
    return false;
  // The steps start once the game runs and shows its first screen.
  if (framework.state() != FRAMEWORK_RUNNING ||
      screen::ScreenRegistry::instance().currentScreenName().isEmpty())
    return true;
  if (!m_begun) {
    begin();
    m_begun = true;
  }
  // Once the last step ends, the loop is told to quit.
  if (m_index >= m_steps.size()) {
    framework.setQuit(true);
    return false;
  }
  Step &step = m_steps[m_index];
  switch (m_phase) {
  case ACT:
    if (step.act)
      step.act();
    m_phase = WAIT;
    m_frames = 0;
    break;
  case WAIT:
    if (!step.ready || step.ready()) {
      m_phase = SETTLE;
      m_frames = 0;
    } else if (++m_frames > MaximumWait) {
      fprintf(stderr, "pageshots: %s: what it waits for never showed\n",
              step.shot.empty() ? "a step" : step.shot.c_str());
      m_missed = true;
      next();
    }
    break;
  case SETTLE:
    // With settle 3, frames 0 to 2 pass and the shot comes on the fourth SETTLE frame.
    if (m_frames++ < step.settle)
      break;
    if (!step.shot.empty()) {
      const std::string path = m_folder + "/" + step.shot + ".png";
      // This pass's frame is the last of the count.
      m_app.shootLastFrame(framework.frameCount() + 1, String::fromUtf8(path.c_str()));
      printf("pageshots: %s\n", path.c_str());
      ++m_shots;
    }
    next();
    break;
  }
  return true;
}

} // namespace pageshots
