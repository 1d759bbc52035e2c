// The saved scores page after two finished campaigns and the question
// whether scores may be posted, drawn through the layers on a real GLES 1.1
// context, pressed with SDL events and read back. Needs the generated data
// (texpack, fontmake, skeletonc and levelwriter on data/).

#include "PagesReadBackSupport.h"

#include "gamesupport/TestPages.h"
#include "gui/CheckButton.h"
#include "gui/Label.h"
#include "support/ScoreServerProcess.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/GlobalScores.h"
#include "tumblix/gui/PageGlobalScoresRequest.h"
#include "tumblix/gui/PageSavedScores.h"
#include "tumblix/gui/PlainButton.h"
#include "tumblix/scores/ScoreTexts.h"
#include "tumblix/scores/Server.h"

namespace {

using gltest::Rgba;
using pagesreadback::near;

// The panels' requests go to the project's own score server, started for
// these tests on 127.0.0.1.
class ScoresPagesReadBack : public testing_support::SuiteScoreServer<pagesreadback::PagesReadBack> {
protected:
  void SetUp() override {
    ASSERT_GT(server->port(), 0) << "the score server did not start";
    Server::setServer(String(L"127.0.0.1"), server->port());
    Server::setTimeoutMs(10000);
    PagesReadBack::SetUp();
  }
  void TearDown() override {
    PagesReadBack::TearDown();
    Server::setServer(String(L"localhost"), Server::DefaultPort);
    Server::setTimeoutMs(Server::DefaultTimeoutMs);
    Server::setError(Server::NONE);
  }
  void frames(int count, float dt) {
    for (int i = 0; i < count; ++i)
      frame(dt);
  }
  Rgba drawnAt(int x, int y) {
    draw();
    return gltest::glPixel(x, y);
  }
  void tap(math::Vector2 at) {
    press(at.x, at.y);
    release(at.x, at.y);
    frames(2, 0.05f);
  }
  // The brightest pixel of a box, rows y0..y1 and columns x0..x1. A text
  // shown from the clock is probed over its middle rows, not along one row:
  // a single row near the baseline misses some texts' strokes ("6:27pm").
  static int brightestIn(int y0, int y1, int x0, int x1) {
    int best = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const Rgba c = gltest::glPixel(x, y);
        best = std::max(best, c.r + c.g + c.b);
      }
    return best;
  }
};

std::string describe(const Rgba &c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

} // namespace

TEST_F(ScoresPagesReadBack, TwoSavedCampaignsShowTheNewestsDateOnTheBandWithTheRightArrowDimmed) {
  UserProfile &profile = UserProfile::instance();
  for (uint32_t score : {1200u, 3400u}) {
    profile.setCampaignScore(score);
    profile.resetCampaign();
  }
  ASSERT_EQ(profile.savedCampaignCount(), 2u);
  const SavedCampaignData *newest = profile.savedCampaign(1);
  const String date = formatDate(newest->m_year, newest->m_month, newest->m_day);
  const String time = formatClockTime(newest->m_hour, newest->m_minute);

  testing::internal::CaptureStderr();
  screen::ScreenRegistry::instance().switchScreen(SYM(L"savedScores"));
  frames(3, 0.1f);
  testing::internal::GetCapturedStderr();
  auto *saved = page<GUI::PageSavedScores>(L"savedScores");
  ASSERT_EQ(saved->state(), uint32_t(GUI::Page::ACTIVE));
  EXPECT_TRUE(saved->dateLabel()->text().text() == date);
  EXPECT_TRUE(saved->timeLabel()->text().text() == time);

  draw();
  // The band, half black, across the page at the arrows' height: the
  // backdrop just above it shows at half its brightness under it.
  const Rgba above = gltest::glPixel(8, 172);
  EXPECT_GT(above.r + above.g + above.b, 300) << describe(above);
  for (int y : {134, 150, 166}) {
    const Rgba band = gltest::glPixel(8, y);
    EXPECT_TRUE(near(band.r, above.r / 2, 8) && near(band.g, above.g / 2, 8) &&
                near(band.b, above.b / 2, 8))
        << y << ": " << describe(band) << " under " << describe(above);
  }
  // The date and the time, white over it, whatever day and hour they say.
  EXPECT_GT(brightestIn(154, 161, 100, 220), 600) << gametest::utf8(date);
  EXPECT_GT(brightestIn(132, 139, 130, 190), 600) << gametest::utf8(time);
  // The left arrow's white shaft at its middle; the right one faint.
  const Rgba left = gltest::glPixel(40, 150);
  const Rgba right = gltest::glPixel(280, 150);
  EXPECT_GT(left.r + left.g + left.b, 740) << describe(left);
  EXPECT_LT(right.r + right.g + right.b, 560) << describe(right);

  // A press on the left arrow: the older campaign, the right arrow lit
  // and the left one dimmed.
  tap(math::Vector2(40, 150));
  EXPECT_EQ(saved->leftButton()->dimmed(), true);
  EXPECT_EQ(saved->rightButton()->dimmed(), false);
  const Rgba leftAfter = drawnAt(40, 150);
  const Rgba rightAfter = gltest::glPixel(280, 150);
  EXPECT_LT(leftAfter.r + leftAfter.g + leftAfter.b, 560) << describe(leftAfter);
  EXPECT_GT(rightAfter.r + rightAfter.g + rightAfter.b, 740) << describe(rightAfter);
}

TEST_F(ScoresPagesReadBack, APanelAsksAndTheRequestsOkAndNoThanksReachTheProfile) {
  auto *request = page<GUI::PageGlobalScoresRequest>(L"globalScoresRequest");
  ASSERT_NE(request, nullptr);
  UserProfile &profile = UserProfile::instance();
  // A level's score not yet posted, the question not yet answered.
  profile.setLevelsCompleted(1);
  profile.localLevel(0)->setScore(500);
  profile.setPostScoresSaved(UserProfile::NOT_ASKED);

  // A panel on a page of its own, showing the level: once it has a place
  // for the player it asks.
  auto *host = new GUI::Page;
  host->setName(SYM(L"panelHost"));
  host->setLayerName(SYM(L"background"));
  auto *panel = new GUI::GlobalScores;
  host->addChild(panel);
  GUI::PageFactory::instance()->addPage(host);
  testing::internal::CaptureStderr();
  host->enter();
  panel->update(GUI::GlobalScores::LEVEL, 0, 0);
  for (int i = 0; i < 60 && request->state() != GUI::Page::ACTIVE; ++i)
    frame(0.1f);
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(request->state(), uint32_t(GUI::Page::ACTIVE));
  EXPECT_EQ(panel->status(), uint32_t(GUI::GlobalScores::ASKING));

  // The light card beside its buttons, over the dimmed page.
  const math::Vector2 centre = video::Window::screenCenter();
  const Rgba card = drawnAt(int(centre.x) + 130, int(centre.y) - 30);
  EXPECT_TRUE(card.r > 200 && card.g > 200 && card.b > 190) << describe(card);
  // OK, remembered (the box starts checked): the panel posts the score.
  EXPECT_TRUE(request->rememberButton()->isChecked());
  tap(request->okButton()->toScreen(math::Vector2()));
  frames(5, 0.1f);
  EXPECT_EQ(request->state(), uint32_t(GUI::Page::INACTIVE));
  EXPECT_EQ(profile.postScoresSaved(), UserProfile::ALLOWED);
  EXPECT_NE(panel->status(), uint32_t(GUI::GlobalScores::ASKING));
  host->exit();

  // "No, thanks" with the box cleared by a tap on its words: for this run.
  profile.setPostScoresSaved(UserProfile::NOT_ASKED);
  request->enter();
  frames(6, 0.1f);
  GUI::CheckButton *remember = request->rememberButton();
  tap(remember->toScreen(math::Vector2(80, 0)));
  EXPECT_FALSE(remember->isChecked());
  tap(request->noButton()->toScreen(math::Vector2()));
  frames(5, 0.1f);
  EXPECT_EQ(request->state(), uint32_t(GUI::Page::INACTIVE));
  EXPECT_EQ(profile.postScoresPermission(), uint32_t(UserProfile::REFUSED));
  EXPECT_EQ(profile.postScoresSaved(), UserProfile::NOT_ASKED);
}
