// The level-complete and hint pages over a level in play, drawn through the
// layers on a real GLES 1.1 context and read back: the card risen over its
// plum backdrop, the tutorial card and its OK pressed with SDL events, and
// the ball intro, shake, bonus and extra-ball cards. Needs the generated
// data (texpack, fontmake, skeletonc and levelwriter on data/).

#include "PagesReadBackSupport.h"

#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/PageBonusCharge.h"
#include "tumblix/gui/PageLevelCompleteStage1.h"
#include "tumblix/gui/PageTutorial.h"

namespace {

using gltest::Rgba;
using pagesreadback::near;

class GamePagesReadBack : public pagesreadback::PagesReadBack {
protected:
  void frames(int count, float dt) {
    for (int i = 0; i < count; ++i)
      frame(dt);
  }
  Rgba drawnAt(int x, int y) {
    draw();
    return gltest::glPixel(x, y);
  }
  static int brightness(const Rgba &c) { return c.r + c.g + c.b; }
  // The game buttons' face colour (74, 28, 71).
  static bool plum(const Rgba &c) {
    return near(c.r, 74, 20) && near(c.g, 28, 20) && near(c.b, 71, 20);
  }
};

std::string describe(const Rgba &c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

} // namespace

TEST_F(GamePagesReadBack, TheScoreCardRisesOverThePlumBackdrop) {
  ASSERT_EQ(engine->state(), uint32_t(Engine::PLAYING)) << log;
  engine->setMode(Engine::SINGLE_LEVEL);
  testing::internal::CaptureStderr();
  screen::ScreenRegistry::instance().switchScreen(SYM(L"levelComplete"));
  testing::internal::GetCapturedStderr();
  auto *card = page<GUI::PageLevelCompleteStage1>(L"levelCompleteStage1");
  ASSERT_EQ(card->state(), uint32_t(GUI::Page::ENTER));
  // The card's sky-blue rim at its left edge, level with its middle: still
  // below the window at first.
  const int rimX = 11, rimY = int(0.27f * 480.0f) + 55;
  frame(0.03f);
  const Rgba low = drawnAt(rimX, rimY);
  EXPECT_LT(low.b, 150) << describe(low);
  frames(30, 0.1f);
  ASSERT_EQ(card->state(), uint32_t(GUI::Page::ACTIVE));
  // The backdrop, wholly faded in, beside the card and the title.
  const Rgba backdrop = drawnAt(12, 330);
  EXPECT_TRUE(near(backdrop.r, 35, 3) && near(backdrop.g, 15, 3) && near(backdrop.b, 33, 3))
      << describe(backdrop);
  const Rgba rim = gltest::glPixel(rimX, rimY);
  EXPECT_TRUE(rim.b > 200 && rim.g > 140 && rim.r < 110) << describe(rim);
}

TEST_F(GamePagesReadBack, TheTutorialCardHoldsPlayUntilItsOkIsPressed) {
  // A fresh profile: only the first level is open.
  UserProfile::destroy();
  testing::internal::CaptureStderr();
  engine->restartLevel();
  testing::internal::GetCapturedStderr();
  auto *tutorial = page<GUI::PageTutorial>(L"tutorial");
  ASSERT_EQ(tutorial->state(), uint32_t(GUI::Page::ENTER));
  frames(8, 0.1f);
  ASSERT_EQ(tutorial->state(), uint32_t(GUI::Page::ACTIVE));
  // The card's light face, left of its ball.
  const Rgba face = drawnAt(30, 240);
  EXPECT_TRUE(face.r > 200 && face.g > 200 && face.b > 170) << describe(face);
  // Plum OK face below its caption.
  const math::Vector2 ok = tutorial->okButton()->toScreen(math::Vector2());
  const Rgba okFace = gltest::glPixel(int(ok.x), int(ok.y) - 16);
  EXPECT_TRUE(plum(okFace)) << describe(okFace);
  frames(10, 0.1f);
  EXPECT_EQ(engine->level()->state(), int32_t(Level::TUTORIAL));

  press(ok.x, ok.y);
  release(ok.x, ok.y);
  frames(5, 0.1f);
  EXPECT_EQ(tutorial->state(), uint32_t(GUI::Page::INACTIVE));
  EXPECT_EQ(engine->level()->state(), int32_t(Level::BALL_INTRO));
  const Rgba after = drawnAt(int(ok.x), int(ok.y) - 25);
  EXPECT_FALSE(plum(after)) << describe(after);
}

TEST_F(GamePagesReadBack, TheBallIntroShakeBonusAndExtraBallCardsShow) {
  ASSERT_EQ(engine->state(), uint32_t(Engine::PLAYING)) << log;
  // The ball intro's card at the top, over the level's first seconds.
  frames(6, 0.1f);
  ASSERT_EQ(engine->level()->state(), int32_t(Level::BALL_INTRO));
  const Rgba introRim = drawnAt(11, 398);
  EXPECT_TRUE(introRim.b > 200 && introRim.g > 140 && introRim.r < 110) << describe(introRim);
  frames(40, 0.1f);
  ASSERT_EQ(engine->level()->state(), int32_t(Level::PLAYING));
  const Rgba noIntro = drawnAt(11, 398);
  EXPECT_FALSE(noIntro.b > 200 && noIntro.g > 140 && noIntro.r < 110) << describe(noIntro);

  // The shake prompt: the dark phone at the window's centre.
  const Rgba centre = drawnAt(160, 240);
  GUI::Page *shake = page<GUI::Page>(L"shakeIt");
  shake->enter();
  const Rgba phone = drawnAt(160, 240);
  EXPECT_TRUE(phone.r < 60 && phone.g < 60 && phone.b < 80) << describe(phone);
  EXPECT_NE(describe(phone), describe(centre));
  shake->exit();

  // A red pickup: the glow round the bonus word is red, left of the word.
  engine->level()->chargeBonus(4);
  auto *bonus = page<GUI::PageBonusCharge>(L"bonusCharge");
  frames(6, 0.1f);
  ASSERT_EQ(bonus->state(), uint32_t(GUI::Page::ACTIVE));
  const math::Vector2 at = bonus->position();
  const Rgba glow = drawnAt(int(at.x) - 20 - 60, int(at.y) + 15);
  EXPECT_GT(glow.r, glow.g + 40) << describe(glow);
  frames(15, 0.1f);
  EXPECT_EQ(bonus->state(), uint32_t(GUI::Page::INACTIVE));

  // An earned ball: the balloon brightens the top right.
  const Rgba plain = drawnAt(160, 380);
  GUI::Page *earn = page<GUI::Page>(L"earnBall");
  earn->enter();
  frames(6, 0.1f);
  ASSERT_EQ(earn->state(), uint32_t(GUI::Page::ACTIVE));
  const Rgba balloon = drawnAt(160, 380);
  EXPECT_GT(brightness(balloon), brightness(plain) + 30)
      << describe(plain) << " -> " << describe(balloon);
}
