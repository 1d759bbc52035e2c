/*
 * Animates text per character. An owned animation definition is evaluated for each character with
 * a time delayed by its index. A sine wave gives a vertical offset for any x. The shared time
 * advances only while animate is set. Copying makes a deep copy of the definition, and
 * setAnimation takes ownership, deleting the one it replaces. read fills the settings from
 * dictionary keys.
 */
#include "text/TextAnimation.h"

#include "animation/AnimationDefinition.h"
#include "math/KeyRead.h"
#include "quip/Token.h"

#include <algorithm>
#include <cmath>

namespace {

struct Keys {
  Symbol animate = Symbol::intern(L"animate");
  Symbol animation = Symbol::intern(L"animation");
  Symbol animationTime = Symbol::intern(L"animationTime");
  Symbol characterDelay = Symbol::intern(L"characterDelay");
  Symbol frequency = Symbol::intern(L"frequency");
  Symbol magnitude = Symbol::intern(L"magnitude");
  Symbol offset = Symbol::intern(L"offset");
  Symbol slope = Symbol::intern(L"slope");
  Symbol waveSpeed = Symbol::intern(L"waveSpeed");
  Symbol animateWave = Symbol::intern(L"animateWave");
};

// The keys are interned once, on the first call.
const Keys &keys() {
  static const Keys k;
  return k;
}

} // namespace

// Copying goes through assignment, so the copy owns its own copy of the definition.
TextAnimation::TextAnimation(const TextAnimation &other) { *this = other; }

TextAnimation &TextAnimation::operator=(const TextAnimation &other) {
  if (this == &other)
    return *this;
  animate = other.animate;
  animationTime = other.animationTime;
  characterDelay = other.characterDelay;
  frequency = other.frequency;
  magnitude = other.magnitude;
  offset = other.offset;
  slope = other.slope;
  waveSpeed = other.waveSpeed;
  animateWave = other.animateWave;
  // A deep copy, so that each object's destructor deletes only its own definition.
  setAnimation(other.m_animation ? new animation::AnimationDefinition(*other.m_animation)
                                 : nullptr);
  return *this;
}

TextAnimation::~TextAnimation() { delete m_animation; }

void TextAnimation::setAnimation(animation::AnimationDefinition *animation) {
  if (animation == m_animation)
    return;
  delete m_animation;
  m_animation = animation;
}

void TextAnimation::update(float dt) {
  if (animate)
    animationTime += dt;
}

// With a time of 1.0 and a delay of 0.1, character 3 is evaluated at 0.7 and character 12 is held
// to 0. Without a definition, out is left as it was.
void TextAnimation::characterState(animation::AnimationState &out, int index) const {
  if (m_animation)
    m_animation->evaluate(
        out, static_cast<float>(std::max(animationTime - double(index) * characterDelay, 0.0)));
}

float TextAnimation::waveOffset(float x) const {
  // The phase within one turn, which a float keeps to the frame however long
  // the wave has run.
  float phase =
      animateWave ? static_cast<float>(std::fmod(animationTime * waveSpeed, 2 * M_PI)) : 0.0f;
  // For example, a phase and offset of 0, a frequency of 0.1, a magnitude of 2, a slope of 0 and x
  // = 15.7 give sin(1.57)·2 ≈ 2.
  return std::sin(phase + offset + x * frequency) * magnitude + x * slope;
}

void TextAnimation::read(const quip::Dictionary &d) {
  const Keys &k = keys();
  using math::readKey;
  readKey(d, k.animate, animate);
  // The definition is replaced only when the key holds a dictionary.
  if (const quip::Dictionary *form = math::dictionaryKey(d, k.animation)) {
    auto *definition = new animation::AnimationDefinition;
    definition->load(*form);
    setAnimation(definition);
  }
  // The time is read through a float that starts at the current value, and it is assigned only
  // when the key is present.
  float time = static_cast<float>(animationTime);
  if (readKey(d, k.animationTime, time))
    animationTime = time;
  readKey(d, k.characterDelay, characterDelay);
  readKey(d, k.frequency, frequency);
  readKey(d, k.magnitude, magnitude);
  readKey(d, k.offset, offset);
  readKey(d, k.slope, slope);
  readKey(d, k.waveSpeed, waveSpeed);
  readKey(d, k.animateWave, animateWave);
}
