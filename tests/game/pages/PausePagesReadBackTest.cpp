// The pause and level-failed pages over a level in play, drawn and pressed
// through the layers on a real GLES 1.1 context and read back. Needs the
// generated data (texpack, fontmake, skeletonc and levelwriter on data/).

#include "PagesReadBackSupport.h"

#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/GamePages.h"
#include "tumblix/gui/PageLevelFailed.h"
#include "tumblix/gui/PagePause.h"
#include "tumblix/gui/PlainButton.h"

namespace {

using gltest::Rgba;
using pagesreadback::near;

class PausePagesReadBack : public pagesreadback::PagesReadBack {};

// Probes clear of the pages' buttons, card and words.
const int PROBE_X = 12, PROBE_Y = 300;

} // namespace

TEST_F(PausePagesReadBack, ThePauseDimsTheLevelAndItsButtonsWork) {
  ASSERT_EQ(engine->state(), uint32_t(Engine::PLAYING)) << log;
  for (int i = 0; i < 10; ++i)
    frame(1.0f / 30.0f);
  draw();
  const Rgba level = gltest::glPixel(PROBE_X, PROBE_Y);
  ASSERT_GT(level.r + level.g + level.b, 60) << "the level draws nothing at the probe";

  auto *pause = page<GUI::PagePause>(L"pause");
  pause->enter();
  frame(0.6f);
  draw();
  // Half black over the level.
  const Rgba dimmed = gltest::glPixel(PROBE_X, PROBE_Y);
  EXPECT_TRUE(near(dimmed.r, level.r / 2, 3) && near(dimmed.g, level.g / 2, 3) &&
              near(dimmed.b, level.b / 2, 3))
      << level.r << "," << level.g << "," << level.b << " -> " << dimmed.r << "," << dimmed.g << ","
      << dimmed.b;

  // Continue's face (below its caption) is plum; pressed, a white silhouette.
  const math::Vector2 at = pause->continueButton()->position();
  const int faceX = int(at.x), faceY = int(at.y) - 30;
  const Rgba face = gltest::glPixel(faceX, faceY);
  EXPECT_LT(face.g, 100);
  press(at.x, at.y);
  frame(0.03f);
  ASSERT_EQ(pause->continueButton()->state(), GUI::Button::DOWN);
  draw();
  const Rgba white = gltest::glPixel(faceX, faceY);
  EXPECT_GT(white.r, 230);
  EXPECT_GT(white.g, 230);
  EXPECT_GT(white.b, 230);

  // Released on it: Continue, the level shows as before.
  release(at.x, at.y);
  frame(0.03f);
  EXPECT_EQ(pause->state(), uint32_t(GUI::Page::INACTIVE));
  draw();
  const Rgba back = gltest::glPixel(PROBE_X, PROBE_Y);
  EXPECT_TRUE(near(back.r, level.r, 3) && near(back.g, level.g, 3) && near(back.b, level.b, 3));

  // Restart: the level starts again and the page is gone.
  const uint32_t starts = engine->levelStarts();
  pause->enter();
  frame(0.6f);
  const math::Vector2 restart = pause->restartButton()->position();
  press(restart.x, restart.y);
  release(restart.x, restart.y);
  testing::internal::CaptureStderr();
  frame(0.03f);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(pause->state(), uint32_t(GUI::Page::INACTIVE));
  EXPECT_EQ(engine->levelStarts(), starts + 1);
  EXPECT_EQ(engine->state(), uint32_t(Engine::PLAYING));

  // Menu: to the home screen, which the pause page is not on.
  pause->enter();
  frame(0.6f);
  const math::Vector2 menu = pause->menuButton()->position();
  press(menu.x, menu.y);
  release(menu.x, menu.y);
  testing::internal::CaptureStderr();
  frame(0.03f);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(screen::ScreenRegistry::instance().currentScreenName(), SYM(L"home"));
  EXPECT_EQ(pause->state(), uint32_t(GUI::Page::INACTIVE));
}

TEST_F(PausePagesReadBack, TheLevelFailedVeilCoversTheLevelAfterItsEntry) {
  ASSERT_EQ(engine->state(), uint32_t(Engine::PLAYING)) << log;
  draw();
  const Rgba level = gltest::glPixel(PROBE_X, PROBE_Y);
  auto *failed = page<GUI::PageLevelFailed>(L"levelFailed");
  failed->enter();
  // Its buttons take no press before they have grown in.
  for (int i = 0; i < 26; ++i)
    frame(0.1f);
  ASSERT_EQ(failed->state(), uint32_t(GUI::Page::ACTIVE));
  draw();
  // (0.1, 0, 0.1) at 0.8 over the level.
  const Rgba veiled = gltest::glPixel(PROBE_X, PROBE_Y);
  EXPECT_TRUE(near(veiled.r, int(0.2f * float(level.r) + 20.4f), 4) &&
              near(veiled.g, int(0.2f * float(level.g)), 4) &&
              near(veiled.b, int(0.2f * float(level.b) + 20.4f), 4))
      << level.r << "," << level.g << "," << level.b << " -> " << veiled.r << "," << veiled.g << ","
      << veiled.b;

  // Replay: the page leaves and the level starts again.
  const uint32_t starts = engine->levelStarts();
  const math::Vector2 replay = failed->replayButton()->position();
  press(replay.x, replay.y);
  release(replay.x, replay.y);
  frame(0.03f);
  EXPECT_EQ(failed->state(), uint32_t(GUI::Page::INACTIVE));
  EXPECT_EQ(engine->levelStarts(), starts + 1);
}

TEST_F(PausePagesReadBack, APlainButtonGlowsOverItsNeighboursOnlyWhilePressed) {
  auto *page = new GUI::Page;
  page->setName(SYM(L"glowTest"));
  auto *button = new GUI::PlainButton;
  button->setPosition(math::Vector2(160.0f, 240.0f));
  button->fillColor = math::Color(0.0f, 0.0f, 0.0f, 0.0f);
  button->outlineColor = math::Color(0.0f, 0.0f, 0.0f, 0.0f);
  page->addChild(button);
  GUI::PageFactory::instance()->addPage(page);
  page->enter();
  // Beside the button (80 wide), inside its glow (160 wide).
  const int x = 160 + 45, y = 240;
  for (int state : {GUI::Button::IDLE, GUI::Button::OVER, GUI::Button::DOWN}) {
    SCOPED_TRACE(state);
    button->setState(state);
    video::OpenGLCanvas &canvas = gltest::clearedScreen();
    page->render(canvas);
    canvas.flush();
    const Rgba glow = gltest::glPixel(x, y);
    if (state == GUI::Button::DOWN)
      EXPECT_GT(glow.r, 8);
    else
      EXPECT_EQ(glow.r, 0);
    EXPECT_EQ(gltest::glPixel(160 + 85, y).r, 0);
  }
}
