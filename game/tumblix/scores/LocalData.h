#pragma once
// The player's own score for a level or for the running campaign, with where
// it was made and whether the server has it. What they read and write is the
// profile's file layout.

#include "math/Vector2.h"

#include <cstdint>

class LevelPostThread;
class CampaignPostThread;

namespace file {
class ByteProducer;
class ByteReceiver;
} // namespace file

class LocalData {
public:
  LocalData() = default;
  LocalData(const LocalData &) = delete;
  LocalData &operator=(const LocalData &) = delete;
  virtual ~LocalData() = default;

  // 13 bytes: score, location, posted.
  virtual void read(file::ByteProducer &in);
  virtual void write(file::ByteReceiver &out) const;
  // A post request runs.
  virtual bool isBusy() const = 0;
  // False while the post runs (or none does); once it has ended, takes its
  // answer when it succeeded, frees it and answers true.
  virtual bool pollRequest() = 0;
  // Posts the score with its place (a post still running is dropped first).
  virtual void startRequest() = 0;
  virtual void reset();
  // A changed score must be posted again.
  virtual void invalidate() { m_posted = false; }

  void setScore(uint32_t score);
  void setLocation(const math::Vector2 &location);
  // The location read is a place on the globe (or none).
  bool inRange() const;
  // What another record read from a file, taken as this one's.
  void takeStored(const LocalData &stored);

  uint32_t m_score = 0;
  // x longitude, y latitude; (0, 0) when none.
  math::Vector2 m_location;
  bool m_posted = false;
};

class LocalLevelData : public LocalData {
public:
  explicit LocalLevelData(uint32_t levelIndex) : m_levelIndex(levelIndex) {}
  ~LocalLevelData() override;

  bool isBusy() const override { return m_request != nullptr; }
  // The answer goes to the profile's global record of the level.
  bool pollRequest() override;
  void startRequest() override;
  void reset() override;
  // Also forgets the server's answer about the level's old score.
  void invalidate() override;

  uint32_t m_levelIndex;
  // Owned; null when none runs.
  LevelPostThread *m_request = nullptr;
};

class LocalCampaignData : public LocalData {
public:
  LocalCampaignData() = default;
  ~LocalCampaignData() override;

  // The 13 bytes, then the last level as u16.
  void read(file::ByteProducer &in) override;
  void write(file::ByteReceiver &out) const override;
  bool isBusy() const override { return m_request != nullptr; }
  // The answer goes to the profile's global campaign record.
  bool pollRequest() override;
  void startRequest() override;
  void reset() override;
  void invalidate() override;

  void setLastLevel(uint32_t level);
  void takeStored(const LocalCampaignData &stored);

  // The last level completed in the campaign.
  uint32_t m_lastLevel = 0;
  // Owned; null when none runs.
  CampaignPostThread *m_request = nullptr;
};
