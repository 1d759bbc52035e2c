/*
 * Tests reading musics from a script and playing them through MusicPlayer. load writes the script,
 * binds the script steps and loads it. start picks a music, and run advances musics().update and
 * then player().update in the same ticks, so the elements' clocks and the mixer's channels move
 * together. Every test needs an open mixer and the two 0.2 s tones "low" and "high". Random is
 * seeded with 11, so ranges draw the same values on every run.
 */
#include "support/AudioTestSupport.h"
#include "support/ScriptSteps.h"

#include "audio/Music.h"
#include "audio/MusicElement.h"
#include "audio/MusicPlayer.h"
#include "math/Random.h"
#include "quip/ScriptManager.h"

#include <cmath>

using testing_support::AudioTest;
using testing_support::toneEntry;

namespace {

class MusicTest : public AudioTest {
protected:
  void SetUp() override {
    AudioTest::SetUp();
    ASSERT_TRUE(opened) << openLog;
    container::Vector<soundpack::BankEntry> entries;
    entries.push(toneEntry(L"low", 0.2f));
    entries.push(toneEntry(L"high", 0.2f));
    ASSERT_TRUE(loadBank(entries));
    Random::globalSeed(11);
  }
  void TearDown() override {
    audio::MusicPlayer::destroyInstance();
    AudioTest::TearDown();
  }
  // The musics of a script written to the folder.
  void load(const std::string &script) {
    folder.write("config/music.!", script);
    quip::ScriptManager scripts(Symbol::intern(L"musicTest"));
    testing_support::boundSteps(scripts);
    ASSERT_TRUE(musics().load(folder.wide("config/music.!"), scripts));
  }
  audio::MusicPlayer &musics() { return audio::MusicPlayer::instance(); }
  // Dereferences find without a check: the name must be one the loaded script defines.
  audio::Music &music(const wchar_t *name) { return *musics().find(Symbol::intern(name)); }
  void run(float seconds, float dt = 0.1f) {
    // The 1e-4 margin stops float rounding from adding an extra step. For example, run(1.0f) sums
    // 0.1 ten times to about 1.0000001, which is past 0.9999, so it makes exactly ten updates.
    for (float t = 0; t < seconds - 1e-4f; t += dt) {
      musics().update(dt);
      player().update();
    }
  }
};

} // namespace

TEST_F(MusicTest, ReadsItsDefinitionsAndKeepsDefaults) {
  load("[ (name: calm: silenceRange: [1 2] elements: [ (sound: low: durationRange: [3 4]"
       " fadeIn: true: fadeInStart: 0.2 fadeInDuration: 2 allowRepeat: false:) (sound: high:) ])"
       "  (name: other: elements: []) 5 ]");
  // The number 5 is not a definition, so only calm and other count.
  EXPECT_EQ(musics().count(), 2u);
  audio::Music &calm = music(L"calm");
  EXPECT_EQ(calm.silenceRange.high, 2.0f);
  ASSERT_EQ(calm.elements().size(), 2u);
  const audio::MusicElement &first = *calm.elements()[0];
  EXPECT_EQ(first.sound, Symbol::intern(L"low"));
  EXPECT_EQ(first.durationRange.low, 3.0f);
  EXPECT_TRUE(first.fadeIn);
  EXPECT_FALSE(first.allowRepeat);
  // Keys the second element does not give keep their defaults: volumeRange starts at 1,
  // allowRepeat is true and infinite is false.
  const audio::MusicElement &second = *calm.elements()[1];
  EXPECT_EQ(second.volumeRange.low, 1.0f);
  EXPECT_TRUE(second.allowRepeat);
  EXPECT_FALSE(second.infinite);
  EXPECT_FALSE(calm.isActive());
  // A music without elements does not start; an unknown name does nothing.
  musics().start(Symbol::intern(L"other"), false, 0);
  EXPECT_FALSE(music(L"other").isActive());
  musics().start(Symbol::intern(L"nothing"), true, 1);
  EXPECT_EQ(musics().level(), 0.0f);
}

TEST_F(MusicTest, AnElementThatMayNotRepeatPlaysOnce) {
  // A fixed duration of 1 s with allowRepeat false: after 3 s nothing plays and the level is 0,
  // but the music stays active.
  load("[ (name: once: elements: [ (sound: low: durationRange: [1 1] allowRepeat: false:) ]) ]");
  musics().start(Symbol::intern(L"once"), false, 0);
  EXPECT_TRUE(music(L"once").current()->isPlaying());
  EXPECT_EQ(player().soundCount(), 1u);
  run(3.0f);
  EXPECT_TRUE(music(L"once").isActive());
  EXPECT_EQ(music(L"once").current(), nullptr);
  EXPECT_EQ(player().soundCount(), 0u);
  EXPECT_EQ(musics().level(), 0.0f);
}

TEST_F(MusicTest, ElementsFollowEachOtherAfterASilence) {
  // Duration 1 s and silence 0.5 s. At 1.1 s the element has ended and nothing is current. By 1.6
  // s the next element has started.
  load(
      "[ (name: loop: silenceRange: [0.5 0.5] elements: [ (sound: low: durationRange: [1 1]) ]) ]");
  musics().start(Symbol::intern(L"loop"), false, 0);
  run(1.1f);
  EXPECT_EQ(music(L"loop").current(), nullptr);
  run(0.5f);
  ASSERT_NE(music(L"loop").current(), nullptr);
  EXPECT_TRUE(music(L"loop").current()->isPlaying());
}

// The level is the element's fade factor times its 0.5 volume. It starts at 0.2 × 0.5 = 0.1. After
// 1 s of the 2 s fade the factor is 0.2 + 0.8 × 0.5 = 0.6, so the level is 0.3. After 2 s it is
// 1.0 × 0.5 = 0.5.
TEST_F(MusicTest, FadeInFromAFifthOverTwoSecondsAtHalfVolume) {
  load("[ (name: soft: elements: [ (sound: low: infinite: true: volumeRange: [0.5 0.5]"
       " fadeIn: true: fadeInStart: 0.2 fadeInDuration: 2) ]) ]");
  musics().start(Symbol::intern(L"soft"), false, 0);
  EXPECT_NEAR(musics().level(), 0.1f, 1e-5f);
  run(1.0f);
  EXPECT_NEAR(musics().level(), 0.3f, 1e-4f);
  run(1.0f);
  EXPECT_NEAR(musics().level(), 0.5f, 1e-4f);
  // The channel follows: 0.5 of 128.
  audio::Sound *sound = player().find(music(L"soft").current()->soundId());
  ASSERT_NE(sound, nullptr);
  EXPECT_NEAR(sound->volume(), 0.5f, 1e-4f);
}

// Starting the playing music again keeps its current element and starts no fade. Starting b with a
// 2 s fade fades a, which is at half after 1 s. Starting a again during that fade cancels it and
// keeps a's element. Because that start has no fade, b stops at once.
TEST_F(MusicTest, StartingAnotherFadesTheFirstAndStartingItAgainCancelsTheFade) {
  load("[ (name: a: elements: [ (sound: low: infinite: true:) ])"
       "  (name: b: elements: [ (sound: high: infinite: true:) ]) ]");
  musics().start(Symbol::intern(L"a"), false, 0);
  audio::MusicElement *first = music(L"a").current();
  musics().start(Symbol::intern(L"a"), false, 0);
  EXPECT_EQ(music(L"a").current(), first);
  EXPECT_FALSE(music(L"a").isFading());

  musics().start(Symbol::intern(L"b"), true, 2.0f);
  EXPECT_TRUE(music(L"a").isFading());
  EXPECT_TRUE(music(L"b").isActive());
  run(1.0f);
  EXPECT_NEAR(music(L"a").fadeFactor(), 0.5f, 1e-4f);
  musics().start(Symbol::intern(L"a"), false, 0);
  EXPECT_TRUE(music(L"a").isActive());
  EXPECT_FALSE(music(L"a").isFading());
  EXPECT_EQ(music(L"a").current(), first);
  // Without fading the other stops at once.
  EXPECT_FALSE(music(L"b").isActive());
  musics().start(Symbol::intern(L"b"), true, 1.0f);
  run(1.2f);
  EXPECT_FALSE(music(L"a").isActive());
}

// The level between a fade of no length and the next update is 0, not 0/0.
TEST_F(MusicTest, AFadeOfNoLengthIsComplete) {
  load("[ (name: a: elements: [ (sound: low: durationRange: [2 2] fadeOut: true:"
       " fadeOutDuration: 0 fadeOutEnd: 0.5) ]) ]");
  musics().start(Symbol::intern(L"a"), false, 0);
  run(0.5f);
  EXPECT_EQ(musics().level(), 1.0f);
  // A fade of length 0 must give level 0 right away, with no NaN from dividing by the zero length.
  // The next update then makes the music inactive.
  musics().fadeOutAll(0.0f);
  EXPECT_EQ(musics().level(), 0.0f);
  EXPECT_FALSE(std::isnan(musics().level()));
  run(0.1f);
  EXPECT_FALSE(music(L"a").isActive());

  // An element fade-out of no length holds its end volume past the end.
  audio::MusicElement element(nullptr);
  element.fadeOut = true;
  element.fadeOutEnd = 0.5f;
  element.durationRange = quip::Range(0.0f, 0.0f);
  element.sound = Symbol::intern(L"low");
  element.play();
  element.update(0.0f);
  EXPECT_FALSE(std::isnan(element.fadedVolume()));
}

TEST_F(MusicTest, MuteForFiveSecondsOrUntilUnmuted) {
  load("[ (name: a: elements: [ (sound: low: infinite: true:) ]) ]");
  musics().start(Symbol::intern(L"a"), false, 0);
  // While muted the level is 0. The mute still holds at 4.9 s and has ended by 5.1 s, when the
  // level is back to 1. A negative duration mutes until unmute, so it holds through 20 s.
  musics().mute(5.0f);
  EXPECT_EQ(musics().level(), 0.0f);
  run(4.9f);
  EXPECT_TRUE(musics().muted());
  run(0.2f);
  EXPECT_FALSE(musics().muted());
  EXPECT_EQ(musics().level(), 1.0f);
  musics().mute(-1.0f);
  run(20.0f, 1.0f);
  EXPECT_TRUE(musics().muted());
  musics().unmute();
  EXPECT_EQ(musics().level(), 1.0f);
}

// An element of no end plays, and a mute lasts, past 2^24 s: a frame still
// moves their clocks, and the mute still ends.
TEST_F(MusicTest, DaysIntoTheirClocksAFrameStillMovesThem) {
  load("[ (name: a: elements: [ (sound: low: infinite: true:) ]) ]");
  musics().start(Symbol::intern(L"a"), false, 0);
  // 2^24 is where a float's spacing becomes 2, so a 1/30 s step added to a float of that size
  // would be lost. After this update, 2 s of the mute remain. The mute still holds after 1 s of
  // frames and has ended after 1.5 s more, and the element's elapsed time has grown.
  musics().mute(16777216.0f + 2.0f);
  musics().update(16777216.0f);
  player().update();
  ASSERT_NE(music(L"a").current(), nullptr);
  const double before = music(L"a").current()->elapsed();
  run(1.0f, 1.0f / 30.0f);
  ASSERT_NE(music(L"a").current(), nullptr);
  EXPECT_GT(music(L"a").current()->elapsed(), before);
  EXPECT_TRUE(musics().muted());
  run(1.5f, 1.0f / 30.0f);
  EXPECT_FALSE(musics().muted());
}
