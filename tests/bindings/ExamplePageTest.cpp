// The example page scripts, built through the widget builtins: shown by the
// engine's program under X and photographed (or heard), and clicked in a
// framework run headless.

#include "gui/Label.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "quip/ScriptFile.h"
#include "support/ExampleRun.h"
#include "support/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace testing_support;

namespace {

const std::string g_page = ExampleRun::data() + "/examples/page.!";

bool near(const PixelBuffer &frame, uint32_t x, uint32_t y, int r, int g, int b) {
  return nearColour(frame, x, y, r, g, b, 3);
}

TEST(ExamplePage, TheProgramShowsItAndWritesTheShot) {
  ExampleRun run;
  if (!run.built())
    GTEST_SKIP() << "the program is not built: " << run.program;
  ASSERT_NO_FATAL_FAILURE(run.linkData("config/fonts.!", "tools/fontmake"));
  PixelBuffer frame;
  ASSERT_NO_FATAL_FAILURE(run.shoot({"--frames", "20", "--pages", g_page}, "shot.png", frame));
  std::string log = run.log();
  EXPECT_EQ(log.find("--pages: no pages"), std::string::npos) << log;
  EXPECT_NE(log.find("Frame shot: 320x480 written to shot.png"), std::string::npos) << log;
  ASSERT_EQ(frame.width(), 320u);
  ASSERT_EQ(frame.height(), 480u);
  // The box, the image's solid texture and the button's face.
  EXPECT_TRUE(near(frame, 280, 100, 51, 102, 204));
  EXPECT_TRUE(near(frame, 160, 300, 40, 200, 90));
  EXPECT_TRUE(near(frame, 160, 400, 230, 153, 25));
  // The label's white letters over the box.
  int white = 0;
  for (uint32_t y = 50; y < 110; ++y)
    for (uint32_t x = 30; x < 300; ++x)
      white += near(frame, x, y, 255, 255, 255) ? 1 : 0;
  EXPECT_GT(white, 30);
}

// The page's active code plays a generated tone and its exit, a second
// later, ends the program; SDL's disk driver keeps what was heard.
TEST(ExamplePage, TheTonePagePlaysAndThenQuits) {
  ExampleRun run;
  if (!run.built())
    GTEST_SKIP() << "the program is not built: " << run.program;
  ASSERT_NO_FATAL_FAILURE(run.linkData("ship/mediaPalm/sounds.dat", "tools/soundpack"));
  std::string output = run.folder.path("heard.raw");
  int status = runProgram(run.program,
                          {"--frames", "600", "--pages", ExampleRun::data() + "/examples/tone.!"},
                          run.folder.path(), run.display, secondsForFrames(600),
                          {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", output}});
  std::string log = run.log();
  ASSERT_EQ(status, 0) << log;
  EXPECT_NE(log.find("Opened audio mixer"), std::string::npos) << log;
  // It ended by itself after about a second, long before its frame limit.
  const std::string rate = "frames per second (";
  size_t at = log.find(rate);
  ASSERT_NE(at, std::string::npos) << log;
  int frames = std::atoi(log.c_str() + at + rate.size());
  EXPECT_GT(frames, 20) << log;
  EXPECT_LT(frames, 300) << log;

  // Signed 16-bit samples; the tone is loud, silence is zero.
  std::string heard = contentsOf(output);
  uint32_t loud = 0;
  for (size_t i = 0; i + 1 < heard.size(); i += 2) {
    int16_t sample = int16_t(uint8_t(heard[i]) | (uint8_t(heard[i + 1]) << 8));
    loud += std::abs(sample) > 1000 ? 1 : 0;
  }
  EXPECT_GT(loud, 1000u) << heard.size() << " bytes written";
}

TEST(ExamplePage, AClickChangesTheLabel) {
  shelltest::Scene scene;
  quip::Array code = quip::loadScript(String::fromUtf8(g_page.c_str()));
  ASSERT_GT(code.count(), 0u);
  ASSERT_TRUE(GUI::PageFactory::instance()->loadPages(String(L"example"), quip::Token(code, true)));
  GUI::Page *page = GUI::PageFactory::page(Symbol::intern(L"examplePage"));
  ASSERT_NE(page, nullptr);
  auto *label = dynamic_cast<GUI::Label *>(page->findWidget(Symbol::intern(L"title")));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text().text(), String(L"Press the button"));

  shelltest::push(shelltest::buttonEvent(true, SDL_BUTTON_LEFT, 160, 400));
  shelltest::push(shelltest::buttonEvent(false, SDL_BUTTON_LEFT, 160, 400));
  for (int frame = 0; frame < 3; ++frame) {
    shelltest::pump();
    scene.framework->update(1.0f / 30.0f);
  }
  EXPECT_EQ(label->text().text(), String(L"Clicked!"));
}

} // namespace
