/*
 * Reads an oscillator from a dictionary, evaluates its decaying sine at a time, and applies that
 * value to a canvas as a pushed colour multiply or matrix change that unapply pops. apply and
 * unapply must be called as a pair on the same definition, since both choose push or pop by the
 * same target ranges. For a target outside those ranges neither of them touches the canvas.
 */
#include "particle/OscillatorDefinition.h"

#include "math/Color.h"
#include "math/KeyRead.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"
#include "video/Canvas.h"

#include <algorithm>
#include <cmath>

namespace {

// Interned on the first call to keys(); the targets table is indexed by Target, so its order must
// match the enum from COLOR to ROTATION.
struct OscillatorKeys {
  Symbol target = Symbol::intern(L"target");
  Symbol initialValue = Symbol::intern(L"initialValue");
  Symbol magnitude = Symbol::intern(L"magnitude");
  Symbol magnitudeDecay = Symbol::intern(L"magnitudeDecay");
  Symbol frequency = Symbol::intern(L"frequency");
  Symbol frequencyDecay = Symbol::intern(L"frequencyDecay");
  Symbol offset = Symbol::intern(L"offset");
  Symbol lifespan = Symbol::intern(L"lifespan");
  // By target.
  Symbol targets[OscillatorDefinition::NONE] = {
      Symbol::intern(L"color"), Symbol::intern(L"r"), Symbol::intern(L"g"),
      Symbol::intern(L"b"),     Symbol::intern(L"a"), Symbol::intern(L"scale"),
      Symbol::intern(L"x"),     Symbol::intern(L"y"), Symbol::intern(L"rotation")};
};

const OscillatorKeys &keys() {
  static const OscillatorKeys k;
  return k;
}

} // namespace

void OscillatorDefinition::read(const quip::Dictionary &d) {
  const OscillatorKeys &k = keys();
  Symbol name;
  if (math::readKey(d, k.target, name)) {
    int found = NONE;
    // With no match, found stays NONE; a present "target" always overwrites the old target, while
    // an absent one leaves it as it was.
    for (int i = 0; i < NONE; ++i)
      if (k.targets[i] == name)
        found = i;
    // An unknown target applies nothing, and is said.
    target = found;
    if (found == NONE)
      math::warnRead(String(L"\"target\" ") + quip::shownName(name.text()) +
                     L" is not an oscillator's target; the oscillator does nothing");
  }
  math::readKey(d, k.initialValue, initialValue);
  math::readKey(d, k.magnitude, magnitude);
  math::readKey(d, k.magnitudeDecay, magnitudeDecay);
  math::readKey(d, k.frequency, frequency);
  math::readKey(d, k.frequencyDecay, frequencyDecay);
  math::readKey(d, k.offset, offset);
  math::readKey(d, k.lifespan, lifespan);
}

float OscillatorDefinition::value(double t) const {
  // Both decay linearly and stop at 0. With initialValue 1, magnitude 0.5, magnitudeDecay 0.25,
  // frequency 3, frequencyDecay 1 and offset 0, t = 1 gives 1 + 0.25 sin 2, about 1.23, and from t
  // = 2 on the value is just 1.
  const double m = std::max(0.0, magnitude - magnitudeDecay * t);
  const double f = std::max(0.0, frequency - frequencyDecay * t);
  return float(initialValue + m * std::sin(offset + f * t));
}

bool OscillatorDefinition::isFinished(double t) const {
  return (lifespan >= 0.0f && t > lifespan) || magnitude <= 0.0f;
}

void OscillatorDefinition::apply(video::Canvas &canvas, double t) const {
  if (target < COLOR || target >= NONE)
    return;
  float v = value(t);
  if (target <= ALPHA) {
    // Channels that are not targeted stay 1, so the multiply leaves them as they are.
    math::Color c(1.0f, 1.0f, 1.0f, 1.0f);
    switch (target) {
    case COLOR:
      c.set(v, v, v, v);
      break;
    case RED:
      c.r = v;
      break;
    case GREEN:
      c.g = v;
      break;
    case BLUE:
      c.b = v;
      break;
    default:
      c.a = v;
      break;
    }
    canvas.pushColor();
    canvas.multiplyColor(c);
    return;
  }
  canvas.pushMatrix();
  switch (target) {
  case SCALE:
    canvas.scale(v, v, 1.0f);
    break;
  case SCALE_X:
    canvas.scale(v, 1.0f, 1.0f);
    break;
  case SCALE_Y:
    canvas.scale(1.0f, v, 1.0f);
    break;
  default:
    canvas.rotate(v, 0.0f, 0.0f, -1.0f);
    break;
  }
}

void OscillatorDefinition::unapply(video::Canvas &canvas) const {
  if (target >= COLOR && target <= ALPHA)
    canvas.popColor();
  else if (target >= SCALE && target < NONE)
    canvas.popMatrix();
}
