/*
 * Drives the score globe for one mode at a time: the world's, the campaign's, a level's, a level's
 * from afar, or a saved campaign's. It picks the mode's local and global score records and moves a
 * status through finding the location, asking leave, posting and fetching the rank. It sets its
 * texts and pins to match. update(mode, savedIndex, level) clamps its inputs, asks for records and
 * picks the first status; update(dt) then steps that status each frame and hands finished records
 * threads to the globe. A thread dropped while running is killed and kept until it has ended, then
 * deleted.
 */
#include "tumblix/gui/GlobalScores.h"

#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"
#include "framework/LocationDelegate.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "math/Scalar.h"
#include "tumblix/engine/media/GameSound.h"
#include "tumblix/engine/media/SkeletonDrawing.h"
#include "tumblix/gui/PageKit.h"
#include "tumblix/scores/GlobalCoords.h"
#include "tumblix/scores/GlobalData.h"
#include "tumblix/scores/LocalData.h"
#include "tumblix/scores/ScoreTexts.h"
#include "tumblix/scores/SendAndReceiveThread.h"
#include "tumblix/scores/Server.h"
#include "tumblix/scores/UserProfile.h"
#include "video/Canvas.h"
#include "video/RenderKeywords.h"
#include "video/Window.h"

#include <algorithm>

namespace GUI {

namespace {

// The symbols are interned once, on the first call to names(), and shared by every widget.
struct Names {
  Symbol font = Symbol::intern(L"font");
  Symbol fontMedium = Symbol::intern(L"fontMedium");
  Symbol fontMediumStroke = Symbol::intern(L"fontMediumStroke");
  Symbol fontSmall = Symbol::intern(L"fontSmall");
  Symbol play = Symbol::intern(L"play");
  Symbol globalScoresRequest = Symbol::intern(L"globalScoresRequest");
  Symbol loadingIcon = Symbol::intern(L"loadingIcon");
  Symbol waterDrop = Symbol::intern(L"waterDrop");
};

const Names &names() {
  static const Names n;
  return n;
}

const math::Color white(1.0f, 1.0f, 1.0f, 1.0f);
const math::Color red(1.0f, 0.0f, 0.0f, 1.0f);
const math::Color magenta(1.0f, 0.0f, 1.0f, 1.0f);

// The server's angles are in radians, as earthMiles * angle shows. Dividing one by pi makes it a
// fraction of a half turn, from 0 to 1.
constexpr float pi = 3.14159265358979f;
// The Earth's radius in miles: the central angle to the next higher score
// times it is the distance shown.
constexpr float earthMiles = 3959.0f;
// Distances under a mile are shown in feet: 0.25 miles gives 1,320 feet.
constexpr float feetPerMile = 5280.0f;
// Without a location service the fixed place comes after this long.
constexpr float fallbackSeconds = 2.0f;

String number(uint32_t n) { return String::toString(unsigned(n)); }

using video::Globe;

// Started, not yet ended nor asked to stop.
bool running(const threads::Thread &request) {
  // A request asked to stop counts as not running, so startRecordsRequest replaces a killed
  // request instead of waiting on it.
  return !request.isFinished() && !request.isKillRequested() && !request.isTerminated();
}

// This is the exact negation of running: finished, asked to stop, or terminated.
bool done(const threads::Thread &request) {
  return request.isFinished() || request.isKillRequested() || request.isTerminated();
}

// Its records may be shown: it ended by itself, with an answer.
bool answered(const RecordsRequestThread &request) {
  // A request that ends after a kill was asked for is never answered, even if it succeeded, so its
  // records never reach the globe.
  return request.isFinished() && !request.isKillRequested() && request.succeeded();
}

} // namespace

// Bits outside ANY_MODE are dropped. The widget stays a listener of the globe until its
// destructor.
GlobalScores::GlobalScores(uint32_t modesGiven) : m_modesGiven(modesGiven & ANY_MODE) {
  m_rankLabel.format().alignment = math::Vector2(1.0f, 0.5f);
  m_rankValue.format().alignment = math::Vector2(0.0f, 0.5f);
  m_statusText.format().color = math::Color(0.5f, 0.5f, 0.5f, 1.0f);
  m_message.setWidth(300.0f);
  m_message.setJustification(1);
  Globe::instance().addListener(this);
}

// At the end of the run the globe may already be gone, so it is reached only if it exists.
// deleteRetired(true) deletes every retired request, ended or not.
GlobalScores::~GlobalScores() {
  if (Globe::exists())
    Globe::instance().removeListener(this);
  delete m_levelRecords;
  delete m_campaignRecords;
  deleteRetired(true);
}

// --- Records of the mode ------------------------------------------------------

GlobalCoords *GlobalScores::coords() { return LocationKeeper::playerCoords(); }

// The location is live only when a coordinates keeper exists and its stamp is live.
bool GlobalScores::locationLive() {
  const GlobalCoords *c = coords();
  return c && c->m_stamp.isLive();
}

// Only the campaign and level modes keep a local record. Callers treat a null record as no record.
LocalData *GlobalScores::localRecord() const {
  UserProfile &p = UserProfile::instance();
  switch (m_mode) {
  case CAMPAIGN:
    return &p.localCampaign();
  case LEVEL:
  case LEVEL_FAR:
    return p.localLevel(m_level);
  default:
    return nullptr;
  }
}

SavedCampaignData *GlobalScores::savedRecord() const {
  const UserProfile &p = UserProfile::instance();
  // Read only: editing it would mark the saved campaigns for writing.
  return const_cast<SavedCampaignData *>(p.savedCampaign(m_savedIndex));
}

// A saved campaign serves as its own global record and holds its own rank answer. The world's mode
// has none.
GlobalData *GlobalScores::globalRecord() const {
  UserProfile &p = UserProfile::instance();
  switch (m_mode) {
  case CAMPAIGN:
    return &p.globalCampaign();
  case SAVED:
    return savedRecord();
  case LEVEL:
  case LEVEL_FAR:
    return p.globalLevel(m_level);
  default:
    return nullptr;
  }
}

// A missing record counts as 0 points.
uint32_t GlobalScores::ownScore() const {
  if (m_mode == SAVED) {
    const SavedCampaignData *saved = savedRecord();
    return saved ? saved->m_score : 0;
  }
  const LocalData *local = localRecord();
  return local ? local->m_score : 0;
}

// --- The flow's tests ---------------------------------------------------------

bool GlobalScores::hasScore() const {
  // Every mode but SAVED tests m_level against the completed count. With 3 levels completed,
  // levels 0 to 2 have a score.
  const UserProfile &p = UserProfile::instance();
  if (m_mode == SAVED)
    return m_savedIndex < p.savedCampaignCount();
  return m_level < p.levelsCompleted();
}

// A post is owed for a completed score whose local record has not been posted. The campaign mode
// also tests the level it shows.
bool GlobalScores::postNeeded() const {
  if (m_mode != CAMPAIGN && !levelMode())
    return false;
  const LocalData *local = localRecord();
  return local && m_level < UserProfile::instance().levelsCompleted() && !local->m_posted;
}

// A post already under way counts, whatever the permission is now.
bool GlobalScores::postPending() const {
  if (m_mode == SAVED)
    return false;
  const LocalData *local = localRecord();
  return local && local->isBusy();
}

// The world's view wants a location to turn to, and an owed post wants one to post from. A live
// location needs neither.
bool GlobalScores::locationNeeded() const {
  return (m_mode == WORLD || postNeeded()) && !locationLive();
}

// A rank is refreshed only for a score that exists, whose global answer has gone stale and is not
// already being fetched.
bool GlobalScores::rankRefreshNeeded() const {
  if (m_mode == WORLD || !hasScore())
    return false;
  const GlobalData *global = globalRecord();
  return global && !global->m_stamp.isLive() && !global->isBusy();
}

// A server error already recorded refuses the post. Without a coordinates keeper, the post goes
// out at the zero vector. The campaign mode posts both the total and the level's score. A level
// request that is already busy is left running, and the post still counts as started.
bool GlobalScores::startPost() {
  if (Server::lastError() != Server::NONE)
    return false;
  const GlobalCoords *c = coords();
  const math::Vector2 at = c ? c->m_location : math::Vector2();
  UserProfile &p = UserProfile::instance();
  if (m_mode == CAMPAIGN) {
    p.localCampaign().setLocation(at);
    p.localCampaign().startRequest();
  }
  if (m_mode == CAMPAIGN || levelMode()) {
    LocalLevelData *level = p.localLevel(m_level);
    if (!level || level->isBusy())
      return true;
    level->setLocation(at);
    level->startRequest();
  }
  return true;
}

// Maps the stored permission to the next status. NOT_ASKED opens the question through ASKING; any
// other value leaves the status as it is.
uint32_t GlobalScores::statusForAnswer() {
  switch (UserProfile::instance().postScoresPermission()) {
  case UserProfile::REFUSED:
    return POST_FAILED;
  case UserProfile::ALLOWED:
    return startPost() ? POSTING : POST_FAILED;
  case UserProfile::NOT_ASKED:
    return ASKING;
  default:
    return m_status;
  }
}

// The status is FETCHING while the request is busy. A request that ends at once shows whatever
// answer the record holds.
uint32_t GlobalScores::refreshRank() {
  GlobalData *global = globalRecord();
  if (!global)
    return FETCH_FAILED;
  // Its answer will be stored with the saved campaigns.
  if (m_mode == SAVED)
    UserProfile::instance().editSavedCampaign(m_savedIndex);
  global->startRequest();
  return global->isBusy() ? FETCHING : SHOWN;
}

// --- Update -------------------------------------------------------------------

void GlobalScores::update(uint32_t mode, uint32_t savedIndex, uint32_t level) {
  // This runs on every show and on every read-back, so each input is held to what the profile
  // holds now.
  UserProfile &p = UserProfile::instance();
  // Values restored from a file may lie past what the profile holds.
  if (mode > LEVEL_FAR)
    mode = WORLD;
  // The saved campaigns are loaded before their count is read below.
  if (mode == SAVED)
    p.loadSavedCampaigns();
  // A level past the last is held to the last: with 40 levels, 45 becomes 39; with no levels, it
  // becomes 0.
  const uint32_t levels = p.localLevelCount();
  if (level >= levels)
    level = levels ? levels - 1 : 0;
  // With no saved campaigns, the index stays as given, and hasScore then reports no score.
  if (mode == SAVED && p.savedCampaignCount() != 0 && savedIndex >= p.savedCampaignCount())
    savedIndex = p.savedCampaignCount() - 1;
  // Retired requests that have ended are freed before any new one is made.
  deleteRetired(false);

  // 1.
  Server::setError(Server::NONE);
  // Clearing the error just above lets startRecordsRequest and startPost try again.
  Server::requestAddressLookup();
  // 2.
  m_mode = mode;
  m_savedIndex = savedIndex;
  // Only a change of level stops the level's records request; the same level keeps it running.
  if (level != m_level) {
    stopLevelRecords();
    m_level = level;
  }
  // 3.
  Globe &globe = Globe::instance();
  // Each show starts on the player's view with no own pin and no rank. Step 6 and the SHOWN status
  // put them back.
  globe.hideOwnPin();
  globe.setView(Globe::VIEW_OWN);
  globe.hideRank();
  // Records are asked for when the globe holds none, holds the other kind, or holds another
  // level's.
  const uint32_t kind = levelMode() ? Globe::RECORDS_LEVEL : Globe::RECORDS_CAMPAIGN;
  if (globe.recordsKind() != kind || !globe.hasRecords() ||
      (levelMode() && globe.recordsLevel() != m_level)) {
    globe.clearRecords();
    startRecordsRequest();
  }
  // 4.
  placeCamera();
  // 5.
  setStatus(DECIDING);
  // setStatus(DECIDING) just above makes the choice below always a change, so its texts and
  // actions run even when the same status is chosen again. The first test that holds wins: a post
  // under way, a missing location, an owed post, then a stale rank.
  if (postPending())
    setStatus(POSTING);
  else if (locationNeeded())
    setStatus(FINDING_LOCATION);
  else if (postNeeded())
    setStatus(statusForAnswer());
  else if (rankRefreshNeeded())
    setStatus(refreshRank());
  else if (hasScore() || m_mode == WORLD)
    setStatus(SHOWN);
  else
    setStatus(NO_SCORE);
  // 6.
  if (m_mode == SAVED) {
    // A saved campaign's pin stands where it was saved, and only if a place was stored with it.
    // The live location is never used here.
    const SavedCampaignData *saved = savedRecord();
    if (hasScore() && saved && saved->m_hasLocation)
      showOwnPin(saved->m_location);
    return;
  }
  // Other modes pin the place the score was posted from, or is being posted from. Failing that,
  // they pin the live location, if there is one.
  const LocalData *local = localRecord();
  if (m_mode != WORLD && hasScore() && local && (local->m_posted || local->isBusy()))
    showOwnPin(local->m_location);
  else if (locationLive())
    showOwnPin(coords()->m_location);
}

void GlobalScores::placeCamera() {
  Globe &globe = Globe::instance();
  globe.setPosition(math::Vector3(0.0f, 0.0f, cameraDistance(m_mode)));
  globe.setScreenOffset(math::Vector2(0.0f, globeOffset(m_mode)));
  globe.resetZoom();
}

float GlobalScores::cameraDistance(uint32_t mode) { return mode == LEVEL_FAR ? 7.5f : 6.5f; }

float GlobalScores::globeOffset(uint32_t mode) {
  // The offset is 110 for LEVEL_FAR, 75 for SAVED and 50 for every other mode.
  return mode == LEVEL_FAR ? 110.0f : mode == SAVED ? 75.0f : 50.0f;
}

// m_statusTime counts from the last change of status. Each waiting status gets one step per frame.
void GlobalScores::update(float dt) {
  m_statusTime += dt;
  switch (m_status) {
  case FINDING_LOCATION:
    locateStep();
    break;
  case ASKING:
    askingStep();
    break;
  case POSTING:
    postingStep();
    break;
  case FETCHING:
    fetchingStep();
    break;
  default:
    break;
  }
  // Records reach the globe only while no server error stands.
  deleteRetired(false);
  if (Server::lastError() == Server::NONE)
    recordsStep();
  Globe::instance().update(dt);
  Widget::update(dt);
}

void GlobalScores::locateStep() {
  GlobalCoords *c = coords();
  // With no location service, the keeper is told to take its fixed place once this status has
  // lasted more than fallbackSeconds.
  if (c && !LocationDelegate::instance().isAvailable() && m_statusTime > fallbackSeconds)
    c->setFallbackLocation();
  if (!locationLive()) {
    // The widget keeps waiting while the keeper tracks. With no keeper, or one that is not
    // tracking, the status ends in NO_LOCATION.
    if (!c || !c->m_tracking)
      setStatus(NO_LOCATION);
    return;
  }
  const math::Vector2 at = c->m_location;
  // The found location is stored in the score's local record before any post. A saved campaign
  // takes it only if it had none, through an edit that marks it for saving.
  if (m_mode == CAMPAIGN || levelMode()) {
    if (LocalData *local = localRecord())
      local->setLocation(at);
  } else if (m_mode == SAVED) {
    const SavedCampaignData *saved = savedRecord();
    if (saved && !saved->m_hasLocation)
      UserProfile::instance().editSavedCampaign(m_savedIndex)->setLocation(at);
  }
  showOwnPin(at);
  // The same choice that update makes follows once a location is found, with SHOWN as the rest.
  if (postNeeded())
    setStatus(statusForAnswer());
  else if (rankRefreshNeeded())
    setStatus(refreshRank());
  else
    setStatus(SHOWN);
}

// This is polled each frame while the question is up. NOT_ASKED, or any other answer, keeps
// waiting.
void GlobalScores::askingStep() {
  const uint32_t answer = UserProfile::instance().postScoresPermission();
  if (answer == UserProfile::REFUSED)
    setStatus(POST_FAILED);
  else if (answer == UserProfile::ALLOWED)
    setStatus(startPost() ? POSTING : POST_FAILED);
}

// A record that is posted is shown. A request that stopped without posting has failed.
void GlobalScores::postingStep() {
  LocalData *local = localRecord();
  if (!local) {
    setStatus(POST_FAILED);
    return;
  }
  local->pollRequest();
  if (local->m_posted)
    setStatus(SHOWN);
  else if (!local->isBusy())
    setStatus(POST_FAILED);
}

// An answer is shown only if its stamp is live once the request has ended.
void GlobalScores::fetchingStep() {
  GlobalData *global = globalRecord();
  if (!global) {
    setStatus(FETCH_FAILED);
    return;
  }
  global->pollRequest();
  if (!global->isBusy())
    setStatus(global->m_stamp.isLive() ? SHOWN : FETCH_FAILED);
}

// --- Records requests ---------------------------------------------------------

void GlobalScores::startRecordsRequest() {
  // Nothing is asked for while a server error stands.
  if (Server::lastError() != Server::NONE)
    return;
  if (levelMode()) {
    if (m_levelRecords) {
      // A request for the same level is kept while it is running or its answer is fresh. Any other
      // request is retired and replaced.
      const bool fresh = answered(*m_levelRecords) && m_levelRecords->stamp().isLive();
      if (m_levelRecordsLevel == m_level && (running(*m_levelRecords) || fresh))
        return;
      retire(m_levelRecords);
      m_levelRecords = nullptr;
    }
    m_levelRecords = new LevelRecordsThread(m_level);
    m_levelRecordsLevel = m_level;
    m_levelRecords->start();
    return;
  }
  // There is one campaign request at a time, kept by the same test without the level.
  if (m_campaignRecords) {
    const bool fresh = answered(*m_campaignRecords) && m_campaignRecords->stamp().isLive();
    if (running(*m_campaignRecords) || fresh)
      return;
    retire(m_campaignRecords);
    m_campaignRecords = nullptr;
  }
  m_campaignRecords = new CampaignRecordsThread;
  m_campaignRecords->start();
}

// A finished request is freed at once. A running one is only killed, and recordsStep retires it
// once it is done.
void GlobalScores::stopLevelRecords() {
  if (!m_levelRecords)
    return;
  if (m_levelRecords->isFinished()) {
    delete m_levelRecords;
    m_levelRecords = nullptr;
  } else {
    m_levelRecords->kill();
  }
}

// Takes ownership of the request: one that has ended is freed, and any other is killed and kept.
void GlobalScores::retire(RecordsRequestThread *request) {
  if (request->isFinished() || request->isTerminated()) {
    delete request;
    return;
  }
  // Woken by the kill, it ends at once; deleting it now would wait for that.
  request->kill();
  m_retired.push(request);
}

// Compacts the list in place: ended requests, or all of them when all is set, are deleted, and the
// rest slide forward in order. With 3 retired and the middle one ended, the other two move to
// slots 0 and 1.
void GlobalScores::deleteRetired(bool all) {
  uint32_t kept = 0;
  for (uint32_t i = 0; i < m_retired.size(); ++i) {
    RecordsRequestThread *request = m_retired[i];
    if (all || request->isFinished() || request->isTerminated())
      delete request;
    else
      m_retired[kept++] = request;
  }
  while (m_retired.size() > kept)
    m_retired.pop();
}

// Each request that is done is retired, and only an answered one first replaces the globe's
// records, so a killed or failed request leaves them as they are. Level records are tagged with
// the level they were asked for.
void GlobalScores::recordsStep() {
  Globe &globe = Globe::instance();
  if (m_campaignRecords && done(*m_campaignRecords)) {
    if (answered(*m_campaignRecords)) {
      globe.clearRecords();
      globe.setRecords(m_campaignRecords->records(), m_campaignRecords->count(),
                       Globe::RECORDS_CAMPAIGN, m_level);
    }
    retire(m_campaignRecords);
    m_campaignRecords = nullptr;
  }
  if (m_levelRecords && done(*m_levelRecords)) {
    if (answered(*m_levelRecords)) {
      globe.clearRecords();
      globe.setRecords(m_levelRecords->records(), m_levelRecords->count(), Globe::RECORDS_LEVEL,
                       m_levelRecordsLevel);
    }
    retire(m_levelRecords);
    m_levelRecords = nullptr;
  }
}

// --- Status, texts and pins ---------------------------------------------------

void GlobalScores::setStatusText(const wchar_t *text) { m_statusText.setText(String(text)); }

// Setting the same status again does nothing. On every change, the pin scores, rank and message
// are recomputed before the new status's own action.
void GlobalScores::setStatus(uint32_t status) {
  if (status == m_status)
    return;
  m_status = status;
  m_statusTime = 0.0f;
  setPinScores();
  setRankText();
  setMessage();
  switch (status) {
  case FINDING_LOCATION:
    // FINDING_LOCATION starts tracking and the globe's spin. The world's view shows no words while
    // it looks.
    if (GlobalCoords *c = coords())
      c->startTracking();
    Globe::instance().startSpin();
    setStatusText(m_mode == WORLD ? L"" : L"Finding location...");
    break;
  case NO_LOCATION:
    setStatusText(L"Unable to find your location.");
    break;
  case ASKING:
    setStatusText(L"");
    // ASKING opens the question page, and askingStep reads its answer.
    if (Page *question = PageFactory::page(names().globalScoresRequest))
      question->enter();
    break;
  case POSTING:
    setStatusText(L"Connecting to Tumblix scores...");
    break;
  case POST_FAILED:
    setStatusText(UserProfile::instance().postScoresPermission() == UserProfile::REFUSED
                      ? L"You may enable Tumblix scores in the options menu."
                      : L"Unable to connect to Tumblix scores.");
    break;
  case FETCHING:
    setStatusText(L"Downloading Tumblix scores...");
    break;
  case FETCH_FAILED:
    setStatusText(L"Unable to download Tumblix scores.");
    break;
  case SHOWN:
    setStatusText(L"");
    // SHOWN hands the globe the rank answer in every mode but the world's.
    if (m_mode != WORLD)
      if (const GlobalData *global = globalRecord()) {
        const ScoreRank &a = global->m_answer;
        Globe::instance().showRank(hasScore(), a.rank, a.angle / pi, a.blockingRank,
                                   a.blockingLocation, a.firstLocation);
      }
    break;
  case NO_SCORE:
    setStatusText(L"");
    break;
  default:
    break;
  }
}

// The own pin always gets the player's score. The blocker's and the first's pins get theirs only
// once the answer is shown, with negative scores held to 0.
void GlobalScores::setPinScores() {
  Globe &globe = Globe::instance();
  globe.pin(Globe::VIEW_OWN).score = ownScore();
  if (m_status != SHOWN)
    return;
  if (const GlobalData *global = globalRecord()) {
    globe.pin(Globe::VIEW_BLOCKER).score = uint32_t(std::max(global->m_answer.blockingScore, 0));
    globe.pin(Globe::VIEW_FIRST).score = uint32_t(std::max(global->m_answer.firstScore, 0));
  }
}

// The rank is empty in the world's view, before the answer is shown, and for a saved campaign with
// no score. The first-place view always reports rank 0.
void GlobalScores::setRankText() {
  const GlobalData *global = globalRecord();
  if (m_mode == WORLD || m_status != SHOWN || !global || (m_mode == SAVED && !hasScore())) {
    m_rankLabel.setText(String());
    m_rankValue.setText(String());
    return;
  }
  const ScoreRank &a = global->m_answer;
  const uint32_t view = Globe::instance().view();
  const int rank = view == Globe::VIEW_BLOCKER ? a.blockingRank
                   : view == Globe::VIEW_FIRST ? 0
                                               : a.rank;
  // The value passed is one past the rank: rank 0 is passed as 1, rank 4 as 5, and a negative rank
  // as 1.
  m_rankValue.setText(formatOrdinal(uint32_t(std::max(rank, 0)) + 1));
  m_rankLabel.setText(String(L"Rank:"));
}

// The first case that matches sets both the text and its height. The order is: world, first place,
// blocker, best within a distance, best in the world, no score, failure.
void GlobalScores::setMessage() {
  float y = 100.0f;
  String text;
  const GlobalData *global = globalRecord();
  const uint32_t view = Globe::instance().view();
  const bool level = levelMode();
  if (m_mode == WORLD) {
    text = L"See if you can get the best score in your city, or even the whole world!";
    y = 135.0f;
  } else if (m_status == SHOWN && global && view == Globe::VIEW_FIRST) {
    text = L"Tumblix champion!";
  } else if (m_status == SHOWN && global && view == Globe::VIEW_BLOCKER) {
    const String s = formatWithSeparators(uint32_t(std::max(global->m_answer.blockingScore, 0)));
    if (m_mode == SAVED)
      text = String(L"The closest higher score is ") + s + L" points.";
    else if (level)
      text = String(L"Beat ") + s + L" points on level " + number(m_level + 1) +
             L" to expand your circle!";
    else
      text = String(L"Beat ") + s + L" total points to expand your circle!";
  } else if (m_status == SHOWN && global && global->m_answer.rank != 0) {
    // The distance is the Earth's radius times the answer's angle: an angle of 0.01 gives 39.59
    // miles, rounded to 40.
    const float miles = std::max(earthMiles * global->m_answer.angle, 0.0f);
    String s;
    if (miles >= 1.0f) {
      const uint32_t n = uint32_t(std::max(math::round(miles), 0));
      s = formatWithSeparators(n) + (n == 1 ? L" mile" : L" miles");
    } else {
      // Under a mile, the distance is shown in feet: an angle of 0.0001 gives 0.3959 miles, or
      // 2,090 feet.
      const uint32_t n = uint32_t(std::max(math::round(miles * feetPerMile), 0));
      s = formatWithSeparators(n) + (n == 1 ? L" foot" : L" feet");
    }
    if (m_mode == SAVED)
      text = String(L"Your saved score is the best in ") + s + L"!";
    else if (level)
      text = String(L"Your high score on level ") + number(m_level + 1) + L" is the best in " + s +
             L"!";
    else
      text = String(L"You have the best total score in ") + s + L"!";
  } else if (m_status == SHOWN && global) {
    // Rank 0 is read as the best in the world, with no distance.
    if (m_mode == SAVED)
      text = L"Your saved score is the best in the world!";
    else if (level)
      text = String(L"Your high score on level ") + number(m_level + 1) +
             L" is the best in the world!";
    else
      text = L"You have the best total score in the world!";
  } else if (m_status == NO_SCORE) {
    if (m_mode == SAVED) {
      text = L"Your total score will be saved when you complete or reset your game.";
      y = 130.0f;
    } else {
      text = L"Complete this level to earn a score.";
    }
  } else if (m_status == NO_LOCATION || m_status == POST_FAILED || m_status == FETCH_FAILED) {
    text = String(L"Your score: ") + formatWithSeparators(ownScore()) + L" points!";
    y = 110.0f;
  }
  m_messageY = y;
  // The text is set only when it differs.
  if (text != m_message.text())
    m_message.setText(text);
}

// Each call places the own pin, turns to it, views it and plays the water-drop sound.
void GlobalScores::showOwnPin(const math::Vector2 &location) {
  Globe &globe = Globe::instance();
  globe.placeOwnPin(location);
  globe.turnTo(location);
  globe.setView(Globe::VIEW_OWN);
  playGameSound(names().waterDrop);
}

// Only while its page is entering or active do the texts follow a change in the globe's view.
void GlobalScores::globeNotification(uint32_t) {
  const Page *p = page();
  if (!p || (p->state() != Page::ENTER && p->state() != Page::ACTIVE))
    return;
  setRankText();
  setMessage();
}

// Each entry sets the permission back to NOT_ASKED, so statusForAnswer gives ASKING until the
// question is answered again.
void GlobalScores::onEnter() {
  UserProfile::instance().setPostScoresPermission(UserProfile::NOT_ASKED, false);
  Widget::onEnter();
}

// --- State ----------------------------------------------------------------------

void GlobalScores::serialize(file::ByteReceiver &out) const {
  // The mode is written as one byte and the level as two, after the widget's own fields.
  // deserialize reads them back in this order.
  Widget::serialize(out);
  file::write(uint8_t(m_mode), out);
  file::write(uint16_t(m_level), out);
  file::write(m_savedIndex, out);
}

void GlobalScores::deserialize(file::ByteProducer &in) {
  Widget::deserialize(in);
  uint8_t mode = uint8_t(NO_MODE);
  uint16_t level = 0;
  uint32_t savedIndex = 0;
  // A mode past the last is damage, not the world's scores: the record is
  // refused, naming it. The level and the saved campaign are held to what
  // the profile holds now, which may have changed since.
  file::readSavedUpTo(in, mode, NO_MODE, savedField(L"global scores widget", L"mode").c_str());
  file::readSavedInteger(in, level, L"a global scores widget's level");
  file::readSavedInteger(in, savedIndex, L"a global scores widget's saved campaign");
  // An overrun skips the check, and a refusal from it turns the mode to WORLD. update then clamps
  // the level and the saved index to the profile.
  if (!in.overrun() && !checkAsPlayLeaves(in, mode, level, savedIndex))
    mode = WORLD;
  update(mode, savedIndex, level);
}

// A score page gives its panel its own modes (the level list, the level's
// from afar; the campaign's scores, the total or the level's) when it shows,
// and passes 0 for what a mode does not show: the level in the world's and
// a saved campaign's, the saved campaign in every other. A page that does
// not show (one made and never shown, whose record is read back as it was)
// is saved by no game.
bool GlobalScores::checkAsPlayLeaves(file::ByteProducer &in, uint32_t mode, uint32_t level,
                                     uint32_t savedIndex) const {
  // The check applies only when the page gives fixed modes and is entering or active. A widget
  // that takes any mode, or whose page is not showing, accepts every record.
  const Page *shownOn = hasPage() ? page() : nullptr;
  if (m_modesGiven == ANY_MODE || !shownOn ||
      (shownOn->state() != Page::ENTER && shownOn->state() != Page::ACTIVE))
    return true;
  if ((m_modesGiven & modeBit(mode)) == 0) {
    String given;
    // Lists the given modes by number, with commas between and " or " before the last: modes 1, 2
    // and 4 read as "1, 2 or 4".
    for (uint32_t m = 0, left = m_modesGiven; left != 0; ++m)
      if (left & modeBit(m)) {
        left &= ~modeBit(m);
        given += (given.isEmpty() ? String()
                  : left == 0     ? String(L" or ")
                                  : String(L", ")) +
                 number(m);
      }
    return file::refuseSaved(in, savedField(L"global scores widget", L"mode") + L" is " +
                                     number(mode) + L", one its page never gives it (only " +
                                     given + L")");
  }
  // Only the campaign and level modes carry a level, and only SAVED carries a saved index. Any
  // other nonzero value is refused.
  const bool showsLevel = mode == CAMPAIGN || mode == LEVEL || mode == LEVEL_FAR;
  if (!showsLevel && level != 0)
    return file::refuseSaved(in, savedField(L"global scores widget", L"level") + L" is " +
                                     number(level) + L", where its mode (" + number(mode) +
                                     L") shows no level: its page leaves it 0");
  if (mode != SAVED && savedIndex != 0)
    return file::refuseSaved(in, savedField(L"global scores widget", L"saved campaign") + L" is " +
                                     number(savedIndex) + L", where its mode (" + number(mode) +
                                     L") shows no saved campaign: its page leaves it 0");
  return true;
}

// --- Touches --------------------------------------------------------------------

bool GlobalScores::onPointerDown(const framework::InputEvent &event) {
  // The touch goes to the globe first. The widget captures the pointer only if the globe then
  // holds a touch, so a press the globe ignores passes on.
  Globe &globe = Globe::instance();
  globe.touchDown(event);
  if (!globe.hasTouches())
    return false;
  if (Page *p = page())
    p->capturePointer(this);
  return true;
}

bool GlobalScores::onPointerMove(const framework::InputEvent &event) {
  Globe &globe = Globe::instance();
  // Moves and releases reach the globe only while it holds a touch.
  if (!globe.hasTouches())
    return false;
  globe.touchMoved(event);
  return true;
}

bool GlobalScores::onPointerUp(const framework::InputEvent &event) {
  Globe &globe = Globe::instance();
  if (!globe.hasTouches())
    return false;
  const bool handled = globe.touchUp(event);
  // The pointer is released together with the globe's last touch.
  if (!globe.hasTouches())
    if (Page *p = page())
      p->releasePointer(this);
  return handled;
}

// --- Drawing --------------------------------------------------------------------

math::Rectangle GlobalScores::localRectangle() const {
  // The rectangle is the whole screen, centred on the origin: a 480 by 320 screen gives (-240,
  // -160), 480 by 320.
  const math::Vector2 size = video::Window::screenSize();
  math::Rectangle r;
  r.set(-size.x / 2.0f, -size.y / 2.0f, size.x, size.y);
  return r;
}

// Fonts are bound on the first draw after a database load. The message is laid out again for its
// new font.
void GlobalScores::bindFonts() {
  const Names &n = names();
  m_rankLabel.format().setFont(n.fontMediumStroke);
  m_rankValue.format().setFont(n.fontMediumStroke);
  m_message.format().setFont(n.fontMediumStroke);
  // The white words lie on the pale pages and the globe's glow: each on a
  // dark ground of its own.
  for (text::TextFormat *format :
       {&m_rankLabel.format(), &m_rankValue.format(), &m_message.format()})
    setStrokeRim(*format);
  m_message.relayout();
  m_statusText.format().setFont(n.fontSmall);
  // Its grey lies on the pale pages: a dark rim carries it.
  setSmallRim(m_statusText.format());
  m_fontsBound = true;
}

// A reloaded database may change the fonts, so the next draw binds them again.
void GlobalScores::databaseDidReload() {
  m_fontsBound = false;
  Widget::databaseDidReload();
}

bool GlobalScores::showsLoadingIcon() const {
  return m_status == FINDING_LOCATION || m_status == POSTING || m_status == FETCHING;
}

// The icon stands at the screen's centre: at height 20 in the world's view, which shows no rank,
// and at 100 otherwise.
math::Vector2 GlobalScores::loadingIconPosition() const {
  return math::Vector2(video::Window::screenCenter().x, m_mode == WORLD ? 20.0f : 100.0f);
}

void GlobalScores::draw(video::Canvas &canvas) {
  if (!m_fontsBound)
    bindFonts();
  // In window coordinates: the globe has its own camera, the texts stand
  // where the screen's middle is.
  canvas.setMatrixMode(video::Canvas::MODEL);
  canvas.pushMatrix();
  canvas.loadIdentity();
  Globe &globe = Globe::instance();
  globe.render(canvas);
  canvas.setMatrixMode(video::Canvas::MODEL);

  const float cx = video::Window::screenCenter().x;
  // The texts are placed every frame from the screen's centre. The label ends 10 left of it, the
  // value starts 10 right of it, and the 300-wide message spans 150 each side.
  m_rankLabel.position = math::Vector2(cx - 10.0f, 115.0f);
  m_rankValue.position = math::Vector2(cx + 10.0f, 115.0f);
  m_message.position = math::Vector2(cx - 150.0f, m_messageY);
  m_statusText.position = math::Vector2(cx, 75.0f);
  m_rankLabel.render(canvas);
  m_rankValue.render(canvas);
  m_message.render(canvas);
  m_statusText.render(canvas);

  const uint32_t view = globe.view();
  // In the first's and the blocker's views, a magenta or red line runs under the rank at the
  // value's y, reaching 2 past each end.
  if (m_status == SHOWN && (view == Globe::VIEW_FIRST || view == Globe::VIEW_BLOCKER) &&
      !m_rankValue.text().isEmpty()) {
    const math::Rectangle label = m_rankLabel.getBounds();
    const math::Rectangle value = m_rankValue.getBounds();
    canvas.drawLine(math::Vector2(label.x - 2.0f, value.y),
                    math::Vector2(value.x + value.width + 2.0f, value.y),
                    view == Globe::VIEW_FIRST ? magenta : red, 1.0f, false, video::BLEND_NORMAL);
  }
  if (showsLoadingIcon()) {
    const math::Vector2 at = loadingIconPosition();
    // The loading skeleton is animated by the time spent in this status, so it starts over at each
    // change.
    drawSkeleton(canvas, names().loadingIcon, math::Vector3(at.x, at.y, 0.0f), m_statusTime, 0.75f,
                 white);
  }
  canvas.popMatrix();
}

} // namespace GUI
