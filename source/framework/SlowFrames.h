#pragma once
// The frames that took too long, listed after the frame-rate histogram with
// what was shown, so that a stall can be traced to the page change it came
// with. The list has a fixed room: noting a frame never allocates. Once it
// is full, a frame of more of the main thread's own time takes the place
// of the kept one of least: on a busy machine many frames are slow by the
// clock alone, and those the game's own work made slow still show.

#include "xstring/String.h"
#include "xstring/Symbol.h"

#include <cstdint>

class SlowFrames {
public:
  // A frame that took longer than this many milliseconds is slow.
  static constexpr uint32_t threshold = 100;
  // Frames kept; the others are only counted.
  static constexpr uint32_t room = 32;

  struct Frame {
    // The frame's number among the counted frames, from 0.
    uint32_t number = 0;
    uint32_t milliseconds = 0;
    // The main thread's own processor time in them; the rest it waited
    // (for the renderer's threads, the disk, or a busy machine).
    uint32_t threadMilliseconds = 0;
    // The screen and the page that last changed state while the frame ran;
    // empty when there was none.
    Symbol screen;
    Symbol page;
    // The page's state: "entering", "active" or "exiting".
    const wchar_t *pageState = L"";
  };

  static bool isSlow(uint32_t milliseconds) { return milliseconds > threshold; }
  void note(const Frame &frame);
  uint32_t count() const { return m_count; }
  uint32_t kept() const { return m_count < room ? m_count : room; }
  const Frame &frame(uint32_t i) const { return m_frames[i]; }
  // One line per kept frame, in the order they came, under a heading, and
  // the count of those not kept; a single line when no frame was slow.
  String text() const;

private:
  Frame m_frames[room];
  uint32_t m_count = 0;
};
