/*
 * Reads, writes and resets the player's own score records and runs their posts to the score
 * server. Each record owns at most one post thread. startRequest drops any running post and starts
 * a new one with the score and its place. pollRequest hands a succeeded answer to the profile's
 * matching global record and marks the score posted. invalidate drops the post, clears the posted
 * flag and clears the global record's stamp, so a changed score is posted again. The campaign
 * record adds its last level after the shared fields.
 */
#include "tumblix/scores/LocalData.h"

#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"
#include "tumblix/scores/GlobalData.h"
#include "tumblix/scores/RequestSlot.h"
#include "tumblix/scores/ScoreRank.h"
#include "tumblix/scores/SendAndReceiveThread.h"
#include "tumblix/scores/UserProfile.h"

void LocalData::read(file::ByteProducer &in) {
  // The read order must match write: score, place, then posted flag.
  file::readSavedInteger(in, m_score, L"a score's points");
  readPlace(in, m_location, L"a score's longitude", L"a score's latitude");
  file::readSavedFlag(in, m_posted, L"a score's posted flag");
}

void LocalData::write(file::ByteReceiver &out) const {
  file::write(m_score, out);
  // A place that is not a number is no place: the file must load again.
  file::write(inRange() ? m_location : math::Vector2(), out);
  file::write(m_posted, out);
}

void LocalData::reset() {
  m_score = 0;
  m_location = math::Vector2();
  m_posted = false;
}

void LocalData::setScore(uint32_t score) {
  m_score = score;
  // Any new score or place invalidates, so it is posted afresh.
  invalidate();
}

void LocalData::setLocation(const math::Vector2 &location) {
  m_location = location;
  invalidate();
}

bool LocalData::inRange() const { return isGlobeLocation(m_location); }

// Copies only the stored fields. The running request and the posted state are not invalidated.
void LocalData::takeStored(const LocalData &stored) {
  m_score = stored.m_score;
  m_location = stored.m_location;
  m_posted = stored.m_posted;
}

LocalLevelData::~LocalLevelData() { deleteRequest(m_request); }

bool LocalLevelData::pollRequest() {
  return pollRequestSlot(m_request, [this](const LevelPostThread &post) {
    if (UserProfile::exists())
      if (GlobalLevelData *answer = UserProfile::instance().globalLevel(m_levelIndex))
        answer->setAnswer(post.reply());
    // This runs only for a post that succeeded, so a failed post leaves the score unposted.
    m_posted = true;
  });
}

void LocalLevelData::startRequest() {
  deleteRequest(m_request);
  m_request =
      new LevelPostThread(UserProfile::instance().playerId(), m_location, m_levelIndex, m_score);
  m_request->start();
}

void LocalLevelData::reset() {
  deleteRequest(m_request);
  LocalData::reset();
}

void LocalLevelData::invalidate() {
  deleteRequest(m_request);
  LocalData::invalidate();
  if (UserProfile::exists())
    if (GlobalLevelData *answer = UserProfile::instance().globalLevel(m_levelIndex))
      answer->m_stamp.clear();
}

LocalCampaignData::~LocalCampaignData() { deleteRequest(m_request); }

bool LocalCampaignData::pollRequest() {
  return pollRequestSlot(m_request, [this](const CampaignPostThread &post) {
    if (UserProfile::exists())
      UserProfile::instance().globalCampaign().setAnswer(post.reply());
    m_posted = true;
  });
}

void LocalCampaignData::startRequest() {
  deleteRequest(m_request);
  m_request = new CampaignPostThread(UserProfile::instance().playerId(), m_location, m_score);
  m_request->start();
}

void LocalCampaignData::read(file::ByteProducer &in) {
  LocalData::read(in);
  uint16_t last = 0;
  file::readSavedInteger(in, last, L"the campaign's last level");
  m_lastLevel = last;
}

void LocalCampaignData::write(file::ByteReceiver &out) const {
  LocalData::write(out);
  // Only 16 bits are written: a last level of 70000 is saved as 4464.
  file::write(uint16_t(m_lastLevel), out);
}

void LocalCampaignData::reset() {
  deleteRequest(m_request);
  LocalData::reset();
  m_lastLevel = 0;
}

void LocalCampaignData::invalidate() {
  deleteRequest(m_request);
  if (UserProfile::exists())
    UserProfile::instance().globalCampaign().m_stamp.clear();
  LocalData::invalidate();
}

void LocalCampaignData::setLastLevel(uint32_t level) {
  m_lastLevel = level;
  invalidate();
}

void LocalCampaignData::takeStored(const LocalCampaignData &stored) {
  LocalData::takeStored(stored);
  m_lastLevel = stored.m_lastLevel;
}
