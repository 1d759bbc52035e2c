/*
 * A keyframe whose value is either absolute or added to the previous value, eased from previous
 * toward that sum by progress.
 */
#include "math/ValueFrame.h"
#include "math/NumberKey.h"

namespace math {

Symbol ValueFrame::typeSymbol() { return SYM(L"valueFrame"); }

float ValueFrame::value(float previous, float progress) const {
  if (!m_relative)
    return m_value;
  // Example: previous 10, value 5 and an ease of 0.5 give 10 + (15 - 10) * 0.5 = 12.5.
  float target = m_value + previous;
  switch (m_tween) {
  case TWEEN_IMMEDIATE:
    return target;
  case TWEEN_LINEAR:
  case TWEEN_EASE_IN_OUT:
  case TWEEN_EASE_IN:
  case TWEEN_EASE_OUT:
    return previous + (target - previous) * ease(m_tween, progress);
  default:
    return m_value;
  }
}

bool ValueFrame::load(const quip::Dictionary &dict) {
  bool ok = Frame::load(dict);
  readNumberKey(dict, SYM(L"value"), m_value);
  const Symbol modeKey = SYM(L"mode");
  Symbol mode;
  // An absent mode keeps the current setting; any symbol but absolute reads as relative.
  if (readKey(dict, modeKey, mode)) {
    m_relative = mode != SYM(L"absolute");
    if (m_relative && mode != SYM(L"relative"))
      warnName(modeKey, mode, L"is neither absolute nor relative; read as relative");
  }
  return ok;
}

void ValueFrame::save(quip::Dictionary &dict) const {
  Frame::save(dict);
  dict.set(SYM(L"value"), quip::Token(m_value));
  if (!m_relative)
    dict.set(SYM(L"mode"), quip::Token(SYM(L"absolute"), false));
}

} // namespace math
