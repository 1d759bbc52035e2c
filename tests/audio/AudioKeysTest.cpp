// Every key of a soundscape, its sounds, a music and its elements given every
// wrong value: each is said with its key, the file and the definition, and
// leaves what was read as it was. Before, every one of them was read with
// the token's own reader, which took a wrong type without a word, and a
// sound that the sound bank does not hold was silent.

#include "support/AudioTestSupport.h"
#include "support/ScriptSteps.h"

#include "audio/Music.h"
#include "audio/MusicElement.h"
#include "audio/MusicPlayer.h"
#include "audio/Soundscape.h"
#include "audio/SoundscapeManager.h"
#include "audio/SoundscapeSound.h"
#include "quip/ScriptManager.h"
#include "support/QuipTestSupport.h"
#include "support/WrongValues.h"

#include <string>

using testing_support::AudioTest;
using testing_support::toneEntry;
using namespace wrongvalues;

namespace {

// Formats a float with std::to_string, which always writes six decimal places, so a field that
// moves by a millionth or more changes the describe strings below.
std::string str(float v) { return std::to_string(v); }

// Every test here loads a bank that holds one sound, "wind", a 0.1 s tone. So "wind" is the only
// name the bank holds, and any other sound name is one it does not hold. TearDown destroys the
// soundscape manager and the music player before the base teardown, so the next test gets new
// instances from instance().
class AudioKeys : public AudioTest {
protected:
  void SetUp() override {
    AudioTest::SetUp();
    container::Vector<soundpack::BankEntry> entries;
    entries.push(toneEntry(L"wind", 0.1f));
    ASSERT_TRUE(loadBank(entries));
  }
  void TearDown() override {
    audio::SoundscapeManager::destroyInstance();
    audio::MusicPlayer::destroyInstance();
    AudioTest::TearDown();
  }
};

// Joins every field read into a sound into one string, with no separators, so the reader lambda
// can give back all of what was read as a single value.
std::string describe(const audio::SoundscapeSound &s) {
  return quiptest::utf8(s.sound.toString()) + str(s.intervalStart) + str(s.intervalEnd) +
         std::to_string(s.immediateStart) + str(s.volumeMin) + str(s.volumeMax) + str(s.panMin) +
         str(s.panMax) + str(s.frequencyMin) + str(s.frequencyMax) + std::to_string(s.fadeIn) +
         str(s.fadeInDuration) + std::to_string(s.loop) + str(s.loopDuration) +
         std::to_string(s.loopFadeOut) + str(s.loopFadeOutDuration);
}

// Only one end of each range goes into the string: the low end of durationRange and
// frequencyRange, and the high end of volumeRange.
std::string describe(const audio::MusicElement &e) {
  return quiptest::utf8(e.sound.toString()) + str(e.durationRange.low) + str(e.volumeRange.high) +
         str(e.frequencyRange.low) + std::to_string(e.infinite) + std::to_string(e.fadeIn) +
         str(e.fadeInStart) + str(e.fadeInDuration) + std::to_string(e.fadeOut) +
         str(e.fadeOutEnd) + str(e.fadeOutDuration) + std::to_string(e.allowRepeat);
}

} // namespace

TEST_F(AudioKeys, EveryKeyOfASoundscapeTakesOnlyItsType) {
  // sweepKeys is given a valid dictionary, the kind of value each key takes, and a reader that
  // turns a dictionary into a string of what was read. Here the reader gives the name, the
  // trackMusicVolume flag and the number of sounds.
  sweepKeys(dictionaryOf(L"(name: breeze: trackMusicVolume: true: sounds: [(sound: wind:)])"),
            {{L"name", FREE_NAME}, {L"trackMusicVolume", TRUTH}, {L"sounds", LIST}},
            [](const quip::Dictionary &d) {
              audio::Soundscape scape;
              scape.read(d);
              return quiptest::utf8(scape.name().toString()) +
                     std::to_string(scape.trackMusicVolume) + std::to_string(scape.sounds().size());
            });
  // A SoundscapeSound is read here only through its soundscape, so each dictionary in this sweep
  // is wrapped as the single entry of a "sounds" list before it is read.
  sweepKeys(dictionaryOf(L"(sound: wind: intervalStart: 2 intervalEnd: 4 volumeMin: 0.5"
                         L" loop: true: loopDuration: 6)"),
            {{L"sound", NAME},
             {L"intervalStart", NUMBER},
             {L"intervalEnd", NUMBER},
             {L"immediateStart", TRUTH},
             {L"volumeMin", NUMBER},
             {L"volumeMax", NUMBER},
             {L"panMin", NUMBER},
             {L"panMax", NUMBER},
             {L"frequencyMin", NUMBER},
             {L"frequencyMax", NUMBER},
             {L"fadeIn", TRUTH},
             {L"fadeInDuration", NUMBER},
             {L"loop", TRUTH},
             {L"loopDuration", NUMBER},
             {L"loopFadeOut", TRUTH},
             {L"loopFadeOutDuration", NUMBER}},
            [](const quip::Dictionary &d) {
              audio::Soundscape scape;
              quip::Dictionary outer;
              outer.set(Symbol::intern(L"sounds"), list({quip::Token(d)}));
              scape.read(outer);
              // Index 0 is read without a check. So every wrong value, including one for "sound",
              // must still leave the entry in the list.
              return describe(*scape.sounds()[0]);
            });
}

TEST_F(AudioKeys, EveryKeyOfAMusicTakesOnlyItsType) {
  // The music keys are swept the same way. silenceRange must be exactly two numbers, and the
  // reader gives its high end.
  sweepKeys(dictionaryOf(L"(name: theme: silenceRange: [1 2] elements: [(sound: wind:)])"),
            {{L"name", FREE_NAME}, {L"silenceRange", NUMBERS2}, {L"elements", LIST}},
            [](const quip::Dictionary &d) {
              audio::Music music;
              music.read(d);
              return quiptest::utf8(music.name().toString()) + str(music.silenceRange.high) +
                     std::to_string(music.elements().size());
            });
  sweepKeys(dictionaryOf(L"(sound: wind: durationRange: [2 3] fadeIn: true: fadeInStart: 0.2)"),
            {{L"sound", NAME},
             {L"durationRange", NUMBERS2},
             {L"volumeRange", NUMBERS2},
             {L"frequencyRange", NUMBERS2},
             {L"infinite", TRUTH},
             {L"fadeIn", TRUTH},
             {L"fadeInStart", NUMBER},
             {L"fadeInDuration", NUMBER},
             {L"fadeOut", TRUTH},
             {L"fadeOutEnd", NUMBER},
             {L"fadeOutDuration", NUMBER},
             {L"allowRepeat", TRUTH}},
            [](const quip::Dictionary &d) {
              audio::Music music;
              quip::Dictionary outer;
              // As with the soundscape sounds, each element dictionary becomes the only entry of
              // "elements", and describe reads elements()[0] for every wrong value.
              outer.set(Symbol::intern(L"elements"), list({quip::Token(d)}));
              music.read(outer);
              return describe(*music.elements()[0]);
            });
}

// The files: each line names the file and the definition (and the sound or
// element within it); a sound the bank does not hold is said once there.
TEST_F(AudioKeys, TheFilesNameTheFileAndTheDefinition) {
  // Top-level entry 0, breeze, holds a sound naming gale, which the bank does not hold. That sound
  // also has a string volumeMin, and breeze's list ends with the number 5. Entry 1 is the number
  // 7. Entry 2 has no name, has trackMusicVolume 1 and has sounds 1.
  folder.write("config/soundscapes.!",
               "[(name: breeze: sounds: [(sound: gale: volumeMin: \"loud\") 5]) 7"
               " (trackMusicVolume: 1 sounds: 1)]");
  // silenceRange holds one number and fadeInDuration holds a string. fadeIn holds 3, which is a
  // truth value and so is read without a report.
  folder.write("config/music.!", "[(name: theme: silenceRange: [1] elements: [(sound: wind:"
                                 " fadeIn: 3 fadeInDuration: \"3\")])]");
  quip::ScriptManager scripts(Symbol::intern(L"audioKeys"));
  testing_support::boundSteps(scripts);
  // Collects every report from both loads into one string, so the checks below can search it.
  std::string said = quiptest::captureErrors([&] {
    audio::SoundscapeManager::instance().load(folder.wide("config/soundscapes.!"), scripts);
    audio::MusicPlayer::instance().load(folder.wide("config/music.!"), scripts);
  });
  const std::string scapes = quiptest::utf8(folder.wide("config/soundscapes.!"));
  const std::string music = quiptest::utf8(folder.wide("config/music.!"));
  // Each line begins with the full path and then the definition's name. A definition with no name
  // is given by its top-level index instead, so the unnamed third entry appears as "element 2".
  for (const std::string &expected :
       {scapes + ": breeze: sound 0: Sound gale not found in database audioTest",
        scapes + ": breeze: sound 0: volumeMin: \"loud\".",
        scapes + ": breeze: \"sounds\" element 1 is not a dictionary: 5",
        scapes + ": element 1 is not a dictionary: 7", scapes + ": element 2: sounds: 1.",
        scapes + ": element 2: a definition without a \"name\"",
        music + ": theme: \"silenceRange\" is not two numbers: [1]",
        music + ": theme: element 0: fadeInDuration: \"3\"."})
    EXPECT_NE(said.find(expected), std::string::npos) << expected << "\n" << said;
  // Truth values, which every value has, are read without a word.
  EXPECT_EQ(said.find("trackMusicVolume"), std::string::npos) << said;
  // The colon keeps this search from matching "fadeInDuration:".
  EXPECT_EQ(said.find("fadeIn:"), std::string::npos) << said;
  // The search starts just past the first "Sound gale" (10 characters), so a second mention of
  // gale anywhere later fails the check. This shows the missing sound is reported once.
  EXPECT_EQ(said.find("gale", said.find("Sound gale") + 10), std::string::npos) << said;
  // breeze is still registered even though its sounds had errors.
  ASSERT_NE(audio::SoundscapeManager::instance().find(Symbol::intern(L"breeze")), nullptr);
}
