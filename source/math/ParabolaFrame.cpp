/*
 * A frame whose value adds c + a·(t·b)^exponent to the previous value, worked out in double and
 * rounded to float. Load reads the base frame's keys, then the optional a, b, c and an integer
 * exponent; save writes the same four keys back.
 */
#include "math/ParabolaFrame.h"
#include "math/NumberKey.h"

#include <cmath>

namespace math {

Symbol ParabolaFrame::typeSymbol() { return SYM(L"parabolaFrame"); }

// Worked: a = 2, b = 0.5, c = 1, exponent 2, t = 4 and previous 3 give 1 + 2·(4·0.5)^2 + 3 = 12.
float ParabolaFrame::value(float previous, float t) const {
  return float(double(m_c) + double(m_a) * std::pow(double(t) * double(m_b), double(m_exponent)) +
               double(previous));
}

bool ParabolaFrame::load(const quip::Dictionary &dict) {
  // Only the base frame's result is returned; an absent or refused optional key leaves its field
  // as it was and never fails the load.
  bool ok = Frame::load(dict);
  readNumberKey(dict, SYM(L"a"), m_a);
  readNumberKey(dict, SYM(L"b"), m_b);
  readNumberKey(dict, SYM(L"c"), m_c);
  // Truncated; a value no int can hold is refused.
  const Symbol exponentKey = SYM(L"exponent");
  float exponent;
  // int() truncates toward zero, so 2.9 gives 2 and -2.9 gives -2.
  if (readKeyWithin(dict, exponentKey, exponent, -2147483648.0f, 2147483648.0f))
    m_exponent = int(exponent);
  return ok;
}

void ParabolaFrame::save(quip::Dictionary &dict) const {
  Frame::save(dict);
  dict.set(SYM(L"a"), quip::Token(m_a));
  dict.set(SYM(L"b"), quip::Token(m_b));
  dict.set(SYM(L"c"), quip::Token(m_c));
  // Saved as a float so that it reads back through the same number path that load uses.
  dict.set(SYM(L"exponent"), quip::Token(float(m_exponent)));
}

} // namespace math
