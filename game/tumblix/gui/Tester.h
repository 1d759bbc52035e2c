#pragma once
// The automatic play-through driver, owned by the front end and updated first
// each frame. While switched on it tilts the device with two wandering
// signals, presses the buttons the campaign's pages wait for (Play, OK,
// Replay, the campaign scores' modes and Next), hits random blocks during
// play and replays a failed level three times before skipping it (and skips
// at once one that does not start), so the game can be left running through
// every level. Where no level can start at all, it stops pressing. It presses nothing else: it
// stays on the level list, the options pages and under the pause card (no Continue). While
// "optionsTester" shows only the tilt runs, so the tester options can be
// used under it.

#include "math/Noise.h"
#include "xstring/Symbol.h"

#include <cstdint>

class Tester {
public:
  Tester();

  // The "active" switch: the tester options page writes it.
  bool enabled = false;
  bool isEnabled() const { return enabled; }

  // The frame's step; nothing while switched off.
  void update(float dt);

  // Logs "Tester pressing <button> button on page <page>." and clicks the
  // page's button of that name as a touch would. A page that is missing,
  // lacks the button or names something else by it is logged, and nothing
  // is pressed; false then.
  bool pressButton(Symbol page, Symbol button);
  // The page exists and is active, or entering or active.
  static bool isActive(Symbol page);
  static bool isShowing(Symbol page);

  // Feeds the application the reading (x, y, -1) normalised, x and y the
  // two signals advanced by dt.
  void tilt(float dt);
  // During play, hits a random block when the countdown runs out and waits
  // r squared seconds (r uniform in [0, 1]) for the next.
  void hitStep(float dt);

  uint32_t replays() const { return m_replays; }
  // The tester met a start refused for any level (what must give way to a
  // new game did not): it presses nothing more, and only tilts, until a
  // level starts again in this run.
  bool stopped() const;
  // The run is over: what it met goes with it.
  void runEnded() { m_stopped = false; }
  double hitCountdown() const { return m_hitCountdown; }

private:
  void pressExpectedButtons();
  void onLevelFailed();
  void onLevelNotStarted();
  void onCampaignScores();
  // Selects the page's radio button unless it is selected already.
  void selectRadio(Symbol page, Symbol radio);

  double m_hitCountdown = 0.0;
  math::PerlinNoise m_tiltX;
  math::PerlinNoise m_tiltY;
  uint32_t m_replays = 0;
  // Where it stopped: the engine's count of level starts then.
  bool m_stopped = false;
  uint32_t m_startsWhenStopped = 0;
};
