// The generated sound bank listened to: every sound is a 16-bit PCM WAV
// file that rises from silence and falls back to it, peaks in the loudness
// range the game's volumes are set for without clipping, differs from every
// other sound in the spread of its energy over frequency or in the shape of
// its level over time, and comes out the same on every run.

#include "SoundCatalogue.h"
#include "support/SoundSpectra.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// Of full scale: the old stand-in tones' amplitudes, which the game's
// volumes were chosen against.
constexpr float LOWEST_PEAK = 0.15f, HIGHEST_PEAK = 0.5f;
// Two sounds tell apart when they differ by this much in spectrum or in
// envelope (each measure from 0 for the same to 1): the spectra are the
// energy shares over semitone bands of each third of the sound (so that a
// rise and a fall differ), the envelopes the levels of 5 ms stretches in
// decibels (see support/SoundSpectra.h).
constexpr double LEAST_DIFFERENCE = 0.3;

struct Heard {
  std::string name;
  uint16_t channels = 0;
  uint32_t rate = 0;
  std::vector<float> samples;    // the channels averaged
  int peak = 0;                  // the largest 16-bit magnitude of any channel
  std::vector<double> thirds[3]; // semitone band shares of each third
  std::vector<float> envelope;   // peaks of 5 ms stretches
};

// The bank's names are plain ASCII.
std::string nameOf(const soundpack::BankEntry &entry) {
  const std::wstring wide = entry.name.text();
  return std::string(wide.begin(), wide.end());
}

std::vector<Heard> hearBank() {
  std::vector<Heard> bank;
  for (const soundpack::BankEntry &entry : soundpack::defaultSounds()) {
    Heard h;
    h.name = nameOf(entry);
    std::string error;
    h.samples = wavSamples(entry.wav.data(), entry.wav.size(), h.channels, h.rate, error);
    EXPECT_TRUE(error.empty()) << h.name << ": " << error;
    for (uint32_t i = 44; i + 1 < entry.wav.size(); i += 2)
      h.peak = std::max(h.peak, std::abs(int(int16_t(entry.wav[i] | entry.wav[i + 1] << 8))));
    const size_t third = h.samples.size() / 3;
    for (size_t i = 0; i < 3; ++i)
      h.thirds[i] = bandShares(h.samples.data() + i * third, third, h.rate, 12);
    h.envelope = levels(h.samples.data(), h.samples.size(), h.rate / 200);
    bank.push_back(std::move(h));
  }
  return bank;
}

const std::vector<Heard> &bank() {
  static const std::vector<Heard> heard = hearBank();
  return heard;
}

// The mean of the thirds' spectral distances.
double spectralDistance(const Heard &a, const Heard &b) {
  double d = 0.0;
  for (size_t i = 0; i < 3; ++i)
    d += testing_support::spectralDistance(a.thirds[i], b.thirds[i]);
  return d / 3.0;
}

const Heard &sound(const std::string &name) {
  for (const Heard &h : bank())
    if (h.name == name)
      return h;
  ADD_FAILURE() << "no sound " << name;
  return bank().front();
}

} // namespace

TEST(SoundCatalogue, HoldsEveryNameTheGameAndTheEnginePlay) {
  std::vector<std::string> names;
  for (const Heard &h : bank())
    names.push_back(h.name);
  for (const char *name : {"beep",
                           "chime",
                           "noiseBurst",
                           "musicLow",
                           "musicHigh",
                           "wind",
                           "explosion",
                           "lightning",
                           "neutron",
                           "coin",
                           "chompExtend",
                           "kaching",
                           "door",
                           "clink",
                           "laser",
                           "blockHit",
                           "blockHit1",
                           "blockHit2",
                           "blockHit3",
                           "blockHit4",
                           "blockHit5",
                           "blockHit6",
                           "blockHit7",
                           "stoneClack",
                           "roundBlock",
                           "freeze",
                           "glassBreaks",
                           "ballAppear",
                           "ballDie",
                           "ballDieLava",
                           "powerUp",
                           "powerDown",
                           "loseShield",
                           "tar",
                           "shakeOffTar",
                           "teleportBegin",
                           "teleportEnd",
                           "acquireBonus",
                           "levelComplete",
                           "secret",
                           "click",
                           "flyingSaucerFast",
                           "flyingSaucerFastRightLeft",
                           "flyingSaucer",
                           "intro",
                           "highScore",
                           "extraLife",
                           "tap",
                           "wormDie",
                           "killTar",
                           "waterDrop"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a name twice";
}

TEST(SoundCatalogue, EverySoundIsShortPcmAtTheBankRateAndPeaksInRangeWithoutClipping) {
  for (const Heard &h : bank()) {
    SCOPED_TRACE(h.name);
    EXPECT_EQ(h.rate, 22050u);
    EXPECT_TRUE(h.channels == 1 || h.channels == 2);
    const float seconds = float(h.samples.size()) / float(h.rate);
    EXPECT_GT(seconds, 0.03f);
    EXPECT_LT(seconds, 2.0f);
    EXPECT_GE(h.peak, int(LOWEST_PEAK * 32767.0f));
    EXPECT_LE(h.peak, int(HIGHEST_PEAK * 32767.0f) + 1);
    EXPECT_LT(h.peak, 32767) << "clips";
  }
}

// A rise from silence to the loudest point and a fall back to silence, not a
// held level with the corners cut (as a plain tone with short fades, at its
// peak nearly all along): the level spends less than half the sound within
// 10% of its peak, and the last quarter is well below it.
TEST(SoundCatalogue, EverySoundHasAnAttackAndADecayRatherThanAFlatTop) {
  for (const Heard &h : bank()) {
    SCOPED_TRACE(h.name);
    const std::vector<float> &level = h.envelope;
    ASSERT_GE(level.size(), 4u);
    const float top = *std::max_element(level.begin(), level.end());
    const float first = std::fabs(h.samples.front()), last = std::fabs(h.samples.back());
    EXPECT_LT(first, 0.01f * top) << "starts with a click";
    EXPECT_LT(last, 0.01f * top) << "ends with a click";
    EXPECT_LT(level.back(), 0.1f * top) << "stops short";
    const size_t loud =
        size_t(std::count_if(level.begin(), level.end(), [&](float v) { return v >= 0.9f * top; }));
    EXPECT_LT(double(loud), double(level.size()) / 2.0) << "flat top";
    const float tail = *std::max_element(level.end() - long(level.size() / 4), level.end());
    EXPECT_LT(tail, 0.6f * top) << "no decay";
  }
}

// Each pair apart by the stated distance in spectrum or envelope; the
// closest pair is named when one is not.
TEST(SoundCatalogue, EveryPairOfSoundsDiffersInSpectrumOrEnvelope) {
  const std::vector<Heard> &heard = bank();
  double closest = 2.0;
  std::string pair;
  for (size_t a = 0; a < heard.size(); ++a)
    for (size_t b = a + 1; b < heard.size(); ++b) {
      const double d = std::max(spectralDistance(heard[a], heard[b]),
                                envelopeDistance(heard[a].envelope, heard[b].envelope));
      if (d < closest) {
        closest = d;
        pair = heard[a].name + " and " + heard[b].name;
      }
    }
  EXPECT_GE(closest, LEAST_DIFFERENCE) << pair;
}

// The bonus notes climb a major scale from C: each hit's strongest
// frequency is the scale's next note.
TEST(SoundCatalogue, TheBlockHitsClimbAMajorScale) {
  const char *hits[] = {"blockHit",  "blockHit1", "blockHit2", "blockHit3",
                        "blockHit4", "blockHit5", "blockHit6", "blockHit7"};
  const float scale[] = {523.25f, 587.33f, 659.26f, 698.46f, 783.99f, 880.0f, 987.77f, 1046.5f};
  for (size_t i = 0; i < 8; ++i) {
    const Heard &h = sound(hits[i]);
    // Within one bin of the analysis (21.5 Hz).
    EXPECT_NEAR(strongestFrequency(h.samples.data(), h.samples.size(), h.rate), scale[i], 22.0f)
        << hits[i];
  }
}

// Sounds named for a direction go that way: the energy of the first and the
// last third of the sound in sixth-octave bands, compared by mean band.
TEST(SoundCatalogue, RisingSoundsRiseAndFallingSoundsFall) {
  auto centre = [](const Heard &h, size_t from, size_t to) {
    const std::vector<double> bands = bandShares(h.samples.data() + from, to - from, h.rate);
    double c = 0.0;
    for (size_t i = 0; i < bands.size(); ++i)
      c += double(i) * bands[i];
    return c;
  };
  const struct {
    const char *name;
    bool rises;
  } cases[] = {{"powerUp", true},   {"powerDown", false},    {"ballAppear", true},
               {"waterDrop", true}, {"teleportBegin", true}, {"ballDie", false},
               {"neutron", false},  {"laser", false}};
  for (const auto &c : cases) {
    const Heard &h = sound(c.name);
    const size_t third = h.samples.size() / 3;
    const double early = centre(h, 0, third), late = centre(h, 2 * third, h.samples.size());
    if (c.rises)
      EXPECT_GT(late, early + 2.0) << c.name;
    else
      EXPECT_LT(late, early - 2.0) << c.name;
  }
}

TEST(SoundCatalogue, TheSaucerRacingRightToLeftStartsOnTheRightAndEndsOnTheLeft) {
  for (const soundpack::BankEntry &entry : soundpack::defaultSounds()) {
    if (nameOf(entry) != "flyingSaucerFastRightLeft")
      continue;
    ASSERT_EQ(entry.wav[22], 2) << "stereo";
    const uint32_t frames = (entry.wav.size() - 44) / 4;
    auto energy = [&](uint32_t from, uint32_t to, int channel) {
      double e = 0.0;
      for (uint32_t f = from; f < to; ++f) {
        const uint32_t at = 44 + 4 * f + 2 * uint32_t(channel);
        const double v = int16_t(entry.wav[at] | entry.wav[at + 1] << 8);
        e += v * v;
      }
      return e;
    };
    const uint32_t third = frames / 3;
    EXPECT_GT(energy(0, third, 1), 2.0 * energy(0, third, 0));
    EXPECT_GT(energy(2 * third, frames, 0), 2.0 * energy(2 * third, frames, 1));
    return;
  }
  FAIL() << "no flyingSaucerFastRightLeft";
}

TEST(SoundCatalogue, TheSameBankComesOutOnEveryRun) {
  const container::Vector<soundpack::BankEntry> first = soundpack::defaultSounds();
  const container::Vector<soundpack::BankEntry> second = soundpack::defaultSounds();
  ASSERT_EQ(first.size(), second.size());
  for (uint32_t i = 0; i < first.size(); ++i) {
    ASSERT_EQ(first[i].wav.size(), second[i].wav.size());
    EXPECT_TRUE(std::equal(first[i].wav.begin(), first[i].wav.end(), second[i].wav.begin()))
        << nameOf(first[i]);
  }
}
