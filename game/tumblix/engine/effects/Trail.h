#pragma once
// A ribbon through the recent positions of a moving point; each point
// expires once it is older than the lifetime. It holds at most as many
// points as frames at the fastest frame rate fit in its lifetime, kept from
// construction on, so that neither play nor a saved record grows it further.

#include "container/Vector.h"
#include "math/Vector3.h"
#include "video/RibbonRenderPass.h"

#include <cstdint>

namespace file {
class ByteProducer;
class ByteReceiver;
} // namespace file
namespace video {
class Canvas;
}

class Trail {
public:
  // The frame rate whose points the trail keeps for its whole lifetime:
  // eight times the 30 frames a second of the fixed rate, for the free frame
  // rate. Faster frames shorten the ribbon; they never lengthen the list.
  static constexpr double fastestFrameRate = 240.0;

  explicit Trail(float lifetime);

  // The oldest point goes to make room when the trail is full.
  void addPoint(const math::Vector3 &point);
  // Advances the clock and drops the points past the lifetime.
  void update(float dt);
  void clear();
  // The ribbon through the taken points, with the trail's pass.
  void render(video::Canvas &canvas);

  // The points the ribbon goes through, newest first: the newest and the
  // oldest always, between them every point i with i + 1 a multiple of the
  // stride.
  void takePoints(container::Vector<math::Vector3> &taken) const;

  // The clock and the points: lifetime, stride and the pass are not stored.
  void write(file::ByteReceiver &out) const;
  // Replaces the points (each at z 0). False, with no points, when the
  // record is cut short or claims more points than its bytes hold; and,
  // with the producer marked damaged and the field named, for what no play
  // saves: a clock that is not a number, below zero or past the longest
  // game, more points than the trail holds, a point outside the world, or a
  // point time below zero or later than the clock (such a point would never
  // age). A point older than the lifetime is taken: it goes at the next
  // update.
  bool read(file::ByteProducer &in);

  double clock() const { return m_clock; }
  float lifetime() const { return m_lifetime; }
  uint32_t stride() const { return m_stride; }
  // A stride of 0 counts as 1.
  void setStride(uint32_t stride) { m_stride = stride == 0 ? 1 : stride; }
  video::RibbonRenderPass &pass() { return m_pass; }
  uint32_t pointCount() const { return m_points.size(); }
  // The most points the trail holds.
  uint32_t capacity() const { return m_capacity; }
  const math::Vector3 &point(uint32_t i) const { return m_points[i]; }
  double time(uint32_t i) const { return m_times[i]; }

private:
  // Moves at every update however long the ball lives; stored as a float.
  double m_clock = 0.0;
  float m_lifetime;
  uint32_t m_capacity;
  uint32_t m_stride = 1;
  video::RibbonRenderPass m_pass;
  container::Vector<math::Vector3> m_points;
  // The clock when each point was added.
  container::Vector<double> m_times;
  // Kept from frame to frame.
  container::Vector<math::Vector3> m_taken;
};
