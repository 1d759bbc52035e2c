// The online scores panel against the project's seeded score server on
// loopback, on the framework's fake clock: the status each update chooses,
// the flow from the posting question to the rank, the fallback place, the
// records requests, the texts, and the state a page keeps.

#include "tumblix/gui/GlobalScores.h"
#include "error/Clock.h"
#include "file/BufferBinary.h"
#include "file/Pdl.h"
#include "gamesupport/ProfileTestSupport.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "support/GLFixture.h"
#include "support/ScoreServerProcess.h"
#include "tumblix/engine/media/GameSound.h"
#include "tumblix/scores/Globe.h"
#include "tumblix/scores/ScoreTexts.h"
#include "tumblix/scores/SendAndReceiveThread.h"
#include "tumblix/scores/Server.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using namespace profiletest;
using GUI::GlobalScores;
using testing_support::ScoreServerProcess;
using video::Globe;

namespace {

const int Seeded = 5;
const math::Vector2 Here(-73.5f, 45.5f);

struct Sounds : GameSoundWatcher {
  void soundRequested(Symbol name, float, bool) override { heard.push_back(name); }
  int count(const wchar_t *name) const {
    int n = 0;
    for (Symbol s : heard)
      n += s == Symbol::intern(name) ? 1 : 0;
    return n;
  }
  std::vector<Symbol> heard;
};

class GlobalScoresTest : public ProfileTest {
protected:
  static void SetUpTestSuite() { server = new ScoreServerProcess("", Seeded); }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }

  void SetUp() override {
    ProfileTest::SetUp();
    gltest::resetWindow();
    Globe::destroy();
    pdl::clearLocationResult();
    use(server->port());
    Server::setError(Server::NONE);
    setGameSoundWatcher(&sounds);
    fresh();
  }
  void TearDown() override {
    setGameSoundWatcher(nullptr);
    // Requests first: they read the address and the profile.
    panels.clear();
    UserProfile::destroy();
    Globe::destroy();
    Server::setServer(String(L"localhost"), Server::DefaultPort);
    Server::setTimeoutMs(Server::DefaultTimeoutMs);
    Server::setError(Server::NONE);
    ProfileTest::TearDown();
  }

  void use(int port) {
    ASSERT_GT(port, 0) << "the score server did not start";
    Server::setServer(String(L"127.0.0.1"), port);
    Server::setTimeoutMs(10000);
  }

  // A new profile: levels 0 and 1 completed, level 1 scored 1,200 and not
  // posted; no location known.
  UserProfile &fresh() {
    UserProfile::destroy();
    UserProfile &p = profile();
    p.setPlayerId(String(L"Palm_panel"));
    p.setLevelsUnlocked(3);
    p.setLevelsCompleted(2);
    p.localLevel(0)->setScore(800);
    p.localLevel(1)->setScore(1200);
    p.localCampaign().setScore(2000);
    coords().m_stamp.clear();
    coords().m_tracking = false;
    return p;
  }

  GlobalScores &panel() {
    panels.emplace_back(new GlobalScores);
    return *panels.back();
  }

  // Frames of the main thread (the look-up poll, the clock, the panel) until
  // done() or the seconds have passed; false then. Without look-ups the
  // address a request waits for is never looked up.
  bool framesUntil(GlobalScores &scores, const std::function<bool()> &done, double seconds = 120.0,
                   bool lookUps = true) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (lookUps)
        Server::update();
      framework->update(1.0f / 30.0f);
      scores.update(1.0f / 30.0f);
      if (done())
        return true;
      sleepMilliseconds(2);
    }
    return false;
  }

  static std::string text(const text::FormattedText &t) { return narrow(t.text()); }
  static std::string message(const GlobalScores &s) { return narrow(s.message().text()); }

  static ScoreServerProcess *server;
  std::vector<std::unique_ptr<GlobalScores>> panels;
  Sounds sounds;
};

ScoreServerProcess *GlobalScoresTest::server = nullptr;

// A page that shows, so that the globe's notification reaches the panel.
struct ShownPage {
  explicit ShownPage(GlobalScores *scores) {
    page = new GUI::Page;
    page->setName(Symbol::intern(L"globalScoresTest"));
    page->addChild(scores);
    GUI::PageFactory::instance()->addPage(page);
    page->enter();
  }
  GUI::Page *page;
};

} // namespace

// Which status an update chooses, by mode, the answer to the posting
// question, whether the own score was posted or is being posted, whether
// the location is fresh and whether the server's answer is.
TEST_F(GlobalScoresTest, TheStatusEachUpdateChooses) {
  enum { NO = 0, YES = 1 };
  const struct {
    const char *name;
    uint32_t mode, level, answer;
    int posted, busy, live, answerLive;
    uint32_t status;
    const char *statusText;
  } rows[] = {
      {"post running", 4, 1, 2, NO, YES, YES, NO, 3, "Connecting to Tumblix scores..."},
      {"no location", 4, 1, 2, NO, NO, NO, NO, 0, "Finding location..."},
      {"undecided", 4, 1, 0, NO, NO, YES, NO, 2, ""},
      {"refused", 4, 1, 1, NO, NO, YES, NO, 4,
       "You may enable Tumblix scores in the options menu."},
      {"allowed", 4, 1, 2, NO, NO, YES, NO, 3, "Connecting to Tumblix scores..."},
      {"an answer of no kind", 4, 1, 3, NO, NO, YES, NO, 9, ""},
      {"posted, answer stale", 3, 1, 2, YES, NO, NO, NO, 5, "Downloading Tumblix scores..."},
      {"posted, answer fresh", 3, 1, 0, YES, NO, NO, YES, 7, ""},
      {"level not completed", 3, 2, 2, NO, NO, YES, NO, 8, ""},
      {"the world, no location", 0, 0, 0, NO, NO, NO, NO, 0, ""},
      {"the world", 0, 0, 0, NO, NO, YES, NO, 7, ""},
      {"campaign allowed", 1, 1, 2, NO, NO, YES, NO, 3, "Connecting to Tumblix scores..."},
      {"campaign posted", 1, 1, 0, YES, NO, NO, YES, 7, ""},
      {"no saved campaign", 2, 0, 0, NO, NO, NO, NO, 8, ""},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    panels.clear();
    UserProfile &p = fresh();
    p.setPostScoresPermission(row.answer, false);
    LocalData *local = row.mode == 1 ? static_cast<LocalData *>(&p.localCampaign())
                                     : static_cast<LocalData *>(p.localLevel(row.level));
    GlobalData *global = row.mode == 1 ? static_cast<GlobalData *>(&p.globalCampaign())
                                       : static_cast<GlobalData *>(p.globalLevel(row.level));
    local->setLocation(Here);
    if (row.busy)
      local->startRequest();
    local->m_posted = row.posted;
    if (row.answerLive)
      global->setAnswer(ScoreRank());
    if (row.live)
      coords().setFix(Here, 10.0f);
    GlobalScores &scores = panel();
    scores.update(row.mode, 0, row.level);
    EXPECT_EQ(scores.status(), row.status);
    EXPECT_EQ(text(scores.statusText()), row.statusText);
  }
}

TEST_F(GlobalScoresTest, ASavedCampaignAsksForItsRankAndShowsIt) {
  UserProfile &p = profile();
  p.loadSavedCampaigns();
  auto *saved = new SavedCampaignData;
  saved->setScore(150000);
  saved->setLocation(Here);
  p.addSavedCampaign(saved);
  GlobalScores &scores = panel();
  // A restored index past the list reads as its last campaign.
  scores.update(GlobalScores::SAVED, 7, 0);
  EXPECT_EQ(scores.savedIndex(), 0u);
  EXPECT_EQ(scores.status(), uint32_t(GlobalScores::FETCHING));
  EXPECT_TRUE(p.savedCampaignsDirty()) << "its answer is kept with the campaigns";
  ASSERT_TRUE(framesUntil(scores, [&] { return scores.status() != GlobalScores::FETCHING; }));
  EXPECT_EQ(scores.status(), uint32_t(GlobalScores::SHOWN));
  // Above every seeded score: the best in the world.
  EXPECT_EQ(text(scores.rankValue()), "1st");
  EXPECT_EQ(message(scores), "Your saved score is the best in the world!");
  EXPECT_EQ(Globe::instance().pin(0).location.x, Here.x);
  EXPECT_TRUE(Globe::instance().pin(0).active);
}

// Undecided, the question's page opens; allowed, the next frame posts and
// the server's rank comes with the post's answer.
TEST_F(GlobalScoresTest, TheQuestionThenThePostThenTheRank) {
  auto *question = new GUI::Page;
  question->setName(Symbol::intern(L"globalScoresRequest"));
  GUI::PageFactory::instance()->addPage(question);
  coords().setFix(Here, 10.0f);
  GlobalScores &scores = panel();
  scores.update(GlobalScores::LEVEL_FAR, 0, 1);
  EXPECT_EQ(scores.status(), uint32_t(GlobalScores::ASKING));
  EXPECT_EQ(question->state(), uint32_t(GUI::Page::ACTIVE));
  EXPECT_EQ(sounds.count(L"waterDrop"), 1) << "the own pin drops where the player is";
  EXPECT_EQ(Globe::instance().pin(0).location.y, Here.y);
  scores.update(1.0f / 30.0f);
  EXPECT_EQ(scores.status(), uint32_t(GlobalScores::ASKING)) << "waits for the answer";

  profile().setPostScoresPermission(UserProfile::ALLOWED, false);
  scores.update(1.0f / 30.0f);
  EXPECT_EQ(scores.status(), uint32_t(GlobalScores::POSTING));
  EXPECT_TRUE(profile().localLevel(1)->isBusy());
  ASSERT_TRUE(framesUntil(scores, [&] { return scores.status() != GlobalScores::POSTING; }));
  ASSERT_EQ(scores.status(), uint32_t(GlobalScores::SHOWN));
  const GlobalLevelData &answer = *profile().globalLevel(1);
  EXPECT_TRUE(answer.m_stamp.isLive());
  EXPECT_TRUE(profile().localLevel(1)->m_posted);
  // 1,200 lies below most of the seeded scores.
  EXPECT_GT(answer.m_answer.rank, 0);
  EXPECT_EQ(text(scores.rankLabel()), "Rank:");
  EXPECT_EQ(narrow(scores.rankValue().text()),
            narrow(formatOrdinal(uint32_t(answer.m_answer.rank) + 1)));
  EXPECT_TRUE(Globe::instance().rankShown());
  EXPECT_EQ(Globe::instance().pin(2).score, uint32_t(answer.m_answer.blockingScore));
  EXPECT_EQ(Globe::instance().pin(0).score, 1200u);
  // The level's records: the seeded ones, and the player's own when the
  // server had it before it answered.
  ASSERT_TRUE(framesUntil(scores, [&] { return Globe::instance().hasRecords(); }));
  EXPECT_EQ(Globe::instance().recordsKind(), uint32_t(Globe::RECORDS_LEVEL));
  EXPECT_EQ(Globe::instance().recordsLevel(), 1u);
  EXPECT_GE(Globe::instance().recordCount(), uint32_t(Seeded));
  EXPECT_LE(Globe::instance().recordCount(), uint32_t(Seeded + 1));
  // A new update with everything fresh shows at once, asking for nothing.
  scores.update(GlobalScores::LEVEL_FAR, 0, 1);
  EXPECT_EQ(scores.status(), uint32_t(GlobalScores::SHOWN));
  EXPECT_EQ(scores.levelRecords(), nullptr);
}

TEST_F(GlobalScoresTest, RefusedShowsTheOwnScoreAndTheOptionsHint) {
  coords().setFix(Here, 10.0f);
  profile().setPostScoresPermission(UserProfile::REFUSED, true);
  GlobalScores &scores = panel();
  scores.update(GlobalScores::LEVEL_FAR, 0, 1);
  EXPECT_EQ(scores.status(), uint32_t(GlobalScores::POST_FAILED));
  EXPECT_EQ(text(scores.statusText()), "You may enable Tumblix scores in the options menu.");
  EXPECT_EQ(message(scores), "Your score: 1,200 points!");
  EXPECT_EQ(scores.messageY(), 110.0f);
  EXPECT_EQ(text(scores.rankValue()), "");
  EXPECT_FALSE(profile().localLevel(1)->isBusy());
}

// Without a location service the fixed place comes once 2 seconds have
// passed, not at 2.
TEST_F(GlobalScoresTest, TheFallbackPlaceComesAfterTwoSeconds) {
  GlobalScores &scores = panel();
  scores.update(GlobalScores::WORLD, 0, 0);
  ASSERT_EQ(scores.status(), uint32_t(GlobalScores::FINDING_LOCATION));
  EXPECT_EQ(text(scores.statusText()), "") << "the world needs no status line";
  EXPECT_TRUE(coords().m_tracking);
  EXPECT_TRUE(Globe::instance().spinning());
  EXPECT_TRUE(scores.showsLoadingIcon());
  EXPECT_EQ(scores.loadingIconPosition().y, 20.0f);
  scores.update(1.0f);
  scores.update(1.0f);
  EXPECT_EQ(scores.statusTime(), 2.0f);
  EXPECT_EQ(scores.status(), uint32_t(GlobalScores::FINDING_LOCATION));
  EXPECT_FALSE(coords().m_stamp.known);
  scores.update(0.01f);
  EXPECT_EQ(scores.status(), uint32_t(GlobalScores::SHOWN));
  EXPECT_EQ(coords().m_location.x, -122.32f);
  EXPECT_EQ(Globe::instance().pin(0).location.y, 47.67f);
  EXPECT_EQ(message(scores),
            "See if you can get the best score in your city, or even the whole world!");
  EXPECT_EQ(scores.messageY(), 135.0f);
  EXPECT_EQ(text(scores.rankValue()), "");
}

// Tracking that ends without a place, a post that cannot start and a rank
// that cannot be fetched each say so, with the own score.
TEST_F(GlobalScoresTest, EachFailureSaysSo) {
  {
    GlobalScores &scores = panel();
    scores.update(GlobalScores::LEVEL, 0, 1);
    ASSERT_EQ(scores.status(), uint32_t(GlobalScores::FINDING_LOCATION));
    EXPECT_EQ(text(scores.statusText()), "Finding location...");
    EXPECT_EQ(scores.loadingIconPosition().y, 100.0f);
    coords().stopTracking();
    scores.update(0.1f);
    EXPECT_EQ(scores.status(), uint32_t(GlobalScores::NO_LOCATION));
    EXPECT_EQ(text(scores.statusText()), "Unable to find your location.");
    EXPECT_EQ(message(scores), "Your score: 1,200 points!");
  }
  {
    // Nothing listens on port 1: the exchange fails.
    fresh();
    Server::setServer(String(L"127.0.0.1"), 1);
    profile().localLevel(1)->m_posted = true;
    GlobalScores &scores = panel();
    scores.update(GlobalScores::LEVEL, 0, 1);
    ASSERT_EQ(scores.status(), uint32_t(GlobalScores::FETCHING));
    ASSERT_TRUE(framesUntil(scores, [&] { return scores.status() != GlobalScores::FETCHING; }));
    EXPECT_EQ(scores.status(), uint32_t(GlobalScores::FETCH_FAILED));
    EXPECT_EQ(text(scores.statusText()), "Unable to download Tumblix scores.");
    EXPECT_EQ(message(scores), "Your score: 1,200 points!");
  }
}

// While the last error is set no request starts and none is read; the
// next update clears it.
TEST_F(GlobalScoresTest, ALastErrorStartsAndReadsNoRequest) {
  coords().setFix(Here, 10.0f);
  GlobalScores &scores = panel();
  scores.update(GlobalScores::LEVEL_FAR, 0, 1);
  ASSERT_EQ(scores.status(), uint32_t(GlobalScores::ASKING));
  ASSERT_NE(scores.levelRecords(), nullptr);
  Server::setError(Server::CONNECTION_FAILED);
  ASSERT_TRUE(framesUntil(scores, [&] { return scores.levelRecords()->isFinished(); }));
  for (int i = 0; i < 3; ++i)
    scores.update(1.0f / 30.0f);
  EXPECT_NE(scores.levelRecords(), nullptr) << "not read";
  EXPECT_FALSE(Globe::instance().hasRecords());
  profile().setPostScoresPermission(UserProfile::ALLOWED, false);
  scores.update(1.0f / 30.0f);
  EXPECT_EQ(scores.status(), uint32_t(GlobalScores::POST_FAILED));
  EXPECT_EQ(text(scores.statusText()), "Unable to connect to Tumblix scores.");
  EXPECT_FALSE(profile().localLevel(1)->isBusy()) << "no post started";

  scores.update(GlobalScores::LEVEL_FAR, 0, 1);
  EXPECT_EQ(Server::lastError(), int(Server::NONE));
  EXPECT_EQ(scores.status(), uint32_t(GlobalScores::POSTING));
  ASSERT_TRUE(framesUntil(scores, [&] { return Globe::instance().hasRecords(); }));
}

// A records request that fails is dropped and the dots on the globe stay.
TEST_F(GlobalScoresTest, AFailingRecordsRequestKeepsTheDots) {
  ScoreServerProcess bad("recordsBad", Seeded);
  use(bad.port());
  GlobalScores &scores = panel();
  scores.update(GlobalScores::LEVEL_FAR, 0, 1);
  ASSERT_NE(scores.levelRecords(), nullptr);
  const math::Vector2 dots[3] = {math::Vector2(0, 0), math::Vector2(10, 10), math::Vector2(-20, 5)};
  Globe::instance().setRecords(dots, 3, Globe::RECORDS_LEVEL, 1);
  ASSERT_TRUE(framesUntil(scores, [&] { return scores.levelRecords() == nullptr; }));
  EXPECT_TRUE(Globe::instance().hasRecords());
  EXPECT_EQ(Globe::instance().recordCount(), 3u);
}

// Changing the level asks the running request to stop; a request for the
// new level takes its place.
//
// The panel owns its requests and deletes one that has ended at its next
// update: the test may read the first request only while it is the panel's
// running one. Once replaced, it is asked to stop and may end and be deleted
// within that same update, so the test only watches the panel's requests
// that are still to end. (Reading it there was a use after free under the
// sanitizer on a loaded machine.)
TEST_F(GlobalScoresTest, ALevelChangeStopsTheRunningRecordsRequest) {
  // Every answer a byte a tenth of a second: the requests keep running.
  ScoreServerProcess slow("dripSlow", Seeded);
  use(slow.port());
  // No frame looks the address up here, so each request waits for it until
  // its time-out: a long one keeps them running however slow the machine.
  Server::setTimeoutMs(600000);
  GlobalScores &scores = panel();
  scores.update(GlobalScores::LEVEL_FAR, 0, 1);
  const LevelRecordsThread *first = scores.levelRecords();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->isStarted()) << "no thread for the request";
  EXPECT_EQ(scores.levelRecordsLevel(), 1u);
  scores.update(1.0f / 30.0f);
  // The same level again keeps it (compared before it is read: a request
  // the panel replaced is gone).
  scores.update(GlobalScores::LEVEL_FAR, 0, 1);
  ASSERT_EQ(scores.levelRecords(), first);
  ASSERT_FALSE(first->isFinished());
  EXPECT_FALSE(first->isKillRequested());

  scores.update(GlobalScores::LEVEL_FAR, 0, 2);
  ASSERT_NE(scores.levelRecords(), nullptr);
  EXPECT_NE(scores.levelRecords(), first);
  EXPECT_EQ(scores.levelRecordsLevel(), 2u);
  EXPECT_FALSE(scores.levelRecords()->isKillRequested());
  EXPECT_EQ(scores.level(), 2u);
  // The address still not looked up, the first request waits for it until
  // its ten minute time-out: it ends only if it was asked to stop.
  EXPECT_TRUE(framesUntil(
      scores, [&] { return scores.retiredRequests() == 0; }, 120.0, false))
      << "the replaced request still runs";
  ASSERT_NE(scores.levelRecords(), nullptr);
  EXPECT_FALSE(scores.levelRecords()->isKillRequested());
}

// The rank line and the message in status 7, by mode, answer and the
// selected pin.
TEST_F(GlobalScoresTest, TheRankLineAndTheMessage) {
  // Angles whose distance (3959 miles a radian) is 0.4 miles and, as near as
  // a float reaches, exactly 1 mile.
  float oneMile = 1.0f / 3959.0f;
  while (3959.0f * oneMile < 1.0f)
    oneMile = std::nextafter(oneMile, 1.0f);
  const struct {
    const char *name;
    uint32_t mode, level;
    int rank;
    float angle;
    int blockingRank, blockingScore;
    uint32_t view;
    const char *rankValue;
    const char *message;
  } rows[] = {
      {"feet", 4, 1, 3, 0.4f / 3959.0f, 2, 5000, 0, "4th",
       "Your high score on level 2 is the best in 2,112 feet!"},
      {"one mile", 3, 1, 10, oneMile, 2, 5000, 0, "11th",
       "Your high score on level 2 is the best in 1 mile!"},
      {"miles", 1, 1, 21, 1234.4f / 3959.0f, 2, 5000, 0, "22nd",
       "You have the best total score in 1,234 miles!"},
      {"the best level", 4, 1, 0, 3.0f, 0, 0, 0, "1st",
       "Your high score on level 2 is the best in the world!"},
      {"the best campaign", 1, 1, 0, 3.0f, 0, 0, 0, "1st",
       "You have the best total score in the world!"},
      {"the blocker", 3, 4, 7, 0.1f, 5, 12345, 2, "6th",
       "Beat 12,345 points on level 5 to expand your circle!"},
      {"the campaign's blocker", 1, 4, 7, 0.1f, 5, 12345, 2, "6th",
       "Beat 12,345 total points to expand your circle!"},
      {"the first place", 4, 1, 7, 0.1f, 5, 12345, 1, "1st", "Tumblix champion!"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    panels.clear();
    UserProfile &p = fresh();
    p.setLevelsCompleted(5);
    ScoreRank answer;
    answer.rank = row.rank;
    answer.angle = row.angle;
    answer.blockingRank = row.blockingRank;
    answer.blockingScore = row.blockingScore;
    answer.blockingLocation = math::Vector2(10.0f, 10.0f);
    answer.firstLocation = math::Vector2(20.0f, 20.0f);
    answer.firstScore = 99999;
    LocalData &local =
        row.mode == 1 ? static_cast<LocalData &>(p.localCampaign()) : *p.localLevel(row.level);
    GlobalData &global =
        row.mode == 1 ? static_cast<GlobalData &>(p.globalCampaign()) : *p.globalLevel(row.level);
    local.m_posted = true;
    global.setAnswer(answer);
    GlobalScores &scores = panel();
    ShownPage shown(panels.back().release());
    scores.update(row.mode, 0, row.level);
    ASSERT_EQ(scores.status(), uint32_t(GlobalScores::SHOWN));
    if (row.view != 0) {
      Globe::instance().setView(row.view);
      scores.globeViewChanged(row.view);
    }
    EXPECT_EQ(text(scores.rankLabel()), "Rank:");
    EXPECT_EQ(text(scores.rankValue()), row.rankValue);
    EXPECT_EQ(message(scores), row.message);
    EXPECT_EQ(scores.messageY(), 100.0f);
    GUI::PageFactory::instance()->trashPage(shown.page);
    GUI::PageFactory::instance()->update(0.0f);
  }
}

TEST_F(GlobalScoresTest, MessagesWithoutARank) {
  GlobalScores &scores = panel();
  scores.update(GlobalScores::SAVED, 0, 0);
  EXPECT_EQ(scores.status(), uint32_t(GlobalScores::NO_SCORE));
  EXPECT_EQ(text(scores.rankLabel()), "");
  EXPECT_EQ(text(scores.rankValue()), "");
  EXPECT_EQ(message(scores),
            "Your total score will be saved when you complete or reset your game.");
  EXPECT_EQ(scores.messageY(), 130.0f);
  scores.update(GlobalScores::LEVEL, 0, 2);
  EXPECT_EQ(scores.status(), uint32_t(GlobalScores::NO_SCORE));
  EXPECT_EQ(message(scores), "Complete this level to earn a score.");
  EXPECT_EQ(scores.messageY(), 100.0f);
}

// The page's state keeps mode, level and saved index; values a file brings
// that the profile cannot hold are brought within it.
TEST_F(GlobalScoresTest, TheStateRoundTripsAndIsClampedWhenRead) {
  GlobalScores &scores = panel();
  scores.update(GlobalScores::LEVEL, 0, 2);
  file::BufferBinary bytes;
  scores.serialize(bytes);
  std::string state = bytesOf(bytes);
  // The widget's 9 bytes, then u8 mode, u16 level, u32 saved index.
  ASSERT_EQ(state.size(), 9u + 7u);
  EXPECT_EQ(uint8_t(state[9]), 3u);

  const auto restored = [&](const std::string &data) -> GlobalScores & {
    GlobalScores &copy = panel();
    file::BufferBinary in;
    in.receiveBytes(data.data(), uint32_t(data.size()));
    in.seek(0);
    copy.deserialize(in);
    return copy;
  };
  GlobalScores &copy = restored(state);
  EXPECT_EQ(copy.mode(), 3u);
  EXPECT_EQ(copy.level(), 2u);
  EXPECT_EQ(copy.status(), uint32_t(GlobalScores::NO_SCORE)) << "update ran";

  // Mode 9, level 500: the world, the last level.
  std::string bad = state;
  bad[9] = char(9);
  bad[10] = char(500 & 0xff);
  bad[11] = char(500 >> 8);
  GlobalScores &clamped = restored(bad);
  EXPECT_EQ(clamped.mode(), 0u);
  EXPECT_EQ(clamped.level(), 69u);

  // A saved index past the two saved campaigns: the last one.
  UserProfile &p = profile();
  p.loadSavedCampaigns();
  for (int i = 0; i < 2; ++i) {
    auto *saved = new SavedCampaignData;
    saved->setScore(1000u * uint32_t(i + 1));
    p.addSavedCampaign(saved);
  }
  bad[9] = char(2);
  putU32(bad, 12, 40);
  GlobalScores &saved = restored(bad);
  EXPECT_EQ(saved.mode(), 2u);
  EXPECT_EQ(saved.savedIndex(), 1u);
  EXPECT_EQ(saved.status(), uint32_t(GlobalScores::FETCHING));
}

// Entering the page asks an answer given for this run again; one given for
// good stays.
TEST_F(GlobalScoresTest, EnteringAsksTheRunsAnswerAgain) {
  profile().setPostScoresPermission(UserProfile::ALLOWED, false);
  GlobalScores &scores = panel();
  ShownPage shown(panels.back().release());
  EXPECT_EQ(profile().postScoresPermission(), uint32_t(UserProfile::NOT_ASKED));
  profile().setPostScoresPermission(UserProfile::REFUSED, true);
  shown.page->exit();
  shown.page->setState(GUI::Page::INACTIVE);
  shown.page->enter();
  EXPECT_EQ(profile().postScoresPermission(), uint32_t(UserProfile::REFUSED));
  (void)scores;
}
