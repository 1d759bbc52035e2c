#pragma once
// The score server's last answer about one of the player's scores, with its
// stamp (known, fresh). What they read and write is the layout of the
// profile's files.

#include "math/Vector2.h"
#include "scores/ResultStamp.h"
#include "scores/ScoreRank.h"

#include <cstdint>

class GlobalData {
public:
  // Bytes in the files: the answer and the known flag.
  static const uint32_t FileBytes = 37;

  GlobalData() { m_answer.reset(); }
  GlobalData(const GlobalData &) = delete;
  GlobalData &operator=(const GlobalData &) = delete;
  virtual ~GlobalData() = default;

  // The answer, then the known flag (a record read from a file is known,
  // never live).
  virtual void read(file::ByteProducer &in);
  virtual void write(file::ByteReceiver &out) const;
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

  uint32_t m_levelIndex;
};

class GlobalCampaignData : public GlobalData {};

// A finished campaign: its score, where and when it was finished, and the
// server's answer about it.
class SavedCampaignData : public GlobalData {
public:
  static const uint32_t FileBytes = GlobalData::FileBytes + 21;

  // The 37 bytes, then score, location, location known, year, month, day,
  // hour and minute.
  void read(file::ByteProducer &in) override;
  void write(file::ByteReceiver &out) const override;
  void reset() override;

  // A changed score or place has no answer yet.
  void setScore(uint32_t score);
  void setLocation(const math::Vector2 &location);
  // The local date and time of now.
  void stampNow();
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
};
