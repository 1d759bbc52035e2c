/*
 * Holds the score server's answers about the player's scores and asks for them again. Each derived
 * record owns at most one rank thread: startRequest deletes any running one, builds a new one from
 * the player id, a score and the place it was made, and starts it. pollRequest hands the finished
 * reply to setAnswer, which marks the stamp live. read and write share one field order: the answer
 * and known flag first, then a finished campaign's score, place and date.
 */
#include "tumblix/scores/GlobalData.h"

#include "error/Clock.h"
#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"
#include "tumblix/scores/RequestSlot.h"
#include "tumblix/scores/SendAndReceiveThread.h"
#include "tumblix/scores/UserProfile.h"

void GlobalData::read(file::ByteProducer &in) {
  // Only the known part of the stamp comes from the file; nothing here marks it live.
  m_answer.read(in);
  file::readSavedFlag(in, m_stamp.known, L"a ranking's known flag");
}

void GlobalData::write(file::ByteReceiver &out) const {
  // An answer that a load would refuse is written as none, so the file
  // always loads again.
  if (m_answer.inRange()) {
    m_answer.write(out);
    file::write(m_stamp.known, out);
    return;
  }
  // A reset rank goes out with known false, so the next load finds no answer rather than one it
  // refuses.
  ScoreRank none;
  none.reset();
  none.write(out);
  file::write(false, out);
}

void GlobalData::reset() {
  m_answer.reset();
  m_stamp.clear();
}

void GlobalData::setAnswer(const ScoreRank &answer) {
  m_answer = answer;
  m_stamp.markLive();
}

void GlobalData::takeStored(const GlobalData &stored) {
  m_answer = stored.m_answer;
  // Only the known flag is copied; the rest of this record's stamp stays as it was.
  m_stamp.known = stored.m_stamp.known;
}

GlobalLevelData::~GlobalLevelData() { deleteRequest(m_request); }

bool GlobalLevelData::pollRequest() {
  return pollRequestSlot(m_request,
                         [this](const LevelRankThread &request) { setAnswer(request.reply()); });
}

void GlobalLevelData::startRequest() {
  // Any request still running is deleted first, so the record owns one thread at a time.
  deleteRequest(m_request);
  UserProfile &profile = UserProfile::instance();
  const LocalLevelData *own = profile.localLevel(m_levelIndex);
  // A level with no score of the profile's own sends nothing.
  if (!own)
    return;
  m_request = new LevelRankThread(profile.playerId(), own->m_location, m_levelIndex, own->m_score);
  m_request->start();
}

void GlobalLevelData::reset() {
  deleteRequest(m_request);
  GlobalData::reset();
}

GlobalCampaignData::~GlobalCampaignData() { deleteRequest(m_request); }

bool GlobalCampaignData::pollRequest() {
  return pollRequestSlot(m_request,
                         [this](const CampaignRankThread &request) { setAnswer(request.reply()); });
}

void GlobalCampaignData::startRequest() {
  deleteRequest(m_request);
  UserProfile &profile = UserProfile::instance();
  m_request = new CampaignRankThread(profile.playerId(), profile.localCampaign().m_location,
                                     profile.localCampaign().m_score);
  m_request->start();
}

void GlobalCampaignData::reset() {
  deleteRequest(m_request);
  GlobalData::reset();
}

SavedCampaignData::~SavedCampaignData() { deleteRequest(m_request); }

bool SavedCampaignData::pollRequest() {
  return pollRequestSlot(m_request,
                         [this](const CampaignRankThread &request) { setAnswer(request.reply()); });
}

void SavedCampaignData::startRequest() {
  deleteRequest(m_request);
  // This record's own stored score and place are sent, not the profile's running campaign.
  m_request = new CampaignRankThread(UserProfile::instance().playerId(), m_location, m_score);
  m_request->start();
}

void SavedCampaignData::read(file::ByteProducer &in) {
  // The base 37 bytes come first, in the order write puts them out.
  GlobalData::read(in);
  file::readSavedInteger(in, m_score, L"a finished campaign's score");
  readPlace(in, m_location, L"a finished campaign's longitude", L"a finished campaign's latitude");
  file::readSavedFlag(in, m_hasLocation, L"a finished campaign's location flag");
  file::readSavedInteger(in, m_year, L"a finished campaign's year");
  // The date checks need all four fields, so a failed read returns before them. The fields are
  // checked in turn and only the first bad one is refused: month 3 with day 0 is refused for its
  // day, since 0 is below 1.
  if (!file::readSavedInteger(in, m_month, L"a finished campaign's month") ||
      !file::readSavedInteger(in, m_day, L"a finished campaign's day") ||
      !file::readSavedInteger(in, m_hour, L"a finished campaign's hour") ||
      !file::readSavedInteger(in, m_minute, L"a finished campaign's minute"))
    return;
  // The date the clock gave when the campaign was put away: another is
  // damage.
  if (m_month > lastMonth)
    file::refusePastLast(in, L"a finished campaign's month", m_month, lastMonth);
  else if (m_day < 1 || m_day > lastDay)
    file::refuseSaved(in, String::format(L"a finished campaign's day is %u, none a month has (1 "
                                         L"to %u)",
                                         unsigned(m_day), unsigned(lastDay)));
  else if (m_hour > lastHour)
    file::refusePastLast(in, L"a finished campaign's hour", m_hour, lastHour);
  else if (m_minute > lastMinute)
    file::refusePastLast(in, L"a finished campaign's minute", m_minute, lastMinute);
}

void SavedCampaignData::write(file::ByteReceiver &out) const {
  GlobalData::write(out);
  file::write(m_score, out);
  // A place off the globe is written as the zero vector with its flag false, so the file holds
  // only places a load accepts.
  const bool located = isGlobeLocation(m_location);
  file::write(located ? m_location : math::Vector2(), out);
  file::write(m_hasLocation && located, out);
  file::write(m_year, out);
  file::write(m_month, out);
  file::write(m_day, out);
  file::write(m_hour, out);
  file::write(m_minute, out);
}

void SavedCampaignData::reset() {
  deleteRequest(m_request);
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

void SavedCampaignData::setScore(uint32_t score) {
  m_score = score;
  // The old answer was about another score, so the stamp is cleared until a new request answers.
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
  // tm_year counts from 1900, so 110 becomes 2010; tm_mon is already 0-based like lastMonth, and
  // tm_mday runs 1 to 31.
  m_year = uint32_t(local.tm_year + 1900);
  m_month = uint8_t(local.tm_mon);
  m_day = uint8_t(local.tm_mday);
  m_hour = uint8_t(local.tm_hour);
  m_minute = uint8_t(local.tm_min);
}

bool SavedCampaignData::inRange() const {
  // The same bounds read refuses, plus the answer's range and a place on the globe; a record just
  // reset fails on its day of 0.
  const bool date = m_month <= lastMonth && m_day >= 1 && m_day <= lastDay && m_hour <= lastHour &&
                    m_minute <= lastMinute;
  return date && GlobalData::inRange() && isGlobeLocation(m_location);
}
