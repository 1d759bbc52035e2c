/*
 * Each soundscape sound keeps its own clock, advanced by update, and plays when the clock reaches
 * the next start time. Every play picks a new volume, pan and rate within its ranges and sets the
 * following start a random interval later. While a play lasts, update sets the player volume to
 * the chosen volume times volumeFactor. That factor folds in the fade-in, the loop fade-out, the
 * soundscape's fade and the ducking under the music. Sound numbers come from Player, and 0 means
 * nothing is playing.
 */
#include "audio/SoundscapeSound.h"

#include "audio/Library.h"
#include "audio/MusicPlayer.h"
#include "audio/Player.h"
#include "audio/Soundscape.h"
#include "file/Database.h"
#include "math/KeyRead.h"
#include "math/Random.h"
#include "quip/Token.h"

namespace audio {

namespace {

// This lets a key be given as text; the key is interned on each call.
template <typename T> bool readKey(const quip::Dictionary &d, const wchar_t *key, T &field) {
  return math::readKey(d, Symbol::intern(key), field);
}

} // namespace

SoundscapeSound::~SoundscapeSound() { stopSound(); }

void SoundscapeSound::read(const quip::Dictionary &d) {
  if (readKey(d, L"sound", sound))
    Library::sayIfMissing(sound);
  readKey(d, L"intervalStart", intervalStart);
  readKey(d, L"intervalEnd", intervalEnd);
  readKey(d, L"immediateStart", immediateStart);
  readKey(d, L"volumeMin", volumeMin);
  readKey(d, L"volumeMax", volumeMax);
  readKey(d, L"panMin", panMin);
  readKey(d, L"panMax", panMax);
  readKey(d, L"frequencyMin", frequencyMin);
  readKey(d, L"frequencyMax", frequencyMax);
  readKey(d, L"fadeIn", fadeIn);
  readKey(d, L"fadeInDuration", fadeInDuration);
  readKey(d, L"loop", loop);
  readKey(d, L"loopDuration", loopDuration);
  readKey(d, L"loopFadeOut", loopFadeOut);
  readKey(d, L"loopFadeOutDuration", loopFadeOutDuration);
}

void SoundscapeSound::stopSound() {
  if (m_playing && Player::exists())
    Player::instance().stopSound(m_soundId);
  m_playing = false;
}

void SoundscapeSound::reset() {
  stopSound();
  m_timer = 0.0f;
  m_playTime = 0.0;
  m_chosenVolume = 1.0f;
  m_nextStart = immediateStart ? 0.0f : Random::globalFloat(intervalStart, intervalEnd);
}

void SoundscapeSound::play() {
  stopSound();
  m_chosenVolume = Random::globalFloat(volumeMin, volumeMax);
  // With fade-in the sound starts silent, and update then raises its volume through volumeFactor.
  const float volume = (fadeIn ? 0.0f : 1.0f) * m_chosenVolume;
  const float pan = Random::globalFloat(panMin, panMax);
  const float frequency = Random::globalFloat(frequencyMin, frequencyMax);
  Database *database = Database::current();
  m_soundId = database ? Player::instance().playSound(*database, sound, loop, volume, pan,
                                                      frequency, Sound::GROUP_MUSIC)
                       : 0;
  m_playing = m_soundId != 0;
  m_playTime = 0.0;
  // The interval counts from this play's start, not its end, so a sound longer than the interval
  // is stopped by the next play.
  m_nextStart = m_timer + Random::globalFloat(intervalStart, intervalEnd);
}

float SoundscapeSound::volumeFactor() const {
  float f = 1.0f;
  if (fadeIn && m_playTime < fadeInDuration) {
    // For example, a fadeInDuration of 2 gives 0.25 at 0.5 seconds in. A fadeInDuration of 0 never
    // enters this branch, since playTime is never below 0.
    f = float(m_playTime / double(fadeInDuration));
  } else if (loopFadeOut && m_playTime > loopDuration - loopFadeOutDuration) {
    // A fade of no length is already complete.
    f = loopFadeOutDuration > 0.0f
            ? 1.0f - float((m_playTime - double(loopDuration - loopFadeOutDuration)) /
                           double(loopFadeOutDuration))
            : 0.0f;
  }
  if (m_soundscape) {
    f *= m_soundscape->fadeFactor();
    // At full music level the volume is halved: 1 - 0.5 × 1 = 0.5.
    if (m_soundscape->trackMusicVolume)
      f *= 1.0f - 0.5f * (MusicPlayer::exists() ? MusicPlayer::instance().level() : 0.0f);
  }
  return f;
}

void SoundscapeSound::update(float dt) {
  m_timer += dt;
  if (m_playing) {
    m_playTime += dt;
    // setSoundVolume answers false once the player no longer holds the sound, which is how a
    // finished play is noticed.
    m_playing = Player::instance().setSoundVolume(m_soundId, volumeFactor() * m_chosenVolume);
    // For example, with loopDuration 10 and loopFadeOutDuration 2, volumeFactor gives 1 - (9 - 8)
    // / 2 = 0.5 at 9 seconds, and past 10 seconds the loop is stopped here.
    if (loop && m_playTime > loopDuration) {
      Player::instance().stopSound(m_soundId);
      m_playing = false;
    }
  }
  // After a reset an immediate sound has nextStart 0, so the first update plays it.
  if (m_timer >= m_nextStart)
    play();
}

} // namespace audio
