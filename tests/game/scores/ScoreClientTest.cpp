// The score client without a network: the six request texts, the reading of
// answers, the numbers it refuses, the error names and the trace line.

#include "file/BufferBinary.h"
#include "support/FrameworkTestSupport.h"
#include "tumblix/scores/SendAndReceiveThread.h"
#include "tumblix/scores/Server.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// Keeps only the low 8 bits of each character, so ASCII text comes through exactly; it is used for
// comparing texts and for naming a case in a failure message.
std::string narrow(const String &wide) {
  std::string out;
  for (uint32_t i = 0; i < wide.length(); ++i)
    out += char(wide[i] & 0xFF);
  return out;
}

// Copies the text's bytes into a buffer, with no terminator added, so a request can read it as a
// server's answer.
file::BufferBinary bufferOf(const std::string &text) {
  file::BufferBinary bytes;
  bytes.receiveBytes(reinterpret_cast<const unsigned char *>(text.data()), uint32_t(text.size()));
  return bytes;
}

// A status line and one header, ended by the blank line; each answer adds the marker and a body
// after it.
const char *const Ok = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n";
// Nine fields in the order the checks at 130 to 138 expect: rank, angle, blocking place x and y,
// blocking rank, blocking score, first place x and y, first score.
const char *const RankLine = "4 0.25 10.5 -20 3 900 1.5 2.5 5000";

class ScoreClientTest : public testing_support::FrameworkTest {
protected:
  // The server's error is static and shared by all tests, so it is cleared on both ends and a code
  // set in one test cannot reach the next.
  void SetUp() override {
    FrameworkTest::SetUp();
    Server::setError(Server::NONE);
  }
  void TearDown() override {
    Server::setError(Server::NONE);
    FrameworkTest::TearDown();
  }
};

} // namespace

// The Content-Length counts the body up to and including its newline, but not the closing "\r\n":
// "1 Palm_0 12.5 -3 4200\n" is 22 bytes. Floats print in their shortest form, so -3.0 becomes
// "-3". The campaign rank request sends level=-1.
TEST_F(ScoreClientTest, TheSixRequestsAreSentByteForByte) {
  const String id(L"Palm_0");
  const math::Vector2 at(12.5f, -3.0f);
  struct Case {
    std::unique_ptr<SendAndReceiveThread> request;
    std::string text;
  };
  // Each request is held by pointer because each case builds a different request class, and every
  // one is used through SendAndReceiveThread.
  Case cases[] = {
      {std::make_unique<CampaignRankThread>(id, at, 4200u),
       "GET /cgi-bin/mod-perl/tumblix/getCampaignRank.pl?GUID=Palm_0&level=-1&longitude=12.5"
       "&latitude=-3&score=4200 HTTP/1.0\r\n\r\n\r\n"},
      // '&' and a blank in an id would cut the query short.
      {std::make_unique<LevelRankThread>(String(L"a&b c"), at, 7u, 4200u),
       "GET /cgi-bin/mod-perl/tumblix/getLevelRank.pl?GUID=a%26b%20c&level=7&longitude=12.5"
       "&latitude=-3&score=4200 HTTP/1.0\r\n\r\n\r\n"},
      {std::make_unique<CampaignPostThread>(id, at, 4200u),
       "POST /cgi-bin/mod-perl/tumblix/postCampaignRecord.pl HTTP/1.0\r\nContent-Length: 22\r\n"
       "\r\n1 Palm_0 12.5 -3 4200\n\r\n"},
      {std::make_unique<LevelPostThread>(String(L"a&b c"), math::Vector2(0.0f, 47.125f), 69u, 0u),
       "POST /cgi-bin/mod-perl/tumblix/postLevelRecord.pl HTTP/1.0\r\nContent-Length: 26\r\n"
       "\r\n1 a%26b%20c 0 47.125 69 0\n\r\n"},
      {std::make_unique<CampaignRecordsThread>(),
       "GET /cgi-bin/mod-perl/tumblix/getCampaignRecords.pl HTTP/1.0\r\n\r\n\r\n"},
      {std::make_unique<LevelRecordsThread>(12u),
       "GET /cgi-bin/mod-perl/tumblix/getLevelRecords.pl?level=12 HTTP/1.0\r\n\r\n\r\n"},
  };
  for (const Case &c : cases) {
    container::Vector<unsigned char> bytes = c.request->requestBytes();
    std::string sent(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    // The text, then one 0 byte.
    EXPECT_EQ(sent, c.text + std::string(1, '\0')) << narrow(c.request->name());
  }
}

// Letters, digits, '-', '.' and '_' pass through unchanged. Every other character becomes %XX in
// uppercase hex, one for each of its UTF-8 bytes. As a result a line break in an id cannot end the
// request line, and an empty id stays empty.
TEST_F(ScoreClientTest, AnIdIsPercentEncodedOutsideItsPlainCharacters) {
  const struct {
    const wchar_t *id;
    const char *encoded;
  } cases[] = {
      {L"Palm_0123abcdef", "Palm_0123abcdef"},
      {L"A-z.9_", "A-z.9_"},
      {L"%#&= +", "%25%23%26%3D%20%2B"},
      {L"a\r\nHost: x", "a%0D%0AHost%3A%20x"},
      // As UTF-8 bytes.
      {L"\u00e9\u20ac", "%C3%A9%E2%82%AC"},
      {L"", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(narrow(SendAndReceiveThread::encodeId(String(c.id))), c.encoded);
}

// A status outside 2xx, or an empty answer, sets error 8, which the table at 251 names
// failedToReceiveOK. An answer with no marker, no line, two lines or a short line is refused with
// no error set. A negative angle is taken and brought to 0.
TEST_F(ScoreClientTest, ARankAnswerIsReadAfterItsStatusAndMarker) {
  struct Case {
    std::string answer;
    bool taken;
    int error;
    float angle;
  };
  const std::string line = RankLine;
  const Case cases[] = {
      {Ok + ("BEGIN_RESPONSE:\r\n" + line + "\n"), true, 0, 0.25f},
      // Every 2xx passes.
      {"HTTP/1.0 204 No Content\r\n\r\nBEGIN_RESPONSE:\r\n" + line, true, 0, 0.25f},
      {"HTTP/1.0 404 Not Found\r\n\r\nBEGIN_RESPONSE:\r\n" + line, false, 8, 0.0f},
      {"", false, 8, 0.0f},
      // Blank lines are dropped.
      {Ok + ("BEGIN_RESPONSE:\r\n\r\n\n\n" + line + "\r\n\r\n\n"), true, 0, 0.25f},
      {Ok + ("BEGIN_RESPONSE:" + line), true, 0, 0.25f},
      {Ok + ("BEGIN_RESPONSE:\r\n" + line + "\n" + line + "\n"), false, 0, 0.0f},
      {Ok + line, false, 0, 0.0f},
      {Ok + std::string("BEGIN_RESPONSE:\r\n"), false, 0, 0.0f},
      {Ok + std::string("BEGIN_RESPONSE:\r\n42\n"), false, 0, 0.0f},
      {Ok + std::string("BEGIN_RESPONSE:\r\n4 -3.5 10.5 -20 3 900 1.5 2.5 5000\n"), true, 0, 0.0f},
  };
  for (const Case &c : cases) {
    Server::setError(Server::NONE);
    // A fresh request for each case, so a reply taken in one case cannot be checked in the next.
    CampaignRankThread request(String(L"Palm_0"), math::Vector2(), 1u);
    EXPECT_EQ(request.takeAnswer(bufferOf(c.answer)), c.taken) << c.answer;
    EXPECT_EQ(request.succeeded(), c.taken) << c.answer;
    EXPECT_EQ(Server::lastError(), c.error) << c.answer;
    if (c.taken) {
      const ScoreRank &reply = request.reply();
      EXPECT_EQ(reply.rank, 4);
      EXPECT_EQ(reply.angle, c.angle);
      EXPECT_EQ(reply.blockingLocation.x, 10.5f);
      EXPECT_EQ(reply.blockingLocation.y, -20.0f);
      EXPECT_EQ(reply.blockingRank, 3);
      EXPECT_EQ(reply.blockingScore, 900);
      EXPECT_EQ(reply.firstLocation.x, 1.5f);
      EXPECT_EQ(reply.firstLocation.y, 2.5f);
      EXPECT_EQ(reply.firstScore, 5000);
    }
  }
}

// What would turn the globe to NaN or overflow the shown place is refused;
// what is merely off the globe is brought onto it.
TEST_F(ScoreClientTest, ARankLineRefusesNumbersNoAnswerCanHold) {
  // The float closest to pi. An angle above it is brought down to it (7 becomes Pi), and one below
  // 0 is brought up to 0. A latitude past ±90 or a longitude past ±180 is clamped the same way.
  // NaN, infinity and 1e39, which overflows a float, are refused.
  const float Pi = 3.14159274f;
  const struct {
    const wchar_t *line;
    bool read;
    float angle;
    float blockingLatitude;
    float firstLongitude;
  } cases[] = {
      {L"4 0.25 10.5 -20 3 900 1.5 2.5 5000", true, 0.25f, -20.0f, 1.5f},
      {L"4 nan 10.5 -20 3 900 1.5 2.5 5000", false, 0, 0, 0},
      {L"4 0.25 inf -20 3 900 1.5 2.5 5000", false, 0, 0, 0},
      {L"4 0.25 10.5 1e39 3 900 1.5 2.5 5000", false, 0, 0, 0},
      {L"-5 0.25 10.5 -20 3 900 1.5 2.5 5000", false, 0, 0, 0},
      {L"2147483647 0.25 10.5 -20 3 900 1.5 2.5 5000", false, 0, 0, 0},
      {L"2147483646 0.25 10.5 -20 3 900 1.5 2.5 5000", true, 0.25f, -20.0f, 1.5f},
      {L"2147483648 0.25 10.5 -20 3 900 1.5 2.5 5000", false, 0, 0, 0},
      {L"4 0.25 10.5 -20 -1 900 1.5 2.5 5000", false, 0, 0, 0},
      {L"4 0.25 10.5 -20 3 -900 1.5 2.5 5000", false, 0, 0, 0},
      {L"4 0.25 10.5 -20 3 900 1.5 2.5 -1", false, 0, 0, 0},
      {L"4 0.25 10.5 1e30 3 900 -500 2.5 5000", true, 0.25f, 90.0f, -180.0f},
      {L"4 7 10.5 -1e30 3 900 500 2.5 5000", true, Pi, -90.0f, 180.0f},
      {L"4 -3.5 10.5 -20 3 900 1.5 2.5 5000", true, 0.0f, -20.0f, 1.5f},
      {L"4 0.25 10.5 -20 3 900 1.5 2.5", false, 0, 0, 0},
      {L"4 0.25 x -20 3 900 1.5 2.5 5000", false, 0, 0, 0},
  };
  for (const auto &c : cases) {
    // The value 77 marks the rank as untouched. A refused line must leave it there, so nothing is
    // written into the output until the whole line has been read.
    ScoreRank rank;
    rank.rank = 77;
    bool read = RankRequestThread::parseRankLine(String(c.line), rank);
    ASSERT_EQ(read, c.read) << narrow(String(c.line));
    if (!read) {
      EXPECT_EQ(rank.rank, 77) << "a refused line changes nothing";
      continue;
    }
    EXPECT_EQ(rank.angle, c.angle);
    EXPECT_EQ(rank.blockingLocation.y, c.blockingLatitude);
    EXPECT_EQ(rank.firstLocation.x, c.firstLongitude);
    EXPECT_TRUE(std::isfinite(rank.blockingLocation.x));
  }
}

// The answer has 1001 lines and only the first 1000 are kept. The stamp holds the total time when
// the request was built (5 s), not the 12 s when the answer is read.
TEST_F(ScoreClientTest, ARecordsAnswerKeepsItsFirst1000PlacesAndIsLiveFromItsRequest) {
  framework->update(5.0f);
  LevelRecordsThread request(3u);
  // The stamp takes the time the request was made, not the time it is read.
  framework->update(7.0f);

  std::string answer = Ok + std::string("BEGIN_RESPONSE:\r\n");
  // Line i reads "(i%360-180).5 (i%180-90)". For i = 999 this gives 279-180 = 99, so 99.5, and
  // 99-90 = 9.
  for (int i = 0; i < 1001; ++i)
    answer += std::to_string(i % 360 - 180) + ".5 " + std::to_string(i % 180 - 90) + "\n";
  ASSERT_TRUE(request.takeAnswer(bufferOf(answer)));
  EXPECT_EQ(request.count(), 1000u);
  EXPECT_EQ(request.records()[999].x, float(999 % 360 - 180) + 0.5f);
  EXPECT_EQ(request.records()[999].y, float(999 % 180 - 90));
  EXPECT_TRUE(request.stamp().live);
  EXPECT_EQ(request.stamp().time, 5.0f);

  const struct {
    const char *body;
    bool taken;
    uint32_t count;
    float latitude;
  } cases[] = {
      {"", true, 0, 0},
      {"12.5 -3\n", true, 1, -3.0f},
      {"12.5 -3\n12.5\n", false, 0, 0},
      {"12.5 nan\n", false, 0, 0},
      {"0 1e30\n", true, 1, 90.0f},
  };
  for (const auto &c : cases) {
    CampaignRecordsThread records;
    EXPECT_EQ(records.takeAnswer(bufferOf(Ok + std::string("BEGIN_RESPONSE:\r\n") + c.body)),
              c.taken)
        << c.body;
    if (c.taken) {
      EXPECT_EQ(records.count(), c.count);
      if (c.count) {
        EXPECT_EQ(records.records()[0].y, c.latitude);
      }
    }
  }
}

// The start falls just past "BEGIN_RESPONSE:" and any CR or LF after it. For example, 8 head bytes
// plus 15 for the marker plus 4 line-end bytes gives 27, the index of 'x'. The marker without its
// colon is not found.
TEST_F(ScoreClientTest, TheResponseStartsPastItsMarkerAndLineEnds) {
  const struct {
    const wchar_t *answer;
    bool found;
    uint32_t start;
  } cases[] = {
      {L"head\r\n\r\nBEGIN_RESPONSE:\r\n\r\nx", true, 27},
      {L"BEGIN_RESPONSE:", true, 15},
      {L"BEGIN_RESPONSE:\n\r\n", true, 18},
      {L"BEGIN_RESPONSE", false, 0},
      {L"", false, 0},
  };
  for (const auto &c : cases) {
    uint32_t start = 0;
    EXPECT_EQ(Server::findResponseStart(String(c.answer), start), c.found);
    if (c.found) {
      EXPECT_EQ(start, c.start) << narrow(String(c.answer));
    }
  }
}

// Every code has an interned name. Setting a nonzero code logs a failure line, while setting NONE
// logs nothing and sets lastError back to 0. traceLine keeps only the file name after the last '/'
// or '\\', then the line in parentheses, the function with "()", the request's name and the
// message with a period.
TEST_F(ScoreClientTest, ErrorsAreNamedAndLoggedTheTraceLineNamesFileFunctionAndThread) {
  const wchar_t *const names[] = {L"none",
                                  L"noAddrInfo",
                                  L"connectionFailed",
                                  L"connectionTimedOut",
                                  L"sendFailed",
                                  L"sendTimedOut",
                                  L"receiveFailed",
                                  L"receiveTimedOut",
                                  L"failedToReceiveOK",
                                  L"shutdownFailedAfterKill",
                                  L"closeConnectionFailed"};
  for (int code = 0; code < Server::ErrorCount; ++code)
    EXPECT_EQ(Server::errorName(code), Symbol::intern(names[code]));

  testing::internal::CaptureStderr();
  Server::setError(Server::RECEIVE_TIMED_OUT);
  Server::setError(Server::NONE);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Server communication failed, error: receiveTimedOut"), std::string::npos);
  EXPECT_EQ(log.find("error: none"), std::string::npos);
  EXPECT_EQ(Server::lastError(), 0);

  LevelPostThread request(String(L"Palm_0"), math::Vector2(), 1u, 2u);
  EXPECT_EQ(narrow(Server::traceLine("C:\\work\\game\\scores\\Server.cpp", 42, "sendAndReceive",
                                     request, L"connected")),
            "Server.cpp(42) sendAndReceive() LevelPostThread connected.");
  EXPECT_EQ(narrow(Server::traceLine("game/tumblix/scores/SendAndReceiveThread.cpp", 7, "run",
                                     request, L"sent")),
            "SendAndReceiveThread.cpp(7) run() LevelPostThread sent.");
}

// The text is split at its last ':', so "::1:65535" gives the host "::1". The port must be made
// only of digits and lie in 1 to 65535. A refused text leaves both the host and the port as they
// were.
TEST(ScoreServerAddress, HostAndPortAreReadFromOneArgument) {
  const struct {
    const char *text;
    bool read;
    const wchar_t *host;
    int port;
  } cases[] = {
      {"127.0.0.1:8080", true, L"127.0.0.1", 8080},
      {"scores.example:1", true, L"scores.example", 1},
      {"::1:65535", true, L"::1", 65535},
      {"localhost", false, nullptr, 0},
      {":80", false, nullptr, 0},
      {"host:", false, nullptr, 0},
      {"host:0", false, nullptr, 0},
      {"host:65536", false, nullptr, 0},
      {"host:-80", false, nullptr, 0},
      {"host:80x", false, nullptr, 0},
  };
  for (const auto &c : cases) {
    // The host and port are set to known values first, so the check can tell that a refused text
    // changed neither.
    Server::setServer(String(L"before"), 5);
    EXPECT_EQ(Server::setServer(c.text), c.read) << c.text;
    EXPECT_EQ(Server::host(), String(c.read ? c.host : L"before")) << c.text;
    EXPECT_EQ(Server::port(), c.read ? c.port : 5) << c.text;
  }
  // The default is restored so that other tests do not use the server address left by the last
  // case.
  Server::setServer(String(L"localhost"), Server::DefaultPort);
}
