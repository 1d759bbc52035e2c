#pragma once
// The building blocks the sounds are made of: envelopes that rise and fall,
// gliding pitches, tones of several partials (or frequency modulation for
// bells and metal), filtered and shaped noise, and scatters of short pings,
// all layered into one mix that is scaled to a chosen peak. Everything is
// deterministic: the noise comes from the mix's own seeded generator.

#include "container/Vector.h"

#include <array>
#include <cstdint>

namespace soundpack {

// Amplitude over a layer's time: a rise from silence, an optional hold at
// full, then an exponential fall.
struct Envelope {
  float attack = 0.005f; // seconds from silence to full
  float hold = 0.0f;     // seconds at full
  float decay = 0.3f;    // seconds to fall by 60 dB after the hold
  float at(float t) const;
  // Where it has fallen by 60 dB.
  float length() const { return attack + hold + decay; }
};

// A frequency moving from one value to another (evenly in pitch) over some
// seconds, then staying, with an optional vibrato around it.
struct Glide {
  float from = 440.0f;
  float to = 0.0f; // 0: stays at `from`
  float seconds = 0.0f;
  float vibratoRate = 0.0f;  // Hz
  float vibratoDepth = 0.0f; // of the frequency, 0..1
  float at(float t) const;
};

// One partial of a tone: its frequency as a multiple of the fundamental,
// its gain, and how many times faster than the tone it dies away.
struct Partial {
  float ratio = 0.0f; // 0: unused
  float gain = 0.0f;
  float fade = 1.0f;
};
using Partials = std::array<Partial, 6>;

// A pitched layer.
struct Tone {
  float start = 0.0f; // seconds into the mix
  Glide pitch;
  Envelope envelope;
  float gain = 1.0f;
  Partials partials = {Partial{1.0f, 1.0f, 1.0f}};
  // Frequency modulation of every partial: the modulator runs at
  // fmRatio x the fundamental; its index falls from fmIndex by 60 dB over
  // fmDecay seconds (0: stays).
  float fmRatio = 0.0f;
  float fmIndex = 0.0f;
  float fmDecay = 0.0f;
  // Amplitude wobble: rate in Hz, depth 0..1.
  float tremoloRate = 0.0f;
  float tremoloDepth = 0.0f;
  // Stereo place, -1 left to +1 right, moving by panMove over the layer.
  float pan = 0.0f;
  float panMove = 0.0f;
};

// A noise layer, filtered by a resonant filter whose frequency glides.
struct Noise {
  enum Filter { NONE, LOW_PASS, BAND_PASS, HIGH_PASS };
  float start = 0.0f;
  Envelope envelope;
  float gain = 1.0f;
  Filter filter = NONE;
  Glide cutoff;
  float resonance = 0.7f; // the filter's Q
  // 0: steady hiss; above 0, that many random pops a second instead
  // (crackle, sizzle).
  float crackle = 0.0f;
  float pan = 0.0f;
  float panMove = 0.0f;
};

// Short decaying pings at random times and pitches over a span, denser at
// its beginning: shards of glass, sparkles of ice.
struct Scatter {
  float start = 0.0f;
  float span = 0.3f;
  uint32_t count = 20;
  float lowHz = 2000.0f;
  float highHz = 6000.0f;
  float decay = 0.06f; // each ping's 60 dB fall
  float gain = 0.5f;
  float spread = 0.0f; // stereo: pings placed at random within +-spread
};

class Mix {
public:
  Mix(float seconds, uint16_t channels = 1, uint32_t seed = 1, uint32_t sampleRate = 22050);

  void add(const Tone &tone);
  void add(const Noise &noise);
  void add(const Scatter &scatter);

  uint32_t frames() const { return m_left.size(); }
  uint16_t channels() const { return m_channels; }
  uint32_t sampleRate() const { return m_rate; }

  // The whole 16-bit PCM WAV file, scaled so that its largest sample is
  // `peak` of full scale (0..1), with a short fade at each end so that it
  // starts and ends in silence.
  container::Vector<uint8_t> wav(float peak) const;

private:
  // Uniform in [-1, 1).
  float noise();
  float uniform() { return 0.5f * (noise() + 1.0f); }
  // Adds the value at frame i, placed at the pan.
  void put(uint32_t i, float value, float pan);
  // The frames a layer from `start` lasting `seconds` covers, clipped to the mix.
  void span(float start, float seconds, uint32_t &first, uint32_t &end) const;

  uint16_t m_channels;
  uint32_t m_rate;
  uint32_t m_state;
  container::Vector<float> m_left, m_right;
};

} // namespace soundpack
