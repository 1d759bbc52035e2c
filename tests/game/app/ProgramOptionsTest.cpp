#include "tumblix/app/ProgramOptions.h"
#include "support/FakeWindow.h"
#include "support/FrameworkTestSupport.h"
#include "tumblix/app/FrameLimit.h"

#include <string>
#include <vector>

namespace {

ProgramOptions read(std::vector<std::string> arguments, std::string *errors = nullptr) {
  arguments.insert(arguments.begin(), "tumblix");
  std::vector<char *> argv;
  for (std::string &argument : arguments)
    argv.push_back(argument.data());
  testing::internal::CaptureStderr();
  ProgramOptions options = ProgramOptions::read(int(argv.size()), argv.data());
  std::string text = testing::internal::GetCapturedStderr();
  if (errors)
    *errors = text;
  return options;
}

} // namespace

TEST(ProgramOptions, ReadsItsTwoNumberedSwitches) {
  struct Case {
    std::vector<std::string> arguments;
    uint32_t frames;
    bool levelGiven;
    uint32_t level;
    bool complains;
  };
  const Case cases[] = {
      {{}, 0, false, 0, false},
      {{"--frames", "90"}, 90, false, 0, false},
      {{"--level", "0"}, 0, true, 0, false},
      {{"--level", "12", "--frames", "5"}, 5, true, 12, false},
      // Past the catalogue is the screen's to refuse.
      {{"--level", "70"}, 0, true, 70, false},
      {{"--frames"}, 0, false, 0, true},
      {{"--frames", "0"}, 0, false, 0, true},
      {{"--frames", "-3"}, 0, false, 0, true},
      {{"--frames", "12x"}, 0, false, 0, true},
      {{"--level", "99999999999"}, 0, false, 0, true},
      // A switch's missing number is not taken from the next switch.
      {{"--level", "--frames", "4"}, 4, false, 0, true},
  };
  for (const Case &c : cases) {
    std::string joined;
    for (const std::string &argument : c.arguments)
      joined += argument + " ";
    SCOPED_TRACE(joined);
    std::string errors;
    ProgramOptions options = read(c.arguments, &errors);
    EXPECT_EQ(options.frames, c.frames);
    EXPECT_EQ(options.levelGiven, c.levelGiven);
    EXPECT_EQ(options.level, c.level);
    EXPECT_EQ(!errors.empty(), c.complains) << errors;
  }
}

// The reading stops at the first argument that is no switch nor a switch's
// value; the program says it and ends before it starts.
TEST(ProgramOptions, AnUnknownArgumentIsNamed) {
  struct Case {
    std::vector<std::string> arguments;
    const char *unknown;
    uint32_t frames;
  };
  const Case cases[] = {
      {{"--level", "3", "--frames", "7"}, "", 7},
      {{"--levle", "3"}, "--levle", 0},
      {{"--frames", "7", "x"}, "x", 7},
      {{"--frames", "7", "-f", "--frames", "8"}, "-f", 7},
      // A switch's missing value is not taken from the next argument.
      {{"--shot", "--levle"}, "--levle", 0},
      {{"--frames", "--level", "2"}, "", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.unknown);
    ProgramOptions options = read(c.arguments);
    EXPECT_EQ(options.unknown, c.unknown);
    EXPECT_EQ(options.frames, c.frames);
  }
}

TEST(ProgramOptions, TheDebugViewIsOffUnlessAsked) {
  EXPECT_FALSE(read({"--frames", "3"}).debugView);
  ProgramOptions options = read({"--level", "2", "--debug-view", "--frames", "3"});
  EXPECT_TRUE(options.debugView);
  EXPECT_EQ(options.frames, 3u);
  EXPECT_EQ(options.level, 2u);
}

TEST(ProgramOptions, TheTesterIsOffUnlessAskedAndTakesNoNumber) {
  EXPECT_FALSE(read({"--frames", "3"}).tester);
  std::string errors;
  ProgramOptions options = read({"--tester", "--frames", "3", "--level", "4"}, &errors);
  EXPECT_TRUE(options.tester);
  EXPECT_EQ(options.frames, 3u);
  EXPECT_EQ(options.level, 4u);
  EXPECT_EQ(errors, "");
}

TEST(ProgramOptions, TheScoreServerIsGivenAsHostAndPort) {
  EXPECT_EQ(read({"--frames", "3"}).scoreServer, "");
  EXPECT_EQ(read({"--score-server", "127.0.0.1:8080", "--frames", "3"}).scoreServer,
            "127.0.0.1:8080");
  for (const char *bad : {"localhost", ":80", "host:"}) {
    std::string errors;
    EXPECT_EQ(read({"--score-server", bad}, &errors).scoreServer, "") << bad;
    EXPECT_NE(errors.find("--score-server needs HOST:PORT"), std::string::npos) << bad;
  }
  std::string errors;
  ProgramOptions options = read({"--score-server", "--frames", "4"}, &errors);
  EXPECT_EQ(options.scoreServer, "");
  EXPECT_EQ(options.frames, 4u);
}

TEST(ProgramOptions, VerboseIsOffUnlessAskedAndTakesNoNumber) {
  EXPECT_FALSE(read({"--frames", "3"}).verbose);
  std::string errors;
  ProgramOptions options = read({"--verbose", "--frames", "3"}, &errors);
  EXPECT_TRUE(options.verbose);
  EXPECT_EQ(options.frames, 3u);
  EXPECT_EQ(errors, "");
}

TEST(FrameLimit, EndsTheRunAfterTheGivenFramesOfTheRunningGame) {
  auto *framework = new testing_support::TestFramework;
  Framework::setInstance(framework);
  testing_support::FakeWindow window;
  video::Window::setInstance(&window);
  FrameLimit limit(3);
  // Loading frames do not count.
  for (int pass = 0; pass < 5; ++pass)
    EXPECT_TRUE(limit.active(*framework));
  framework->performLoadStep(11);
  ASSERT_TRUE(framework->frameStatistics());
  for (uint32_t frame = 1; frame <= 3; ++frame) {
    EXPECT_TRUE(limit.active(*framework));
    framework->countFrame(30);
  }
  EXPECT_FALSE(framework->quitRequested());
  // The next pass draws nothing, and the loop ends after it.
  EXPECT_FALSE(limit.active(*framework));
  EXPECT_TRUE(framework->quitRequested());
  video::Window::setInstance(nullptr);
  testing_support::tearDownFramework();
}
