/*
 * Writes an animation state into a quip dictionary, leaving out each field that holds its default
 * value, and reads it back key by key. Saving and loading share the same four key symbols, which
 * are interned once.
 */
#include "video/AnimationState.h"

#include "math/ColorScript.h"
#include "math/KeyRead.h"
#include "quip/Token.h"

namespace animation {

namespace {

struct Keys {
  Symbol color = Symbol::intern(L"color");
  Symbol scale = Symbol::intern(L"scale");
  Symbol translation = Symbol::intern(L"translation");
  Symbol rotation = Symbol::intern(L"rotation");
};

// The symbols live in a function-local static, so they are interned on the first save or load, not
// during static initialisation.
const Keys &keys() {
  static const Keys k;
  return k;
}

} // namespace

void AnimationState::save(quip::Dictionary &d) const {
  const Keys &k = keys();
  if (!(color == math::Color::white))
    d.set(k.color, quip::toToken(color));
  if (scale.x != 1.0f || scale.y != 1.0f)
    d.set(k.scale, scale.toToken());
  if (translation.x != 0.0f || translation.y != 0.0f)
    d.set(k.translation, translation.toToken());
  if (rotation != 0.0f)
    d.set(k.rotation, quip::Token(rotation));
}

void AnimationState::load(const quip::Dictionary &d) {
  const Keys &k = keys();
  math::readKey(d, k.color, color);
  math::readKey(d, k.scale, scale);
  math::readKey(d, k.translation, translation);
  math::readKey(d, k.rotation, rotation);
}

} // namespace animation
