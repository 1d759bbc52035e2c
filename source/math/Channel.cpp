/*
 * Channel keeps its frames as owned Frame pointers, with next and previous links between
 * neighbours. Evaluation folds the frames in order onto a base value.
 */
#include "math/Channel.h"
#include "math/Scalar.h"

namespace math {

Channel::~Channel() { clearFrames(); }

void Channel::clearFrames() {
  for (Frame *f : m_frames)
    delete f;
  m_frames.clear();
}

// The new frame is linked both ways to the frame before it.
unsigned Channel::addFrame(Frame *frame) {
  m_frames.push(frame);
  unsigned n = m_frames.size();
  if (n > 1) {
    Frame *previous = m_frames[n - 2];
    previous->setNext(frame);
    frame->setPrevious(previous);
  }
  return n;
}

// The frame is appended, then swapped down into place. For example, inserting d at index 1 into a,
// b, c gives a, b, c, d and then a, d, b, c, after which neighbours are relinked.
void Channel::insertFrame(Frame *frame, unsigned index) {
  if (index >= m_frames.size()) {
    m_frames.push(frame);
  } else {
    m_frames.push(frame);
    for (unsigned i = m_frames.size() - 1; i > index; --i)
      m_frames.swap(i, i - 1);
  }
  relink();
}

void Channel::removeFrame(unsigned index) {
  if (index >= m_frames.size())
    return;
  delete m_frames.removeAt(index);
  relink();
}

void Channel::relink() {
  for (unsigned i = 0; i + 1 < m_frames.size(); ++i) {
    m_frames[i]->setNext(m_frames[i + 1]);
    m_frames[i + 1]->setPrevious(m_frames[i]);
  }
}

float Channel::duration() const { return m_frames.isEmpty() ? 0.0f : m_frames.last()->time(); }

float Channel::frameTime(double time) const {
  return float(m_loop ? math::wrapTime(time, double(duration())) : time);
}

Frame *Channel::frameAt(double time) const {
  if (m_frames.isEmpty())
    return nullptr;
  const float at = frameTime(time);
  unsigned i = 0;
  // Moves to the last frame whose time is not after the lookup time. Before the first frame's
  // time, it still gives frame 0.
  while (i + 1 < m_frames.size() && !(m_frames[i + 1]->time() > at))
    ++i;
  return m_frames[i];
}

// Before frame 0's time, the base is returned. Each frame already passed is applied at progress 1,
// and the frame whose interval holds the time is applied at its fraction. With frames at 0, 1 and
// 3 and time 2, v is frame 0 at 1, then frame 1 at (2 - 1) / (3 - 1) = 0.5. Frames with equal
// times give progress 1.
float Channel::evaluate(float base, double clock) const {
  unsigned n = m_frames.size();
  if (n == 0)
    return base;
  const float time = frameTime(clock);
  if (time < m_frames[0]->time())
    return base;
  if (n == 1)
    return m_frames[0]->value(base, 0.0f);
  float v = base;
  for (unsigned i = 0, j = 1; j < n; i = j++) {
    float ti = m_frames[i]->time();
    float tj = m_frames[j]->time();
    if (time < tj) {
      float progress = tj == ti ? 1.0f : (time - ti) / (tj - ti);
      return m_frames[i]->value(v, progress);
    }
    v = m_frames[i]->value(v, 1.0f);
  }
  return v;
}

// Frames are cloned and added through addFrame, so the copy builds its own links.
Channel *Channel::clone() const {
  Channel *c = new Channel;
  c->m_loop = m_loop;
  for (const Frame *f : m_frames)
    c->addFrame(f->clone());
  return c;
}

} // namespace math
