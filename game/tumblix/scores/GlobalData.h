#pragma once
// The score server's last answer about one of the player's scores, with its
// stamp (known, fresh). What they read and write is the layout of the
// profile's files.

#include "math/Vector2.h"
#include "tumblix/scores/ResultStamp.h"
#include "tumblix/scores/ScoreRank.h"

#include <cstdint>

class LevelRankThread;
class CampaignRankThread;

class GlobalData {
public:
  // Bytes in the files: the answer and the known flag.
  static const uint32_t FileBytes = 37;

  GlobalData() { m_answer.reset(); }
  GlobalData(const GlobalData &) = delete;
  GlobalData &operator=(const GlobalData &) = delete;
  virtual ~GlobalData() = default;

  // The answer, then the known flag (a record read from a file is known,
  // never live). An answer out of range is written as none, not known.
  virtual void read(file::ByteProducer &in);
  virtual void write(file::ByteReceiver &out) const;
  // A rank request runs.
  virtual bool isBusy() const = 0;
  // False while the request runs (or none does); once it has ended, takes
  // its answer when it succeeded, frees it and answers true.
  virtual bool pollRequest() = 0;
  // Asks for the rank of the score this record answers (a request still
  // running is dropped first).
  virtual void startRequest() = 0;
  virtual void reset();

  // A fresh answer.
  void setAnswer(const ScoreRank &answer);
  bool inRange() const { return m_answer.inRange(); }
  // What another record read from a file, taken as this one's: the answer
  // and the known flag.
  void takeStored(const GlobalData &stored);

  ScoreRank m_answer;
  ResultStamp m_stamp;
};

class GlobalLevelData : public GlobalData {
public:
  explicit GlobalLevelData(uint32_t levelIndex) : m_levelIndex(levelIndex) {}
  ~GlobalLevelData() override;

  bool isBusy() const override { return m_request != nullptr; }
  bool pollRequest() override;
  // The rank of the profile's own score of the level, where it was made.
  void startRequest() override;
  void reset() override;

  uint32_t m_levelIndex;
  // Owned; null when none runs.
  LevelRankThread *m_request = nullptr;
};

class GlobalCampaignData : public GlobalData {
public:
  GlobalCampaignData() = default;
  ~GlobalCampaignData() override;

  bool isBusy() const override { return m_request != nullptr; }
  bool pollRequest() override;
  // The rank of the profile's running campaign score, where it was made.
  void startRequest() override;
  void reset() override;

  // Owned; null when none runs.
  CampaignRankThread *m_request = nullptr;
};

// A finished campaign: its score, where and when it was finished, and the
// server's answer about it.
class SavedCampaignData : public GlobalData {
public:
  static const uint32_t FileBytes = GlobalData::FileBytes + 21;

  SavedCampaignData() = default;
  ~SavedCampaignData() override;

  // The last month (0-based), day, hour and minute a date has.
  static constexpr uint8_t lastMonth = 11, lastDay = 31, lastHour = 23, lastMinute = 59;

  // The 37 bytes, then score, location, location known, year, month, day,
  // hour and minute. A date no clock gives is refused naming its field ("a
  // finished campaign's month is 12, past its last, 11").
  void read(file::ByteProducer &in) override;
  void write(file::ByteReceiver &out) const override;
  bool isBusy() const override { return m_request != nullptr; }
  bool pollRequest() override;
  // The rank of its own score, where it was made.
  void startRequest() override;
  void reset() override;

  // A changed score or place has no answer yet.
  void setScore(uint32_t score);
  void setLocation(const math::Vector2 &location);
  // The local date and time of now.
  void stampNow();
  // The answer and the place as a file may hold them, and a date that is one.
  bool inRange() const;

  uint32_t m_score = 0;
  // x longitude, y latitude.
  math::Vector2 m_location;
  bool m_hasLocation = false;
  // E.g. 2010; month 0-11, day 1-31, hour 0-23, minute 0-59.
  uint32_t m_year = 0;
  uint8_t m_month = 0;
  uint8_t m_day = 0;
  uint8_t m_hour = 0;
  uint8_t m_minute = 0;
  // Owned; null when none runs.
  CampaignRankThread *m_request = nullptr;
};
