#pragma once
// The game's sounds: requests to the audio player from the current
// database's sounds, full volume and centred. Without a database or an open
// mixer nothing plays.

#include "xstring/Symbol.h"

// Played at the player's next update; a second request before then is
// dropped.
void queueGameSound(Symbol name, float frequency = 1.0f);
// Started at once.
void playGameSound(Symbol name);

// Told of every request before the player gets it, whether or not a mixer
// is open: tests hear what the game asks for.
class GameSoundWatcher {
public:
  virtual ~GameSoundWatcher() = default;
  virtual void soundRequested(Symbol name, float frequency, bool queued) = 0;
};
// Not owned; null removes it.
void setGameSoundWatcher(GameSoundWatcher *watcher);
