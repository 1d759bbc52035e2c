#pragma once
// The named musics of "/config/music.!", their start and fade by name, a
// mute for a while, and the level the soundscapes duck under.

#include "container/ListTable.h"
#include "file/NonCopyable.h"
#include "xstring/String.h"
#include "xstring/Symbol.h"

namespace quip {
class ScriptManager;
class Token;
} // namespace quip

namespace audio {

class Music;

class MusicPlayer : private NonCopyable {
public:
  static MusicPlayer &instance();
  static bool exists();
  static void destroyInstance();

  // Stops and deletes every music, then makes one of each dictionary of the
  // array the script gives (run with the given manager). False when the
  // file does not give an array.
  bool load(const String &path, quip::ScriptManager &scripts);
  // The same from the value a script answered (its file named by the
  // reader's context): false, none kept, when it is no array.
  bool read(const quip::Token &answer);
  // A name no music has does nothing; the music already playing (and not
  // fading) goes on. Others fade over the duration, or stop at once.
  void start(Symbol name, bool fadeOthers, float fadeDuration);
  void stopAll();
  void fadeOutAll(float duration);
  // A negative duration lasts until unmute.
  void mute(float duration);
  void unmute() { m_muted = false; }
  void update(float dt);
  // The loudest current element's faded volume; 0 when none plays.
  float level() const;
  bool contains(Symbol name) const { return m_musics.contains(name); }
  Music *find(Symbol name) const { return m_musics.get(name); }
  uint32_t count() const { return m_musics.size(); }
  bool muted() const { return m_muted; }

private:
  MusicPlayer() = default;
  ~MusicPlayer();
  void deleteAll();

  container::ListTable<Symbol, Music *> m_musics;
  bool m_muted = false;
  // Runs for as long as a mute of no end lasts.
  double m_muteElapsed = 0.0;
  float m_muteDuration = 0.0f;
};

} // namespace audio
