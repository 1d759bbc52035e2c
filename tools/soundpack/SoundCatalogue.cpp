#include "SoundCatalogue.h"

#include "Synth.h"

#include <algorithm>

namespace soundpack {

namespace {

using Wav = container::Vector<uint8_t>;

// Equal-tempered notes.
constexpr float G4 = 392.00f, A4 = 440.00f, B4 = 493.88f;
constexpr float C5 = 523.25f, D5 = 587.33f, E5 = 659.26f, F5 = 698.46f, G5 = 783.99f;
constexpr float A5 = 880.00f, B5 = 987.77f, C6 = 1046.50f, D6 = 1174.66f, E6 = 1318.51f;
constexpr float G6 = 1567.98f, C7 = 2093.00f, E7 = 2637.02f;

// A bar struck with a hard mallet: a click of the mallet, then a tone whose
// upper partials die before the fundamental.
void struck(Mix &m, float start, float hz, float decay, float gain = 1.0f, float pan = 0.0f) {
  Tone bar;
  bar.start = start;
  bar.pitch.from = hz;
  bar.envelope = {0.002f, 0.0f, decay};
  bar.gain = gain;
  bar.partials = {Partial{1.0f, 1.0f, 1.0f}, Partial{2.0f, 0.3f, 2.5f}, Partial{3.93f, 0.2f, 4.0f},
                  Partial{9.0f, 0.06f, 8.0f}};
  bar.pan = pan;
  m.add(bar);
  Noise mallet;
  mallet.start = start;
  mallet.envelope = {0.0005f, 0.0f, 0.02f};
  mallet.gain = 0.35f * gain;
  mallet.filter = Noise::BAND_PASS;
  mallet.cutoff.from = 3.0f * hz;
  mallet.resonance = 1.5f;
  mallet.pan = pan;
  m.add(mallet);
}

// A bell: frequency modulation at an unrelated ratio gives the clangy
// overtones, which fade faster than the hum.
void bell(Mix &m, float start, float hz, float decay, float gain = 1.0f, float pan = 0.0f) {
  Tone b;
  b.start = start;
  b.pitch.from = hz;
  b.envelope = {0.001f, 0.0f, decay};
  b.gain = gain;
  b.partials = {Partial{1.0f, 1.0f, 1.0f}, Partial{2.0f, 0.2f, 2.0f}};
  b.fmRatio = 3.5f;
  // High bells clang less, so that their sidebands stay within the band.
  b.fmIndex = 2.0f * std::min(1.0f, 1200.0f / hz);
  b.fmDecay = 0.6f * decay;
  b.pan = pan;
  m.add(b);
}

// A brassy note of a fanfare: bright harmonics, a breathy swell and a
// little vibrato while it is held.
void horn(Mix &m, float start, float hz, float hold, float gain = 1.0f, float pan = 0.0f) {
  Tone h;
  h.start = start;
  h.pitch = {hz, 0.0f, 0.0f, 5.5f, hold > 0.2f ? 0.006f : 0.0f};
  h.envelope = {0.025f, hold, 0.35f};
  h.gain = gain;
  h.partials = {Partial{1.0f, 1.0f, 1.0f},  Partial{2.0f, 0.6f, 1.3f},  Partial{3.0f, 0.4f, 1.6f},
                Partial{4.0f, 0.25f, 2.0f}, Partial{5.0f, 0.15f, 2.5f}, Partial{6.0f, 0.08f, 3.0f}};
  h.pan = pan;
  m.add(h);
}

// A tone sliding from one pitch to another.
Tone sweep(float start, float from, float to, float seconds, Envelope envelope, float gain = 1.0f) {
  Tone s;
  s.start = start;
  s.pitch = {from, to, seconds};
  s.envelope = envelope;
  s.gain = gain;
  return s;
}

// A burst of noise through a filter whose frequency glides.
Noise hiss(float start, Noise::Filter filter, float from, float to, float seconds,
           Envelope envelope, float gain = 1.0f, float resonance = 0.7f) {
  Noise n;
  n.start = start;
  n.filter = filter;
  n.cutoff = {from, to, seconds};
  n.envelope = envelope;
  n.gain = gain;
  n.resonance = resonance;
  return n;
}

// A tone of odd harmonics, hollow and buzzy like a square wave.
Partials hollow() {
  return {Partial{1.0f, 1.0f, 1.0f}, Partial{3.0f, 0.33f, 1.0f}, Partial{5.0f, 0.2f, 1.0f},
          Partial{7.0f, 0.14f, 1.0f}};
}

// --- The engine's own sounds -------------------------------------------

// A short electronic beep.
Wav beep() {
  Mix m(0.16f);
  Tone t = sweep(0.0f, 1000.0f, 0.0f, 0.0f, {0.004f, 0.03f, 0.12f});
  t.partials = hollow();
  m.add(t);
  return m.wav(0.5f);
}

// A light chime: two small bells a fifth apart, the higher one to the right.
Wav chime() {
  Mix m(1.0f, 2, 2);
  bell(m, 0.0f, D6, 0.9f, 1.0f, -0.4f);
  bell(m, 0.04f, 1760.0f, 0.6f, 0.5f, 0.4f);
  return m.wav(0.4f);
}

// A plain puff of noise.
Wav noiseBurst() {
  Mix m(0.26f, 1, 3);
  m.add(hiss(0.0f, Noise::LOW_PASS, 4000.0f, 1500.0f, 0.25f, {0.01f, 0.02f, 0.22f}));
  return m.wav(0.4f);
}

// The music's low part: a soft plucked bass walking down two notes.
Wav musicLow() {
  Mix m(1.0f, 2, 4);
  for (int n = 0; n < 2; ++n) {
    Tone t = sweep(0.5f * float(n), n == 0 ? 220.0f : 196.0f, 0.0f, 0.0f, {0.02f, 0.05f, 0.45f});
    t.partials = {Partial{1.0f, 1.0f, 1.0f}, Partial{2.0f, 0.3f, 2.0f}, Partial{3.0f, 0.1f, 3.0f}};
    t.pan = n == 0 ? -0.2f : 0.2f;
    m.add(t);
  }
  return m.wav(0.3f);
}

// The music's high part: a gentle rising arpeggio of bells.
Wav musicHigh() {
  Mix m(1.0f, 2, 5);
  const float notes[] = {330.0f, 415.3f, 494.0f, 659.3f};
  for (int n = 0; n < 4; ++n)
    bell(m, 0.22f * float(n), notes[n], 0.35f, 0.7f, -0.5f + 0.33f * float(n));
  return m.wav(0.3f);
}

// A gust: low noise swelling and fading, its pitch wandering.
Wav wind() {
  Mix m(1.0f, 1, 6);
  Noise gust = hiss(0.0f, Noise::BAND_PASS, 300.0f, 700.0f, 0.5f, {0.4f, 0.1f, 0.5f}, 1.0f, 1.2f);
  gust.cutoff.vibratoRate = 1.5f;
  gust.cutoff.vibratoDepth = 0.3f;
  m.add(gust);
  return m.wav(0.15f);
}

// --- Bombs, bolts, neutrons, coins ---------------------------------------

// A low thud with a crack on top and a long rumble after it.
Wav explosion() {
  Mix m(1.2f, 1, 7);
  m.add(sweep(0.0f, 110.0f, 35.0f, 0.35f, {0.004f, 0.03f, 0.5f}));
  m.add(hiss(0.0f, Noise::NONE, 0.0f, 0.0f, 0.0f, {0.001f, 0.0f, 0.06f}, 0.5f));
  m.add(hiss(0.0f, Noise::LOW_PASS, 1800.0f, 160.0f, 0.6f, {0.008f, 0.05f, 1.1f}, 1.4f, 0.9f));
  return m.wav(0.5f);
}

// An electric zap: a crackle of sparks over a buzzing arc.
Wav lightning() {
  Mix m(0.45f, 1, 8);
  Tone arc = sweep(0.0f, 120.0f, 90.0f, 0.4f, {0.003f, 0.12f, 0.25f}, 0.45f);
  arc.partials = hollow();
  arc.tremoloRate = 37.0f;
  arc.tremoloDepth = 0.8f;
  m.add(arc);
  Noise sparks = hiss(0.0f, Noise::HIGH_PASS, 1800.0f, 0.0f, 0.0f, {0.001f, 0.1f, 0.3f}, 1.0f);
  sparks.crackle = 900.0f;
  m.add(sparks);
  m.add(hiss(0.0f, Noise::HIGH_PASS, 2500.0f, 0.0f, 0.0f, {0.001f, 0.0f, 0.08f}, 0.6f));
  return m.wav(0.3f);
}

// A quick falling "pew" of a particle shot off.
Wav neutron() {
  Mix m(0.16f, 1, 9);
  Tone pew = sweep(0.0f, 2400.0f, 500.0f, 0.12f, {0.002f, 0.0f, 0.15f});
  pew.partials = {Partial{1.0f, 1.0f, 1.0f}, Partial{2.0f, 0.25f, 1.5f}};
  m.add(pew);
  return m.wav(0.3f);
}

// A bright two-note "ding-ding" of a picked-up coin.
Wav coin() {
  Mix m(0.42f, 1, 10);
  for (int n = 0; n < 2; ++n) {
    Tone t = sweep(0.07f * float(n), n == 0 ? B5 : E6, 0.0f, 0.0f,
                   {0.002f, n == 0 ? 0.05f : 0.0f, n == 0 ? 0.05f : 0.33f});
    t.partials = {Partial{1.0f, 1.0f, 1.0f}, Partial{2.0f, 0.4f, 1.5f}, Partial{3.0f, 0.3f, 2.0f},
                  Partial{4.0f, 0.15f, 2.5f}};
    m.add(t);
  }
  return m.wav(0.4f);
}

// --- Hazards -------------------------------------------------------------

// Jaws snapping out: a grinding rise and two hard clacks.
Wav chompExtend() {
  Mix m(0.26f, 1, 11);
  Tone grind = sweep(0.0f, 70.0f, 160.0f, 0.12f, {0.01f, 0.06f, 0.1f}, 0.5f);
  grind.partials = hollow();
  m.add(grind);
  for (int n = 0; n < 2; ++n)
    m.add(hiss(0.06f + 0.07f * float(n), Noise::BAND_PASS, 900.0f + 500.0f * float(n), 0.0f, 0.0f,
               {0.0008f, 0.0f, 0.05f}, 1.2f, 2.0f));
  return m.wav(0.4f);
}

// A cash register: the drawer's "ka" and two rung bells, "ching".
Wav kaching() {
  Mix m(0.8f, 1, 12);
  m.add(hiss(0.0f, Noise::BAND_PASS, 2500.0f, 0.0f, 0.0f, {0.001f, 0.0f, 0.06f}, 2.5f, 2.0f));
  m.add(sweep(0.0f, 180.0f, 120.0f, 0.05f, {0.002f, 0.0f, 0.06f}, 0.6f));
  bell(m, 0.09f, C7, 0.7f, 0.7f);
  bell(m, 0.09f, E7, 0.6f, 0.5f);
  return m.wav(0.4f);
}

// --- Doors, their switches, the gates' beams -------------------------------

// A heavy door sliding: a rumble of low noise and a hum, ending in a thunk.
Wav door() {
  Mix m(0.55f, 1, 13);
  m.add(hiss(0.0f, Noise::LOW_PASS, 500.0f, 300.0f, 0.4f, {0.08f, 0.2f, 0.2f}, 1.0f, 1.0f));
  Tone hum = sweep(0.0f, 95.0f, 75.0f, 0.4f, {0.06f, 0.2f, 0.15f}, 0.4f);
  hum.partials = hollow();
  m.add(hum);
  m.add(sweep(0.36f, 140.0f, 60.0f, 0.08f, {0.002f, 0.0f, 0.15f}, 0.9f));
  return m.wav(0.4f);
}

// A small metal clink.
Wav clink() {
  Mix m(0.2f, 1, 14);
  Tone t = sweep(0.0f, 3100.0f, 0.0f, 0.0f, {0.0005f, 0.0f, 0.16f});
  t.partials = {Partial{1.0f, 1.0f, 1.0f}, Partial{1.47f, 0.5f, 1.5f}, Partial{2.09f, 0.3f, 2.0f}};
  m.add(t);
  return m.wav(0.3f);
}

// A laser beam's zap: a buzzy tone diving down, warbling.
Wav laser() {
  Mix m(0.3f, 1, 15);
  Tone zap = sweep(0.0f, 1800.0f, 280.0f, 0.22f, {0.002f, 0.03f, 0.25f});
  zap.partials = hollow();
  zap.pitch.vibratoRate = 30.0f;
  zap.pitch.vibratoDepth = 0.06f;
  m.add(zap);
  return m.wav(0.3f);
}

// --- Blocks ------------------------------------------------------------------

// A struck bar; the bonus hits climb a major scale from C.
Wav blockHit(float hz) {
  Mix m(0.5f, 1, 16);
  struck(m, 0.0f, hz, 0.45f);
  return m.wav(0.4f);
}

// A dull knock of stone on stone.
Wav stoneClack() {
  Mix m(0.16f, 1, 17);
  m.add(hiss(0.0f, Noise::BAND_PASS, 1400.0f, 900.0f, 0.05f, {0.0008f, 0.0f, 0.07f}, 1.0f, 3.0f));
  m.add(sweep(0.0f, 220.0f, 150.0f, 0.04f, {0.001f, 0.0f, 0.09f}, 0.6f));
  return m.wav(0.4f);
}

// A hollow wooden "bonk" of a round block.
Wav roundBlock() {
  Mix m(0.22f, 1, 18);
  Tone wood = sweep(0.0f, 360.0f, 300.0f, 0.05f, {0.001f, 0.0f, 0.18f});
  wood.partials = {Partial{1.0f, 1.0f, 1.0f}, Partial{2.56f, 0.4f, 3.0f},
                   Partial{4.9f, 0.15f, 5.0f}};
  m.add(wood);
  m.add(hiss(0.0f, Noise::BAND_PASS, 1600.0f, 0.0f, 0.0f, {0.0005f, 0.0f, 0.015f}, 0.4f, 2.0f));
  return m.wav(0.4f);
}

// Ice forming: a crackle and high crystal tinkles rising.
Wav freeze() {
  Mix m(0.6f, 1, 19);
  Noise frost = hiss(0.0f, Noise::HIGH_PASS, 3000.0f, 0.0f, 0.0f, {0.05f, 0.1f, 0.35f}, 0.8f);
  frost.crackle = 400.0f;
  m.add(frost);
  const float notes[] = {C7, E7, 3136.0f, 3520.0f, 4186.0f};
  for (int n = 0; n < 5; ++n)
    bell(m, 0.06f * float(n), notes[n], 0.3f, 0.5f);
  return m.wav(0.3f);
}

// A pane shattering: a sharp crack, then shards tinkling down.
Wav glassBreaks() {
  Mix m(0.7f, 1, 20);
  m.add(hiss(0.0f, Noise::HIGH_PASS, 1500.0f, 0.0f, 0.0f, {0.001f, 0.0f, 0.12f}, 1.0f));
  Scatter shards;
  shards.start = 0.01f;
  shards.span = 0.5f;
  shards.count = 40;
  shards.lowHz = 2500.0f;
  shards.highHz = 7000.0f;
  shards.decay = 0.08f;
  shards.gain = 0.6f;
  m.add(shards);
  return m.wav(0.35f);
}

// --- The ball ----------------------------------------------------------------

// The ball materialising: a shimmering rise swelling in.
Wav ballAppear() {
  Mix m(0.5f, 1, 21);
  Tone rise = sweep(0.0f, 300.0f, 900.0f, 0.3f, {0.15f, 0.05f, 0.3f});
  rise.partials = {Partial{1.0f, 1.0f, 1.0f}, Partial{1.5f, 0.4f, 1.0f}, Partial{2.0f, 0.3f, 1.0f}};
  rise.tremoloRate = 18.0f;
  rise.tremoloDepth = 0.4f;
  m.add(rise);
  m.add(hiss(0.0f, Noise::BAND_PASS, 1000.0f, 4000.0f, 0.3f, {0.15f, 0.0f, 0.3f}, 0.3f, 2.0f));
  return m.wav(0.4f);
}

// The ball popping and its life falling away in a wobbling slide.
Wav ballDie() {
  Mix m(0.6f, 1, 22);
  m.add(hiss(0.0f, Noise::LOW_PASS, 3000.0f, 800.0f, 0.05f, {0.001f, 0.0f, 0.08f}, 0.8f));
  Tone fall = sweep(0.02f, 650.0f, 90.0f, 0.5f, {0.01f, 0.08f, 0.48f}, 0.8f);
  fall.partials = {Partial{1.0f, 1.0f, 1.0f}, Partial{2.0f, 0.4f, 1.0f}, Partial{3.0f, 0.2f, 1.0f}};
  fall.pitch.vibratoRate = 9.0f;
  fall.pitch.vibratoDepth = 0.05f;
  m.add(fall);
  return m.wav(0.45f);
}

// The ball burning up in lava: a hissing, crackling sizzle and a low blub.
Wav ballDieLava() {
  Mix m(0.95f, 1, 23);
  m.add(hiss(0.0f, Noise::HIGH_PASS, 4000.0f, 2500.0f, 0.8f, {0.03f, 0.25f, 0.6f}, 0.5f));
  Noise crackle = hiss(0.0f, Noise::HIGH_PASS, 2000.0f, 0.0f, 0.0f, {0.02f, 0.3f, 0.6f}, 1.0f);
  crackle.crackle = 1500.0f;
  m.add(crackle);
  m.add(sweep(0.0f, 160.0f, 60.0f, 0.3f, {0.005f, 0.0f, 0.3f}, 0.5f));
  return m.wav(0.4f);
}

// A power gained: a bright sweep rising an octave and a half, trilling.
Wav powerUp() {
  Mix m(0.45f, 1, 24);
  Tone up = sweep(0.0f, 400.0f, 1400.0f, 0.32f, {0.01f, 0.22f, 0.2f});
  up.partials = {Partial{1.0f, 1.0f, 1.0f}, Partial{2.0f, 0.5f, 1.0f}, Partial{3.0f, 0.25f, 1.0f}};
  up.tremoloRate = 24.0f;
  up.tremoloDepth = 0.5f;
  m.add(up);
  return m.wav(0.4f);
}

// A power run out: a sweep falling, slowing as it goes.
Wav powerDown() {
  Mix m(0.55f, 1, 25);
  Tone down = sweep(0.0f, 1200.0f, 220.0f, 0.45f, {0.01f, 0.2f, 0.3f});
  down.partials = {Partial{1.0f, 1.0f, 1.0f}, Partial{2.0f, 0.5f, 1.0f},
                   Partial{3.0f, 0.25f, 1.0f}};
  down.tremoloRate = 12.0f;
  down.tremoloDepth = 0.5f;
  m.add(down);
  return m.wav(0.4f);
}

// The shield bursting: a glassy bubble pop and a falling ring.
Wav loseShield() {
  Mix m(0.4f, 1, 26);
  m.add(hiss(0.0f, Noise::BAND_PASS, 2200.0f, 1200.0f, 0.1f, {0.001f, 0.0f, 0.1f}, 0.8f, 1.5f));
  Tone ring = sweep(0.0f, 1600.0f, 800.0f, 0.3f, {0.002f, 0.0f, 0.35f}, 0.7f);
  ring.fmRatio = 1.41f;
  ring.fmIndex = 1.5f;
  ring.fmDecay = 0.2f;
  m.add(ring);
  return m.wav(0.35f);
}

// Sticky tar catching the ball: a low, slow gloop.
Wav tar() {
  Mix m(0.4f, 1, 27);
  m.add(hiss(0.0f, Noise::LOW_PASS, 300.0f, 900.0f, 0.2f, {0.02f, 0.05f, 0.3f}, 1.0f, 2.0f));
  m.add(sweep(0.0f, 150.0f, 70.0f, 0.25f, {0.02f, 0.05f, 0.3f}, 0.7f));
  return m.wav(0.45f);
}

// Tar flicked off in three quick shakes, each brighter.
Wav shakeOffTar() {
  Mix m(0.34f, 1, 28);
  for (int n = 0; n < 3; ++n)
    m.add(hiss(0.08f * float(n), Noise::BAND_PASS, 500.0f * float(n + 1), 0.0f, 0.0f,
               {0.01f, 0.0f, 0.09f}, 1.0f, 1.5f));
  return m.wav(0.35f);
}

// Entering a tube: a warbling warp rising away.
Wav teleportBegin() {
  Mix m(0.4f, 1, 29);
  Tone warp = sweep(0.0f, 300.0f, 1500.0f, 0.3f, {0.08f, 0.05f, 0.27f});
  warp.fmRatio = 0.5f;
  warp.fmIndex = 2.0f;
  m.add(warp);
  return m.wav(0.3f);
}

// Leaving a tube: the warp coming down and a pop out.
Wav teleportEnd() {
  Mix m(0.4f, 1, 30);
  Tone warp = sweep(0.0f, 1500.0f, 500.0f, 0.2f, {0.02f, 0.05f, 0.15f});
  warp.fmRatio = 0.5f;
  warp.fmIndex = 2.0f;
  m.add(warp);
  m.add(sweep(0.2f, 500.0f, 1100.0f, 0.04f, {0.002f, 0.0f, 0.15f}, 0.8f));
  return m.wav(0.3f);
}

// --- The level ---------------------------------------------------------------

// A bonus charge taken: a quick sparkling arpeggio upwards.
Wav acquireBonus() {
  Mix m(0.5f, 1, 31);
  const float notes[] = {C6, E6, G6};
  for (int n = 0; n < 3; ++n)
    bell(m, 0.06f * float(n), notes[n], 0.3f, 0.7f);
  return m.wav(0.4f);
}

// A short fanfare: three rising pickup notes and a held top note.
Wav levelComplete() {
  Mix m(1.4f, 2, 32);
  const float notes[] = {G4, C5, E5};
  for (int n = 0; n < 3; ++n)
    horn(m, 0.13f * float(n), notes[n], 0.05f, 0.8f, -0.3f + 0.3f * float(n));
  horn(m, 0.4f, G5, 0.55f, 1.0f, -0.2f);
  horn(m, 0.4f, C5, 0.55f, 0.5f, 0.2f);
  return m.wav(0.4f);
}

// A mysterious discovery: a slow glissando of bells up a whole-tone scale.
Wav secret() {
  Mix m(1.0f, 1, 33);
  const float notes[] = {A5, B5, 1108.73f, 1244.51f, 1396.91f};
  for (int n = 0; n < 5; ++n)
    bell(m, 0.1f * float(n), notes[n], 0.5f, 0.6f);
  return m.wav(0.35f);
}

// A soft, short click of a button.
Wav click() {
  Mix m(0.05f, 1, 34);
  m.add(hiss(0.0f, Noise::BAND_PASS, 1800.0f, 0.0f, 0.0f, {0.0008f, 0.0f, 0.015f}, 1.0f, 1.0f));
  m.add(sweep(0.0f, 1000.0f, 700.0f, 0.02f, {0.0008f, 0.0f, 0.03f}, 0.5f));
  return m.wav(0.3f);
}

// --- The intro -----------------------------------------------------------------

// A saucer streaking past: a whoosh of noise swelling and falling while its
// pitch rises and drops, with the saucer's own warble in it.
void saucer(Mix &m, float seconds, float hz, float pan, float panMove, float gain = 1.0f) {
  Noise whoosh = hiss(0.0f, Noise::BAND_PASS, 500.0f, 2500.0f, 0.45f * seconds,
                      {0.45f * seconds, 0.0f, 0.55f * seconds}, gain, 1.5f);
  whoosh.pan = pan;
  whoosh.panMove = panMove;
  m.add(whoosh);
  Tone hum = sweep(0.0f, 1.1f * hz, 0.8f * hz, seconds, {0.4f * seconds, 0.0f, 0.6f * seconds},
                   0.35f * gain);
  hum.pitch.vibratoRate = 11.0f;
  hum.pitch.vibratoDepth = 0.08f;
  hum.pan = pan;
  hum.panMove = panMove;
  m.add(hum);
}

Wav flyingSaucerFast() {
  Mix m(0.65f, 1, 35);
  saucer(m, 0.65f, 1480.0f, 0.0f, 0.0f);
  return m.wav(0.25f);
}

// Racing across from the right to the left.
Wav flyingSaucerFastRightLeft() {
  Mix m(0.75f, 2, 36);
  saucer(m, 0.75f, 1245.0f, 0.9f, -1.8f);
  return m.wav(0.25f);
}

// The slow saucer: the classic warbling hover, its pitch sagging as it
// passes, over a soft rush of air.
Wav flyingSaucer() {
  Mix m(1.1f, 1, 37);
  Tone hover = sweep(0.0f, 800.0f, 600.0f, 1.1f, {0.3f, 0.3f, 0.5f});
  hover.pitch.vibratoRate = 7.0f;
  hover.pitch.vibratoDepth = 0.2f;
  hover.partials = {Partial{1.0f, 1.0f, 1.0f}, Partial{2.0f, 0.2f, 1.0f}};
  m.add(hover);
  m.add(hiss(0.0f, Noise::LOW_PASS, 600.0f, 1200.0f, 0.5f, {0.4f, 0.1f, 0.6f}, 0.5f));
  return m.wav(0.25f);
}

// The title's chord, strummed: G major over two octaves.
Wav intro() {
  Mix m(1.5f, 2, 38);
  const float notes[] = {196.0f, G4, B4, D5, G5};
  for (int n = 0; n < 5; ++n) {
    Tone t = sweep(0.03f * float(n), notes[n], 0.0f, 0.0f, {0.01f, 0.1f, 1.3f}, 0.6f);
    t.partials = {Partial{1.0f, 1.0f, 1.0f}, Partial{2.0f, 0.5f, 2.0f}, Partial{3.0f, 0.3f, 3.0f},
                  Partial{4.0f, 0.15f, 4.0f}};
    t.pan = -0.6f + 0.3f * float(n);
    m.add(t);
  }
  return m.wav(0.35f);
}

// --- Scores and extra balls ------------------------------------------------------

// A new record: a quick triplet up the chord and the chord held.
Wav highScore() {
  Mix m(1.3f, 2, 39);
  const float run[] = {C5, E5, G5};
  for (int n = 0; n < 3; ++n)
    horn(m, 0.09f * float(n), run[n], 0.02f, 0.7f, 0.2f * float(n - 1));
  const float chord[] = {C5, E5, G5, C6};
  for (int n = 0; n < 4; ++n)
    horn(m, 0.3f, chord[n], 0.5f, 0.5f, -0.45f + 0.3f * float(n));
  return m.wav(0.4f);
}

// An earned ball: a jolly run of short notes up to the top.
Wav extraLife() {
  Mix m(0.6f, 1, 40);
  const float notes[] = {E5, G5, E6, C6, D6, G6};
  for (int n = 0; n < 6; ++n) {
    Tone t = sweep(0.065f * float(n), notes[n], 0.0f, 0.0f,
                   {0.003f, 0.015f, n == 5 ? 0.25f : 0.08f}, 0.7f);
    t.partials = hollow();
    m.add(t);
  }
  return m.wav(0.4f);
}

// --- Worms and tar balls ---------------------------------------------------------

// A hard tap on a worm's shell.
Wav tap() {
  Mix m(0.09f, 1, 41);
  Tone t = sweep(0.0f, 1760.0f, 0.0f, 0.0f, {0.0005f, 0.0f, 0.07f});
  t.partials = {Partial{1.0f, 1.0f, 1.0f}, Partial{2.3f, 0.5f, 2.0f}};
  m.add(t);
  m.add(hiss(0.0f, Noise::HIGH_PASS, 4000.0f, 0.0f, 0.0f, {0.0003f, 0.0f, 0.01f}, 0.5f));
  return m.wav(0.3f);
}

// A worm squashed: a wet squelch and a squeak falling away.
Wav wormDie() {
  Mix m(0.5f, 1, 42);
  m.add(hiss(0.0f, Noise::BAND_PASS, 900.0f, 250.0f, 0.3f, {0.01f, 0.08f, 0.3f}, 1.0f, 3.0f));
  Tone squeak = sweep(0.0f, 1100.0f, 250.0f, 0.4f, {0.01f, 0.1f, 0.3f}, 0.5f);
  squeak.pitch.vibratoRate = 14.0f;
  squeak.pitch.vibratoDepth = 0.1f;
  m.add(squeak);
  return m.wav(0.4f);
}

// A tar ball burst: a wet splat and a popping rise.
Wav killTar() {
  Mix m(0.3f, 1, 43);
  m.add(hiss(0.0f, Noise::LOW_PASS, 1200.0f, 300.0f, 0.15f, {0.002f, 0.0f, 0.2f}, 1.0f, 1.5f));
  m.add(sweep(0.0f, 200.0f, 700.0f, 0.08f, {0.002f, 0.02f, 0.15f}, 0.7f));
  return m.wav(0.4f);
}

// A drop falling into water: the quick upward "bloop".
Wav waterDrop() {
  Mix m(0.2f, 1, 44);
  m.add(sweep(0.0f, 500.0f, 1700.0f, 0.05f, {0.002f, 0.01f, 0.15f}));
  return m.wav(0.35f);
}

} // namespace

container::Vector<BankEntry> defaultSounds() {
  struct Named {
    const wchar_t *name;
    Wav wav;
  };
  Named sounds[] = {
      {L"beep", beep()},
      {L"chime", chime()},
      {L"noiseBurst", noiseBurst()},
      {L"musicLow", musicLow()},
      {L"musicHigh", musicHigh()},
      {L"wind", wind()},
      {L"explosion", explosion()},
      {L"lightning", lightning()},
      {L"neutron", neutron()},
      {L"coin", coin()},
      {L"chompExtend", chompExtend()},
      {L"kaching", kaching()},
      {L"door", door()},
      {L"clink", clink()},
      {L"laser", laser()},
      {L"blockHit", blockHit(C5)},
      {L"blockHit1", blockHit(D5)},
      {L"blockHit2", blockHit(E5)},
      {L"blockHit3", blockHit(F5)},
      {L"blockHit4", blockHit(G5)},
      {L"blockHit5", blockHit(A5)},
      {L"blockHit6", blockHit(B5)},
      {L"blockHit7", blockHit(C6)},
      {L"stoneClack", stoneClack()},
      {L"roundBlock", roundBlock()},
      {L"freeze", freeze()},
      {L"glassBreaks", glassBreaks()},
      {L"ballAppear", ballAppear()},
      {L"ballDie", ballDie()},
      {L"ballDieLava", ballDieLava()},
      {L"powerUp", powerUp()},
      {L"powerDown", powerDown()},
      {L"loseShield", loseShield()},
      {L"tar", tar()},
      {L"shakeOffTar", shakeOffTar()},
      {L"teleportBegin", teleportBegin()},
      {L"teleportEnd", teleportEnd()},
      {L"acquireBonus", acquireBonus()},
      {L"levelComplete", levelComplete()},
      {L"secret", secret()},
      {L"click", click()},
      {L"flyingSaucerFast", flyingSaucerFast()},
      {L"flyingSaucerFastRightLeft", flyingSaucerFastRightLeft()},
      {L"flyingSaucer", flyingSaucer()},
      {L"intro", intro()},
      {L"highScore", highScore()},
      {L"extraLife", extraLife()},
      {L"tap", tap()},
      {L"wormDie", wormDie()},
      {L"killTar", killTar()},
      {L"waterDrop", waterDrop()},
  };
  container::Vector<BankEntry> entries;
  for (Named &s : sounds)
    entries.push(BankEntry{Symbol::intern(s.name), std::move(s.wav)});
  return entries;
}

} // namespace soundpack
