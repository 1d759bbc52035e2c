/*
 * Keeps a coin counter that slides between a hidden point off the right edge and a shown point, as
 * four states. update adds to the state time; while SHOWN it runs the hold time down, and in the
 * two sliding states it eases the x across until the slide time is over, then switches state
 * through setState, which puts the meter exactly on its end point. showFor refreshes the hold and
 * starts a slide in. render draws the "coinMeter" skeleton at the meter's position, with the
 * level's coin count cached by countText. write and read store position, state, state time and
 * hold time in that order, and read sets members only after every field has been taken.
 */
#include "tumblix/engine/scoring/CoinMeter.h"

#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"
#include "tumblix/engine/media/SkeletonDrawing.h"
#include "tumblix/engine/objects/LevelContext.h"
#include "tumblix/engine/records/SavedBounds.h"
#include "tumblix/engine/records/SavedValue.h"
#include "tumblix/engine/records/StateHeader.h"
#include "video/Canvas.h"
#include "video/Window.h"

#include <cmath>

namespace {

// Set to the hold when a coin comes, run out at most a frame below 0.
constexpr file::SavedRange holdTimeRange =
    file::saved::timeWithin(-savedbounds::longestFrame, CoinMeter::holdSeconds);

} // namespace

// m_state starts as UNSET, so this is a real change and places the meter on the hidden point; had
// it started as HIDDEN, setState would return early and leave the position unset.
CoinMeter::CoinMeter(const LevelContext &level) : m_level(level) { setState(HIDDEN); }

math::Vector2 CoinMeter::shownPoint() {
  const math::Vector2 size = video::Window::screenSize();
  return math::Vector2(size.x - 25.0f, size.y - 35.0f);
}

// Same y as the shown point, so a slide moves only along x; x is 40 pixels past the window's
// width.
math::Vector2 CoinMeter::hiddenPoint() {
  const math::Vector2 size = video::Window::screenSize();
  return math::Vector2(size.x + 40.0f, size.y - 35.0f);
}

void CoinMeter::setState(uint32_t state) {
  if (state == m_state)
    return;
  m_state = state;
  m_stateTime = 0.0f;
  // A slide therefore always starts from its own starting point, whatever the position was before.
  setPosition(state == HIDDEN || state == SLIDING_IN ? hiddenPoint() : shownPoint());
}

void CoinMeter::showFor() {
  m_holdTime = holdSeconds;
  // A meter already sliding in keeps sliding, since setState ignores the same state; one sliding
  // out jumps back to the hidden point and slides in from the start.
  if (m_state != SHOWN)
    setState(SLIDING_IN);
}

void CoinMeter::slide(float fromX, float toX) {
  // The ease is 0.5 - 0.5 cos(2πt): 0 at t = 0, 0.5 at 0.25 s, 1 at 0.5 s, so the slide time of
  // 0.5 s covers half a cosine period, starting and ending at rest.
  constexpr float pi = 3.14159265359f;
  // Only while sliding, so the state time is a fraction of a second.
  const float e = 0.5f + 0.5f * std::cos(2.0f * float(m_stateTime) * pi + pi);
  setPosition(fromX + (toX - fromX) * e, shownPoint().y);
}

void CoinMeter::update(float dt) {
  m_stateTime += dt;
  switch (m_state) {
  case SHOWN:
    m_holdTime -= dt;
    // The meter leaves early as soon as the level's count is 0, even with hold time left.
    if (m_holdTime <= 0.0 || m_level.coinCount() == 0)
      setState(SLIDING_OUT);
    break;
  case SLIDING_OUT:
    // The frame on which the state time passes the slide time does not slide; setState instead
    // snaps the meter onto the end point.
    if (m_stateTime <= slideTime)
      slide(shownPoint().x, hiddenPoint().x);
    else
      setState(HIDDEN);
    break;
  case SLIDING_IN:
    if (m_stateTime <= slideTime)
      slide(hiddenPoint().x, shownPoint().x);
    else
      setState(SHOWN);
    break;
  // HIDDEN and UNSET only let the state time grow.
  default:
    break;
  }
}

const String &CoinMeter::countText() {
  const uint32_t count = m_level.coinCount();
  // Since m_shownCount starts at 0, a count of 0 never remakes the text.
  if (count != m_shownCount) {
    m_count.setText(count == 0 ? String() : String::toString(unsigned(count)));
    m_shownCount = count;
  }
  return m_count.text();
}

void CoinMeter::render(video::Canvas &canvas) {
  if (m_state == HIDDEN)
    return;
  static const Symbol font = SYM(L"font");
  static const Symbol meter = SYM(L"coinMeter");
  canvas.pushMatrix();
  canvas.translate(position);
  // The skeleton is animated by the state time, so its animation restarts with every state change.
  drawSkeleton(canvas, meter, math::Vector3(), m_stateTime, 1.0f, math::Color::white);
  // Without the font there is no count.
  if (!countText().isEmpty()) {
    m_count.format().setFont(font);
    m_count.render(canvas);
  }
  canvas.popMatrix();
}

// The order must match read; the fields add up to recordBytes, 17 bytes.
void CoinMeter::write(file::ByteReceiver &out) const {
  file::write(file::savedForm(position.x, savedbounds::pixels), out);
  file::write(file::savedForm(position.y, savedbounds::pixels), out);
  file::write(uint8_t(m_state), out);
  file::write(savedvalue::clock(m_stateTime), out);
  file::write(file::savedForm(m_holdTime, holdTimeRange), out);
}

bool CoinMeter::read(file::ByteProducer &in) {
  // The length is checked before any field is read.
  if (!file::requireSaved(in, recordBytes, L"the coin meter's record"))
    return false;
  math::Vector2 at;
  uint8_t state;
  float stateTime;
  double holdTime;
  file::readSaved(in, &at.x, 2, savedbounds::pixels, L"the coin meter's position");
  file::read(state, in);
  savedvalue::readClock(in, stateTime, L"the coin meter's state time");
  file::readSaved(in, holdTime, holdTimeRange, L"the coin meter's hold time");
  // A state no meter has is damage.
  if (in.overrun())
    return false;
  // Any state from UNSET up is refused; 3 is named as the highest state allowed.
  if (state >= UNSET)
    return stateheader::refuseState(in, L"the coin meter", state, UNSET - 1);
  setPosition(at);
  // Assigned directly, not through setState, so the position and state time from the record are
  // kept.
  m_state = state;
  m_stateTime = stateTime;
  m_holdTime = holdTime;
  return true;
}
