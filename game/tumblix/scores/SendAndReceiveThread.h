#pragma once
// One request to the score server on a thread of its own, so the main thread
// never waits on the network: it starts the request, polls its finished flag
// once per frame and deletes it (which stops it at once) when it is done or
// no longer wanted. The thread writes only its own result and success flag;
// the owner reads them once the thread has finished.

#include "container/Vector.h"
#include "math/Vector2.h"
#include "threads/QuickKillThread.h"
#include "tumblix/scores/ResultStamp.h"
#include "tumblix/scores/ScoreRank.h"
#include "xstring/String.h"

#include <atomic>
#include <cstdint>

// Every kind stops its thread in its own destructor: the thread calls the
// kind's operations and reads its fields until it is joined.
class SendAndReceiveThread : public threads::QuickKillThread {
public:
  explicit SendAndReceiveThread(const wchar_t *name);
  ~SendAndReceiveThread() override;

  // The request's HTTP text into the (emptied) string.
  virtual void buildRequest(String &request) const = 0;
  // The answer's lines into the result; false when they do not read.
  virtual bool parseResponse(const container::Vector<String> &lines) = 0;

  const String &name() const { return m_name; }
  // Set (release) after the result is written; an owner that sees it (acquire)
  // sees the result.
  bool succeeded() const { return m_succeeded.load(std::memory_order_acquire); }
  // The request text narrowed to bytes, with its closing 0 byte.
  container::Vector<unsigned char> requestBytes() const;
  // Steps 5 to 9 of a request on an answer already received: status, body,
  // lines, parse. True when the answer was taken.
  bool takeAnswer(const file::BufferBinary &answer);

  // The player id as it goes into a query or a post body: every byte of its
  // UTF-8 outside [A-Za-z0-9_.-] written as %XX.
  static String encodeId(const String &id);

protected:
  void run() override;

private:
  String m_name;
  std::atomic<bool> m_succeeded{false};
};

// The rank and post kinds: one rank line answers them.
class RankRequestThread : public SendAndReceiveThread {
public:
  const ScoreRank &reply() const { return m_reply; }

  bool parseResponse(const container::Vector<String> &lines) override;
  // "%d %f %f %f %d %d %f %f %d" into the fields; refuses a non-finite number,
  // a negative rank or score and a rank whose next place would overflow, and
  // brings the angle within 0..pi and the locations onto the globe.
  static bool parseRankLine(const String &line, ScoreRank &rank);

protected:
  RankRequestThread(const wchar_t *name, const String &playerId, const math::Vector2 &location,
                    uint32_t score);
  // "GUID=..&level=..&longitude=..&latitude=..&score=.." with the level given.
  String rankQuery(const String &level) const;
  // "1 id x y [level ]score\n"; the level is left out when empty.
  String postBody(const String &level) const;

  String m_playerId;
  // x longitude, y latitude, degrees.
  math::Vector2 m_location;
  uint32_t m_score;
  ScoreRank m_reply;
};

class CampaignRankThread : public RankRequestThread {
public:
  ~CampaignRankThread() override;
  CampaignRankThread(const String &playerId, const math::Vector2 &location, uint32_t score);
  void buildRequest(String &request) const override;
};

class LevelRankThread : public RankRequestThread {
public:
  ~LevelRankThread() override;
  LevelRankThread(const String &playerId, const math::Vector2 &location, uint32_t level,
                  uint32_t score);
  void buildRequest(String &request) const override;

private:
  uint32_t m_level;
};

class CampaignPostThread : public RankRequestThread {
public:
  ~CampaignPostThread() override;
  CampaignPostThread(const String &playerId, const math::Vector2 &location, uint32_t score);
  void buildRequest(String &request) const override;
};

class LevelPostThread : public RankRequestThread {
public:
  ~LevelPostThread() override;
  LevelPostThread(const String &playerId, const math::Vector2 &location, uint32_t level,
                  uint32_t score);
  void buildRequest(String &request) const override;

private:
  uint32_t m_level;
};

// The records kinds: the positions of up to 1000 records, in fixed arrays so
// that reading them allocates nothing per record.
class RecordsRequestThread : public SendAndReceiveThread {
public:
  static const uint32_t MaxRecords = 1000;

  uint32_t count() const { return m_count; }
  // x longitude, y latitude, degrees.
  const math::Vector2 *records() const { return m_records; }
  // Live from the framework time at which the request was made.
  const ResultStamp &stamp() const { return m_stamp; }

  bool parseResponse(const container::Vector<String> &lines) override;
  // "%f %f"; refuses a non-finite number and brings the place onto the globe.
  static bool parseRecordLine(const String &line, math::Vector2 &record);

protected:
  // Reads the framework's clock: made on the main thread.
  explicit RecordsRequestThread(const wchar_t *name);

  uint32_t m_count = 0;
  math::Vector2 m_records[MaxRecords];
  ResultStamp m_stamp;

private:
  double m_madeAt;
};

class CampaignRecordsThread : public RecordsRequestThread {
public:
  CampaignRecordsThread();
  ~CampaignRecordsThread() override;
  void buildRequest(String &request) const override;
};

class LevelRecordsThread : public RecordsRequestThread {
public:
  explicit LevelRecordsThread(uint32_t level);
  ~LevelRecordsThread() override;
  void buildRequest(String &request) const override;

private:
  uint32_t m_level;
};
