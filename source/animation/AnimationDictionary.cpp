// The dictionary form of an animation definition.

#include "animation/AnimationDefinition.h"
#include "animation/AnimationNames.h"
#include "math/ColorScript.h"
#include "math/KeyRead.h"
#include "quip/Token.h"

namespace animation {

bool AnimationDefinition::load(const quip::Dictionary &d) {
  // The base load reads the channels; its result is kept and returned even when the base keys
  // below read well.
  bool ok = math::Animatable::load(d);
  // The scale base is set back to (1, 1) after the channel load and before initialScale is read,
  // so without that key the scale base ends at (1, 1) whatever it held before.
  m_scale.setValue(math::Vector2(1.0f, 1.0f));
  const AnimationNames &n = animationNames();
  math::Color color;
  if (math::readKey(d, n.initialColor, color))
    m_color.setValue(color);
  math::Vector2 vector;
  if (math::readKey(d, n.initialScale, vector))
    m_scale.setValue(vector);
  if (math::readKey(d, n.initialTranslation, vector))
    m_translation.setValue(vector);
  // Stays 0 unless readKey fills it, and is only applied when the key was read.
  float rotation = 0.0f;
  if (math::readKey(d, n.initialRotation, rotation))
    m_rotation.setValue(rotation);
  return ok;
}

void AnimationDefinition::save(quip::Dictionary &d) const {
  const AnimationNames &n = animationNames();
  const math::Color &color = m_color.value();
  // Each base is written only when it differs from a fresh definition's white, (1, 1), (0, 0) and
  // 0, so load and save round-trip without extra keys.
  if (!(color == math::Color::white))
    d.set(n.initialColor, quip::toToken(color));
  const math::Vector2 &scale = m_scale.value();
  if (scale.x != 1.0f || scale.y != 1.0f)
    d.set(n.initialScale, scale.toToken());
  const math::Vector2 &translation = m_translation.value();
  if (translation.x != 0.0f || translation.y != 0.0f)
    d.set(n.initialTranslation, translation.toToken());
  if (m_rotation.value() != 0.0f)
    d.set(n.initialRotation, quip::Token(m_rotation.value()));

  // Colour, the uniform scale, the scale axes, translation, rotation.
  struct Named {
    Symbol name;
    const math::Channel *channel;
  };
  // Fixes the order in which the channels are saved: colour first, rotation last.
  const Named order[] = {
      {n.channels[COLOR_R], m_color.channelR()},
      {n.channels[COLOR_G], m_color.channelG()},
      {n.channels[COLOR_B], m_color.channelB()},
      {n.channels[COLOR_A], m_color.channelA()},
      {n.scale, m_scale.channel()},
      {n.channels[SCALE_X], m_scale.channelX()},
      {n.channels[SCALE_Y], m_scale.channelY()},
      {n.channels[TRANSLATION_X], m_translation.channelX()},
      {n.channels[TRANSLATION_Y], m_translation.channelY()},
      {n.channels[ROTATION], m_rotation.channel()},
  };
  quip::Dictionary channels;
  bool any = false;
  for (const Named &entry : order) {
    if (!entry.channel)
      continue;
    quip::Dictionary form;
    entry.channel->save(form);
    channels.set(entry.name, quip::Token(form));
    any = true;
  }
  // The channels key is written only when at least one channel exists, so a definition without
  // channels saves no empty dictionary.
  if (any)
    d.set(n.channelsKey, quip::Token(channels));
}

} // namespace animation
