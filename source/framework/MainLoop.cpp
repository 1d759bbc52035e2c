#include "framework/MainLoop.h"

#include "error/Clock.h"
#include "error/Log.h"
#include "framework/EventDispatch.h"
#include "framework/Framework.h"
#include "framework/StopSignals.h"
#include "video/Window.h"

#include <SDL.h>
#include <ctime>

namespace framework {

namespace {
const float MaximumStep = 1.0f / 30.0f;
const float MinimumStep = 0.0001f;
const uint32_t FrameMilliseconds = 30;
} // namespace

uint32_t LoopHost::milliseconds() { return Clock::startClock().elapsedMilliseconds(); }

uint32_t LoopHost::threadMilliseconds() {
  timespec used{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
  return uint32_t(uint64_t(used.tv_sec) * 1000u + uint64_t(used.tv_nsec) / 1000000u);
}

void LoopHost::sleep(unsigned int milliseconds) { sleepMilliseconds(milliseconds); }

bool LoopHost::active(Framework &framework) {
  video::Window *window = video::Window::instance();
  return window && (window->active() || framework.keepRunningWhenInactive());
}

void LoopHost::pumpEvents() { ::pumpEvents(); }

bool LoopHost::stopRequested() { return framework::stopRequested(); }

float frameStep(uint32_t elapsedMilliseconds, bool fixedRate) {
  if (fixedRate)
    return MaximumStep;
  float dt = float(elapsedMilliseconds) / 1000.0f;
  if (dt > MaximumStep)
    dt = MaximumStep;
  if (dt <= 0.0f)
    dt = MinimumStep;
  return dt;
}

void MainLoop::pass(Framework &framework) {
  bool active = m_host.active(framework);
  uint32_t now = m_host.milliseconds();
  uint32_t thread = m_host.threadMilliseconds();
  if (!m_started) {
    m_previous = now;
    m_previousThread = thread;
    m_started = true;
  }
  uint32_t elapsed = now - m_previous;
  m_host.pumpEvents();
  if (active) {
    if (framework.fixedRate()) {
      if (elapsed < FrameMilliseconds)
        m_host.sleep(FrameMilliseconds - elapsed);
      // The frame's time from here on holds the event pump and the sleep.
      now = m_host.milliseconds();
      thread = m_host.threadMilliseconds();
      elapsed = now - m_previous;
    }
    // The slow-frame list holds the frames of the histogram over the
    // threshold, each with the time the histogram counts. A slow frame is
    // noted before this frame changes what it showed; the one whose update
    // ended the load (and began the statistics) after it.
    const bool counting = framework.frameStatistics();
    const bool slow = SlowFrames::isSlow(elapsed);
    if (counting && slow)
      framework.noteSlowFrame(elapsed, thread - m_previousThread);
    float dt = frameStep(elapsed, framework.fixedRate());
    framework.update(dt);
    framework.setFrameTime(dt);
    framework.render();
    if (framework.frameStatistics()) {
      if (!counting && slow)
        framework.noteSlowFrame(elapsed, thread - m_previousThread);
      framework.countFrame(elapsed);
    }
  }
  // Also while inactive, so that the time spent so never reaches a step.
  m_previous = now;
  m_previousThread = thread;
}

void MainLoop::run(Framework &framework) {
  while (!framework.quitRequested()) {
    if (m_host.stopRequested()) {
      framework.setQuit(true);
      break;
    }
    pass(framework);
  }
}

} // namespace framework

void runMainLoop(framework::LoopHost *host) {
  Framework *framework = Framework::instance();
  if (!framework)
    return;
  framework::LoopHost platform;
  framework::MainLoop loop(host ? *host : platform);
  loop.run(*framework);
}

void pumpEvents() {
  Framework *framework = Framework::instance();
  video::Window *window = video::Window::instance();
  bool poll = (window && window->active() && !window->iconified()) ||
              (framework && framework->keepRunningWhenInactive());
  SDL_Event event;
  if (poll) {
    while (SDL_PollEvent(&event))
      framework::dispatchEvent(event);
    return;
  }
  // SDL_WaitEvent's own wait, a look every 10 ms, which also ends when a
  // stop signal came: the signal puts no event in the queue.
  for (;;) {
    SDL_PumpEvents();
    int got = SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_ALLEVENTS);
    if (got < 0) {
      logLine(L"Error in SDL_PeepEvents");
      return;
    }
    if (got > 0) {
      framework::dispatchEvent(event);
      return;
    }
    if (framework::stopRequested())
      return;
    SDL_Delay(10);
  }
}
