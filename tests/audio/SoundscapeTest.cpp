/*
 * Checks the soundscape manager against scripts written to a temporary folder. Each test loads a
 * definition text, starts, fades or switches soundscapes, then advances the music player, the
 * soundscape manager and the sound player together through step and reads timers, sound ids, fade
 * and volume factors. The fixture loads a bank of two tones, wind and theme, that the scripts
 * name. Time is counted in steps of 0.1 s by default, so 15 steps are 1.5 s.
 */
#include "support/AudioTestSupport.h"
#include "support/ScriptSteps.h"

#include "audio/Music.h"
#include "audio/MusicPlayer.h"
#include "audio/Soundscape.h"
#include "audio/SoundscapeManager.h"
#include "audio/SoundscapeSound.h"
#include "gui/SoundscapeWidget.h"
#include "math/Random.h"
#include "quip/Parser.h"
#include "quip/ScriptManager.h"

#include <cmath>

using testing_support::AudioTest;
using testing_support::toneEntry;

namespace {

class SoundscapeTest : public AudioTest {
protected:
  void SetUp() override {
    AudioTest::SetUp();
    // Every later step needs an opened audio device; the log says why opening failed.
    ASSERT_TRUE(opened) << openLog;
    container::Vector<soundpack::BankEntry> entries;
    entries.push(toneEntry(L"wind", 0.2f));
    entries.push(toneEntry(L"theme", 0.2f));
    ASSERT_TRUE(loadBank(entries));
    // A fixed seed makes the start times drawn from each interval the same on every run.
    Random::globalSeed(5);
  }
  void TearDown() override {
    // Both managers are singletons, so without destroying them a later test would see this test's
    // soundscapes and music; they go before the base class tears the audio down.
    audio::SoundscapeManager::destroyInstance();
    audio::MusicPlayer::destroyInstance();
    AudioTest::TearDown();
  }
  // The script goes through a file because the manager loads from a path; the script manager with
  // the bound steps evaluates the definition text.
  void load(const std::string &script) {
    folder.write("config/soundscapes.!", script);
    quip::ScriptManager scripts(Symbol::intern(L"soundscapeTest"));
    testing_support::boundSteps(scripts);
    ASSERT_TRUE(scapes().load(folder.wide("config/soundscapes.!"), scripts));
  }
  audio::SoundscapeManager &scapes() { return audio::SoundscapeManager::instance(); }
  audio::Soundscape &scape(const wchar_t *name) { return *scapes().find(Symbol::intern(name)); }
  audio::SoundscapeSound &first(const wchar_t *name) { return *scape(name).sounds()[0]; }
  // Music first, soundscapes next and the player last, so the player applies, in the same step,
  // the starts and volumes the managers set.
  void step(float dt = 0.1f) {
    audio::MusicPlayer::instance().update(dt);
    scapes().update(dt);
    player().update();
  }
};

} // namespace

TEST_F(SoundscapeTest, ReadsItsDefinitionsWithDefaults) {
  load("[ (name: breeze: trackMusicVolume: true: sounds: [ (sound: wind: intervalStart: 2"
       " intervalEnd: 4 loop: true: loopDuration: 6) (sound: wind:) ]) (name: calm:) ]");
  EXPECT_EQ(scapes().count(), 2u);
  EXPECT_TRUE(scape(L"breeze").trackMusicVolume);
  EXPECT_FALSE(scape(L"calm").trackMusicVolume);
  ASSERT_EQ(scape(L"breeze").sounds().size(), 2u);
  EXPECT_EQ(first(L"breeze").intervalEnd, 4.0f);
  EXPECT_TRUE(first(L"breeze").loop);
  // The second sound names only its sound, so it shows the defaults: full volume, a frequency
  // factor of 1, no immediate start and no wait before its first start.
  const audio::SoundscapeSound &plain = *scape(L"breeze").sounds()[1];
  EXPECT_EQ(plain.volumeMin, 1.0f);
  EXPECT_EQ(plain.frequencyMax, 1.0f);
  EXPECT_FALSE(plain.immediateStart);
  EXPECT_EQ(plain.nextStart(), 0.0f);
  // An upper-case part of the name finds breeze, so the search ignores case.
  EXPECT_EQ(scapes().findNames(String(L"BREE")).size(), 1u);
  // Names that no soundscape has do nothing.
  scapes().start(Symbol::intern(L"none"));
  scapes().fadeOut(Symbol::intern(L"none"), 1.0f);
  scapes().switchTo(Symbol::intern(L"none"));
  EXPECT_FALSE(scape(L"breeze").isActive());
}

TEST_F(SoundscapeTest, ASoundStartsEveryTwoToFourSeconds) {
  load("[ (name: s: sounds: [ (sound: wind: intervalStart: 2 intervalEnd: 4) ]) ]");
  audio::SoundscapeSound &sound = first(L"s");
  // reset draws the wait before the next start from the interval, here 2 to 4 s.
  sound.reset();
  EXPECT_GE(sound.nextStart(), 2.0f);
  EXPECT_LE(sound.nextStart(), 4.0f);
  scapes().start(Symbol::intern(L"s"));
  // Without immediateStart nothing plays when the soundscape starts.
  EXPECT_EQ(player().soundCount(), 0u);
  float lastStart = 0.0f;
  uint32_t starts = 0, lastId = 0;
  for (int frame = 0; frame < 300; ++frame) {
    step();
    if (sound.soundId() != lastId) {
      // A new id marks a new start; the gap may pass 4 s by up to one 0.1 s step, since starts
      // happen only at updates.
      float gap = sound.timer() - lastStart;
      EXPECT_GE(gap, 2.0f - 1e-3f);
      EXPECT_LE(gap, 4.0f + 0.1f + 1e-3f);
      lastStart = sound.timer();
      lastId = sound.soundId();
      ++starts;
    }
  }
  // 300 steps are 30 s, which at one start every 2 to 4 s gives between 7.5 and 15 starts.
  EXPECT_GE(starts, 7u);
  EXPECT_LE(starts, 15u);
}

// The soundscape's clock runs for as long as the program: twelve days in,
// a frame of 1/30 s must still move it, or the next sound never comes.
TEST_F(SoundscapeTest, DaysIntoItsClockASoundStillStartsEveryTwoToFourSeconds) {
  load("[ (name: s: sounds: [ (sound: wind: intervalStart: 2 intervalEnd: 4) ]) ]");
  audio::SoundscapeSound &sound = first(L"s");
  sound.reset();
  scapes().start(Symbol::intern(L"s"));
  // 1048576 s is about 12 days; floats there are 0.125 apart, so adding 1/30 s to a float clock
  // would round back to the same value.
  step(1048576.0f);
  uint32_t starts = 0, lastId = sound.soundId();
  for (int frame = 0; frame < 300; ++frame) {
    step(1.0f / 30.0f);
    if (sound.soundId() != lastId) {
      lastId = sound.soundId();
      ++starts;
    }
  }
  // 300 frames of 1/30 s are 10 s, room for 2.5 to 5 starts.
  EXPECT_GE(starts, 2u);
  EXPECT_LE(starts, 5u);
}

TEST_F(SoundscapeTest, WithoutAnIntervalASoundRestartsOnEveryUpdate) {
  load("[ (name: s: sounds: [ (sound: wind: immediateStart: true:) ]) ]");
  scapes().start(Symbol::intern(L"s"));
  // immediateStart plays the sound as soon as the soundscape starts.
  uint32_t id = first(L"s").soundId();
  EXPECT_NE(id, 0u);
  for (int i = 0; i < 3; ++i) {
    step();
    EXPECT_NE(first(L"s").soundId(), id);
    id = first(L"s").soundId();
    // A new id each step while the count stays at one: each restart replaces the previous sound
    // rather than adding to it.
    EXPECT_EQ(player().soundCount(), 1u);
  }
}

TEST_F(SoundscapeTest, ALoopFadesOutFromFourToSixSeconds) {
  // The 100 s intervals keep the loop from starting again during the test; a 6 s loop with a 2 s
  // fade-out fades from 4 s to 6 s.
  load("[ (name: s: sounds: [ (sound: wind: immediateStart: true: intervalStart: 100"
       " intervalEnd: 100 loop: true: loopDuration: 6 loopFadeOut: true:"
       " loopFadeOutDuration: 2) ]) ]");
  scapes().start(Symbol::intern(L"s"));
  audio::SoundscapeSound &sound = first(L"s");
  for (int i = 0; i < 35; ++i)
    step();
  // 35 steps are 3.5 s, before the fade begins.
  EXPECT_FLOAT_EQ(sound.volumeFactor(), 1.0f);
  for (int i = 0; i < 15; ++i)
    step();
  // 50 steps are 5 s, half way through the fade.
  EXPECT_NEAR(sound.volumeFactor(), 0.5f, 1e-3f);
  EXPECT_TRUE(sound.isPlaying());
  EXPECT_TRUE(player().hasSound(sound.soundId()));
  for (int i = 0; i < 11; ++i)
    step();
  // 61 steps are 6.1 s, past the loop's end, so the sound has stopped and is gone from the player.
  EXPECT_FALSE(sound.isPlaying());
  EXPECT_FALSE(player().hasSound(sound.soundId()));
}

TEST_F(SoundscapeTest, UnderFullMusicItPlaysAtHalfVolume) {
  load("[ (name: s: trackMusicVolume: true: sounds: [ (sound: wind: immediateStart: true:"
       " intervalStart: 100 intervalEnd: 100 loop: true: loopDuration: 100) ]) ]");
  folder.write("config/music.!", "[ (name: m: elements: [ (sound: theme: infinite: true:) ]) ]");
  quip::ScriptManager scripts(Symbol::intern(L"musicTest"));
  testing_support::boundSteps(scripts);
  audio::MusicPlayer &music = audio::MusicPlayer::instance();
  ASSERT_TRUE(music.load(folder.wide("config/music.!"), scripts));
  scapes().start(Symbol::intern(L"s"));
  music.start(Symbol::intern(L"m"), false, 0.0f);
  step();
  EXPECT_EQ(music.level(), 1.0f);
  audio::Sound *sound = player().find(first(L"s").soundId());
  ASSERT_NE(sound, nullptr);
  // With trackMusicVolume the sound plays at 0.5 under music at level 1, and at 1 once the music
  // is at 0.
  EXPECT_FLOAT_EQ(sound->volume(), 0.5f);

  // A music fade of no length leaves no NaN on the way to the channel.
  music.fadeOutAll(0.0f);
  EXPECT_EQ(music.level(), 0.0f);
  scapes().update(0.0f);
  EXPECT_FLOAT_EQ(sound->volume(), 1.0f);
}

TEST_F(SoundscapeTest, SwitchingToTheActiveOneFadesTheOthers) {
  load("[ (name: a: sounds: [ (sound: wind: immediateStart: true: intervalStart: 100"
       " intervalEnd: 100 loop: true: loopDuration: 100) ])"
       "  (name: b: sounds: [ (sound: wind: immediateStart: true: intervalStart: 100"
       " intervalEnd: 100 loop: true: loopDuration: 100) ]) ]");
  scapes().start(Symbol::intern(L"a"));
  scapes().start(Symbol::intern(L"b"));
  uint32_t id = first(L"a").soundId();
  // Switching to a soundscape that is already active keeps its sound playing under the same id and
  // fades only the others.
  scapes().switchTo(Symbol::intern(L"a"));
  EXPECT_TRUE(scape(L"a").isActive());
  EXPECT_FALSE(scape(L"a").isFading());
  EXPECT_EQ(first(L"a").soundId(), id);
  EXPECT_TRUE(scape(L"b").isFading());
  for (int i = 0; i < 15; ++i)
    step();
  // After 15 steps, or 1.5 s, b is half faded, so the fade lasts 3 s; after 31 steps it is over.
  EXPECT_NEAR(scape(L"b").fadeFactor(), 0.5f, 1e-3f);
  for (int i = 0; i < 16; ++i)
    step();
  EXPECT_FALSE(scape(L"b").isActive());
  EXPECT_FALSE(first(L"b").isPlaying());
  EXPECT_TRUE(scape(L"a").isActive());
  // After a reset only immediate sounds start at once; a fade of no length
  // resets at the next update.
  scapes().fadeOut(Symbol::intern(L"a"), 0.0f);
  // A fade of no length drops the factor to 0 at once.
  EXPECT_EQ(scape(L"a").fadeFactor(), 0.0f);
  step();
  EXPECT_FALSE(scape(L"a").isActive());
}

// The soundscape widget chooses among the soundscapes already playing: it
// fades the others out and starts none.
namespace {

// Three soundscapes, each holding one looping sound that starts at once and runs 100 s, so nothing
// ends or restarts on its own during these tests.
const char *ThreeLooping =
    "[ (name: a: sounds: [ (sound: wind: immediateStart: true:"
    " intervalStart: 100 intervalEnd: 100 loop: true: loopDuration: 100) ])"
    "  (name: b: sounds: [ (sound: wind: immediateStart: true:"
    " intervalStart: 100 intervalEnd: 100 loop: true: loopDuration: 100) ])"
    "  (name: c: sounds: [ (sound: wind: immediateStart: true:"
    " intervalStart: 100 intervalEnd: 100 loop: true: loopDuration: 100) ]) ]";

// A widget loaded from a script text, kept alive with its value.
struct WidgetOf {
  // The settings text is evaluated to a token whose dictionary the widget loads.
  explicit WidgetOf(const wchar_t *text) {
    quip::ScriptManager scripts(Symbol::intern(L"settings"));
    testing_support::boundSteps(scripts);
    value = scripts.finish(scripts.spawn(quip::translate(String(text), String(L"t"))));
    widget.load(value.dictionary());
  }
  quip::Token value;
  // Members are destroyed in reverse order, so the widget goes before the token it was loaded
  // from.
  GUI::SoundscapeWidget widget;
};

} // namespace

TEST_F(SoundscapeTest, AWidgetFadesEveryOtherActiveSoundscapeOverThreeSeconds) {
  load(ThreeLooping);
  scapes().start(Symbol::intern(L"a"));
  scapes().start(Symbol::intern(L"b"));
  WidgetOf a(L"( name: a: )");
  // The widget is updated before the managers so that its choice takes effect in the same step.
  auto frame = [&] {
    a.widget.update(0.1f);
    step();
  };
  frame();
  EXPECT_TRUE(scape(L"b").isFading());
  EXPECT_FALSE(scape(L"a").isFading());
  // One that is not playing stays silent.
  EXPECT_FALSE(scape(L"c").isActive());
  // Selected every frame, the fade still ends after three seconds.
  for (int i = 0; i < 14; ++i)
    frame();
  // Fifteen frames are 1.5 s, half way through the 3 s fade.
  EXPECT_NEAR(scape(L"b").fadeFactor(), 0.5f, 1e-3f);
  for (int i = 0; i < 16; ++i)
    frame();
  EXPECT_FALSE(scape(L"b").isActive());
  EXPECT_TRUE(scape(L"a").isActive());
  EXPECT_FALSE(scape(L"c").isActive());
}

TEST_F(SoundscapeTest, AWidgetWithoutANameSelectsSilence) {
  load(ThreeLooping);
  scapes().start(Symbol::intern(L"a"));
  WidgetOf none(L"( visible: true: )");
  // With no name the widget's soundscape is empty, and updating it fades every active soundscape.
  EXPECT_TRUE(none.widget.soundscape().isEmpty());
  none.widget.update(0.1f);
  EXPECT_TRUE(scape(L"a").isFading());
}
