/*
 * Plays one element of a music. play draws a duration, a volume and a frequency, then starts the
 * sound looping through the Player. update, called each frame, stops the sound after its duration
 * or pushes the faded volume to the player. That volume multiplies the element's own fade in or
 * out by its drawn volume, the MusicPlayer's mute and the owning music's fade.
 */
#include "audio/MusicElement.h"

#include "audio/Library.h"
#include "audio/Music.h"
#include "audio/MusicPlayer.h"
#include "audio/Player.h"
#include "file/Database.h"
#include "math/KeyRead.h"
#include "quip/Token.h"

namespace audio {

namespace {

template <typename T> bool readKey(const quip::Dictionary &d, const wchar_t *key, T &field) {
  return math::readKey(d, Symbol::intern(key), field);
}

} // namespace

void MusicElement::read(const quip::Dictionary &d) {
  if (readKey(d, L"sound", sound))
    Library::sayIfMissing(sound);
  readKey(d, L"durationRange", durationRange);
  readKey(d, L"volumeRange", volumeRange);
  readKey(d, L"frequencyRange", frequencyRange);
  readKey(d, L"infinite", infinite);
  readKey(d, L"fadeIn", fadeIn);
  readKey(d, L"fadeInStart", fadeInStart);
  readKey(d, L"fadeInDuration", fadeInDuration);
  readKey(d, L"fadeOut", fadeOut);
  readKey(d, L"fadeOutEnd", fadeOutEnd);
  readKey(d, L"fadeOutDuration", fadeOutDuration);
  readKey(d, L"allowRepeat", allowRepeat);
}

void MusicElement::play() {
  m_elapsed = 0.0;
  // -1 marks an infinite element; while infinite holds, the duration is not consulted.
  m_duration = infinite ? -1.0f : durationRange.random();
  m_volume = volumeRange.random();
  // The fade reads the state of a playing element: start at t = 0.
  m_playing = false;
  float volume = fadedVolume();
  float frequency = frequencyRange.random();
  Database *database = Database::current();
  // Without a current database the id stays 0 and the element is not playing, so the music moves
  // to its silence on its next update.
  m_soundId = database ? Player::instance().playSound(*database, sound, true, volume, 0.0f,
                                                      frequency, Sound::GROUP_MUSIC)
                       : 0;
  m_playing = m_soundId != 0;
}

void MusicElement::update(float dt) {
  if (!m_playing)
    return;
  m_elapsed += dt;
  if (!infinite && m_elapsed > m_duration) {
    Player::instance().stopSound(m_soundId);
    m_playing = false;
    return;
  }
  // setSoundVolume answers false once the player no longer knows the id, and that ends the
  // element.
  m_playing = Player::instance().setSoundVolume(m_soundId, fadedVolume());
}

// Fade-in takes precedence over fade-out. A fade-in from 0.2 over 2 s gives 0.6 at t = 1. A 10 s
// element fading to 0 over its last 2 s gives 0.5 at t = 9.
float MusicElement::fadedVolume() const {
  const double t = m_playing ? m_elapsed : 0.0;
  float element = 1.0f;
  if (fadeIn && t < fadeInDuration) {
    element = fadeInStart + float(t / double(fadeInDuration)) * (1.0f - fadeInStart);
  } else if (!infinite && fadeOut && t > m_duration - fadeOutDuration) {
    // A fade of no length is already complete.
    float progress =
        fadeOutDuration > 0.0f
            ? float((t - double(m_duration - fadeOutDuration)) / double(fadeOutDuration))
            : 1.0f;
    element = 1.0f + progress * (fadeOutEnd - 1.0f);
  }
  element *= m_volume;
  const bool muted = MusicPlayer::exists() && MusicPlayer::instance().muted();
  return (muted ? 0.0f : 1.0f) * element * (m_music ? m_music->fadeFactor() : 1.0f);
}

} // namespace audio
