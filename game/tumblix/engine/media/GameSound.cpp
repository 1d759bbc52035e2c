/*
 * Each request goes to the watcher first, so tests see it even when there is no database or
 * player. Queued sounds carry their frequency, while played sounds always use 1. Both go to the
 * sound-effects group.
 */
#include "tumblix/engine/media/GameSound.h"

#include "audio/Player.h"
#include "file/Database.h"

namespace {
GameSoundWatcher *g_watcher = nullptr;
}

void setGameSoundWatcher(GameSoundWatcher *watcher) { g_watcher = watcher; }

void queueGameSound(Symbol name, float frequency) {
  if (g_watcher)
    g_watcher->soundRequested(name, frequency, true);
  Database *database = Database::current();
  // The watcher has already been told by the time this returns early.
  if (!database || !audio::Player::exists())
    return;
  audio::Player::instance().queueSound(*database, name, false, 1.0f, 0.0f, frequency,
                                       audio::Sound::GROUP_SOUND_EFFECTS);
}

void playGameSound(Symbol name) {
  if (g_watcher)
    g_watcher->soundRequested(name, 1.0f, false);
  Database *database = Database::current();
  if (!database || !audio::Player::exists())
    return;
  audio::Player::instance().playSound(*database, name, false, 1.0f, 0.0f, 1.0f,
                                      audio::Sound::GROUP_SOUND_EFFECTS);
}
