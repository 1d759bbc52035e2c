#pragma once
// What a level asks of the engine that plays it: whether the game is being
// played, and how long the engine has been in its present state. The game's
// engine implements it; a level made without one is never in play.

class EngineState {
public:
  virtual bool isPlaying() const = 0;
  virtual double stateTime() const = 0;

protected:
  ~EngineState() = default;
};
