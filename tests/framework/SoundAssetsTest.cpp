/*
 * Tests the audio load steps. A sound bank is written into the test folder, the sounds kind of the
 * database loads it, and then page sounds, playback and chunk release are checked against the
 * player. Without the mixer step, the sounds kind logs why it loads nothing and creates no
 * manager. Load steps 6 and 7 read soundscape and music definitions from config files. Given the
 * project's real files they load one music and one soundscape, and files that define nothing leave
 * both empty with a log line saying so.
 */
#include "support/FrameworkTestSupport.h"

#include "SoundCatalogue.h"
#include "audio/Library.h"
#include "audio/Music.h"
#include "audio/MusicPlayer.h"
#include "audio/Player.h"
#include "audio/Soundscape.h"
#include "audio/SoundscapeManager.h"
#include "framework/CorvaneDatabase.h"
#include "gui/PageSound.h"

#include <fstream>
#include <sstream>

using namespace testing_support;

// The sounds step reads the generated bank of the running target.
TEST_F(FrameworkTest, TheSoundsStepReadsTheGeneratedBank) {
  // The default sound set is written where the sounds step looks for its bank.
  ASSERT_TRUE(
      soundpack::writeBank(soundpack::defaultSounds(), soundpack::soundBankUnder(folder.wide())));
  testing::internal::CaptureStderr();
  // Step 0 opens the mixer and starts the audio player, which the sounds kind requires.
  framework->performLoadStep(0);
  CorvaneDatabase &database = *corvaneDatabase();
  database.beginLoad();
  // loadDatabase is called four times for the sounds kind.
  for (uint32_t step = 0; step <= 3; ++step)
    database.loadDatabase(CorvaneDatabase::LOAD_SOUNDS);
  std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(audio::Player::instance().isInitialized()) << log;
  EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;
  AssetManager &sounds = database.manager(CorvaneDatabase::AUDIO_LIBRARY);
  for (const wchar_t *name : {L"beep", L"chime", L"noiseBurst", L"musicLow", L"wind"})
    EXPECT_TRUE(sounds.contains(Symbol::intern(name))) << name;
  // Two names match, so the default bank holds one more music name besides musicLow.
  EXPECT_EQ(sounds.findNames(String(L"music")).size(), 2u);

  // Pages play their transition sounds through the player.
  ASSERT_NE(GUI::pageSoundPlayer(), nullptr);
  // A page sound adds one sound to the player, which reports it as playing under its name.
  uint32_t before = audio::Player::instance().soundCount();
  GUI::pageSoundPlayer()->playSound(Symbol::intern(L"chime"));
  EXPECT_EQ(audio::Player::instance().soundCount(), before + 1);
  EXPECT_TRUE(audio::Player::instance().isPlayingName(Symbol::intern(L"chime")));

  // Released while it plays the chunk stays; once nothing plays it, it goes.
  audio::Player &player = audio::Player::instance();
  uint32_t id = player.playSound(database, Symbol::intern(L"beep"), true, 1, 0, 1, 0);
  // An id of 0 means the sound did not start.
  ASSERT_NE(id, 0u);
  audio::SoundBuffer *beep = database.audioLibrary().lookup(Symbol::intern(L"beep"));
  EXPECT_TRUE(beep->hasChunk());
  // The framework's release leaves a playing sound and its chunk alone; the player's own release
  // stops the sound and frees the chunk.
  framework->releaseSounds();
  EXPECT_TRUE(player.hasSound(id));
  EXPECT_TRUE(beep->hasChunk());
  player.releaseSounds();
  EXPECT_FALSE(player.hasSound(id));
  EXPECT_FALSE(beep->hasChunk());
}

TEST_F(FrameworkTest, WithoutAMixerTheSoundsStepSaysSo) {
  // Step 0 never ran here, so the audio player is not initialized.
  CorvaneDatabase &database = *corvaneDatabase();
  testing::internal::CaptureStderr();
  database.beginLoad();
  for (uint32_t step = 0; step <= 3; ++step)
    database.loadDatabase(CorvaneDatabase::LOAD_SOUNDS);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Not loading sounds because audio player is not initialized"),
            std::string::npos);
  // No audio library manager is created when the sounds kind is skipped.
  EXPECT_EQ(database.existingManager(CorvaneDatabase::AUDIO_LIBRARY), nullptr);
}

// Steps 6 and 7 read the project's own definitions when the files are there.
TEST_F(FrameworkTest, TheLoadReadsTheSoundscapesAndTheMusic) {
  const std::string source = std::string(CORVANE_SOURCE_DIR) + "/data/config/";
  // The project's soundscape and music files are copied byte for byte into the test folder's
  // config directory, where steps 6 and 7 read them.
  for (const char *name : {"soundscapes.!", "music.!"}) {
    std::ifstream in(source + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    folder.write(std::string("config/") + name, text.str());
  }
  testing::internal::CaptureStderr();
  framework->performLoadStep(6);
  framework->performLoadStep(7);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;
  std::vector<std::string> lines = logTexts(log);
  // Each step logs two lines, and the second one is its "Loaded" line.
  ASSERT_EQ(lines.size(), 4u) << log;
  EXPECT_EQ(lines[1], "Loaded soundscapes.");
  EXPECT_EQ(lines[3], "Loaded music.");

  audio::MusicPlayer &music = audio::MusicPlayer::instance();
  // The project files define one music, "theme", and one soundscape, "breeze".
  ASSERT_EQ(music.count(), 1u);
  audio::Music *theme = music.find(Symbol::intern(L"theme"));
  ASSERT_NE(theme, nullptr);
  EXPECT_EQ(theme->elements().size(), 2u);
  EXPECT_GT(theme->silenceRange.high, 0.0f);
  audio::SoundscapeManager &scapes = audio::SoundscapeManager::instance();
  ASSERT_EQ(scapes.count(), 1u);
  audio::Soundscape *breeze = scapes.find(Symbol::intern(L"breeze"));
  ASSERT_NE(breeze, nullptr);
  EXPECT_TRUE(breeze->trackMusicVolume);
  EXPECT_EQ(breeze->sounds().size(), 2u);
}

// An empty file, one that answers no list, one that does not parse, and a
// list without definitions: nothing loaded, and the log says so.
TEST_F(FrameworkTest, SoundscapesAndMusicThatDefineNothingAreReportedSo) {
  // An empty file, a bare number, text that does not parse, and a list of numbers.
  const char *const texts[] = {"", "42", "[ { ", "[ 1 2 ]"};
  for (const char *text : texts) {
    // Each failure is labelled with the text that caused it.
    SCOPED_TRACE(text);
    folder.write("config/soundscapes.!", text);
    folder.write("config/music.!", text);
    testing::internal::CaptureStderr();
    framework->performLoadStep(6);
    framework->performLoadStep(7);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("Loaded soundscapes."), std::string::npos) << log;
    EXPECT_EQ(log.find("Loaded music."), std::string::npos) << log;
    EXPECT_NE(log.find("No soundscapes loaded: "), std::string::npos) << log;
    EXPECT_NE(log.find("No music loaded: "), std::string::npos) << log;
    // Neither registry keeps anything from any of the four texts.
    EXPECT_EQ(audio::MusicPlayer::instance().count(), 0u);
    EXPECT_EQ(audio::SoundscapeManager::instance().count(), 0u);
  }
}
