// The help page over a level in play, drawn through the layers on a real
// GLES 1.1 context with the data tree's card, pictures and words, and read
// back: each of the card's four rows shows a drawing and two lines of
// words. Needs the generated data (texpack, fontmake, skeletonc and
// levelwriter on data/).

#include "PagesReadBackSupport.h"

#include "gui/SkeletonWidget.h"
#include "tumblix/gui/PageHelp.h"

namespace {

using gltest::Rgba;
using pagesreadback::near;

class HelpPageReadBack : public pagesreadback::PagesReadBack {
protected:
  // The card's face, and the words' plum.
  static bool card(const Rgba &c) {
    return near(c.r, 245, 12) && near(c.g, 240, 12) && near(c.b, 228, 12);
  }
  static bool words(const Rgba &c) { return c.r < 140 && c.g < 90 && c.b < 130; }
  // Pixels of the rectangle (y up) that pass the test.
  template <typename Test> static int count(int x0, int y0, int x1, int y1, Test test) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        n += test(gltest::glPixel(x, y)) ? 1 : 0;
    return n;
  }
};

} // namespace

TEST_F(HelpPageReadBack, EachRowOfTheCardShowsADrawingAndTwoLinesOfWords) {
  testing::internal::CaptureStderr();
  screen::ScreenRegistry::instance().switchScreen(SYM(L"help"));
  for (int i = 0; i < 20; ++i)
    frame(0.1f);
  log += testing::internal::GetCapturedStderr();
  auto *help = page<GUI::PageHelp>(L"help");
  ASSERT_NE(help, nullptr);
  ASSERT_EQ(help->state(), uint32_t(GUI::Page::ACTIVE)) << log;
  draw();
  // The card is 300 x 300 at the window's middle, drawn at its own size:
  // rows 70 apart from 105 above the middle, the drawing at the left, the
  // words right of the middle.
  const math::Vector2 centre = help->help()->toScreen(math::Vector2());
  ASSERT_FLOAT_EQ(help->help()->scale().x, 1.0f);
  const int cx = int(centre.x), cy = int(centre.y);
  EXPECT_TRUE(card(gltest::glPixel(cx + 130, cy + 140))) << "the card's face";
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    const int y = cy + 105 - 70 * row;
    // Two lines, each with letters: dark strokes on the card.
    for (int line : {10, -10}) {
      const int letters = count(cx - 10, y + line - 6, cx + 100, y + line + 6, words);
      EXPECT_GE(letters, 25) << "line at " << line;
    }
    // Something drawn where the row's picture is, not the bare card.
    const int drawn =
        count(cx - 135, y - 15, cx - 60, y + 15, [](const Rgba &c) { return !card(c); });
    EXPECT_GE(drawn, 150);
  }
}
