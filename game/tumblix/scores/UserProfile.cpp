/*
 * Holds the player's progress and score records in one instance made on first use: which levels
 * are open and selected, the campaign in progress, one local and one global record per catalogue
 * level, the archived campaigns and the permission to post. Level moves go through selectLevel,
 * which also opens the level. prepareStart notes the state before and after the changes that start
 * a level, so that levelRefused can put back each part the start changed, but only the parts
 * nothing else has changed since; levelStarted drops the note. clampCounters brings loaded
 * counters back within the catalogue.
 */
#include "tumblix/scores/UserProfile.h"

#include "platform/DeviceServices.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/level/LevelCatalogue.h"
#include "tumblix/scores/GlobalCoords.h"

#include <bit>

namespace {
UserProfile *g_profile = nullptr;
} // namespace

UserProfile &UserProfile::instance() {
  // The constructor reads the level catalogue, so it must exist by the first call.
  if (!g_profile)
    g_profile = new UserProfile;
  return *g_profile;
}

bool UserProfile::exists() { return g_profile != nullptr; }

void UserProfile::destroy() {
  // instance() after this makes a new, empty profile.
  UserProfile *profile = g_profile;
  g_profile = nullptr;
  delete profile;
}

UserProfile::UserProfile() {
  // One record of each kind per catalogue level, indexed by level number; localLevel and
  // globalLevel give null past them.
  uint32_t count = LevelCatalogue::instance().levelCount();
  m_localLevels.reserve(count);
  m_globalLevels.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    m_localLevels.push(new LocalLevelData(i));
    m_globalLevels.push(new GlobalLevelData(i));
  }
}

UserProfile::~UserProfile() {
  for (uint32_t i = 0; i < m_localLevels.size(); ++i)
    delete m_localLevels[i];
  for (uint32_t i = 0; i < m_globalLevels.size(); ++i)
    delete m_globalLevels[i];
  // Frees each archived campaign and empties the list.
  clearSavedCampaigns();
}

// The device's unique id with a fixed prefix, so it is the same on every call on one device.
String UserProfile::makePlayerId() { return String(L"Palm_") + platform::uniqueDeviceId(); }

void UserProfile::unlockLevel(uint32_t level) {
  // Only raises: unlockLevel(4) with 2 open gives 5; with 7 open it stays 7.
  if (m_levelsUnlocked <= level)
    m_levelsUnlocked = level + 1;
}

void UserProfile::selectLevel(uint32_t level) {
  m_currentLevel = level;
  unlockLevel(level);
}

uint32_t UserProfile::previousLevel() const {
  const uint32_t count = LevelCatalogue::instance().levelCount();
  if (m_currentLevel > 0)
    return m_currentLevel - 1;
  // Level 0 wraps to the last level; an empty catalogue gives 0.
  return count > 0 ? count - 1 : 0;
}

uint32_t UserProfile::nextLevel() const {
  const uint32_t next = m_currentLevel + 1;
  // The last level wraps to 0.
  return next < LevelCatalogue::instance().levelCount() ? next : 0;
}

void UserProfile::selectPreviousLevel() {
  // The level being played is left before the selection changes.
  if (Engine *engine = Engine::instance())
    engine->leaveLevel();
  selectLevel(previousLevel());
}

void UserProfile::selectNextLevel() {
  if (Engine *engine = Engine::instance())
    engine->leaveLevel();
  selectLevel(nextLevel());
}

void UserProfile::completeLevel(uint32_t level) {
  // Keeps the highest count: completing level 2 after level 5 leaves 6.
  if (m_levelsCompleted < level + 1)
    m_levelsCompleted = level + 1;
  Engine *engine = Engine::instance();
  bool singleLevels = engine && engine->mode() == Engine::SINGLE_LEVEL;
  // In single-level mode, or on the last level, the campaign level stays where it was.
  if (!singleLevels && level + 1 < LevelCatalogue::instance().levelCount())
    m_campaignLevel = level + 1;
}

void UserProfile::beginCampaign() {
  m_campaignInProgress = true;
  m_campaignLevel = m_currentLevel;
}

void UserProfile::resetCampaign() {
  // A nonzero campaign score is archived before it is wiped; a 0 score leaves no saved campaign.
  if (m_localCampaign.m_score != 0)
    archiveCampaign();
  m_localCampaign.reset();
  m_globalCampaign.reset();
  m_campaignInProgress = false;
  m_campaignLevel = 0;
  m_currentLevel = 0;
}

namespace {

// Alike to the bit: a float put back is the one noted.
bool same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
// Bitwise comparison: a NaN matches the same NaN, while 0.0 and -0.0 differ.
bool same(const math::Vector2 &a, const math::Vector2 &b) {
  return same(a.x, b.x) && same(a.y, b.y);
}
bool same(const ScoreRank &a, const ScoreRank &b) {
  return a.rank == b.rank && same(a.angle, b.angle) &&
         same(a.blockingLocation, b.blockingLocation) && a.blockingRank == b.blockingRank &&
         a.blockingScore == b.blockingScore && same(a.firstLocation, b.firstLocation) &&
         a.firstScore == b.firstScore;
}
bool same(const ResultStamp &a, const ResultStamp &b) {
  return a.known == b.known && a.live == b.live && a.time == b.time && same(a.maxAge, b.maxAge);
}

} // namespace

UserProfile::StartState UserProfile::startState() const {
  StartState state;
  state.currentLevel = m_currentLevel;
  state.levelsUnlocked = m_levelsUnlocked;
  state.campaignInProgress = m_campaignInProgress;
  state.campaignLevel = m_campaignLevel;
  state.campaignScore = m_localCampaign.m_score;
  state.campaignLocation = m_localCampaign.m_location;
  state.campaignPosted = m_localCampaign.m_posted;
  state.campaignLastLevel = m_localCampaign.m_lastLevel;
  state.campaignAnswer = m_globalCampaign.m_answer;
  state.campaignStamp = m_globalCampaign.m_stamp;
  return state;
}

void UserProfile::prepareStart(const std::function<void()> &changes) {
  // The changes run between the two snapshots, and the note is marked only once both are taken.
  m_beforeStart = startState();
  if (changes)
    changes();
  m_afterStart = startState();
  m_startNoted = true;
}

// Once the level has really started, a refusal puts nothing back.
void UserProfile::levelStarted() { m_startNoted = false; }

// Each part is put back only while it is as the way left it: an answer of
// the score server or a post that ended since (during the loading page, say)
// is the player's too and stays.
void UserProfile::levelRefused(uint32_t level) {
  if (!m_startNoted)
    return;
  // The note is used once, whatever follows.
  m_startNoted = false;
  const StartState &before = m_beforeStart;
  const StartState &after = m_afterStart;
  // Another level's refusal is not the noted way's.
  if (after.currentLevel != level)
    return;
  const StartState now = startState();
  if (now.currentLevel == after.currentLevel)
    m_currentLevel = before.currentLevel;
  if (now.levelsUnlocked == after.levelsUnlocked)
    m_levelsUnlocked = before.levelsUnlocked;
  if (now.campaignInProgress == after.campaignInProgress &&
      now.campaignLevel == after.campaignLevel) {
    // These two go back together, or not at all.
    m_campaignInProgress = before.campaignInProgress;
    m_campaignLevel = before.campaignLevel;
  }
  // Straight into the record: a score set anew would have to be posted again.
  if (now.campaignScore == after.campaignScore &&
      same(now.campaignLocation, after.campaignLocation) &&
      now.campaignPosted == after.campaignPosted &&
      now.campaignLastLevel == after.campaignLastLevel) {
    m_localCampaign.m_score = before.campaignScore;
    m_localCampaign.m_location = before.campaignLocation;
    m_localCampaign.m_posted = before.campaignPosted;
    m_localCampaign.m_lastLevel = before.campaignLastLevel;
  }
  if (same(now.campaignAnswer, after.campaignAnswer) &&
      same(now.campaignStamp, after.campaignStamp)) {
    // The answer and its stamp go back together.
    m_globalCampaign.m_answer = before.campaignAnswer;
    m_globalCampaign.m_stamp = before.campaignStamp;
  }
}

void UserProfile::standAt(const Standing &standing) {
  // selectLevel also opens the level.
  selectLevel(standing.level);
  m_campaignInProgress = standing.campaign;
  m_campaignLevel = standing.campaignLevel;
}

void UserProfile::archiveCampaign() {
  // The saved campaigns are loaded first; the new one joins them and the list is marked for
  // writing.
  loadSavedCampaigns();
  auto *saved = new SavedCampaignData;
  saved->setScore(m_localCampaign.m_score);
  GlobalCoords *coords = LocationKeeper::playerCoords();
  // The location is set only when the player's coordinates are known.
  if (coords && coords->m_stamp.known)
    saved->setLocation(coords->m_location);
  saved->stampNow();
  addSavedCampaign(saved);
  m_savedCampaignsDirty = true;
}

void UserProfile::clearSavedCampaigns() {
  for (uint32_t i = 0; i < m_savedCampaigns.size(); ++i)
    delete m_savedCampaigns[i];
  m_savedCampaigns.clear();
}

const SavedCampaignData *UserProfile::savedCampaign(uint32_t index) const {
  return index < m_savedCampaigns.size() ? m_savedCampaigns[index] : nullptr;
}

SavedCampaignData *UserProfile::editSavedCampaign(uint32_t index) {
  if (index >= m_savedCampaigns.size())
    return nullptr;
  // Handing out a writable entry marks the list for writing, even if the caller changes nothing.
  m_savedCampaignsDirty = true;
  return m_savedCampaigns[index];
}

LocalLevelData *UserProfile::localLevel(uint32_t level) const {
  return level < m_localLevels.size() ? m_localLevels[level] : nullptr;
}

uint32_t UserProfile::levelScore(uint32_t level) const {
  LocalLevelData *record = localLevel(level);
  return record ? record->m_score : 0;
}

void UserProfile::setLevelScore(uint32_t level, uint32_t score) {
  if (LocalLevelData *record = localLevel(level))
    record->setScore(score);
}

GlobalLevelData *UserProfile::globalLevel(uint32_t level) const {
  return level < m_globalLevels.size() ? m_globalLevels[level] : nullptr;
}

uint32_t UserProfile::postScoresPermission() const {
  // A remembered answer wins over the one kept for this run.
  return m_postScoresSaved != NOT_ASKED ? m_postScoresSaved : m_postScoresTransient;
}

void UserProfile::setPostScoresPermission(uint32_t permission, bool remember) {
  if (remember)
    m_postScoresSaved = uint8_t(permission);
  else
    m_postScoresTransient = permission;
}

void UserProfile::clampCounters() {
  uint32_t count = LevelCatalogue::instance().levelCount();
  // Example: 10 levels with 12 open, current 11 and campaign 10 give 10 open, current 9 and
  // campaign 9.
  if (m_levelsUnlocked > count)
    m_levelsUnlocked = count;
  // No file the game writes holds 0; read as the first level open, so that
  // the indices below stay within the levels.
  if (m_levelsUnlocked == 0)
    m_levelsUnlocked = 1;
  if (m_currentLevel >= m_levelsUnlocked)
    m_currentLevel = m_levelsUnlocked - 1;
  if (m_campaignLevel >= m_levelsUnlocked)
    m_campaignLevel = m_levelsUnlocked - 1;
}
