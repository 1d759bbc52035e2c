/*
 * Turns the layer descriptions into samples. Each add call walks the frames its layer covers,
 * computes the layer's value from envelope, pitch glide and partials or filtered noise, and sums
 * it into the two channel buffers through put. One xorshift state per mix feeds the hiss, the
 * crackle and the scatters, so the order of add calls decides which random values each layer
 * draws. wav scales the summed buffers to the chosen peak, fades both ends and hands the 16-bit
 * samples to wavOf.
 */
#include "Synth.h"

#include "SoundMaker.h"

#include <algorithm>
#include <cmath>

namespace soundpack {

namespace {

constexpr float TWO_PI = 6.28318531f;
// ln(1000): an exponential fall by 60 dB.
constexpr float FALL_60DB = 6.90775528f;

// The curve e^(-6.9 t / seconds) reaches 1/1000 (-60 dB) exactly at t = seconds; halfway there it
// is about 0.032. A duration of zero or less gives silence at once.
float fallOver(float t, float seconds) {
  return seconds > 0.0f ? std::exp(-FALL_60DB * t / seconds) : 0.0f;
}

// A resonant filter in the trapezoidal state-variable form, which stays
// stable while its frequency moves.
struct StateVariableFilter {
  float ic1 = 0.0f, ic2 = 0.0f;
  // The low, band (at unit gain in its centre) and high outputs of one step.
  void step(float x, float hz, float q, float rate, float &low, float &band, float &high) {
    // The prewarped gain tan(pi f / rate); clamping the frequency to 0.45 of the rate keeps tan
    // away from its pole at half the rate. For example, 1000 Hz at 22050 gives about 0.143.
    const float g = std::tan(float(M_PI) * std::clamp(hz, 10.0f, 0.45f * rate) / rate);
    // The damping is 1/Q, and the floor caps the resonance at Q 20 so that the damping never
    // reaches zero.
    const float k = 1.0f / std::max(q, 0.05f);
    const float a1 = 1.0f / (1.0f + g * (g + k));
    const float a2 = g * a1, a3 = g * a2;
    const float v3 = x - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    // The trapezoidal integrators take their new state as twice the step's value minus the old
    // state.
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    low = v2;
    band = k * v1;
    high = x - k * v1 - v2;
  }
};

} // namespace

// With an attack of 0 the rising branch is never taken, so there is no division by zero.
float Envelope::at(float t) const {
  if (t < 0.0f)
    return 0.0f;
  if (t < attack)
    return t / attack;
  if (t < attack + hold)
    return 1.0f;
  return fallOver(t - attack - hold, decay);
}

float Glide::at(float t) const {
  float f = from;
  // The glide is evenly spaced in pitch: from 200 to 800 Hz over 1 s gives 400 Hz at 0.5 s. A
  // duration of 0 jumps straight to `to`.
  if (to > 0.0f && from > 0.0f)
    f = seconds > 0.0f ? from * std::pow(to / from, std::min(t / seconds, 1.0f)) : to;
  // Vibrato is a multiplier: a depth of 0.02 swings the frequency by plus or minus 2%.
  if (vibratoDepth > 0.0f)
    f *= 1.0f + vibratoDepth * std::sin(TWO_PI * vibratoRate * t);
  return f;
}

Mix::Mix(float seconds, uint16_t channels, uint32_t seed, uint32_t sampleRate)
    : m_channels(std::clamp<uint16_t>(channels, 1, 2)), m_rate(sampleRate),
      m_state(seed ? seed : 1) {
  // The frame count truncates: 0.5 s at 22050 gives 11025 frames. Both buffers are sized even for
  // mono, so wav can read m_right unconditionally.
  const uint32_t frames = uint32_t(std::max(0.0f, seconds) * float(sampleRate));
  for (container::Vector<float> *channel : {&m_left, &m_right}) {
    channel->reserve(frames + 1);
    channel->setSize(frames);
    std::fill(channel->begin(), channel->end(), 0.0f);
  }
}

float Mix::noise() {
  // xorshift32: small, fast and the same on every machine.
  m_state ^= m_state << 13;
  m_state ^= m_state >> 17;
  m_state ^= m_state << 5;
  // The top 24 bits of the state, divided by 2^23, lie in [0, 2); subtracting 1 gives [-1, 1).
  return float(m_state >> 8) / float(1u << 23) - 1.0f;
}

void Mix::put(uint32_t i, float value, float pan) {
  if (m_channels == 1) {
    m_left[i] += value;
    return;
  }
  // Equal power across the field.
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * float(M_PI) / 4.0f;
  m_left[i] += value * std::cos(angle) * float(M_SQRT2);
  m_right[i] += value * std::sin(angle) * float(M_SQRT2);
}

void Mix::span(float start, float seconds, uint32_t &first, uint32_t &end) const {
  // The start rounds up to a whole frame, and a layer running past the mix is cut at its end.
  first = std::min(frames(), uint32_t(std::ceil(std::max(0.0f, start) * float(m_rate))));
  end = std::min(frames(), first + uint32_t(std::ceil(std::max(0.0f, seconds) * float(m_rate))));
}

void Mix::add(const Tone &tone) {
  uint32_t first = 0, end = 0;
  const float length = tone.envelope.length();
  span(tone.start, length, first, end);
  const float dt = 1.0f / float(m_rate);
  const float nyquist = 0.45f * float(m_rate);
  // Each partial keeps its own phase between frames, so a gliding pitch changes speed without
  // jumping in phase.
  float phases[std::tuple_size_v<Partials>] = {};
  float modulator = 0.0f;
  for (uint32_t i = first; i < end; ++i) {
    const float t = float(i - first) * dt;
    const float f = tone.pitch.at(t);
    const float index = tone.fmIndex * (tone.fmDecay > 0.0f ? fallOver(t, tone.fmDecay) : 1.0f);
    const float shift = index * std::sin(modulator);
    // The modulator is read before it is advanced, so the first frame has no frequency-modulation
    // shift.
    modulator = std::fmod(modulator + TWO_PI * tone.fmRatio * f * dt, TWO_PI);
    float v = 0.0f;
    for (size_t k = 0; k < tone.partials.size(); ++k) {
      const Partial &p = tone.partials[k];
      if (p.ratio <= 0.0f)
        continue;
      const float fk = f * p.ratio;
      // Partials fade out towards the top of the band rather than fold back
      // or switch on with a click as a sweep brings them in.
      const float room = std::clamp((nyquist - fk) / (0.15f * nyquist), 0.0f, 1.0f);
      if (room > 0.0f) {
        // Each partial uses the tone's envelope with its decay divided by fade: a fade of 2 dies
        // twice as fast. The floor of 0.01 avoids dividing by zero.
        Envelope own = tone.envelope;
        own.decay /= std::max(p.fade, 0.01f);
        v += room * p.gain * own.at(t) * std::sin(phases[k] + shift);
      }
      // The phase advances even while the partial is muted near the top, so it comes back in step.
      phases[k] = std::fmod(phases[k] + TWO_PI * fk * dt, TWO_PI);
    }
    if (tone.tremoloDepth > 0.0f)
      v *= 1.0f - tone.tremoloDepth * 0.5f * (1.0f - std::cos(TWO_PI * tone.tremoloRate * t));
    // The length is never zero here, because a zero length gives an empty span and the loop does
    // not run.
    put(i, tone.gain * v, tone.pan + tone.panMove * t / length);
  }
}

void Mix::add(const Noise &layer) {
  uint32_t first = 0, end = 0;
  const float length = layer.envelope.length();
  span(layer.start, length, first, end);
  const float dt = 1.0f / float(m_rate);
  // The chance of a pop per frame: 200 pops a second at 22050 gives about 0.009.
  const float popChance = layer.crackle * dt;
  StateVariableFilter filter;
  for (uint32_t i = first; i < end; ++i) {
    const float t = float(i - first) * dt;
    float x = noise();
    if (layer.crackle > 0.0f) {
      // A pop's size lies in [0.5, 1), and it takes the sign of this frame's noise value; frames
      // without a pop are silent.
      const float size = 0.5f + 0.5f * uniform();
      x = uniform() < popChance ? (x < 0.0f ? -size : size) : 0.0f;
    }
    float low = x, band = x, high = x;
    // The filter's state lives for this layer only and carries from frame to frame.
    if (layer.filter != Noise::NONE)
      filter.step(x, layer.cutoff.at(t), layer.resonance, float(m_rate), low, band, high);
    const float v = layer.filter == Noise::LOW_PASS    ? low
                    : layer.filter == Noise::BAND_PASS ? band
                    : layer.filter == Noise::HIGH_PASS ? high
                                                       : x;
    put(i, layer.gain * layer.envelope.at(t) * v, layer.pan + layer.panMove * t / length);
  }
}

void Mix::add(const Scatter &scatter) {
  for (uint32_t n = 0; n < scatter.count; ++n) {
    const float when = uniform();
    const float pitch = uniform();
    Tone ping;
    // Squaring `when` crowds the pings towards the start: half of them fall in the first quarter
    // of the span.
    ping.start = scatter.start + scatter.span * when * when;
    // Pitches are spread evenly in log frequency between lowHz and highHz.
    ping.pitch.from = scatter.lowHz * std::pow(scatter.highHz / scatter.lowHz, pitch);
    ping.envelope = {0.001f, 0.0f, scatter.decay * (0.6f + 0.8f * uniform())};
    // Later pings are fewer and fainter, as the pieces settle.
    ping.gain = scatter.gain * (0.4f + 0.6f * uniform()) * (1.0f - 0.5f * when * when);
    // A thin shard rings at an unrelated overtone too.
    ping.partials = {Partial{1.0f, 1.0f, 1.0f}, Partial{2.76f, 0.35f, 2.0f}};
    ping.pan = scatter.spread * noise();
    add(ping);
  }
}

container::Vector<uint8_t> Mix::wav(float peak) const {
  float largest = 0.0f;
  for (uint32_t i = 0; i < frames(); ++i)
    largest = std::max({largest, std::fabs(m_left[i]), std::fabs(m_right[i])});
  // A silent mix gets a scale of 0. A peak of 0.9 with a largest value of 2 gives 14745 per unit.
  const float scale = largest > 0.0f ? 32767.0f * std::clamp(peak, 0.0f, 1.0f) / largest : 0.0f;
  const float fadeIn = 0.001f * float(m_rate), fadeOut = 0.005f * float(m_rate);
  container::Vector<int16_t> samples;
  samples.reserve(frames() * m_channels + 1);
  for (uint32_t i = 0; i < frames(); ++i) {
    // The edges ramp linearly over the first 1 ms and the last 5 ms (about 22 and 110 frames at
    // 22050), so the first and last frames are 0.
    const float edge = std::min({1.0f, float(i) / fadeIn, float(frames() - 1 - i) / fadeOut});
    samples.push(int16_t(std::lround(m_left[i] * scale * edge)));
    if (m_channels == 2)
      samples.push(int16_t(std::lround(m_right[i] * scale * edge)));
  }
  return wavOf(samples.data(), frames(), m_channels, m_rate);
}

} // namespace soundpack
