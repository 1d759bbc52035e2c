// Audio builtins on SDL's dummy driver: sounds of a bank of the test's own,
// music and soundscapes of its own scripts, the volumes, names that nothing
// holds, and a driver that does not open.

#include "BindingTestSupport.h"
#include "support/ScriptSteps.h"

#include "audio/Music.h"
#include "audio/MusicElement.h"
#include "audio/MusicPlayer.h"
#include "audio/Soundscape.h"
#include "audio/SoundscapeManager.h"
#include "support/AudioTestSupport.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <string>

using namespace bindingtest;
using quiptest::BuiltinCase;
using testing_support::toneEntry;

namespace {

// The fixture makes its own database, audioBindings, current, so sound names are looked up in the
// bank that open() loads into it.
class AudioBuiltins : public BindingTest {
protected:
  AudioBuiltins() {
    installSoundAssets();
    sounds = new CorvaneDatabase(Symbol::intern(L"audioBindings"), folder.wide());
    Database::registerDatabase(sounds);
    Database::setCurrent(sounds->name());
  }
  // The music and soundscape players go before the audio player, and the fixture's database is
  // made current again before this one is unregistered and deleted.
  ~AudioBuiltins() override {
    audio::MusicPlayer::destroyInstance();
    audio::SoundscapeManager::destroyInstance();
    audio::Player::destroyInstance();
    Database::setCurrent(database->name());
    Database::unregisterDatabase(sounds);
    delete sounds;
  }

  // Opens the player and loads a bank of two tones, music and a soundscape.
  void open() {
    // Stderr from opening the device is held back and printed only if the open fails.
    testing::internal::CaptureStderr();
    bool opened = player().initialize();
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(opened) << log;
    container::Vector<soundpack::BankEntry> entries;
    entries.push(toneEntry(L"tone", 2.0f));
    entries.push(toneEntry(L"other", 2.0f));
    // blip lasts 0.1 s against 2 s for the others, short enough to end while a test waits for it.
    entries.push(toneEntry(L"blip", 0.1f));
    ASSERT_TRUE(soundpack::writeBank(entries, folder.wide("sounds.dat")));
    ASSERT_TRUE(sounds->audioLibrary().loadSoundBank(folder.wide("sounds.dat")));
    // A script manager of the same name, with the bound steps, reads the music and soundscape
    // files; theme has one element playing tone, and breeze loops other from the start.
    quip::ScriptManager scripts(Symbol::intern(L"audioBindings"));
    testing_support::boundSteps(scripts);
    folder.write("music.!", "[ (name: theme: elements: [ (sound: tone: durationRange: [9 9]) ]) ]");
    ASSERT_TRUE(audio::MusicPlayer::instance().load(folder.wide("music.!"), scripts));
    folder.write("soundscapes.!", "[ (name: breeze: sounds: [ (sound: other: immediateStart: "
                                  "true: loop: true:) ]) ]");
    ASSERT_TRUE(audio::SoundscapeManager::instance().load(folder.wide("soundscapes.!"), scripts));
  }

  audio::Player &player() { return audio::Player::instance(); }
  // The sound started last, or the one before it, and so on.
  audio::Sound *latest(uint32_t back) {
    // Walks ids downward from one below the serial takeSerial returns to 1, skipping ids with no
    // live sound: with sounds 3 and 5 live and 6 returned, back 0 gives 5 and back 1 gives 3.
    uint32_t next = player().takeSerial();
    for (uint32_t id = next; id-- > 1;)
      if (audio::Sound *sound = player().find(id))
        if (back-- == 0)
          return sound;
    return nullptr;
  }
  audio::Music &theme() { return *audio::MusicPlayer::instance().find(Symbol::intern(L"theme")); }
  audio::Soundscape &breeze() {
    return *audio::SoundscapeManager::instance().find(Symbol::intern(L"breeze"));
  }
  void frames(float seconds) {
    // Steps of 0.1 s; the 1e-4 margin stops float drift from adding a step, so 0.2 runs two steps,
    // not three.
    for (float t = 0; t < seconds - 1e-4f; t += 0.1f) {
      audio::MusicPlayer::instance().update(0.1f);
      audio::SoundscapeManager::instance().update(0.1f);
      player().update();
    }
  }

  testing_support::TempFolder folder;
  CorvaneDatabase *sounds = nullptr;
};

TEST_F(AudioBuiltins, VolumesAreStoredClampedWhereTheGroupsSayAndApplied) {
  open();
  std::string notNumber = typeCheck("builtin_setVolume", "volume", "'x'", "symbol", "number");
  // Music volume is clamped to 0..1, 1.5 to 1 and -2 to 0, but the master volume keeps 2 as given.
  const BuiltinCase cases[] = {
      {L"volume soundEffectsVolume musicVolume", "1 1 1", ""},
      {L"1.5 setMusicVolume musicVolume -2 setMusicVolume musicVolume", "1 0", ""},
      {L"2 setVolume volume", "2", ""},
      {L"0.25 setSoundEffectsVolume soundEffectsVolume", "0.25", ""},
      {L"x: setVolume", "", notNumber.c_str()},
  };
  CHECK_CASES(cases);
  run(L"1 setSoundEffectsVolume tone: play");
  ASSERT_EQ(player().soundCount(), 1u);
  int channel = latest(0)->channel();
  // A master volume of 2 still gives the mixer at most its full volume.
  EXPECT_EQ(Mix_Volume(channel, -1), 128);
  // -3 gives the mixer 0, and 0.5 gives half of its 128, which is 64.
  run(L"-3 setVolume");
  EXPECT_EQ(Mix_Volume(channel, -1), 0);
  run(L"0.5 setVolume");
  EXPECT_EQ(Mix_Volume(channel, -1), 64);
  // The group's volume as stored already: no channel is touched.
  Mix_Volume(channel, 10);
  run(L"1 setSoundEffectsVolume");
  EXPECT_EQ(Mix_Volume(channel, -1), 10);
}

TEST_F(AudioBuiltins, PlaysStartAtOnceAndQueuesOncePerFrame) {
  open();
  // Two queues of the same sound in one frame start nothing yet and become a single sound at the
  // next update, while each play starts its own sound at once.
  const BuiltinCase cases[] = {
      {L"tone: queue tone: queue", "", ""},
  };
  CHECK_CASES(cases);
  EXPECT_EQ(player().soundCount(), 0u);
  player().update();
  EXPECT_EQ(player().soundCount(), 1u);
  run(L"stopAllSound tone: play tone: play");
  EXPECT_EQ(player().soundCount(), 2u);

  // An empty args dictionary is play's defaults; "loop" true is loop's: of
  // three plays of a short sound the two loops still play after its end.
  run(L"stopAllSound blip: () playV blip: (loop: true:) playV blip: loop");
  EXPECT_EQ(player().soundCount(), 3u);
  EXPECT_TRUE(testing_support::updateUntil([&] { return player().soundCount() < 3u; }));
  EXPECT_EQ(player().soundCount(), 2u);

  // Settings of another type keep their defaults.
  run(L"stopAllSound tone: (volume: loud:) queueV other: (volume: 0.5 pan: 1) queueV");
  player().update();
  ASSERT_EQ(player().soundCount(), 2u);
  // Queued sounds start in queue order, so latest(1) is tone, whose volume "loud" was not a number
  // and stayed 1, and latest(0) is other at 0.5, which the mixer shows as 64.
  EXPECT_EQ(latest(1)->volume(), 1.0f);
  EXPECT_EQ(latest(0)->volume(), 0.5f);
  EXPECT_EQ(Mix_Volume(latest(0)->channel(), -1), 64);
}

TEST_F(AudioBuiltins, NamesThatNothingHoldsFail) {
  open();
  // "tone: 5 playV" fails on the args and leaves tone on the stack; "breeze: soundscapeFadeOut"
  // pops breeze as the duration, so its type check fails with nothing left.
  std::string args = typeCheck("builtin_playV", "args", "5", "number", "dictionary");
  const BuiltinCase cases[] = {
      {L"nope: play", "", "builtin_play: no sound named nope"},
      {L"nope: loop", "", "builtin_loop: no sound named nope"},
      {L"nope: () playV", "", "builtin_playV: no sound named nope"},
      {L"nope: queue", "", "builtin_queue: no sound named nope"},
      {L"nope: () queueV", "", "builtin_queueV: no sound named nope"},
      {L"tone: 5 playV", "'tone'", args.c_str()},
      {L"nope: musicStart", "", "builtin_musicStart: no music named nope"},
      {L"nope: soundscapePlay", "", "builtin_soundscapePlay: no soundscape named nope"},
      {L"nope: 2 soundscapeFadeOut", "", "builtin_soundscapeFadeOut: no soundscape named nope"},
      {L"breeze: soundscapeFadeOut", "",
       "builtin_soundscapeFadeOut: Type-check failed.  Argument "
       "'duration'\n('breeze')\nis type 'symbol', should be "
       "type 'number'."},
  };
  CHECK_CASES(cases);
  player().update();
  EXPECT_EQ(player().soundCount(), 0u);
}

// A volume, pan, rate or duration that is not finite would reach the mixer
// unclamped (a clamp passes NaN through): the call fails naming it and
// changes nothing.
TEST_F(AudioBuiltins, NumbersThatAreNotFiniteFail) {
  open();
  // A failed volume setter leaves the volume at its default 1, and the fade-out checks its
  // duration before the name, which leaves breeze on the stack.
  const BuiltinCase cases[] = {
      {L"0 0 / setVolume volume", "1",
       "builtin_setVolume: Argument 'volume' (-nan) is not a finite number."},
      {L"1 0 / setSoundEffectsVolume soundEffectsVolume", "1",
       "builtin_setSoundEffectsVolume: Argument 'volume' (inf) is not a finite number."},
      {L"-1 0 / setMusicVolume musicVolume", "1",
       "builtin_setMusicVolume: Argument 'volume' (-inf) is not a finite number."},
      {L"tone: (volume: 0 0 /) playV", "",
       "builtin_playV: Argument 'volume' (-nan) is not a finite number."},
      {L"tone: (pan: 1 0 /) queueV", "",
       "builtin_queueV: Argument 'pan' (inf) is not a finite number."},
      {L"tone: (frequency: -1 0 /) playV", "",
       "builtin_playV: Argument 'frequency' (-inf) is not a finite number."},
      {L"breeze: 0 0 / soundscapeFadeOut", "'breeze'",
       "builtin_soundscapeFadeOut: Argument 'duration' (-nan) is not a finite number."},
      {L"1 0 / musicMute", "",
       "builtin_musicMute: Argument 'duration' (inf) is not a finite number."},
  };
  CHECK_CASES(cases);
  player().update();
  EXPECT_EQ(player().soundCount(), 0u);
}

TEST_F(AudioBuiltins, MusicStartsOnceAndMutesForAWhileOrUntilUnmuted) {
  open();
  run(L"theme: musicStart");
  frames(0.2f);
  ASSERT_TRUE(theme().isActive());
  ASSERT_EQ(theme().elements().size(), 1u);
  // The id of the element's sound; a second musicStart keeps the same id, so the music is not
  // restarted.
  uint32_t playing = theme().elements()[0]->soundId();
  EXPECT_NE(playing, 0u);
  run(L"theme: musicStart");
  frames(0.2f);
  EXPECT_TRUE(theme().isActive());
  EXPECT_EQ(theme().elements()[0]->soundId(), playing);

  audio::MusicPlayer &music = audio::MusicPlayer::instance();
  // A positive duration mutes for that long: still muted after 1.5 s, unmuted by 2.5 s; a negative
  // one mutes until musicUnmute.
  run(L"2 musicMute");
  EXPECT_TRUE(music.muted());
  frames(1.5f);
  EXPECT_TRUE(music.muted());
  frames(1.0f);
  EXPECT_FALSE(music.muted());
  run(L"-1 musicMute");
  frames(5.0f);
  EXPECT_TRUE(music.muted());
  run(L"musicUnmute");
  EXPECT_FALSE(music.muted());
  run(L"musicStop");
  EXPECT_FALSE(theme().isActive());
}

TEST_F(AudioBuiltins, SoundscapesFadeOnlyWhilePlaying) {
  open();
  // Fading a soundscape that is not playing changes nothing.
  run(L"breeze: 2 soundscapeFadeOut");
  EXPECT_FALSE(breeze().isActive());
  EXPECT_FALSE(breeze().isFading());
  run(L"breeze: soundscapePlay");
  EXPECT_TRUE(breeze().isActive());
  run(L"breeze: 2 soundscapeFadeOut");
  EXPECT_TRUE(breeze().isFading());
  frames(0.5f);
  // Playing again during the fade cancels it.
  run(L"breeze: soundscapePlay");
  EXPECT_TRUE(breeze().isActive());
  EXPECT_FALSE(breeze().isFading());
}

// A driver that does not open: plays do nothing, volumes are kept.
TEST_F(AudioBuiltins, WithoutADeviceTheVolumesAreStillKept) {
  // SDL_AUDIODRIVER is set to a name SDL has no driver for, so initialize fails; the variable is
  // restored before ASSERT_FALSE, which would return early.
  const char *before = getenv("SDL_AUDIODRIVER");
  std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  testing::internal::CaptureStderr();
  bool opened = player().initialize();
  testing::internal::GetCapturedStderr();
  if (before)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  ASSERT_FALSE(opened);
  // Plays and unknown names pass without an error, and volumes are still stored and clamped:
  // master 0.5 is kept, and effects 3 becomes 1.
  const BuiltinCase cases[] = {
      {L"tone: play nope: play nope: queue nope: () playV", "", ""},
      {L"0.5 setVolume volume 3 setSoundEffectsVolume soundEffectsVolume", "0.5 1", ""},
  };
  CHECK_CASES(cases);
  player().update();
  EXPECT_EQ(player().soundCount(), 0u);
}

} // namespace
