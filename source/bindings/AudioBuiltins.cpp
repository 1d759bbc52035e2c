// Audio builtins: sound effects played at once or at the player's next
// update, music and soundscapes by name, and the volumes. Sounds come from
// the audio library of the calling script's database (the current one for a
// script of no database) and play in the sound-effects group. With the audio
// device open a name that nothing holds fails the call; without the device
// plays and queues do nothing, and the volumes are still kept.

#include "audio/Library.h"
#include "audio/MusicPlayer.h"
#include "audio/Player.h"
#include "audio/Sound.h"
#include "audio/SoundscapeManager.h"
#include "bindings/BindingRows.h"
#include "bindings/NumberArguments.h"
#include "file/Database.h"
#include "math/KeyRead.h"
#include "quip/Builtin.h"
#include "quip/Dictionary.h"

namespace bindings {

namespace {

using quip::Interpreter;
using quip::Token;

struct PlaySettings {
  bool loop = false;
  float volume = 1.0f;
  float pan = 0.0f;
  float frequency = 1.0f;
};

// A key of another type keeps the default; a number that is not finite
// fails the call, since a volume, pan or rate of NaN would reach the mixer
// unclamped.
bool readSettings(Interpreter *interpreter, int *error, const char *function,
                  const quip::Dictionary &args, PlaySettings &settings) {
  static const Symbol loop = Symbol::intern(L"loop");
  static const Symbol volume = Symbol::intern(L"volume");
  static const Symbol pan = Symbol::intern(L"pan");
  static const Symbol frequency = Symbol::intern(L"frequency");
  CallScope scope(function);
  math::readKey(args, loop, settings.loop);
  return finiteSetting(interpreter, error, function, args, volume, settings.volume) &&
         finiteSetting(interpreter, error, function, args, pan, settings.pan) &&
         finiteSetting(interpreter, error, function, args, frequency, settings.frequency);
}

// The database the sound is looked up in, when the device is open and it
// holds the sound; null otherwise, after a report when the name is unknown.
Database *soundDatabase(Interpreter *interpreter, int *error, const char *function, Symbol sound) {
  if (!audio::Player::instance().isInitialized())
    return nullptr;
  Database *database = interpreter->database();
  if (!database)
    database = Database::current();
  audio::Library *library = database ? audio::Library::of(*database, true) : nullptr;
  if (!library || !library->contains(sound)) {
    quip::builtinError(interpreter, error, function, String(L"no sound named ") + sound.text());
    return nullptr;
  }
  return database;
}

// The sound's name, then, for the "V" forms, the args dictionary on top of it.
bool popSound(Interpreter *interpreter, int *error, const char *function, bool withArgs,
              PlaySettings &settings, Symbol &sound) {
  Token args, name;
  if (withArgs &&
      !quip::popArgument(interpreter, error, function, L"args", quip::TYPE_DICTIONARY, args))
    return false;
  if (!quip::popArgument(interpreter, error, function, L"sound", quip::TYPE_SYMBOL, name))
    return false;
  if (withArgs && !readSettings(interpreter, error, function, args.dictionary(), settings))
    return false;
  sound = name.symbol();
  return true;
}

// At once, or at the player's next update when queued.
void start(Interpreter *interpreter, int *error, const char *function, bool withArgs, bool loop,
           bool queued) {
  PlaySettings settings;
  settings.loop = loop;
  Symbol sound;
  if (!popSound(interpreter, error, function, withArgs, settings, sound))
    return;
  Database *database = soundDatabase(interpreter, error, function, sound);
  if (!database)
    return;
  audio::Player &player = audio::Player::instance();
  const uint32_t group = audio::Sound::GROUP_SOUND_EFFECTS;
  if (queued)
    player.queueSound(*database, sound, settings.loop, settings.volume, settings.pan,
                      settings.frequency, group);
  else
    player.playSound(*database, sound, settings.loop, settings.volume, settings.pan,
                     settings.frequency, group);
}

void builtin_play(Interpreter *interpreter, int *error) {
  start(interpreter, error, __func__, false, false, false);
}

void builtin_loop(Interpreter *interpreter, int *error) {
  start(interpreter, error, __func__, false, true, false);
}

void builtin_playV(Interpreter *interpreter, int *error) {
  start(interpreter, error, __func__, true, false, false);
}

void builtin_queue(Interpreter *interpreter, int *error) {
  start(interpreter, error, __func__, false, false, true);
}

void builtin_queueV(Interpreter *interpreter, int *error) {
  start(interpreter, error, __func__, true, false, true);
}

void builtin_stopAllSound(Interpreter *, int *) { audio::Player::instance().stopAll(); }

bool popSoundscape(Interpreter *interpreter, int *error, const char *function, Symbol &name) {
  Token soundscape;
  if (!quip::popArgument(interpreter, error, function, L"soundscape", quip::TYPE_SYMBOL,
                         soundscape))
    return false;
  name = soundscape.symbol();
  if (audio::SoundscapeManager::instance().contains(name))
    return true;
  quip::builtinError(interpreter, error, function, String(L"no soundscape named ") + name.text());
  return false;
}

void builtin_soundscapePlay(Interpreter *interpreter, int *error) {
  Symbol name;
  if (popSoundscape(interpreter, error, __func__, name))
    audio::SoundscapeManager::instance().start(name);
}

void builtin_soundscapeFadeOut(Interpreter *interpreter, int *error) {
  Token duration;
  if (!popFinite(interpreter, error, __func__, L"duration", duration))
    return;
  Symbol name;
  if (popSoundscape(interpreter, error, __func__, name))
    audio::SoundscapeManager::instance().fadeOut(name, duration.number());
}

void builtin_musicStart(Interpreter *interpreter, int *error) {
  Token music;
  if (!quip::popArgument(interpreter, error, __func__, L"music", quip::TYPE_SYMBOL, music))
    return;
  audio::MusicPlayer &player = audio::MusicPlayer::instance();
  if (!player.contains(music.symbol())) {
    quip::builtinError(interpreter, error, __func__,
                       String(L"no music named ") + music.symbol().text());
    return;
  }
  player.start(music.symbol(), false, 0.0f);
}

// A negative duration mutes until musicUnmute.
void builtin_musicMute(Interpreter *interpreter, int *error) {
  Token duration;
  if (!popFinite(interpreter, error, __func__, L"duration", duration))
    return;
  audio::MusicPlayer::instance().mute(duration.number());
}

void builtin_musicUnmute(Interpreter *, int *) { audio::MusicPlayer::instance().unmute(); }

void builtin_musicStop(Interpreter *, int *) { audio::MusicPlayer::instance().stopAll(); }

bool popVolume(Interpreter *interpreter, int *error, const char *function, float &volume) {
  Token value;
  if (!popFinite(interpreter, error, function, L"volume", value))
    return false;
  volume = value.number();
  return true;
}

void builtin_volume(Interpreter *interpreter, int *) {
  interpreter->push(Token(audio::Player::instance().masterVolume()));
}

// Stored as given; the channels clamp what they apply.
void builtin_setVolume(Interpreter *interpreter, int *error) {
  float volume;
  if (popVolume(interpreter, error, __func__, volume))
    audio::Player::instance().setMasterVolume(volume);
}

void builtin_soundEffectsVolume(Interpreter *interpreter, int *) {
  interpreter->push(
      Token(audio::Player::instance().groupVolume(audio::Sound::GROUP_SOUND_EFFECTS)));
}

void builtin_setSoundEffectsVolume(Interpreter *interpreter, int *error) {
  float volume;
  if (popVolume(interpreter, error, __func__, volume))
    audio::Player::instance().setGroupVolume(audio::Sound::GROUP_SOUND_EFFECTS, volume);
}

void builtin_musicVolume(Interpreter *interpreter, int *) {
  interpreter->push(Token(audio::Player::instance().groupVolume(audio::Sound::GROUP_MUSIC)));
}

void builtin_setMusicVolume(Interpreter *interpreter, int *error) {
  float volume;
  if (popVolume(interpreter, error, __func__, volume))
    audio::Player::instance().setGroupVolume(audio::Sound::GROUP_MUSIC, volume);
}

const Binding g_rows[] = {
    {L"play", builtin_play},
    {L"playV", builtin_playV},
    {L"loop", builtin_loop},
    {L"queue", builtin_queue},
    {L"queueV", builtin_queueV},
    {L"stopAllSound", builtin_stopAllSound},
    {L"soundscapePlay", builtin_soundscapePlay},
    {L"soundscapeFadeOut", builtin_soundscapeFadeOut},
    {L"musicStart", builtin_musicStart},
    {L"musicMute", builtin_musicMute},
    {L"musicUnmute", builtin_musicUnmute},
    {L"musicStop", builtin_musicStop},
    {L"volume", builtin_volume},
    {L"setVolume", builtin_setVolume},
    {L"soundEffectsVolume", builtin_soundEffectsVolume},
    {L"setSoundEffectsVolume", builtin_setSoundEffectsVolume},
    {L"musicVolume", builtin_musicVolume},
    {L"setMusicVolume", builtin_setMusicVolume},
};

} // namespace

BindingRows audioBindings() { return rowsOf(g_rows); }

} // namespace bindings
