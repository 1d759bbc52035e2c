/*
 * A soundscape owns its sounds, rebuilds them on each read that has a sounds array, and drives
 * them while it is active. Calling start marks it active, but the immediate sounds only play when
 * it was inactive. fadeOutOver arms a fade that update advances, and once the fade outlasts its
 * duration, reset stops every sound and makes the soundscape inactive. Its sounds read fadeFactor
 * on each update to scale their volume.
 */
#include "audio/Soundscape.h"

#include "audio/SoundscapeSound.h"
#include "math/KeyRead.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"

#include <algorithm>

namespace audio {

Soundscape::~Soundscape() { deleteSounds(); }

void Soundscape::deleteSounds() {
  for (uint32_t i = 0; i < m_sounds.size(); ++i)
    delete m_sounds[i];
  m_sounds.clear();
}

void Soundscape::read(const quip::Dictionary &d) {
  static const Symbol nameKey = Symbol::intern(L"name");
  static const Symbol trackKey = Symbol::intern(L"trackMusicVolume");
  static const Symbol soundsKey = Symbol::intern(L"sounds");
  math::readKey(d, nameKey, m_name);
  math::readKey(d, trackKey, trackMusicVolume);
  if (const quip::Array *list = math::arrayKey(d, soundsKey)) {
    // Old sounds are deleted only when the key holds an array. Elements that are not dictionaries
    // are skipped, so the index in each label follows the array, not the kept list.
    deleteSounds();
    for (uint32_t i = 0; i < list->count(); ++i) {
      const quip::Token *e = math::elementOfType(*list, i, quip::TYPE_DICTIONARY, soundsKey);
      if (!e)
        continue;
      const String label = String::format(L"sound %u", i);
      quip::ReadContext soundScope(label);
      auto *sound = new SoundscapeSound(this);
      sound->read(e->dictionary());
      m_sounds.push(sound);
    }
  }
}

void Soundscape::start() {
  if (!m_active)
    for (uint32_t i = 0; i < m_sounds.size(); ++i)
      if (m_sounds[i]->immediateStart)
        m_sounds[i]->play();
  m_active = true;
  m_fading = false;
}

void Soundscape::fadeOutOver(float duration) {
  if (!m_active || m_fading)
    return;
  m_fading = true;
  m_fadeDuration = duration;
  m_fadeElapsed = 0.0;
}

void Soundscape::reset() {
  for (uint32_t i = 0; i < m_sounds.size(); ++i)
    m_sounds[i]->reset();
  m_active = false;
  m_fading = false;
  m_fadeDuration = 0.0f;
  m_fadeElapsed = 0.0;
}

void Soundscape::update(float dt) {
  if (!m_active)
    return;
  if (m_fading) {
    m_fadeElapsed += dt;
    // Resetting at the end of the fade returns before the sounds update, so no sound gets a volume
    // set after it was stopped.
    if (m_fadeElapsed > m_fadeDuration) {
      reset();
      return;
    }
  }
  for (uint32_t i = 0; i < m_sounds.size(); ++i)
    m_sounds[i]->update(dt);
}

float Soundscape::fadeFactor() const {
  if (!m_fading)
    return 1.0f;
  if (m_fadeDuration <= 0.0f)
    return 0.0f;
  // For example, a 2-second fade that is 0.5 seconds in gives 1 - 0.25 = 0.75; the min keeps the
  // result at 0 once the fade is past its end.
  return 1.0f - float(std::min(m_fadeElapsed / double(m_fadeDuration), 1.0));
}

} // namespace audio
