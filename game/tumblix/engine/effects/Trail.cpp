#include "tumblix/engine/effects/Trail.h"

#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"
#include "tumblix/engine/records/SavedBounds.h"
#include "tumblix/engine/records/SavedValue.h"
#include "video/Canvas.h"

#include <algorithm>
#include <cmath>

namespace {

// x, y and the time.
constexpr uint32_t pointRecordBytes = 3 * 4;
// The record counts its points in 16 bits.
constexpr double mostPoints = 0xFFFF;

// Every point a frame of the fastest rate adds within the lifetime, both
// ends counted.
uint32_t capacityFor(float lifetime) {
  const double frames = std::ceil(double(lifetime) * Trail::fastestFrameRate);
  return uint32_t(std::clamp(frames + 1.0, 1.0, mostPoints));
}

} // namespace

Trail::Trail(float lifetime) : m_lifetime(lifetime), m_capacity(capacityFor(lifetime)) {
  // Play adds and removes points, and draws them, in this storage alone.
  m_points.reserve(m_capacity);
  m_times.reserve(m_capacity);
  m_taken.reserve(m_capacity);
}

void Trail::addPoint(const math::Vector3 &point) {
  if (m_points.size() >= m_capacity) {
    m_points.removeAt(0);
    m_times.removeAt(0);
  }
  m_points.push(point);
  m_times.push(m_clock);
}

void Trail::update(float dt) {
  m_clock += dt;
  uint32_t kept = 0;
  for (uint32_t i = 0; i < m_points.size(); ++i) {
    if (m_clock - m_times[i] > m_lifetime)
      continue;
    m_points[kept] = m_points[i];
    m_times[kept] = m_times[i];
    ++kept;
  }
  m_points.setSize(kept);
  m_times.setSize(kept);
}

void Trail::clear() {
  m_points.clear();
  m_times.clear();
}

void Trail::takePoints(container::Vector<math::Vector3> &taken) const {
  taken.clear();
  const uint32_t n = m_points.size();
  if (n == 0)
    return;
  taken.push(m_points[n - 1]);
  for (uint32_t i = n - 1; i-- > 1;)
    if ((i + 1) % m_stride == 0)
      taken.push(m_points[i]);
  if (n > 1)
    taken.push(m_points[0]);
}

void Trail::render(video::Canvas &canvas) {
  takePoints(m_taken);
  canvas.drawPolylineRibbon(m_taken, m_pass);
}

void Trail::write(file::ByteReceiver &out) const {
  // Held to what a reader takes; no point is saved later than the clock.
  const float clock = savedvalue::clock(m_clock);
  file::write(clock, out);
  const uint32_t count = m_points.size() < 0xFFFFu ? m_points.size() : 0xFFFFu;
  file::write((unsigned short)count, out);
  for (uint32_t i = 0; i < count; ++i) {
    file::write(file::savedForm(m_points[i].x, savedbounds::coordinate), out);
    file::write(file::savedForm(m_points[i].y, savedbounds::coordinate), out);
    file::write(std::min(file::savedForm(m_times[i], file::saved::clock), clock), out);
  }
}

bool Trail::read(file::ByteProducer &in) {
  clear();
  if (!file::requireSaved(in, 4 + 2, L"the ball's trail"))
    return false;
  // A clock that a frame no longer moves would give every new point the
  // same time, and none would ever age.
  float clock = 0.0f;
  if (!savedvalue::readClock(in, clock, L"the ball's trail clock"))
    return false;
  unsigned short count = 0;
  if (!file::readSavedCount(in, count, pointRecordBytes, L"the ball's trail's point count"))
    return false;
  if (count > m_capacity)
    return savedvalue::refuse(in, String::format(L"the ball's trail holds %u points, more than "
                                                 L"the %u it keeps",
                                                 unsigned(count), m_capacity));
  for (unsigned i = 0; i < count; ++i) {
    math::Vector3 p;
    float time = 0.0f;
    if (!file::readSaved(in, &p.x, 2, savedbounds::coordinate, L"a point of the ball's trail") ||
        !file::readSaved(in, time, file::saved::clock, L"a point time of the ball's trail")) {
      clear();
      return false;
    }
    // Later than the clock, the point would not age until the clock got
    // there, and never when that is further than play runs.
    if (time > clock) {
      clear();
      return savedvalue::refuse(in, String::format(L"a point time of the ball's trail (point %u) "
                                                   L"is %g s, later than the ball's trail clock "
                                                   L"(%g s)",
                                                   i, double(time), double(clock)));
    }
    m_points.push(p);
    m_times.push(time);
  }
  if (in.overrun()) {
    clear();
    return false;
  }
  m_clock = clock;
  return true;
}
