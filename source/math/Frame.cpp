/*
 * Names of the tweens, the easing curves they select, and the base frame every kind builds on. The
 * base frame's value, setValue and link hooks do nothing. Its dictionary form holds "time", a
 * "tween" left out when linear, and a "type" left out for fixed frames.
 */
#include "math/Frame.h"
#include "math/FixedFrame.h"
#include "math/NumberKey.h"

#include <cmath>
#include <numbers>

namespace math {

Symbol tweenName(int tween) {
  switch (tween) {
  case TWEEN_IMMEDIATE:
    return SYM(L"immediate");
  case TWEEN_EASE_IN_OUT:
    return SYM(L"easeInOut");
  case TWEEN_EASE_IN:
    return SYM(L"easeIn");
  case TWEEN_EASE_OUT:
    return SYM(L"easeOut");
  default:
    return SYM(L"linear");
  }
}

int tweenFromName(Symbol name) {
  if (name == SYM(L"immediate"))
    return TWEEN_IMMEDIATE;
  if (name == SYM(L"easeInOut"))
    return TWEEN_EASE_IN_OUT;
  if (name == SYM(L"easeIn"))
    return TWEEN_EASE_IN;
  if (name == SYM(L"easeOut"))
    return TWEEN_EASE_OUT;
  // An unknown name and "linear" both give linear; load tells the two apart.
  return TWEEN_LINEAR;
}

// Each curve maps t from 0 to 1 onto 0 to 1. easeIn is 1 − cos(πt/2), flat at the start, and
// easeOut is sin(πt/2). easeInOut is ½ − ½cos(πt), exactly 0.5 at t = 0.5.
float ease(int tween, float t) {
  constexpr double pi = std::numbers::pi;
  switch (tween) {
  case TWEEN_EASE_IN_OUT:
    return float(0.5 + 0.5 * std::cos(pi + pi * t));
  case TWEEN_EASE_IN:
    return float(1.0 + std::cos(pi + pi * t / 2.0));
  case TWEEN_EASE_OUT:
    return float(std::sin(pi * t / 2.0));
  default:
    return t;
  }
}

// The base frame passes the previous value through unchanged.
float Frame::value(float previous, float) const { return previous; }

void Frame::setValue(float) {}

void Frame::setPrevious(Frame *) {}

void Frame::setNext(Frame *) {}

bool Frame::load(const quip::Dictionary &dict) {
  bool hasTime = readNumberKey(dict, SYM(L"time"), m_time);
  const Symbol tweenKey = SYM(L"tween");
  Symbol tween;
  if (readKey(dict, tweenKey, tween)) {
    m_tween = tweenFromName(tween);
    if (m_tween == TWEEN_LINEAR && tween != SYM(L"linear"))
      warnName(tweenKey, tween, L"is not a tween; read as linear");
  }
  // Only a missing or refused time fails the load; a bad tween is only warned about.
  return hasTime;
}

void Frame::save(quip::Dictionary &dict) const {
  dict.set(SYM(L"time"), quip::Token(m_time));
  if (m_tween != TWEEN_LINEAR)
    dict.set(SYM(L"tween"), quip::Token(tweenName(m_tween), false));
  // A dictionary without "type" loads as a fixed frame.
  if (getType() != FixedFrame::typeSymbol())
    dict.set(SYM(L"type"), quip::Token(getType(), false));
}

} // namespace math
