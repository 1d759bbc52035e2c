// The synthesiser's building blocks measured on what they render: filters
// put the noise's energy where they should, glides start and end at their
// pitches, envelopes fall by 60 dB over their decay, pans place the sound,
// and a mix is scaled to its peak and seeded the same every time.

#include "Synth.h"
#include "support/SoundSpectra.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testing_support;
using soundpack::Mix;
using soundpack::Noise;
using soundpack::Tone;

namespace {

struct Rendered {
  uint16_t channels = 0;
  uint32_t rate = 0;
  std::vector<float> mono;
  std::vector<int16_t> raw; // interleaved
};

Rendered render(const Mix &mix, float peak = 0.5f) {
  const container::Vector<uint8_t> wav = mix.wav(peak);
  Rendered r;
  std::string error;
  r.mono = wavSamples(wav.data(), wav.size(), r.channels, r.rate, error);
  EXPECT_TRUE(error.empty()) << error;
  for (uint32_t i = 44; i + 1 < wav.size(); i += 2)
    r.raw.push_back(int16_t(wav[i] | wav[i + 1] << 8));
  return r;
}

// The share of the energy below the frequency.
double shareBelow(const Rendered &r, float hz) {
  const std::vector<double> power = powerSpectrum(r.mono.data(), r.mono.size());
  double below = 0.0, total = 0.0;
  for (size_t k = 1; k < power.size(); ++k) {
    total += power[k];
    if (float(k) * float(r.rate) / 1024.0f < hz)
      below += power[k];
  }
  return below / total;
}

} // namespace

TEST(Synth, FiltersPutTheNoiseEnergyOnTheirSideOfTheCutoff) {
  const struct {
    Noise::Filter filter;
    float cutoff;
    float lowEdge, highEdge; // the band that must hold most of the energy
  } cases[] = {
      {Noise::LOW_PASS, 500.0f, 0.0f, 1000.0f},
      {Noise::HIGH_PASS, 4000.0f, 2000.0f, 11025.0f},
      {Noise::BAND_PASS, 1500.0f, 750.0f, 3000.0f},
  };
  for (const auto &c : cases) {
    Mix mix(0.5f, 1, 7);
    Noise n;
    n.envelope = {0.01f, 0.4f, 0.05f};
    n.filter = c.filter;
    n.cutoff.from = c.cutoff;
    n.resonance = c.filter == Noise::BAND_PASS ? 2.0f : 0.7f;
    mix.add(n);
    const Rendered r = render(mix);
    const double inside = shareBelow(r, c.highEdge) - shareBelow(r, c.lowEdge);
    EXPECT_GT(inside, 0.8) << "filter " << int(c.filter);
  }
}

TEST(Synth, AGlideStartsAtItsFirstPitchAndEndsAtItsLast) {
  for (const float from : {300.0f, 2000.0f}) {
    const float to = from == 300.0f ? 1200.0f : 500.0f;
    Mix mix(0.6f, 1);
    Tone t;
    t.pitch = {from, to, 0.4f};
    t.envelope = {0.005f, 0.5f, 0.05f};
    mix.add(t);
    const Rendered r = render(mix);
    // One analysis bin is 21.5 Hz; over the first 23 ms the pitch has moved
    // by less than a tenth.
    EXPECT_NEAR(strongestFrequency(r.mono.data(), 512, r.rate), from, 0.12f * from);
    const size_t window = 2048;
    EXPECT_NEAR(strongestFrequency(r.mono.data() + r.mono.size() - 2 * window, window, r.rate), to,
                25.0f);
  }
}

TEST(Synth, AnEnvelopeRisesToFullAndFallsBy60DecibelsOverItsDecay) {
  const soundpack::Envelope e{0.01f, 0.02f, 0.3f};
  EXPECT_EQ(e.at(-0.001f), 0.0f);
  EXPECT_EQ(e.at(0.0f), 0.0f);
  EXPECT_NEAR(e.at(0.005f), 0.5f, 1e-5f);
  EXPECT_EQ(e.at(0.02f), 1.0f);
  EXPECT_NEAR(e.at(0.03f + 0.15f), 0.0316f, 1e-3f); // -30 dB half way
  EXPECT_NEAR(e.at(e.length()), 0.001f, 1e-5f);
}

TEST(Synth, APanHardLeftLeavesTheRightChannelSilentAndAMoveCrossesOver) {
  Mix still(0.3f, 2);
  Tone left;
  left.envelope = {0.01f, 0.1f, 0.1f};
  left.pan = -1.0f;
  still.add(left);
  const Rendered a = render(still);
  int rightPeak = 0, leftPeak = 0;
  for (size_t i = 0; i + 1 < a.raw.size(); i += 2) {
    leftPeak = std::max(leftPeak, std::abs(int(a.raw[i])));
    rightPeak = std::max(rightPeak, std::abs(int(a.raw[i + 1])));
  }
  EXPECT_GT(leftPeak, 16000);
  EXPECT_EQ(rightPeak, 0);

  Mix moving(0.4f, 2);
  Tone across;
  across.envelope = {0.01f, 0.3f, 0.08f};
  across.pan = 1.0f;
  across.panMove = -2.0f;
  moving.add(across);
  const Rendered b = render(moving);
  const size_t frames = b.raw.size() / 2;
  auto energy = [&](size_t from, size_t to, size_t channel) {
    double e = 0.0;
    for (size_t f = from; f < to; ++f)
      e += double(b.raw[2 * f + channel]) * double(b.raw[2 * f + channel]);
    return e;
  };
  EXPECT_GT(energy(0, frames / 4, 1), 4.0 * energy(0, frames / 4, 0));
  EXPECT_GT(energy(3 * frames / 4, frames, 0), 4.0 * energy(3 * frames / 4, frames, 1));
}

TEST(Synth, AMixIsScaledToItsPeakAndStartsAndEndsInSilence) {
  for (const float peak : {0.15f, 0.5f, 1.0f}) {
    Mix mix(0.2f, 1, 3);
    Noise loud;
    loud.envelope = {0.0f, 0.3f, 0.1f}; // full from the first sample to past the end
    loud.gain = 40.0f;
    mix.add(loud);
    const Rendered r = render(mix, peak);
    int largest = 0;
    for (int16_t v : r.raw)
      largest = std::max(largest, std::abs(int(v)));
    EXPECT_EQ(largest, int(std::lround(32767.0f * peak))) << peak;
    EXPECT_EQ(r.raw.front(), 0);
    EXPECT_EQ(r.raw.back(), 0);
  }
}

TEST(Synth, TheSameSeedGivesTheSameNoiseAndAnotherSeedOther) {
  auto bytes = [](uint32_t seed) {
    Mix mix(0.1f, 1, seed);
    Noise n;
    n.envelope = {0.005f, 0.05f, 0.04f};
    n.crackle = 2000.0f;
    mix.add(n);
    const container::Vector<uint8_t> wav = mix.wav(0.5f);
    return std::vector<uint8_t>(wav.begin(), wav.end());
  };
  EXPECT_EQ(bytes(5), bytes(5));
  EXPECT_NE(bytes(5), bytes(6));
}
