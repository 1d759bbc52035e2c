/*
 * Tests reading a sound bank and decoding its sounds into chunks. Each bank is either built by
 * hand with bankOf or written by soundpack::writeBank, loaded with library().loadSoundBank, then
 * checked through lookup, chunk() and what Player plays. As bankOf writes it, a bank is a count,
 * then a name, an offset, a size and the byte 1 for each record, then the sound bytes. Offsets
 * count from the start of the file. That is why several tests first build a head with placeholder
 * offsets, just to learn its size.
 */
#include "support/AudioTestSupport.h"

#include "file/BinaryPrimitives.h"
#include "file/BufferBinary.h"
#include "file/TextBinary.h"

#include <SDL_mixer.h>

using testing_support::AudioTest;
using testing_support::toneEntry;

namespace {

// The group passed to every playSound and queueSound here that is not testing a missing bank.
const uint32_t effects = audio::Sound::GROUP_SOUND_EFFECTS;

std::string bytesOf(const container::Vector<uint8_t> &v) {
  return std::string(reinterpret_cast<const char *>(v.data()), v.size());
}

// A directory of records written by hand; the sound bytes follow as given.
std::string
bankOf(std::initializer_list<std::pair<const wchar_t *, std::pair<uint32_t, uint32_t>>> records,
       const std::string &rest, uint32_t count) {
  // The count is written on its own, separate from the records, so a test decides it directly. An
  // empty list with count 0 gives a bank that is only its count.
  file::BufferBinary b;
  file::write(count, b);
  for (const auto &r : records) {
    file::write(Symbol::intern(r.first), b);
    file::write(r.second.first, b);
    file::write(r.second.second, b);
    file::write((unsigned char)1, b);
  }
  // rest is appended after the directory unchanged. So an offset equal to the directory's size
  // points at the first byte of rest.
  return std::string(reinterpret_cast<const char *>(b.data()), b.size()) + rest;
}

} // namespace

TEST_F(AudioTest, ABankOfCountZeroIsAnEmptyLibrary) {
  folder.write("empty.dat", bankOf({}, "", 0));
  EXPECT_TRUE(library().loadSoundBank(folder.wide("empty.dat")));
  EXPECT_EQ(library().count(), 0u);
  EXPECT_FALSE(library().contains(Symbol::intern(L"beep")));
  EXPECT_EQ(library().lookup(Symbol::intern(L"beep")), nullptr);
}

TEST_F(AudioTest, TheLaterOfTwoRecordsOfOneNameWins) {
  std::string wav = bytesOf(toneEntry(L"x", 0.05f).wav);
  // The placeholder head has the same records as the real one, so its size is where the sound
  // bytes begin. This is only right if writing 0 takes as many bytes as writing the real offset
  // and size.
  std::string head = bankOf({{L"same", {0, 0}}, {L"same", {0, 0}}}, "", 2);
  // With a head of H bytes and a sound of W bytes, the first copy starts at H and the second at H
  // + W.
  uint32_t first = uint32_t(head.size()), second = first + uint32_t(wav.size());
  folder.write("two.dat", bankOf({{L"same", {first, uint32_t(wav.size())}},
                                  {L"same", {second, uint32_t(wav.size())}}},
                                 wav + wav, 2));
  ASSERT_TRUE(library().loadSoundBank(folder.wide("two.dat")));
  // Two records named the same give one entry, and its offset is the second copy's. This shows the
  // later record replaced the earlier one.
  EXPECT_EQ(library().count(), 1u);
  ASSERT_NE(library().lookup(Symbol::intern(L"same")), nullptr);
  EXPECT_EQ(library().lookup(Symbol::intern(L"same"))->offset(), second);
  EXPECT_NE(library().lookup(Symbol::intern(L"same"))->chunk(), nullptr);
}

// Chunks are decoded lazily: "playing" has none until it is played. freeUnusedChunks then keeps
// the chunks of the sound that is playing and the one that is queued, and drops only the idle one.
TEST_F(AudioTest, ChunksOfPlayingAndQueuedSoundsAreKept) {
  ASSERT_TRUE(opened);
  container::Vector<soundpack::BankEntry> entries;
  entries.push(toneEntry(L"playing", 0.3f));
  entries.push(toneEntry(L"queued", 0.3f));
  entries.push(toneEntry(L"idle", 0.3f));
  ASSERT_TRUE(loadBank(entries));
  audio::SoundBuffer *playing = library().lookup(Symbol::intern(L"playing"));
  audio::SoundBuffer *queued = library().lookup(Symbol::intern(L"queued"));
  audio::SoundBuffer *idle = library().lookup(Symbol::intern(L"idle"));
  EXPECT_FALSE(playing->hasChunk());
  ASSERT_NE(audio::Player::instance().playSound(*database, playing->name(), true, 1, 0, 1, effects),
            0u);
  EXPECT_TRUE(playing->hasChunk());
  EXPECT_TRUE(queued->loadChunk());
  EXPECT_TRUE(idle->loadChunk());
  audio::Player::instance().queueSound(*database, queued->name(), effects);
  library().freeUnusedChunks();
  EXPECT_TRUE(playing->hasChunk());
  EXPECT_TRUE(queued->hasChunk());
  EXPECT_FALSE(idle->hasChunk());
  // Decoded again on the next play.
  EXPECT_NE(audio::Player::instance().playSound(*database, idle->name(), effects), 0u);
  EXPECT_TRUE(idle->hasChunk());
}

// Every truncation of a bank loads without crashing: the records that lie
// inside it play, the others are dropped with one report.
TEST_F(AudioTest, NoTruncationOfTheBankCrashes) {
  ASSERT_TRUE(opened);
  container::Vector<soundpack::BankEntry> entries;
  entries.push(toneEntry(L"a", 0.004f));
  entries.push(toneEntry(L"b", 0.004f, 2));
  ASSERT_TRUE(soundpack::writeBank(entries, folder.wide("whole.dat")));
  std::string whole = folder.read("whole.dat");
  ASSERT_GT(whole.size(), 100u);
  for (size_t n = 0; n <= whole.size(); ++n) {
    folder.write("cut.dat", whole.substr(0, n));
    testing::internal::CaptureStderr();
    library().loadSoundBank(folder.wide("cut.dat"));
    std::string log = testing::internal::GetCapturedStderr();
    uint32_t plays = 0;
    for (const wchar_t *name : {L"a", L"b"})
      plays += audio::Player::instance().playSound(*database, Symbol::intern(name), effects) != 0;
    audio::Player::instance().stopAll();
    // Sounds are unloaded after every prefix, so the next load starts from an empty library.
    database->unload(CorvaneDatabase::LOAD_SOUNDS);
    if (n == whole.size()) {
      EXPECT_EQ(plays, 2u);
      EXPECT_EQ(log, "");
    } else if (n > 4) {
      EXPECT_NE(log.find("is damaged"), std::string::npos) << n;
      EXPECT_EQ(log.find("is damaged"), log.rfind("is damaged")) << n;
    }
  }
}

// Each case writes its value little-endian at its offset in the header of a good tone, loads the
// result as the sound "bad", and expects chunk() to return null with a "Sound does not decode"
// report. The bank itself still loads, because the refusal happens when the sound is decoded, not
// when the bank is read.
TEST_F(AudioTest, ASoundWithImpossibleFormatFieldsIsRefusedBeforeTheMixerSeesIt) {
  ASSERT_TRUE(opened);
  const std::string good = bytesOf(toneEntry(L"x", 0.05f).wav);
  struct Case {
    const char *what;
    uint32_t offset, size, value;
  };
  // Offsets into the canonical 44-byte header.
  const Case cases[] = {{"rate 0x7FFFFFFF", 24, 4, 0x7FFFFFFFu},
                        {"rate 0", 24, 4, 0},
                        {"no channels", 22, 2, 0},
                        {"200 channels", 22, 2, 200},
                        {"3 bits", 34, 2, 3},
                        {"block align 0", 32, 2, 0},
                        {"byte rate huge", 28, 4, 0xFFFFFFF0u},
                        {"fmt chunk past the end", 16, 4, 0x7FFFFFF0u},
                        {"no RIFF", 0, 4, 0x46464952u + 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string wav = good;
    for (uint32_t i = 0; i < c.size; ++i)
      wav[c.offset + i] = char(c.value >> (8 * i));
    std::string head = bankOf({{L"bad", {0, 0}}}, "", 1);
    folder.write("bad.dat",
                 bankOf({{L"bad", {uint32_t(head.size()), uint32_t(wav.size())}}}, wav, 1));
    ASSERT_TRUE(library().loadSoundBank(folder.wide("bad.dat")));
    testing::internal::CaptureStderr();
    EXPECT_EQ(library().lookup(Symbol::intern(L"bad"))->chunk(), nullptr);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Sound does not decode: bad"), std::string::npos) << log;
    // Unloading here keeps one case's "bad" from still being loaded when the next case runs.
    database->unload(CorvaneDatabase::LOAD_SOUNDS);
  }
  // The unchanged sound decodes.
  std::string head = bankOf({{L"good", {0, 0}}}, "", 1);
  // The same header, unchanged, decodes, so the refusals above come from the changed fields alone.
  folder.write("good.dat",
               bankOf({{L"good", {uint32_t(head.size()), uint32_t(good.size())}}}, good, 1));
  ASSERT_TRUE(library().loadSoundBank(folder.wide("good.dat")));
  EXPECT_NE(library().lookup(Symbol::intern(L"good"))->chunk(), nullptr);
}

TEST_F(AudioTest, ASoundThatDoesNotDecodeIsReportedAndPlaysNothing) {
  ASSERT_TRUE(opened);
  std::string junk(64, 'j');
  std::string head = bankOf({{L"junk", {0, 0}}}, "", 1);
  folder.write("junk.dat", bankOf({{L"junk", {uint32_t(head.size()), 64}}}, junk, 1));
  ASSERT_TRUE(library().loadSoundBank(folder.wide("junk.dat")));
  testing::internal::CaptureStderr();
  // The sound is played twice but reported once. The check below requires the first and last
  // "Sound does not decode" to be the same match.
  EXPECT_EQ(audio::Player::instance().playSound(*database, Symbol::intern(L"junk"), effects), 0u);
  EXPECT_EQ(audio::Player::instance().playSound(*database, Symbol::intern(L"junk"), effects), 0u);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Sound does not decode: junk"), std::string::npos) << log;
  EXPECT_EQ(log.find("Sound does not decode"), log.rfind("Sound does not decode"));
}

TEST_F(AudioTest, AMissingBankIsReportedAndNothingPlays) {
  testing::internal::CaptureStderr();
  // The file is never written, so the load fails. A play afterwards, here with group 0, returns no
  // id.
  EXPECT_FALSE(library().loadSoundBank(folder.wide("none.dat")));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Sound bank cannot be opened"), std::string::npos) << log;
  EXPECT_EQ(audio::Player::instance().playSound(*database, Symbol::intern(L"beep"), 0), 0u);
}
