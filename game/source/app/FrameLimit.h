#pragma once
// The program's main loop host when it was asked to stop by itself: the run
// ends once the framework has counted the given number of frames of the
// running game (the count its frame-rate report gives). Given a file, the
// frame drawn last is saved there as a PNG picture when the limit is reached.

#include "framework/MainLoop.h"

#include <cstdint>
#include <string>

class FrameLimit : public framework::LoopHost {
public:
  explicit FrameLimit(uint32_t frames, const std::string &shot = std::string())
      : m_frames(frames), m_shot(shot) {}

  // Past the limit the pass draws nothing and the loop ends after it.
  bool active(Framework &framework) override;

private:
  uint32_t m_frames;
  std::string m_shot;
};
