// The level select page in the program under an X server, reached by home's
// Levels, with the first level completed and posting allowed: pointed at a
// local score server seeded with a thousand scores a board, the globe over
// the level cards is dotted with the server's records; pointed at a port
// where nothing answers, it shows none. Play then begins the first level.
// Needs the generated data and xdotool.

#include "OneBlockLevel.h"
#include "file/BufferBinary.h"
#include "support/ProgramUnderX.h"
#include "support/ScoreServerProcess.h"
#include "tumblix/scores/LocalData.h"
#include "tumblix/scores/UserProfile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace testing_support;

namespace {

// The globe's dots.
bool teal(const Pixel &p) { return p.g > 170 && p.b > 160 && p.r < 120; }

// The specks of teal in the pixels: connected patches of a dozen pixels or
// fewer. The player's pin and the glow round the globe are larger, and
// turn with the globe.
int specks(const std::vector<Pixel> &pixels, int width, int height) {
  std::vector<bool> seen(pixels.size(), false);
  std::vector<int> stack;
  int count = 0;
  for (int start = 0; start < int(pixels.size()); ++start) {
    if (seen[size_t(start)] || !teal(pixels[size_t(start)]))
      continue;
    seen[size_t(start)] = true;
    stack.assign(1, start);
    int size = 0;
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      ++size;
      const int x = at % width, y = at / width;
      const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
      for (const auto &n : next) {
        const int i = n[1] * width + n[0];
        if (n[0] >= 0 && n[0] < width && n[1] >= 0 && n[1] < height && !seen[size_t(i)] &&
            teal(pixels[size_t(i)])) {
          seen[size_t(i)] = true;
          stack.push_back(i);
        }
      }
    }
    count += size <= 12 ? 1 : 0;
  }
  return count;
}

// Level 1 completed with 1,200 points, posting allowed for good.
std::string scoredProfile() {
  UserProfile &profile = UserProfile::instance();
  profile.setLevelsUnlocked(2);
  profile.setLevelsCompleted(1);
  profile.localLevel(0)->setScore(1200);
  profile.setPostScoresPermission(UserProfile::ALLOWED, true);
  file::BufferBinary bytes;
  profile.writeTo(bytes);
  UserProfile::destroy();
  return std::string(reinterpret_cast<const char *>(bytes.data()), bytes.size());
}

struct Seen {
  bool reached = false;
  int status = -2;
  int specks = 0;
  bool played = false;
  std::string log;
};

// Home's Levels, then the globe on the level select page once the score
// requests have ended: with a server, when its records dot the globe (more
// specks than `atLeast`); without one, when the log says the request failed.
Seen levelSelect(const std::string &program, const std::string &display, const std::string &server,
                 int atLeast) {
  Seen seen;
  TempFolder folder;
  std::string error;
  if (!dataWithLevel(folder, error)) {
    seen.log = error;
    return seen;
  }
  folder.write("user.bin", scoredProfile());
  std::thread run([&] {
    seen.status = runProgram(program, {"--score-server", server, "--frames", "1200"}, folder.path(),
                             display, secondsForFrames(1200));
  });
  const std::string log = folder.path("stderr.txt");
  auto globe = [&] { return specks(onScreen(display, 40, 40, 240, 160), 240, 160); };
  // Levels, at (centre - 15, 0.18 of the height).
  seen.reached = waitForText(log, "Enter screen: home\n", kGenerousSeconds) &&
                 clickButtonUntilLogged(display, 145, 394, log, "Enter screen: levelSelect");
  // The globe, above the cards.
  if (atLeast >= 0) {
    for (int i = 0; seen.reached && i < kGenerousSeconds * 4 && seen.specks <= atLeast; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      seen.specks = globe();
    }
  } else {
    seen.reached =
        seen.reached && waitForText(log, "Server communication failed", kGenerousSeconds);
    seen.specks = globe();
  }
  // Play, at (centre + 15, 30), on the first level's card.
  seen.played = seen.reached && clickButtonUntilLogged(display, 175, 450, log, "Level begin: 0");
  run.join();
  seen.log = contentsOf(log);
  return seen;
}

} // namespace

class LevelSelectUnderX : public PlayableUnderX {};

TEST_F(LevelSelectUnderX, TheGlobeOverTheCardsIsDottedWithTheServersRecords) {
  ScoreServerProcess server("", 1000, 240);
  ASSERT_GT(server.port(), 0) << "the score server did not start";

  // Port 1: nothing answers there.
  const Seen bare = levelSelect(program, display, "127.0.0.1:1", -1);
  ASSERT_TRUE(bare.reached) << bare.log;
  EXPECT_EQ(bare.status, 0) << bare.log;
  // The records are waited for until they show, so the wait itself is
  // the check: more than 60 specks beyond the bare globe's.
  const Seen dotted =
      levelSelect(program, display, "127.0.0.1:" + std::to_string(server.port()), bare.specks + 60);
  ASSERT_TRUE(dotted.reached) << dotted.log;
  EXPECT_EQ(dotted.status, 0) << dotted.log;
  EXPECT_GT(dotted.specks, bare.specks + 60)
      << dotted.specks << " teal specks with the server, " << bare.specks << " without";
  EXPECT_EQ(dotted.log.find("Server communication failed"), std::string::npos) << dotted.log;
  EXPECT_TRUE(dotted.played) << dotted.log;
  EXPECT_TRUE(bare.played) << bare.log;
}
