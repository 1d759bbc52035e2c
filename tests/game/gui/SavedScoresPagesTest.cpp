// The saved scores page stepping through the finished campaigns of the
// profile's saved-campaigns file, and the question whether scores may be
// posted, its answers reaching the profile for this run or for good. Needs
// the generated pictures and fonts (tools/texpack, tools/fontmake).

#include "gamesupport/ProfileTestSupport.h"
#include "support/ScoreServerProcess.h"

#include "framework/CorvaneDatabase.h"
#include "gui/Box.h"
#include "gui/CheckButton.h"
#include "gui/Label.h"
#include "gui/PageFactory.h"
#include "screen/ScreenRegistry.h"
#include "support/FakeWindow.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/GlobalScores.h"
#include "tumblix/gui/PageGlobalScoresRequest.h"
#include "tumblix/gui/PageSavedScores.h"
#include "tumblix/gui/PlainButton.h"
#include "tumblix/scores/Globe.h"
#include "tumblix/scores/Server.h"
#include "tumblix/screen/GameScreens.h"

using namespace profiletest;

namespace {

// The panel's rank and records requests go to the project's own score
// server, started for these tests on 127.0.0.1.
class ScoresPages : public testing_support::SuiteScoreServer<ProfileTest> {
protected:
  void SetUp() override {
    ProfileTest::SetUp();
    ASSERT_GT(server->port(), 0) << "the score server did not start";
    Server::setServer(String(L"127.0.0.1"), server->port());
    Server::setTimeoutMs(10000);
    testing_support::loadDataTree(CorvaneDatabase::LOAD_TEXTURES |
                                  CorvaneDatabase::LOAD_BILLBOARDS | CorvaneDatabase::LOAD_FONTS);
    testing::internal::CaptureStderr();
    saved = new GUI::PageSavedScores;
    request = new GUI::PageGlobalScoresRequest;
    GUI::PageFactory::instance()->addPage(saved);
    GUI::PageFactory::instance()->addPage(request);
    screen::registerGameScreens();
    testing::internal::GetCapturedStderr();
  }
  void TearDown() override {
    screen::ScreenRegistry::destroyInstance();
    // The pages' panels first: their requests read the profile.
    GUI::PageFactory::destroyInstance();
    // The globe outlives the pages; the pictures it holds go with the
    // test's database.
    video::Globe::destroy();
    ProfileTest::TearDown();
    Server::setServer(String(L"localhost"), Server::DefaultPort);
    Server::setTimeoutMs(Server::DefaultTimeoutMs);
    Server::setError(Server::NONE);
  }
  // The saved-campaigns file of count records, then the page entered.
  void enterWith(uint32_t count) {
    if (count)
      folder.write("savedCampaigns.bin", savedCampaignsFile(count, count));
    saved->enter();
  }
  std::string text(GUI::Label *label) { return narrow(label->text().text()); }
  uint32_t shownIndex() { return saved->scores()->savedIndex(); }

  testing_support::FakeWindow window{320, 480};
  testing_support::WindowSwap swap{&window};
  GUI::PageSavedScores *saved = nullptr;
  GUI::PageGlobalScoresRequest *request = nullptr;
};

} // namespace

TEST_F(ScoresPages, WithNoSavedCampaignsOnlyThePanelShows) {
  enterWith(0);
  EXPECT_EQ(saved->scores()->mode(), 2u);
  EXPECT_EQ(shownIndex(), 0u);
  EXPECT_EQ(saved->scores()->level(), 0u);
  EXPECT_EQ(text(saved->dateLabel()), "");
  EXPECT_EQ(text(saved->timeLabel()), "");
  EXPECT_FALSE(saved->band()->visible());
  EXPECT_FALSE(saved->leftButton()->visible());
  EXPECT_FALSE(saved->rightButton()->visible());
  EXPECT_TRUE(saved->menuButton()->visible());
  // Nothing was opened for editing, so nothing is written.
  EXPECT_FALSE(profile().savedCampaignsDirty());
}

TEST_F(ScoresPages, ThreeSavedCampaignsOpenOnTheNewestAndTheArrowsStopAtTheEnds) {
  enterWith(3);
  ASSERT_EQ(profile().savedCampaignCount(), 3u);
  EXPECT_EQ(saved->scores()->mode(), 2u);
  EXPECT_EQ(shownIndex(), 2u);
  EXPECT_TRUE(saved->band()->visible());
  EXPECT_TRUE(saved->leftButton()->visible());
  EXPECT_TRUE(saved->rightButton()->visible());
  EXPECT_FALSE(saved->leftButton()->dimmed());
  EXPECT_TRUE(saved->rightButton()->dimmed());
  // The third record: 7 March 2012 at 14:32.
  EXPECT_EQ(text(saved->dateLabel()), "March 7, 2012");
  EXPECT_EQ(text(saved->timeLabel()), "2:32pm");
  // Shown for editing: the panel may give it a place and a rank to keep.
  EXPECT_TRUE(profile().savedCampaignsDirty());

  saved->leftButton()->click();
  EXPECT_EQ(shownIndex(), 1u);
  EXPECT_FALSE(saved->leftButton()->dimmed());
  EXPECT_FALSE(saved->rightButton()->dimmed());
  EXPECT_EQ(text(saved->dateLabel()), "February 6, 2011");
  saved->leftButton()->click();
  EXPECT_EQ(shownIndex(), 0u);
  EXPECT_TRUE(saved->leftButton()->dimmed());
  EXPECT_FALSE(saved->rightButton()->dimmed());
  EXPECT_EQ(text(saved->dateLabel()), "January 5, 2010");
  EXPECT_EQ(text(saved->timeLabel()), "12:30pm");
  // A dimmed arrow takes no press.
  saved->leftButton()->click();
  EXPECT_EQ(shownIndex(), 0u);
  saved->rightButton()->click();
  EXPECT_EQ(shownIndex(), 1u);
  EXPECT_EQ(saved->scores()->mode(), 2u);

  // Entered again, the newest is shown again.
  saved->exit();
  saved->update(1.0f);
  saved->enter();
  EXPECT_EQ(shownIndex(), 2u);
}

TEST_F(ScoresPages, ACampaignSavedOnTheFifthOfJanuaryAtSevenPastTwoShowsThus) {
  enterWith(1);
  SavedCampaignData *record = profile().editSavedCampaign(0);
  ASSERT_NE(record, nullptr);
  record->m_hour = 14;
  record->m_minute = 7;
  saved->refresh();
  EXPECT_EQ(text(saved->dateLabel()), "January 5, 2010");
  EXPECT_EQ(text(saved->timeLabel()), "2:07pm");
  // One campaign: both ends at once.
  EXPECT_TRUE(saved->leftButton()->dimmed());
  EXPECT_TRUE(saved->rightButton()->dimmed());
}

// A snapshot's page comes back as the profile now stands: its stored
// arrows and band give way to what the saved campaigns show.
TEST_F(ScoresPages, ARestoredPageShowsTheSavedCampaignsAsTheyAreNow) {
  enterWith(3);
  file::BufferBinary stored;
  saved->serialize(stored);
  UserProfile::destroy();
  folder.write("savedCampaigns.bin", savedCampaignsFile(0, 0));
  profile().loadSavedCampaigns();
  stored.seek(0);
  saved->deserialize(stored);
  EXPECT_EQ(saved->state(), uint32_t(GUI::Page::ACTIVE));
  EXPECT_FALSE(saved->band()->visible());
  EXPECT_FALSE(saved->leftButton()->visible());
  EXPECT_FALSE(saved->rightButton()->visible());
  EXPECT_EQ(text(saved->dateLabel()), "");
}

TEST_F(ScoresPages, MenuGoesHome) {
  testing::internal::CaptureStderr();
  screen::ScreenRegistry::instance().switchScreen(SYM(L"savedScores"));
  // No transitions of its own: entered and exited at once.
  EXPECT_EQ(saved->state(), uint32_t(GUI::Page::ACTIVE));
  saved->menuButton()->click();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(screen::ScreenRegistry::instance().currentScreenName(), SYM(L"home"));
  EXPECT_EQ(saved->state(), uint32_t(GUI::Page::INACTIVE));
}

TEST_F(ScoresPages, TheRequestPagesAnswersReachTheProfileForThisRunOrForGood) {
  EXPECT_TRUE(request->modal());
  ASSERT_TRUE(profile().save());
  struct Case {
    const char *what;
    bool ok;
    bool remember;
    uint32_t answer;
    // After a save and a fresh start.
    uint32_t kept;
  };
  const Case cases[] = {
      {"OK, for this run", true, false, UserProfile::ALLOWED, UserProfile::NOT_ASKED},
      {"No, thanks, for this run", false, false, UserProfile::REFUSED, UserProfile::NOT_ASKED},
      {"OK, remembered", true, true, UserProfile::ALLOWED, UserProfile::ALLOWED},
      {"No, thanks, remembered", false, true, UserProfile::REFUSED, UserProfile::REFUSED},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    reload();
    ASSERT_EQ(profile().postScoresPermission(), uint32_t(UserProfile::NOT_ASKED));
    request->enter();
    request->update(1.0f);
    ASSERT_EQ(request->state(), uint32_t(GUI::Page::ACTIVE));
    request->rememberButton()->setChecked(c.remember);
    (c.ok ? request->okButton() : request->noButton())->click();
    EXPECT_EQ(profile().postScoresPermission(), c.answer);
    EXPECT_EQ(profile().postScoresTransient(), c.remember ? 0u : c.answer);
    EXPECT_EQ(request->state(), uint32_t(GUI::Page::EXIT));
    request->update(1.0f);
    // The next scores page asks again unless the answer was remembered.
    saved->enter();
    EXPECT_EQ(profile().postScoresPermission(), c.remember ? c.answer : 0u);
    saved->exit();
    ASSERT_TRUE(profile().save());
    EXPECT_EQ(reload().postScoresPermission(), c.kept);
    // Back to not asked for the next case.
    profile().setPostScoresSaved(UserProfile::NOT_ASKED);
    ASSERT_TRUE(profile().save());
  }
}
