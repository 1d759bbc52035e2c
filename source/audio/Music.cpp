/*
 * Plays a music as a shuffle of its elements. read rebuilds the owned elements from a definition,
 * and start plays a random one. update, called each frame, advances the current element, waits out
 * a random silence once it ends, then draws again, skipping the last element unless that element
 * allows repeats. A fade-out runs on its own clock, scales element volumes through fadeFactor and
 * stops the music when it runs out.
 */
#include "audio/Music.h"

#include "audio/MusicElement.h"
#include "audio/Player.h"
#include "math/KeyRead.h"
#include "math/Random.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"

#include <algorithm>

namespace audio {

// Stopping first silences the current element's sound while its id is still held.
Music::~Music() {
  stop();
  deleteElements();
}

void Music::deleteElements() {
  for (uint32_t i = 0; i < m_elements.size(); ++i)
    delete m_elements[i];
  m_elements.clear();
}

void Music::read(const quip::Dictionary &d) {
  static const Symbol nameKey = Symbol::intern(L"name");
  static const Symbol silenceKey = Symbol::intern(L"silenceRange");
  static const Symbol elementsKey = Symbol::intern(L"elements");
  math::readKey(d, nameKey, m_name);
  math::readKey(d, silenceKey, silenceRange);
  if (const quip::Array *list = math::arrayKey(d, elementsKey)) {
    // Stopped before deleting, so no sound is left playing for an element that is being freed.
    stop();
    deleteElements();
    for (uint32_t i = 0; i < list->count(); ++i) {
      const quip::Token *e = math::elementOfType(*list, i, quip::TYPE_DICTIONARY, elementsKey);
      if (!e)
        continue;
      const String label = String::format(L"element %u", i);
      quip::ReadContext elementScope(label);
      auto *element = new MusicElement(this);
      element->read(e->dictionary());
      m_elements.push(element);
    }
    // Room for every candidate, so that choosing one allocates nothing.
    m_candidates.reserve(m_elements.size());
  }
  m_current = nullptr;
  m_last = nullptr;
}

// The candidates must not be empty. A draw of 7 over 3 candidates picks index 1.
void Music::playRandom(const container::Vector<MusicElement *> &candidates) {
  m_current = candidates[uint32_t(Random::globalNext()) % candidates.size()];
  m_current->play();
}

void Music::start() {
  if (m_elements.isEmpty())
    return;
  if (!m_active)
    playRandom(m_elements);
  m_active = true;
  m_fading = false;
}

void Music::stop() {
  if (!m_active)
    return;
  // exists() is tested so that stopping during teardown does not create a player.
  if (m_current && Player::exists())
    Player::instance().stopSound(m_current->soundId());
  m_current = nullptr;
  m_active = false;
  m_fading = false;
}

void Music::fadeOutOver(float duration) {
  if (!m_active || m_fading)
    return;
  m_fading = true;
  m_fadeDuration = duration;
  m_fadeElapsed = 0.0;
}

// A 2-second fade that is 0.5 seconds in gives 0.75.
float Music::fadeFactor() const {
  if (!m_fading)
    return 1.0f;
  if (m_fadeDuration <= 0.0f)
    return 0.0f;
  return 1.0f - float(std::min(m_fadeElapsed / double(m_fadeDuration), 1.0));
}

void Music::update(float dt) {
  if (!m_active)
    return;
  if (m_fading) {
    m_fadeElapsed += dt;
    if (m_fadeElapsed > m_fadeDuration) {
      stop();
      return;
    }
  }
  if (m_elements.isEmpty())
    return;
  if (m_current) {
    m_current->update(dt);
    if (!m_current->isPlaying()) {
      m_last = m_current;
      m_current = nullptr;
      m_silence = silenceRange.random();
    }
    if (m_current)
      return;
  }
  m_silence -= dt;
  if (m_silence > 0.0)
    return;
  // With a single element that forbids repeats, no candidate remains, and the music stays silent
  // for as long as it is active.
  m_candidates.clear();
  for (uint32_t i = 0; i < m_elements.size(); ++i)
    if (m_elements[i] != m_last || m_last->allowRepeat)
      m_candidates.push(m_elements[i]);
  if (!m_candidates.isEmpty())
    playRandom(m_candidates);
}

} // namespace audio
