#pragma once
// Measures of sounds for tests that listen: where the energy of a stretch of
// samples lies in frequency (bands of a fraction of an octave), how its level moves over
// time, distances between two such measures, and the onsets in a recording.

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// In place, the length a power of two.
inline void fourier(std::vector<std::complex<float>> &a) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1)
      j ^= bit;
    j ^= bit;
    if (i < j)
      std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const float angle = -2.0f * float(M_PI) / float(len);
    const std::complex<float> step(std::cos(angle), std::sin(angle));
    for (size_t i = 0; i < n; i += len) {
      std::complex<float> w(1.0f, 0.0f);
      for (size_t k = 0; k < len / 2; ++k) {
        const std::complex<float> u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= step;
      }
    }
  }
}

// The power spectrum of samples, averaged over Hann-windowed frames of 1024
// (a shorter stretch is padded with silence): 513 bins from 0 Hz to half the
// rate.
inline std::vector<double> powerSpectrum(const float *samples, size_t count) {
  constexpr size_t N = 1024;
  std::vector<double> power(N / 2 + 1, 0.0);
  std::vector<std::complex<float>> frame(N);
  for (size_t at = 0; at == 0 || at + N / 2 < count; at += N / 2) {
    for (size_t i = 0; i < N; ++i) {
      const float hann = 0.5f - 0.5f * std::cos(2.0f * float(M_PI) * float(i) / float(N));
      frame[i] = at + i < count ? samples[at + i] * hann : 0.0f;
    }
    fourier(frame);
    for (size_t k = 0; k <= N / 2; ++k)
      power[k] += double(std::norm(frame[k]));
  }
  return power;
}

// The frequency of the strongest bin.
inline float strongestFrequency(const float *samples, size_t count, uint32_t rate) {
  const std::vector<double> power = powerSpectrum(samples, count);
  const size_t best = size_t(std::max_element(power.begin() + 1, power.end()) - power.begin());
  return float(best) * float(rate) / 1024.0f;
}

// The share of the energy in each band of 1/perOctave octave from 50 Hz up
// to half the rate (the shares sum to 1; all 0 for silence).
inline std::vector<double> bandShares(const float *samples, size_t count, uint32_t rate,
                                      int perOctave = 6) {
  const std::vector<double> power = powerSpectrum(samples, count);
  const size_t bandCount =
      size_t(std::ceil(float(perOctave) * std::log2(0.5f * float(rate) / 50.0f)));
  std::vector<double> bands(std::max<size_t>(bandCount, 1), 0.0);
  double total = 0.0;
  for (size_t k = 1; k < power.size(); ++k) {
    const float hz = float(k) * float(rate) / 1024.0f;
    if (hz < 50.0f)
      continue;
    const size_t band =
        std::min(bands.size() - 1, size_t(float(perOctave) * std::log2(hz / 50.0f)));
    bands[band] += power[k];
    total += power[k];
  }
  if (total > 0.0)
    for (double &b : bands)
      b /= total;
  return bands;
}

// Half the summed difference of two band shares: 0 for the same spread of
// energy, 1 when the two share no band.
inline double spectralDistance(const std::vector<double> &a, const std::vector<double> &b) {
  double d = 0.0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    d += std::fabs(a[i] - b[i]);
  return 0.5 * d;
}

// The spectral distance with the second spread moved up or down by up to
// `shift` bands where that brings them closest: the difference in timbre,
// whatever the pitch. One tone played at other pitches stays one timbre.
inline double timbreDistance(const std::vector<double> &a, const std::vector<double> &b,
                             int shift = 12) {
  double best = 1.0;
  const int n = int(std::min(a.size(), b.size()));
  for (int s = -shift; s <= shift; ++s) {
    double d = 0.0;
    for (int i = 0; i < n; ++i) {
      const int j = i + s;
      d += std::fabs(a[size_t(i)] - (j >= 0 && j < n ? b[size_t(j)] : 0.0));
    }
    // Energy shifted out of the range counts as unmatched too.
    for (int j = 0; j < n; ++j)
      if (j - s < 0 || j - s >= n)
        d += b[size_t(j)];
    best = std::min(best, 0.5 * d);
  }
  return best;
}

// The largest magnitude in each stretch of `step` samples.
inline std::vector<float> levels(const float *samples, size_t count, size_t step) {
  std::vector<float> out;
  for (size_t at = 0; at < count; at += step) {
    float peak = 0.0f;
    for (size_t i = at; i < std::min(count, at + step); ++i)
      peak = std::max(peak, std::fabs(samples[i]));
    out.push_back(peak);
  }
  return out;
}

// Two level curves compared in decibels below each one's own peak (1 at
// the peak, 0 at 60 dB below it or quieter), laid from their starts, the
// shorter going on in silence: their mean difference, 0 for the same shape,
// towards 1 for one loud where the other is quiet.
inline double envelopeDistance(std::vector<float> a, std::vector<float> b) {
  for (std::vector<float> *curve : {&a, &b}) {
    const float peak = curve->empty() ? 0.0f : *std::max_element(curve->begin(), curve->end());
    for (float &v : *curve)
      v = peak > 0.0f && v > 0.0f ? std::max(0.0f, 1.0f + std::log10(v / peak) / 3.0f) : 0.0f;
  }
  const size_t n = std::max(a.size(), b.size());
  a.resize(n, 0.0f);
  b.resize(n, 0.0f);
  double d = 0.0;
  for (size_t i = 0; i < n; ++i)
    d += std::fabs(double(a[i]) - double(b[i]));
  return n ? d / double(n) : 0.0;
}

// Where new sounds begin in a recording: the stretches of `step` samples
// whose level is above `floor` and at least `rise` times the highest of the
// `memory` stretches before it. Consecutive rising stretches count once.
inline std::vector<size_t> onsets(const std::vector<float> &levelCurve, float floor, float rise,
                                  size_t memory) {
  std::vector<size_t> found;
  bool rising = false;
  for (size_t i = 0; i < levelCurve.size(); ++i) {
    float before = 0.0f;
    for (size_t j = i > memory ? i - memory : 0; j < i; ++j)
      before = std::max(before, levelCurve[j]);
    const bool onset = levelCurve[i] > floor && levelCurve[i] >= rise * before;
    if (onset && !rising)
      found.push_back(i);
    rising = onset;
  }
  return found;
}

// Mono samples in -1..1 from a 16-bit PCM WAV file of one or two channels
// (the two averaged); empty, with the reason, when it is not one.
inline std::vector<float> wavSamples(const uint8_t *bytes, size_t size, uint16_t &channels,
                                     uint32_t &rate, std::string &error) {
  auto u16 = [&](size_t at) { return uint16_t(bytes[at] | bytes[at + 1] << 8); };
  auto u32 = [&](size_t at) { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; };
  std::vector<float> out;
  if (size < 44 || std::string(reinterpret_cast<const char *>(bytes), 4) != "RIFF" ||
      std::string(reinterpret_cast<const char *>(bytes) + 8, 8) != "WAVEfmt " ||
      std::string(reinterpret_cast<const char *>(bytes) + 36, 4) != "data") {
    error = "not a canonical WAV file";
    return out;
  }
  channels = u16(22);
  rate = u32(24);
  const uint32_t data = u32(40);
  if (u16(20) != 1 || u16(34) != 16 || (channels != 1 && channels != 2) || 44 + data > size) {
    error = "not 16-bit PCM of one or two channels";
    return out;
  }
  const size_t frames = data / 2 / channels;
  for (size_t f = 0; f < frames; ++f) {
    float sum = 0.0f;
    for (uint16_t c = 0; c < channels; ++c)
      sum += float(int16_t(u16(44 + 2 * (f * channels + c))));
    out.push_back(sum / float(channels) / 32768.0f);
  }
  return out;
}

} // namespace testing_support
