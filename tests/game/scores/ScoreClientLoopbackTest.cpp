// The score client against the project's local score server over loopback:
// each request through the record that owns it, the faults the server can
// play, and stopping a request wherever it waits.

#include "error/Clock.h"
#include "gamesupport/ProfileTestSupport.h"
#include "support/ScoreServerProcess.h"
#include "threads/Socket.h"
#include "tumblix/scores/SendAndReceiveThread.h"
#include "tumblix/scores/Server.h"

#include <netdb.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

using namespace profiletest;
using testing_support::ScoreServerProcess;

namespace {

// Records seeded on every board.
const int Seeded = 5;

class ScoreClientLoopbackTest : public ProfileTest {
protected:
  void SetUp() override {
    ProfileTest::SetUp();
    profile().setPlayerId(String(L"Palm_loopback"));
    Server::setError(Server::NONE);
  }
  void TearDown() override {
    // Requests first: they read the address.
    UserProfile::destroy();
    Server::setServer(String(L"localhost"), Server::DefaultPort);
    Server::setTimeoutMs(Server::DefaultTimeoutMs);
    Server::setError(Server::NONE);
    ProfileTest::TearDown();
  }

  // Points the client at the server (the address is looked up afresh).
  void use(int port, uint32_t timeoutMs = 10000) {
    ASSERT_GT(port, 0) << "the score server did not start";
    Server::setServer(String(L"127.0.0.1"), port);
    Server::setTimeoutMs(timeoutMs);
  }

  // Runs the main thread's side (the per-frame look-up poll) until done()
  // or the seconds have passed; false then.
  static bool frameUntil(const std::function<bool()> &done, double seconds = 120.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      Server::update();
      if (done())
        return true;
      sleepMilliseconds(2);
    }
    return false;
  }

  // Waits, bounded, until the condition holds; false when it never did.
  static bool waitUntil(const std::function<bool()> &done, double seconds = 120.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() >= end)
        return false;
      sleepMilliseconds(2);
    }
    return true;
  }

  // The system's states of a connection, as /proc/net/tcp writes them.
  static const unsigned Established = 1;
  static const unsigned SynSent = 2;

  // The connections to the port on 127.0.0.1 in the state, as the system
  // lists them: how a test sees that a request has connected, or is
  // connecting.
  static int connectionsTo(int port, unsigned wanted = Established) {
    FILE *table = std::fopen("/proc/net/tcp", "r");
    if (!table)
      return 0;
    int count = 0;
    char line[512];
    while (std::fgets(line, sizeof line, table)) {
      unsigned localAddress, localPort, remoteAddress, remotePort, state;
      if (std::sscanf(line, " %*u: %x:%x %x:%x %x", &localAddress, &localPort, &remoteAddress,
                      &remotePort, &state) == 5 &&
          remotePort == unsigned(port) && state == wanted)
        ++count;
    }
    std::fclose(table);
    return count;
  }

  static bool finish(SendAndReceiveThread &request, double seconds = 120.0) {
    return frameUntil([&] { return request.isFinished(); }, seconds);
  }

  // Milliseconds that deleting the request took.
  template <class Request> static double deleteTimed(std::unique_ptr<Request> &request) {
    auto began = std::chrono::steady_clock::now();
    request.reset();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
        .count();
  }
};

} // namespace

TEST_F(ScoreClientLoopbackTest, EachRecordsRequestLandsWhereItsRecordSends) {
  ScoreServerProcess server("", Seeded);
  use(server.port());
  UserProfile &p = profile();
  framework->update(3.0f);

  // A level post: the answer is the profile's global record of the level.
  LocalLevelData &level = *p.localLevel(4);
  level.setScore(150000);
  level.setLocation(math::Vector2(12.5f, -3.0f));
  level.startRequest();
  EXPECT_TRUE(level.isBusy());
  ASSERT_TRUE(frameUntil([&] { return level.pollRequest(); }));
  EXPECT_FALSE(level.isBusy());
  EXPECT_TRUE(level.m_posted);
  GlobalLevelData &levelAnswer = *p.globalLevel(4);
  EXPECT_TRUE(levelAnswer.m_stamp.isLive());
  // Above every seeded score (all below 100000): first, the post its own first place.
  EXPECT_EQ(levelAnswer.m_answer.rank, 0);
  EXPECT_EQ(levelAnswer.m_answer.firstScore, 150000);
  EXPECT_EQ(levelAnswer.m_answer.firstLocation.x, 12.5f);

  // The level's rank: its own record.
  levelAnswer.m_stamp.clear();
  levelAnswer.startRequest();
  ASSERT_TRUE(frameUntil([&] { return levelAnswer.pollRequest(); }));
  EXPECT_TRUE(levelAnswer.m_stamp.isLive());
  EXPECT_EQ(levelAnswer.m_answer.firstScore, 150000);

  // A campaign post: the profile's global campaign record.
  p.localCampaign().setScore(0);
  p.localCampaign().setLocation(math::Vector2(-70.0f, 45.0f));
  p.localCampaign().startRequest();
  ASSERT_TRUE(frameUntil([&] { return p.localCampaign().pollRequest(); }));
  EXPECT_TRUE(p.localCampaign().m_posted);
  EXPECT_TRUE(p.globalCampaign().m_stamp.isLive());
  // A score of 0 has every seeded record above it.
  EXPECT_GE(p.globalCampaign().m_answer.rank, Seeded - 1);
  EXPECT_GT(p.globalCampaign().m_answer.blockingScore, 0);
  EXPECT_GE(p.globalCampaign().m_answer.angle, 0.0f);

  p.globalCampaign().m_stamp.clear();
  p.globalCampaign().startRequest();
  ASSERT_TRUE(frameUntil([&] { return p.globalCampaign().pollRequest(); }));
  EXPECT_TRUE(p.globalCampaign().m_stamp.isLive());

  // A finished campaign asks for its own score's rank.
  SavedCampaignData saved;
  saved.setScore(200000);
  saved.setLocation(math::Vector2(1.0f, 2.0f));
  saved.startRequest();
  ASSERT_TRUE(frameUntil([&] { return saved.pollRequest(); }));
  EXPECT_TRUE(saved.m_stamp.isLive());
  EXPECT_EQ(saved.m_answer.rank, 0);
  EXPECT_EQ(saved.m_answer.firstScore, 200000);

  // The records kinds: the seeded records and the level's post.
  LevelRecordsThread levelRecords(4);
  CampaignRecordsThread campaignRecords;
  levelRecords.start();
  campaignRecords.start();
  ASSERT_TRUE(finish(levelRecords));
  ASSERT_TRUE(finish(campaignRecords));
  ASSERT_TRUE(levelRecords.succeeded());
  ASSERT_TRUE(campaignRecords.succeeded());
  EXPECT_EQ(levelRecords.count(), uint32_t(Seeded + 1));
  // Best first: the post.
  EXPECT_EQ(levelRecords.records()[0].x, 12.5f);
  EXPECT_EQ(campaignRecords.count(), uint32_t(Seeded + 1));
  EXPECT_TRUE(levelRecords.stamp().isLive());
  EXPECT_EQ(levelRecords.stamp().time, 3.0f);
  EXPECT_EQ(Server::lastError(), 0);
}

TEST_F(ScoreClientLoopbackTest, TwoRequestsBeforeTheFirstPollShareOneLookUp) {
  ScoreServerProcess server;
  use(server.port());
  uint32_t before = Server::lookupsStarted();
  CampaignRecordsThread first;
  LevelRecordsThread second(0);
  first.start();
  second.start();
  // Both wait for the address, and ask for it, before the first poll.
  ASSERT_TRUE(waitUntil([] { return Server::addressLookupRequested(); }));
  EXPECT_EQ(Server::addressList(), nullptr);
  ASSERT_TRUE(frameUntil([&] { return first.isFinished() && second.isFinished(); }));
  EXPECT_TRUE(first.succeeded());
  EXPECT_TRUE(second.succeeded());
  EXPECT_EQ(Server::lookupsStarted(), before + 1);
}

// The server bends every answer: the error each bend gives, or none where the
// answer arrives whole but does not read.
TEST_F(ScoreClientLoopbackTest, EachFaultOfTheServerEndsTheRequestAsItShould) {
  const struct {
    const char *fault;
    bool rank;
    bool succeeds;
    int error;
  } cases[] = {
      {"oversize", false, false, Server::RECEIVE_FAILED},
      {"hang", false, false, Server::RECEIVE_TIMED_OUT},
      {"status404", true, false, Server::FAILED_TO_RECEIVE_OK},
      {"empty", true, false, Server::FAILED_TO_RECEIVE_OK},
      {"resetEarly", true, false, Server::RECEIVE_FAILED},
      {"noBegin", true, false, Server::NONE},
      {"twoLines", true, false, Server::NONE},
      {"badLine", true, false, Server::NONE},
      {"nanAngle", true, false, Server::NONE},
      {"negRank", true, false, Server::NONE},
      {"recordsBad", false, false, Server::NONE},
      {"status204", true, true, Server::NONE},
      {"negAngle", true, true, Server::NONE},
      {"hugeLatitude", true, true, Server::NONE},
      {"records1001", false, true, Server::NONE},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.fault);
    ScoreServerProcess server(c.fault, 2);
    // A short wait, for the hang.
    use(server.port(), 1500);
    Server::setError(Server::NONE);
    std::unique_ptr<SendAndReceiveThread> request;
    if (c.rank)
      request = std::make_unique<LevelRankThread>(String(L"Palm_0"), math::Vector2(), 3u, 10u);
    else
      request = std::make_unique<LevelRecordsThread>(3u);
    request->start();
    ASSERT_TRUE(finish(*request));
    EXPECT_EQ(request->succeeded(), c.succeeds);
    EXPECT_EQ(Server::lastError(), c.error)
        << narrow(Server::errorName(Server::lastError()).toString());
    if (c.succeeds && c.rank) {
      const ScoreRank &reply = static_cast<LevelRankThread &>(*request).reply();
      EXPECT_GE(reply.angle, 0.0f);
      EXPECT_LE(reply.blockingLocation.y, 90.0f);
    }
    if (c.succeeds && !c.rank) {
      EXPECT_EQ(static_cast<LevelRecordsThread &>(*request).count(), 1000u);
    }
  }
}

// One byte every 0.1 s: slow, yet each wait sees data, so it succeeds.
TEST_F(ScoreClientLoopbackTest, AnAnswerThatDripsInSucceeds) {
  ScoreServerProcess server("dripSlow");
  use(server.port(), 2000);
  CampaignRecordsThread request;
  request.start();
  ASSERT_TRUE(finish(request));
  EXPECT_TRUE(request.succeeded());
  EXPECT_EQ(request.count(), 0u);
  EXPECT_EQ(Server::lastError(), 0);
}

TEST_F(ScoreClientLoopbackTest, AClosedPortGivesConnectionFailed) {
  // A port that was free a moment ago and that nothing listens on.
  addrinfo *local = Socket::getAddressInfo(String(L"127.0.0.1"), 0, false);
  ASSERT_NE(local, nullptr);
  Socket probe;
  uint16_t port = 0;
  ASSERT_TRUE(probe.bind(local, port));
  probe.close();
  Socket::freeAddressInfo(local);

  use(port);
  LevelRankThread request(String(L"Palm_0"), math::Vector2(), 1u, 1u);
  request.start();
  ASSERT_TRUE(finish(request));
  EXPECT_FALSE(request.succeeded());
  EXPECT_EQ(Server::lastError(), Server::CONNECTION_FAILED);

  // A record whose post failed keeps what it had; the poll still ends it.
  LocalLevelData &level = *profile().localLevel(6);
  GlobalLevelData &answer = *profile().globalLevel(6);
  level.setScore(300);
  ScoreRank before;
  before.rank = 9;
  answer.setAnswer(before);
  level.m_posted = false;
  level.startRequest();
  ASSERT_TRUE(frameUntil([&] { return level.pollRequest(); }));
  EXPECT_FALSE(level.isBusy());
  EXPECT_FALSE(level.m_posted);
  EXPECT_EQ(answer.m_answer.rank, 9);
}

// The server never answers and the network's own wait is a minute: a delete
// that waited on the network would take that long. A tenth of it is far
// beyond a prompt delete on any machine, however loaded.
constexpr double kFarFromTheNetworksWait = Server::DefaultTimeoutMs / 10.0;

TEST_F(ScoreClientLoopbackTest, DeletingARequestWhereverItWaitsIsPromptAndSetsNoError) {
  ScoreServerProcess server("hang");
  use(server.port(), Server::DefaultTimeoutMs);

  // Waiting for the address: no poll has started the look-up.
  auto waiting = std::make_unique<CampaignRecordsThread>();
  waiting->start();
  ASSERT_TRUE(waitUntil([] { return Server::addressLookupRequested(); }));
  EXPECT_FALSE(waiting->isFinished());
  EXPECT_LT(deleteTimed(waiting), kFarFromTheNetworksWait);

  // Waiting in receive: the server never answers.
  auto receiving = std::make_unique<LevelRankThread>(String(L"Palm_0"), math::Vector2(), 1u, 1u);
  receiving->start();
  ASSERT_TRUE(frameUntil([] { return Server::addressList() != nullptr; }));
  // Past its next look at the address (every 500 ms): connected and waiting.
  ASSERT_TRUE(waitUntil([&] { return connectionsTo(server.port()) == 1; }));
  EXPECT_FALSE(receiving->isFinished());
  EXPECT_LT(deleteTimed(receiving), kFarFromTheNetworksWait);
  EXPECT_EQ(Server::lastError(), 0);

  // A record's own request ends with the record's reset.
  GlobalLevelData &answer = *profile().globalLevel(2);
  answer.startRequest();
  ASSERT_TRUE(waitUntil([&] { return connectionsTo(server.port()) == 1; }));
  auto began = std::chrono::steady_clock::now();
  answer.reset();
  double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  EXPECT_LT(ms, kFarFromTheNetworksWait);
  EXPECT_FALSE(answer.isBusy());
  EXPECT_EQ(Server::lastError(), 0);
}

// A second start drops the first request; a changed score drops a post.
TEST_F(ScoreClientLoopbackTest, AStartOrAChangeWhileARequestRunsDropsIt) {
  ScoreServerProcess server("hang");
  use(server.port());
  LocalLevelData &level = *profile().localLevel(1);
  level.startRequest();
  level.startRequest();
  EXPECT_TRUE(level.isBusy());
  level.setScore(10);
  EXPECT_FALSE(level.isBusy());
  EXPECT_FALSE(level.pollRequest());
  EXPECT_EQ(Server::lastError(), 0);
}

// The client is pointed at a server again while a request connects: the
// request goes on with the address list it took. A listener whose one place
// in its queue is taken drops the request's first try; closing it refuses the
// retry, and the request then walks on along its list.
TEST_F(ScoreClientLoopbackTest, PointingTheClientAgainLeavesAConnectingRequestItsAddress) {
  addrinfo *local = Socket::getAddressInfo(String(L"127.0.0.1"), 0, false);
  ASSERT_NE(local, nullptr);
  Socket listener;
  uint16_t port = 0;
  bool bound = listener.bind(local, port);
  Socket::freeAddressInfo(local);
  ASSERT_TRUE(bound);
  ASSERT_TRUE(listener.listen(0));
  addrinfo *target = Socket::getAddressInfo(String(L"127.0.0.1"), port, false);
  ASSERT_NE(target, nullptr);
  Socket filler;
  bool filled = filler.connect(target);
  Socket::freeAddressInfo(target);
  ASSERT_TRUE(filled);

  use(port);
  CampaignRecordsThread request;
  request.start();
  ASSERT_TRUE(frameUntil([] { return Server::addressList() != nullptr; }));
  ASSERT_TRUE(waitUntil([&] { return connectionsTo(port, SynSent) == 1; }));
  Server::setServer(String(L"127.0.0.1"), port);
  EXPECT_EQ(Server::addressList(), nullptr);
  listener.close();
  ASSERT_TRUE(finish(request));
  filler.close();
  EXPECT_FALSE(request.succeeded());
  EXPECT_EQ(Server::lastError(), Server::CONNECTION_FAILED);
}
