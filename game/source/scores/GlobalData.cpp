/*
 * Reads, writes and resets the server's answers about the player's scores; for a finished campaign
 * it also handles its score, place and local time. The subclass read and write call the base
 * first, so a campaign record is the base bytes followed by its own fields in a fixed order.
 * Setting a score or place clears the stamp, and a new answer marks it live.
 */
#include "scores/GlobalData.h"

#include "error/Clock.h"
#include "file/BinaryPrimitives.h"

// Only the stamp's known flag is stored, so a record read back is known but not live.
void GlobalData::read(file::ByteProducer &in) {
  m_answer.read(in);
  file::read(m_stamp.known, in);
}

void GlobalData::write(file::ByteReceiver &out) const {
  m_answer.write(out);
  file::write(m_stamp.known, out);
}

void GlobalData::reset() {
  m_answer.reset();
  m_stamp.clear();
}

void GlobalData::setAnswer(const ScoreRank &answer) {
  m_answer = answer;
  m_stamp.markLive();
}

// Copies the answer and the known flag but not the live state, just as read does.
void GlobalData::takeStored(const GlobalData &stored) {
  m_answer = stored.m_answer;
  m_stamp.known = stored.m_stamp.known;
}

// The field order must match write exactly, or every saved file would be misread.
void SavedCampaignData::read(file::ByteProducer &in) {
  GlobalData::read(in);
  file::read(m_score, in);
  file::read(m_location, in);
  file::read(m_hasLocation, in);
  file::read(m_year, in);
  file::read(m_month, in);
  file::read(m_day, in);
  file::read(m_hour, in);
  file::read(m_minute, in);
}

void SavedCampaignData::write(file::ByteReceiver &out) const {
  GlobalData::write(out);
  file::write(m_score, out);
  file::write(m_location, out);
  file::write(m_hasLocation, out);
  file::write(m_year, out);
  file::write(m_month, out);
  file::write(m_day, out);
  file::write(m_hour, out);
  file::write(m_minute, out);
}

void SavedCampaignData::reset() {
  GlobalData::reset();
  m_score = 0;
  m_location = math::Vector2();
  m_hasLocation = false;
  m_year = 0;
  m_month = 0;
  m_day = 0;
  m_hour = 0;
  m_minute = 0;
}

// Any earlier answer was about a different score, so the stamp is cleared.
void SavedCampaignData::setScore(uint32_t score) {
  m_score = score;
  m_stamp.clear();
}

void SavedCampaignData::setLocation(const math::Vector2 &location) {
  m_location = location;
  m_hasLocation = true;
  m_stamp.clear();
}

void SavedCampaignData::stampNow() {
  time_t now = 0;
  tm local = {};
  getLocalTime(getCurrentTime(now), local);
  // tm_year counts from 1900, hence the addition; the month stays 0-11 and the day 1-31.
  m_year = uint32_t(local.tm_year + 1900);
  m_month = uint8_t(local.tm_mon);
  m_day = uint8_t(local.tm_mday);
  m_hour = uint8_t(local.tm_hour);
  m_minute = uint8_t(local.tm_min);
}

// Both the answer and the stored location must pass their range checks.
bool SavedCampaignData::inRange() const {
  return GlobalData::inRange() && isGlobeLocation(m_location);
}
