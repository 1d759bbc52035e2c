/*
 * Runs one score-server request per thread object. run narrows the kind's request text to bytes
 * and hands them to Server::sendAndReceive. An answer that comes back goes to takeAnswer, which
 * checks the HTTP status, finds the body after the response marker, splits it into lines and gives
 * them to the kind's parseResponse. The rank and post kinds share one parser for a single rank
 * line and differ only in the GET or POST text they build; the records kinds read position lines
 * into a fixed array. A kill seen between steps ends the request with its success flag still
 * false.
 */
#include "tumblix/scores/SendAndReceiveThread.h"

#include "file/BufferBinary.h"
#include "framework/Framework.h"
#include "threads/HttpResponse.h"
#include "tumblix/scores/Server.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cwchar>

namespace {

const wchar_t *const Prefix = L"/cgi-bin/mod-perl/tumblix/";
// A GET has no header: its request line is followed by three CR LF pairs.
const wchar_t *const GetEnd = L" HTTP/1.0\r\n\r\n\r\n";
const float Pi = 3.14159274f;

// A NaN fails both comparisons and comes back unchanged.
float clampTo(float value, float low, float high) {
  return value < low ? low : (value > high ? high : value);
}

// Scanning as "%d" and "%f" do: leading blanks skipped, a number read, the
// position moved past it. False when nothing converts or the value does not
// fit (an int's range; a finite float).
bool scanInt(const wchar_t *&at, int32_t &value) {
  wchar_t *end = nullptr;
  // errno is cleared first because wcstoll only sets it on failure; a stale ERANGE left from
  // earlier would otherwise refuse a good number.
  errno = 0;
  long long n = std::wcstoll(at, &end, 10);
  // end == at means nothing converted (an empty or blank line, or a letter first); the range check
  // refuses "3000000000" instead of wrapping it into an int. Example: "  42 7" gives 42 and leaves
  // at on " 7".
  if (end == at || errno == ERANGE || n < INT_MIN || n > INT_MAX)
    return false;
  value = int32_t(n);
  at = end;
  return true;
}

bool scanFloat(const wchar_t *&at, float &value) {
  wchar_t *end = nullptr;
  float f = std::wcstof(at, &end);
  // An overflowing value and the spellings "inf" and "nan" convert, but isfinite refuses them.
  if (end == at || !std::isfinite(f))
    return false;
  value = f;
  at = end;
  return true;
}

// A place on the globe: longitude within +-180, latitude within +-90.
math::Vector2 onGlobe(float longitude, float latitude) {
  // Example: (200, -95) becomes (180, -90).
  return math::Vector2(clampTo(longitude, -180.0f, 180.0f), clampTo(latitude, -90.0f, 90.0f));
}

// Without a framework the time taken is 0.
double frameworkTime() { return Framework::exists() ? Framework::instance()->totalTime() : 0.0; }

} // namespace

SendAndReceiveThread::SendAndReceiveThread(const wchar_t *name) : m_name(name) {}

SendAndReceiveThread::~SendAndReceiveThread() { stop(); }

container::Vector<unsigned char> SendAndReceiveThread::requestBytes() const {
  String request;
  buildRequest(request);
  container::Vector<unsigned char> bytes;
  bytes.reserve(request.length() + 1);
  // Only the low byte of each wide character is kept, so 0xE9 stays 0xE9 while a character above
  // 0xFF loses its high bits; the player id is already %XX-encoded ASCII by encodeId.
  for (uint32_t i = 0; i < request.length(); ++i)
    bytes.push((unsigned char)(request[i] & 0xFF));
  bytes.push(0);
  return bytes;
}

void SendAndReceiveThread::run() {
  container::Vector<unsigned char> request = requestBytes();
  // A kill here or later ends run with no error recorded and the success flag left false.
  if (isKillRequested())
    return;
  file::BufferBinary answer;
  // A failed exchange has its error; what it received, if anything, is not
  // an answer, unless only the close after it failed. (An exchange that found
  // no address ends without one, and the empty answer then fails the status
  // check.)
  int error = Server::sendAndReceive(*this, *socketSpawned(), request, answer);
  if (error != Server::NONE && error != Server::CLOSE_CONNECTION_FAILED)
    return;
  if (isKillRequested())
    return;
  // The result of takeAnswer is not needed here: success is read through succeeded().
  takeAnswer(answer);
}

bool SendAndReceiveThread::takeAnswer(const file::BufferBinary &answer) {
  int status = 0;
  int statusClass = 0;
  // statusClass starts at 0, so unless readStatusLine sets it to 200 the answer is refused with
  // FAILED_TO_RECEIVE_OK.
  http::readStatusLine(answer, status, statusClass);
  if (statusClass != 200) {
    Server::setError(Server::FAILED_TO_RECEIVE_OK);
    return false;
  }
  if (isKillRequested())
    return false;
  String text;
  text.reserve(answer.size());
  // One wide character per byte, so the marker search and the number scanning work on ASCII text.
  for (uint32_t i = 0; i < answer.size(); ++i)
    text.append(wchar_t(answer.data()[i]));

  uint32_t start = 0;
  if (!Server::findResponseStart(text, start)) {
    SERVER_TRACE(*this, L"found no BEGIN_RESPONSE in the answer");
    return false;
  }
  if (isKillRequested())
    return false;
  container::Vector<String> lines;
  // Everything after the marker is split at the separators in "\n\r"; a records answer gives one
  // line per record, a rank answer must give exactly one.
  text.substring(start, text.length() - start).split(String(L"\n\r"), lines);
  if (isKillRequested())
    return false;
  if (!parseResponse(lines)) {
    SERVER_TRACE(*this, L"could not read the answer");
    return false;
  }
  m_succeeded.store(true, std::memory_order_release);
  return true;
}

String SendAndReceiveThread::encodeId(const String &id) {
  static const wchar_t Hex[] = L"0123456789ABCDEF";
  container::Vector<char> bytes;
  id.toUtf8(bytes);
  String encoded;
  // The last byte is the terminating 0.
  for (uint32_t i = 0; i + 1 < bytes.size(); ++i) {
    unsigned char c = (unsigned char)bytes[i];
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '_' || c == '.' || c == '-';
    if (plain) {
      encoded.append(wchar_t(c));
    } else {
      encoded.append(L'%');
      encoded.append(Hex[c >> 4]);
      encoded.append(Hex[c & 15]);
    }
  }
  return encoded;
}

// Rank and post kinds.

RankRequestThread::RankRequestThread(const wchar_t *name, const String &playerId,
                                     const math::Vector2 &location, uint32_t score)
    : SendAndReceiveThread(name), m_playerId(playerId), m_location(location), m_score(score) {}

bool RankRequestThread::parseResponse(const container::Vector<String> &lines) {
  // Zero lines or several are refused, even when the first would read.
  if (lines.size() != 1)
    return false;
  return parseRankLine(lines[0], m_reply);
}

bool RankRequestThread::parseRankLine(const String &line, ScoreRank &rank) {
  ScoreRank read;
  const wchar_t *at = line.c_str();
  if (!scanInt(at, read.rank) || !scanFloat(at, read.angle) ||
      !scanFloat(at, read.blockingLocation.x) || !scanFloat(at, read.blockingLocation.y) ||
      !scanInt(at, read.blockingRank) || !scanInt(at, read.blockingScore) ||
      !scanFloat(at, read.firstLocation.x) || !scanFloat(at, read.firstLocation.y) ||
      !scanInt(at, read.firstScore))
    return false;
  // Ranks are shown one up ("rank + 1"), so the largest int is no rank.
  const int32_t MaxRank = INT_MAX - 1;
  if (read.rank < 0 || read.rank > MaxRank || read.blockingRank < 0 ||
      read.blockingRank > MaxRank || read.blockingScore < 0 || read.firstScore < 0)
    return false;
  // clampAngle runs first, and the angle is clamped to 0..Pi after it, so the stored angle is
  // within 0..Pi whatever clampAngle leaves.
  read.clampAngle();
  read.angle = clampTo(read.angle, 0.0f, Pi);
  read.blockingLocation = onGlobe(read.blockingLocation.x, read.blockingLocation.y);
  read.firstLocation = onGlobe(read.firstLocation.x, read.firstLocation.y);
  // The caller's rank is written only after every field has passed, so a refused line leaves it as
  // it was.
  rank = read;
  return true;
}

String RankRequestThread::rankQuery(const String &level) const {
  String query(L"?GUID=");
  query += encodeId(m_playerId);
  query += L"&level=";
  // The level goes in as given, unencoded: "-1" for the campaign, the level's number otherwise.
  query += level;
  query += L"&longitude=";
  query += String::toString(m_location.x);
  query += L"&latitude=";
  query += String::toString(m_location.y);
  query += L"&score=";
  query += String::toString(m_score);
  return query;
}

String RankRequestThread::postBody(const String &level) const {
  String body(L"1 ");
  body += encodeId(m_playerId);
  body += L" ";
  body += String::toString(m_location.x);
  body += L" ";
  body += String::toString(m_location.y);
  body += L" ";
  if (!level.isEmpty()) {
    body += level;
    body += L" ";
  }
  body += String::toString(m_score);
  body += L"\n";
  return body;
}

namespace {

void buildGet(String &request, const wchar_t *script, const String &query) {
  // Assignment replaces whatever the string held, so the request starts empty.
  request = String(L"GET ");
  request += Prefix;
  request += script;
  request += query;
  request += GetEnd;
}

void buildPost(String &request, const wchar_t *script, const String &body) {
  request = String(L"POST ");
  request += Prefix;
  request += script;
  request += L" HTTP/1.0\r\nContent-Length: ";
  // Content-Length counts the body's characters, its closing "\n" included; since each character
  // becomes one byte, that is also its byte count. The "\r\n" after the body is outside the count.
  request += String::toString(body.length());
  request += L"\r\n\r\n";
  request += body;
  request += L"\r\n";
}

} // namespace

CampaignRankThread::CampaignRankThread(const String &playerId, const math::Vector2 &location,
                                       uint32_t score)
    : RankRequestThread(L"CampaignRankThread", playerId, location, score) {}

CampaignRankThread::~CampaignRankThread() { stop(); }

void CampaignRankThread::buildRequest(String &request) const {
  // The campaign rank is asked for with level "-1".
  buildGet(request, L"getCampaignRank.pl", rankQuery(String(L"-1")));
}

LevelRankThread::LevelRankThread(const String &playerId, const math::Vector2 &location,
                                 uint32_t level, uint32_t score)
    : RankRequestThread(L"LevelRankThread", playerId, location, score), m_level(level) {}

LevelRankThread::~LevelRankThread() { stop(); }

void LevelRankThread::buildRequest(String &request) const {
  buildGet(request, L"getLevelRank.pl", rankQuery(String::toString(m_level)));
}

CampaignPostThread::CampaignPostThread(const String &playerId, const math::Vector2 &location,
                                       uint32_t score)
    : RankRequestThread(L"CampaignPostThread", playerId, location, score) {}

CampaignPostThread::~CampaignPostThread() { stop(); }

void CampaignPostThread::buildRequest(String &request) const {
  // An empty level leaves the level field out of the body: "1 id x y score\n".
  buildPost(request, L"postCampaignRecord.pl", postBody(String()));
}

LevelPostThread::LevelPostThread(const String &playerId, const math::Vector2 &location,
                                 uint32_t level, uint32_t score)
    : RankRequestThread(L"LevelPostThread", playerId, location, score), m_level(level) {}

LevelPostThread::~LevelPostThread() { stop(); }

void LevelPostThread::buildRequest(String &request) const {
  buildPost(request, L"postLevelRecord.pl", postBody(String::toString(m_level)));
}

// Records kinds.

RecordsRequestThread::RecordsRequestThread(const wchar_t *name)
    : SendAndReceiveThread(name), m_madeAt(frameworkTime()) {}

bool RecordsRequestThread::parseResponse(const container::Vector<String> &lines) {
  // On a failure part-way, m_count holds the records read before it, but the success flag stays
  // false.
  m_count = 0;
  for (uint32_t i = 0; i < lines.size(); ++i) {
    if (isKillRequested())
      return false;
    // Lines past MaxRecords are ignored, not refused: 1005 readable lines give 1000 records and
    // success.
    if (m_count == MaxRecords)
      break;
    // One unreadable line fails the whole answer.
    if (!parseRecordLine(lines[i], m_records[m_count]))
      return false;
    ++m_count;
  }
  // The stamp takes the time the request was made, not the time it was answered, so its age
  // includes the network wait.
  m_stamp.markLiveAt(m_madeAt);
  return true;
}

bool RecordsRequestThread::parseRecordLine(const String &line, math::Vector2 &record) {
  const wchar_t *at = line.c_str();
  float longitude = 0.0f;
  float latitude = 0.0f;
  if (!scanFloat(at, longitude) || !scanFloat(at, latitude))
    return false;
  record = onGlobe(longitude, latitude);
  return true;
}

CampaignRecordsThread::CampaignRecordsThread() : RecordsRequestThread(L"CampaignRecordsThread") {}

CampaignRecordsThread::~CampaignRecordsThread() { stop(); }

void CampaignRecordsThread::buildRequest(String &request) const {
  buildGet(request, L"getCampaignRecords.pl", String());
}

LevelRecordsThread::LevelRecordsThread(uint32_t level)
    : RecordsRequestThread(L"LevelRecordsThread"), m_level(level) {}

LevelRecordsThread::~LevelRecordsThread() { stop(); }

void LevelRecordsThread::buildRequest(String &request) const {
  String query(L"?level=");
  query += String::toString(m_level);
  buildGet(request, L"getLevelRecords.pl", query);
}
