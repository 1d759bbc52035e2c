/*
 * Tests the game's command-line reading. A helper prepends the program name, captures standard
 * output and error, and returns the parsed options with the end status; an empty status means the
 * game goes on. The cases check accepted switches and their defaults, refusals with status 2 and
 * one line, and help printed with status 0. They also check a frame limit that ignores loading
 * frames and asks the framework to quit once the given frames have passed.
 */
#include "tumblix/app/ProgramOptions.h"
#include "support/ArgumentText.h"
#include "support/FakeWindow.h"
#include "support/FrameworkTestSupport.h"
#include "tumblix/app/FrameLimit.h"

#include <algorithm>
#include <string>
#include <vector>

using testing_support::joined;

namespace {

// What one call to ProgramOptions::read leaves behind: the options, the end status and both
// captured streams.
struct Read {
  ProgramOptions options;
  // Empty when the game should run; otherwise the status to exit with, 2 after a refusal and 0
  // after help in these tests.
  std::optional<int> endStatus;
  std::string out, err;
};

// Takes the arguments by value so that argv can point into strings that outlive the call to
// ProgramOptions::read.
Read read(std::vector<std::string> arguments) {
  // The program name goes first because every message begins with it, as in "tumblix: --level 70".
  arguments.insert(arguments.begin(), "tumblix");
  std::vector<char *> argv;
  for (std::string &argument : arguments)
    argv.push_back(argument.data());
  Read r;
  // Both streams are captured before reading, so any message lands in r.out or r.err instead of
  // the test's own output.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  r.options = ProgramOptions::read(int(argv.size()), argv.data(), r.endStatus);
  r.err = testing::internal::GetCapturedStderr();
  r.out = testing::internal::GetCapturedStdout();
  return r;
}

} // namespace

TEST(ProgramOptions, ReadsTheGamesSwitches) {
  Read r = read({});
  EXPECT_EQ(r.endStatus, std::nullopt);
  // The level is optional: it stays empty when --level is not given.
  EXPECT_FALSE(r.options.level);
  EXPECT_FALSE(r.options.run.frames);
  EXPECT_FALSE(r.options.debugView || r.options.tester || r.options.run.verbose);
  EXPECT_EQ(r.options.scoreServer, "");

  r = read({"--level", "69", "--frames", "90", "--shot", "s.png", "--debug-view", "--tester",
            "--verbose", "--score-server", "[::1]:65535"});
  EXPECT_EQ(r.endStatus, std::nullopt) << r.err;
  EXPECT_EQ(r.err + r.out, "");
  EXPECT_EQ(r.options.level, 69u);
  EXPECT_EQ(r.options.run.frames, 90u);
  EXPECT_EQ(r.options.run.shot, "s.png");
  EXPECT_TRUE(r.options.debugView && r.options.tester && r.options.run.verbose);
  EXPECT_EQ(r.options.scoreServer, "[::1]:65535");

  // Level 0 is a real choice, different from no level, so the value itself is checked and not just
  // its presence.
  r = read({"--level", "0"});
  EXPECT_EQ(r.endStatus, std::nullopt) << r.err;
  EXPECT_EQ(r.options.level, 0u);
}

// Every value that is not one the game plays is refused before it starts,
// with the status 2 and one line naming the switch and the value.
TEST(ProgramOptions, RefusesWhatItWouldNotPlayWithOneLine) {
  const std::string level = ": not a level number from 0 to 69\n";
  const std::string server = ": not HOST:PORT with a port from 1 to 65535\n";
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--level", "abc"}, "tumblix: --level abc" + level},
      // The catalogue's count is known before anything loads.
      {{"--level", "70"}, "tumblix: --level 70" + level},
      {{"--level", "999"}, "tumblix: --level 999" + level},
      {{"--level", "99999999999"}, "tumblix: --level 99999999999" + level},
      {{"--level", "-1"}, "tumblix: --level -1" + level},
      {{"--level", "3x"}, "tumblix: --level 3x" + level},
      {{"--frames", "5", "--level"}, "tumblix: --level needs a level number; none given\n"},
      {{"--level", "2", "--level", "2"}, "tumblix: --level 2: given twice\n"},
      {{"--frames", "0"}, "tumblix: --frames 0: not a number of frames from 1 to 4294967295\n"},
      {{"--frames", "1e30"},
       "tumblix: --frames 1e30: not a number of frames from 1 to 4294967295\n"},
      {{"--frames"}, "tumblix: --frames needs a number of frames; none given\n"},
      {{"--shot", "s.png"}, "tumblix: --shot s.png: needs --frames N to know the last frame\n"},
      {{"--score-server", "localhost"}, "tumblix: --score-server localhost" + server},
      {{"--score-server", ":80"}, "tumblix: --score-server :80" + server},
      {{"--score-server", "host:"}, "tumblix: --score-server host:" + server},
      {{"--score-server", "host:0"}, "tumblix: --score-server host:0" + server},
      {{"--score-server", "host:65536"}, "tumblix: --score-server host:65536" + server},
      {{"--score-server", "host:-80"}, "tumblix: --score-server host:-80" + server},
      {{"--score-server", "host:80x"}, "tumblix: --score-server host:80x" + server},
      {{"--score-server", "--frames", "4"},
       "tumblix: --score-server needs HOST:PORT, not the switch --frames\n"},
      {{"--tester", "--tester"}, "tumblix: --tester: given twice\n"},
      {{"--debug-view", "--debug-view"}, "tumblix: --debug-view: given twice\n"},
      {{"--levle", "3"}, "tumblix: unknown option --levle; tumblix --help lists the options\n"},
      // Corvane's switches are not the game's.
      {{"--world", "demo"}, "tumblix: unknown option --world; tumblix --help lists the options\n"},
  };
  for (const auto &[arguments, said] : cases) {
    // Labels any failure with the joined arguments of the case being checked.
    SCOPED_TRACE(joined(arguments));
    Read r = read(arguments);
    EXPECT_EQ(r.endStatus, 2);
    EXPECT_EQ(r.err, said);
    EXPECT_EQ(r.out, "");
  }
}

TEST(ProgramOptions, HelpPrintsEverySwitchOnStandardOutput) {
  for (const char *help : {"--help", "-h"}) {
    SCOPED_TRACE(help);
    // Help ends the reading even after valid switches, with status 0 and nothing on standard
    // error.
    Read r = read({"--level", "3", help});
    EXPECT_EQ(r.endStatus, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, ProgramOptions::usage());
    // Each name must start a line after two spaces and end with a space, so "--level N " does not
    // match inside a longer entry.
    for (const char *name :
         {"--frames N ", "--shot FILE ", "--verbose ", "--level N ", "--debug-view ",
          "--score-server HOST:PORT ", "--tester ", "--help, -h "})
      EXPECT_NE(r.out.find(std::string("\n  ") + name), std::string::npos) << name;
    // One line a switch, and the first line.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 9) << r.out;
  }
}

TEST(FrameLimit, EndsTheRunAfterTheGivenFramesOfTheRunningGame) {
  auto *framework = new testing_support::TestFramework;
  Framework::setInstance(framework);
  testing_support::FakeWindow window;
  video::Window::setInstance(&window);
  // The limit counts three frames of the running game.
  FrameLimit limit(3);
  // Loading frames do not count.
  for (int pass = 0; pass < 5; ++pass)
    EXPECT_TRUE(limit.active(*framework));
  // Frames start counting only once the framework has frame statistics; the next assertion stops
  // the test if the load step gave none.
  framework->performLoadStep(11);
  ASSERT_TRUE(framework->frameStatistics());
  // Frames 1 to 3 each find the limit active before countFrame; the fourth pass finds it used up.
  for (uint32_t frame = 1; frame <= 3; ++frame) {
    EXPECT_TRUE(limit.active(*framework));
    framework->countFrame(30);
  }
  EXPECT_FALSE(framework->quitRequested());
  // The next pass draws nothing, and the loop ends after it.
  EXPECT_FALSE(limit.active(*framework));
  EXPECT_TRUE(framework->quitRequested());
  // The window instance is cleared before the local FakeWindow goes out of scope, so no pointer to
  // it is left behind.
  video::Window::setInstance(nullptr);
  testing_support::tearDownFramework();
}
