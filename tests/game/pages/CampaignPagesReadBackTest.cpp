// The campaign pages drawn through the layers on a real GLES 1.1 context,
// pressed with SDL mouse events and read back: the scores page after a
// finished campaign level with its sky-blue frame moved by the level button,
// the reset question and its confirmation, and the closing page after the
// last level. Needs the generated data (texpack, fontmake, skeletonc and
// levelwriter on data/).

#include "PagesReadBackSupport.h"

#include "gui/RadioButton.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/GlobalScores.h"
#include "tumblix/gui/PageCampaignComplete.h"
#include "tumblix/gui/PageCampaignReset.h"
#include "tumblix/gui/PageCampaignScores.h"
#include "tumblix/gui/PageCampaignStart.h"
#include "tumblix/gui/PageLevelCompleteStage1.h"
#include "tumblix/gui/PageResetCampaign.h"
#include "tumblix/gui/PlainButton.h"

#include <string>

namespace {

using gltest::Rgba;
using pagesreadback::near;

class CampaignPagesReadBack : public pagesreadback::PagesReadBack {
protected:
  void frames(int count, float dt) {
    for (int i = 0; i < count; ++i)
      frame(dt);
  }
  Rgba drawnAt(int x, int y) {
    draw();
    return gltest::glPixel(x, y);
  }
  // A press and release at the page point, then a few frames.
  void tap(math::Vector2 at) {
    press(at.x, at.y);
    release(at.x, at.y);
    testing::internal::CaptureStderr();
    frames(3, 0.05f);
    testing::internal::GetCapturedStderr();
  }
  Symbol screenName() const { return screen::ScreenRegistry::instance().currentScreenName(); }
  // The level in play completed in the campaign, its card's OK pressed: on
  // to the campaign's scores.
  void finishToScores() {
    engine->setMode(Engine::CAMPAIGN);
    engine->setState(Engine::COMPLETE);
    testing::internal::CaptureStderr();
    screen::ScreenRegistry::instance().switchScreen(SYM(L"levelComplete"));
    testing::internal::GetCapturedStderr();
    auto *card = page<GUI::PageLevelCompleteStage1>(L"levelCompleteStage1");
    frames(30, 0.1f);
    ASSERT_EQ(card->state(), uint32_t(GUI::Page::ACTIVE));
    tap(card->okButton()->toScreen(math::Vector2()));
    ASSERT_EQ(screenName(), SYM(L"campaignScores"));
  }
  // The mode buttons' selected frame.
  static bool skyBlue(const Rgba &c) { return c.b > 200 && c.g > 140 && c.r < 110; }
  static bool plum(const Rgba &c) {
    return near(c.r, 74, 20) && near(c.g, 28, 20) && near(c.b, 71, 20);
  }
  static bool cream(const Rgba &c) { return c.r > 225 && c.g > 220 && c.b > 205; }
};

std::string describe(const Rgba &c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

} // namespace

TEST_F(CampaignPagesReadBack, TheScoresFrameRoundsTotalScoreUntilTheLevelButtonIsClicked) {
  ASSERT_EQ(engine->state(), uint32_t(Engine::PLAYING)) << log;
  finishToScores();
  auto *scores = page<GUI::PageCampaignScores>(L"campaignScores");
  frames(2, 0.05f);
  ASSERT_EQ(scores->state(), uint32_t(GUI::Page::ACTIVE));
  // The frame's left edges: "Total Score" at the centre - 75, the level's
  // button at the centre + 75, each 150 wide, 20 below the top.
  const int y = 480 - 20, campaignEdge = 160 - 75 - 73, levelEdge = 160 + 75 - 73;
  const Rgba onCampaign = drawnAt(campaignEdge, y);
  EXPECT_TRUE(skyBlue(onCampaign)) << describe(onCampaign);
  const Rgba offLevel = gltest::glPixel(levelEdge, y);
  EXPECT_FALSE(skyBlue(offLevel)) << describe(offLevel);
  EXPECT_EQ(scores->scores()->mode(), 1u);

  tap(scores->levelMode()->toScreen(math::Vector2()));
  EXPECT_EQ(scores->scores()->mode(), 3u);
  const Rgba offCampaign = drawnAt(campaignEdge, y);
  EXPECT_FALSE(skyBlue(offCampaign)) << describe(offCampaign);
  const Rgba onLevel = gltest::glPixel(levelEdge, y);
  EXPECT_TRUE(skyBlue(onLevel)) << describe(onLevel);
}

TEST_F(CampaignPagesReadBack, TheResetQuestionsOkShowsTheConfirmationAndItsOkClosesIt) {
  auto *question = page<GUI::PageResetCampaign>(L"resetCampaign");
  auto *confirmed = page<GUI::PageCampaignReset>(L"campaignReset");
  UserProfile::instance().setCampaignScore(1500);
  const uint32_t saved = UserProfile::instance().savedCampaignCount();
  // Inside the popup, clear of its words and buttons; and where the
  // question's Cancel sits, right of its caption.
  const int paperX = 30, paperY = 130, cancelX = 160 + 75 + 45, buttonY = 240 - 60;
  const Rgba before = drawnAt(paperX, paperY);
  question->enter();
  frames(8, 0.1f);
  ASSERT_EQ(question->state(), uint32_t(GUI::Page::ACTIVE));
  const Rgba paper = drawnAt(paperX, paperY);
  EXPECT_TRUE(cream(paper)) << describe(paper);
  const Rgba cancel = gltest::glPixel(cancelX, buttonY);
  EXPECT_FALSE(cream(cancel)) << describe(cancel);

  tap(question->okButton()->toScreen(math::Vector2()));
  EXPECT_EQ(UserProfile::instance().savedCampaignCount(), saved + 1);
  EXPECT_EQ(UserProfile::instance().campaignScore(), 0u);
  frames(8, 0.1f);
  EXPECT_EQ(question->state(), uint32_t(GUI::Page::INACTIVE));
  ASSERT_EQ(confirmed->state(), uint32_t(GUI::Page::ACTIVE));
  // One OK in the middle now: no button where Cancel was.
  const Rgba confirmation = drawnAt(paperX, paperY);
  EXPECT_TRUE(cream(confirmation)) << describe(confirmation);
  const Rgba noCancel = gltest::glPixel(cancelX, buttonY);
  EXPECT_TRUE(cream(noCancel)) << describe(noCancel);

  tap(confirmed->okButton()->toScreen(math::Vector2()));
  frames(5, 0.1f);
  EXPECT_EQ(confirmed->state(), uint32_t(GUI::Page::INACTIVE));
  const Rgba after = drawnAt(paperX, paperY);
  EXPECT_TRUE(near(after.r, before.r, 3) && near(after.g, before.g, 3) &&
              near(after.b, before.b, 3))
      << describe(before) << " -> " << describe(after);
}

TEST_F(CampaignPagesReadBack, NextAfterTheLastLevelShowsTheClosingPageAndItsOkGoesHome) {
  ASSERT_EQ(engine->state(), uint32_t(Engine::PLAYING)) << log;
  UserProfile &profile = UserProfile::instance();
  profile.selectLevel(LevelCatalogue::instance().levelCount() - 1);
  finishToScores();
  const uint32_t saved = profile.savedCampaignCount();
  auto *scores = page<GUI::PageCampaignScores>(L"campaignScores");
  frames(2, 0.05f);
  tap(scores->nextButton()->toScreen(math::Vector2()));
  EXPECT_EQ(screenName(), SYM(L"campaignComplete"));
  EXPECT_EQ(profile.savedCampaignCount(), saved + 1);

  auto *closing = page<GUI::PageCampaignComplete>(L"campaignComplete");
  frames(10, 0.1f);
  ASSERT_EQ(closing->state(), uint32_t(GUI::Page::ACTIVE));
  // OK's sky-blue face below its caption, on the paper.
  const math::Vector2 ok = closing->okButton()->toScreen(math::Vector2());
  const Rgba face = drawnAt(int(ok.x), int(ok.y) - 20);
  EXPECT_TRUE(skyBlue(face)) << describe(face);
  const Rgba paper = gltest::glPixel(300, 420);
  EXPECT_TRUE(paper.r > 150 && paper.g > 150 && paper.b > 150) << describe(paper);
  // The reward in the room left of OK and below the text: a gold trophy;
  // nothing gold under the text.
  auto gold = [](const Rgba &c) {
    return c.r > 170 && c.g > 110 && c.g < 225 && c.b < 110 && c.r > c.g + 25;
  };
  auto golden = [&gold](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        n += gold(gltest::glPixel(x, y));
    return n;
  };
  frames(10, 0.1f);
  draw();
  EXPECT_GT(golden(20, 40, 160, 200), 1500);
  EXPECT_EQ(golden(20, 230, 244, 290), 0);

  tap(ok);
  EXPECT_EQ(screenName(), SYM(L"home"));
}

TEST_F(CampaignPagesReadBack, GoOnTheWelcomePageStartsTheLevelOnTheGameScreen) {
  ASSERT_EQ(engine->state(), uint32_t(Engine::PLAYING)) << log;
  testing::internal::CaptureStderr();
  screen::ScreenRegistry::instance().switchScreen(SYM(L"campaignStart"));
  testing::internal::GetCapturedStderr();
  auto *start = page<GUI::PageCampaignStart>(L"campaignStart");
  frames(2, 0.05f);
  ASSERT_EQ(start->state(), uint32_t(GUI::Page::ACTIVE));
  // Go!'s plum face below its caption, at the bottom right, over the paper.
  const math::Vector2 go = start->goButton()->toScreen(math::Vector2());
  EXPECT_TRUE(near(int(go.x), 320 - 65, 1) && near(int(go.y), 30, 1));
  const Rgba face = drawnAt(int(go.x), int(go.y) - 12);
  EXPECT_TRUE(plum(face)) << describe(face);
  // The paper at the left edge, below the globe's glow.
  const Rgba paper = gltest::glPixel(3, 120);
  EXPECT_TRUE(cream(paper)) << describe(paper);

  const uint32_t starts = engine->levelStarts();
  tap(go);
  EXPECT_EQ(screenName(), SYM(L"game"));
  EXPECT_EQ(engine->levelStarts(), starts + 1);
  EXPECT_EQ(start->state(), uint32_t(GUI::Page::INACTIVE));
}
