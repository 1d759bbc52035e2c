#pragma once
// The part the timed tracks of a skeleton node share (the billboard track
// here, the shown-skeleton track above): frames in ascending time order,
// owned by the track, the track's time and whether it loops.

#include "container/Vector.h"
#include "math/Scalar.h"
#include "quip/Token.h"
#include "xstring/Symbol.h"

template <typename Frame> class FrameTrack {
public:
  FrameTrack(const FrameTrack &) = delete;
  FrameTrack &operator=(const FrameTrack &) = delete;

  // The time of the last frame; 0 without frames.
  float length() const { return m_frames.isEmpty() ? 0.0f : m_frames.last()->time; }
  // Time 0, loop clear, no frames.
  void reset() {
    m_time = 0.0f;
    loop = false;
    deleteFrames();
  }

  bool loop = false;

protected:
  FrameTrack() = default;
  ~FrameTrack() { deleteFrames(); }

  // Wrapped into the length while looping (the length itself stays).
  void moveTo(double t) { m_time = float(loop ? math::wrapTime(t, length()) : t); }
  // "loop" when set and, with frames, "frames": each frame a dictionary of
  // its "time" (when not 0) and what writeFrame(frame, dictionary) adds.
  template <typename WriteFrame>
  void writeTrack(quip::Dictionary &d, Symbol loopKey, Symbol framesKey, Symbol timeKey,
                  WriteFrame writeFrame) const {
    if (loop)
      d.set(loopKey, quip::boolToken(true));
    if (m_frames.isEmpty())
      return;
    quip::Array frames(m_frames.size());
    for (uint32_t i = 0; i < m_frames.size(); ++i) {
      quip::Dictionary form;
      if (m_frames[i]->time != 0.0f)
        form.set(timeKey, quip::Token(m_frames[i]->time));
      writeFrame(*m_frames[i], form);
      frames[i] = quip::Token(form);
    }
    d.set(framesKey, quip::Token(frames, false));
  }
  void deleteFrames() {
    for (Frame *f : m_frames)
      delete f;
    m_frames.clear();
  }

  float m_time = 0.0f;
  container::Vector<Frame *> m_frames;
};
