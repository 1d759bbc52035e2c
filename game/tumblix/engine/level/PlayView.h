#pragma once
// What sits above the core sees of the level in play: the figures the
// front end's pages show, the earned-ball notice they close and the
// tester's random hit. The level implements it; the front end holds it and
// never the level itself, so the level's own header is the core's business.

#include <cstdint>

class PlayView {
public:
  PlayView() = default;
  PlayView(const PlayView &) = delete;
  PlayView &operator=(const PlayView &) = delete;
  virtual ~PlayView() = default;

  // The debug view: every level draws the collision geometries of its
  // blocks, ball and hazards over their looks while it is on. Off at start.
  static void setGeometryDebug(bool on);
  static bool geometryDebug();

  // One of the states of LevelContext.
  virtual int32_t state() const = 0;

  // ---- The figures: the score, its bonuses and their total, the balls in
  // reserve and the bonus charge (a colour below COLOR_NONE and its count).
  virtual uint32_t score() const = 0;
  virtual uint32_t timeBonus() const = 0;
  virtual uint32_t bonusPoints() const = 0;
  virtual uint32_t total() const = 0;
  virtual uint32_t balls() const = 0;
  virtual unsigned bonusColor() const = 0;
  virtual unsigned bonusCount() const = 0;

  // The earned-ball notice closed: the coin meter starts again.
  virtual void endExtraBallNotice() = 0;
  // A live block of the grid chosen at random is touched as if by the ball.
  virtual void hitRandomBlock() = 0;
};
