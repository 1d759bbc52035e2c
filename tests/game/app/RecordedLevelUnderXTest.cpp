// The game's program under an X server, its sound kept by SDL's disk audio
// driver, while the tester plays a small level of coloured, bonus and stone
// blocks in the catalogue's first place: the tutorial's OK is clicked,
// blocks are hit (stones clack, colour blocks ring, the bonus colour's
// notes climb), the level completes and its score card counts. The recording
// holds many sounds starting apart from each other, and they are not one
// blip repeated at other pitches: their onsets fall into several kinds whose
// timbres (spreads of energy over frequency, whatever the pitch) differ, and
// most of those heard alone die away after their attack instead of holding
// a level.
// Needs the generated data.

#include "OneBlockLevel.h"
#include "support/ProgramUnderX.h"
#include "support/SoundSpectra.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// Two colours, a bonus block of each and a column of stones, with a few
// coins about.
const char *const blocksOfThreeKinds = R"(# Stones between the colours.
background backgroundSpace
interior interiorSpace
par 30
ball 0 -4
map -4 5
.........
.rr.%.bb.
.RR.%.BB.
.RR.%.BB.
.........
.%.rr.b%.
..$...$..
.........
.........
.........
end
)";

// The mixer's rate, from its log line; 0 when it did not open.
uint32_t mixerRate(const std::string &log) {
  const std::string opened = "Opened audio mixer, frequency: ";
  const size_t at = log.find(opened);
  return at == std::string::npos ? 0 : uint32_t(std::atoi(log.c_str() + at + opened.size()));
}

// The recording's left and right 16-bit samples averaged, in -1..1.
std::vector<float> monoOf(const std::string &raw) {
  std::vector<float> mono;
  for (size_t i = 0; i + 3 < raw.size(); i += 4) {
    const int16_t left = int16_t(uint8_t(raw[i]) | uint8_t(raw[i + 1]) << 8);
    const int16_t right = int16_t(uint8_t(raw[i + 2]) | uint8_t(raw[i + 3]) << 8);
    mono.push_back((float(left) + float(right)) / 65536.0f);
  }
  return mono;
}

} // namespace

class RecordedLevelUnderX : public PlayableUnderX {};

TEST_F(RecordedLevelUnderX, TheTesterPlayingALevelIsHeardAsSoundsOfSeveralKinds) {
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(dataWithLevel(folder, error) &&
              writeLevel(folder, "level00_0", blocksOfThreeKinds, error))
      << error;
  const std::string recording = folder.path("heard.raw");
  // The driver writes a mixer buffer (2048 frames) every 20 ms, faster than
  // it plays: sounds the game starts apart stay apart, whatever its frame
  // rate.
  const int status = runProgram(program, {"--tester", "--level", "0", "--frames", "600"},
                                folder.path(), display, secondsForFrames(600),
                                {{"SDL_AUDIODRIVER", "disk"},
                                 {"SDL_DISKAUDIOFILE", recording},
                                 {"SDL_DISKAUDIODELAY", "20"}});
  const std::string log = contentsOf(folder.path("stderr.txt"));
  ASSERT_EQ(status, 0) << log;
  ASSERT_NE(log.find("Level begin: 0"), std::string::npos) << log;
  const uint32_t rate = mixerRate(log);
  ASSERT_GT(rate, 0u) << log;

  const std::vector<float> heard = monoOf(contentsOf(recording));
  ASSERT_GT(heard.size(), size_t(rate)) << "less than a second recorded";
  // Onsets: 10 ms stretches louder than 1/50 of full scale and three times
  // the loudest of the 50 ms before.
  const size_t step = rate / 100;
  const std::vector<float> curve = levels(heard.data(), heard.size(), step);
  const std::vector<size_t> starts = onsets(curve, 0.02f, 3.0f, 5);

  // Each onset's first 100 ms as a spread over sixth-octave bands; a kind
  // is a timbre at least 0.4 from every kind found before it. A sound falls
  // away when, from 30 to 200 ms after its onset and before the next onset,
  // it drops below 70% of its first 30 ms; a held tone stays there. Struck
  // sounds ring for different times and notes follow each other closely, so
  // the drop is looked for anywhere in that stretch, and only a sound heard
  // alone for 110 ms is judged: how close the game's sounds fall in the
  // recording depends on the tester's play and how fast the machine mixes.
  std::vector<std::vector<double>> kinds;
  size_t falling = 0, judged = 0;
  for (size_t n = 0; n < starts.size(); ++n) {
    const size_t start = starts[n];
    const size_t next = n + 1 < starts.size() ? starts[n + 1] : curve.size();
    float early = 0.0f, lowest = 1.0f;
    for (size_t i = start; i < std::min(curve.size(), start + 3); ++i)
      early = std::max(early, curve[i]);
    for (size_t i = start + 3; i < std::min(next, start + 20); ++i)
      lowest = std::min(lowest, curve[i]);
    if (next >= start + 11) {
      ++judged;
      falling += lowest < 0.7f * early ? 1 : 0;
    }
    const size_t from = start * step;
    const size_t count = std::min(heard.size() - from, size_t(rate / 10));
    const std::vector<double> bands = bandShares(heard.data() + from, count, rate);
    bool known = false;
    for (const std::vector<double> &kind : kinds)
      known = known || timbreDistance(bands, kind) < 0.4;
    if (!known)
      kinds.push_back(bands);
  }
  EXPECT_GE(starts.size(), 5u) << log;
  EXPECT_GE(kinds.size(), 3u) << starts.size() << " onsets";
  // Struck, knocked and rung: most sounds decay from their attack.
  EXPECT_GE(judged, 5u) << starts.size() << " onsets, too close together to judge";
  EXPECT_GT(2 * falling, judged) << falling << " of " << judged << " heard alone fall away";
}
