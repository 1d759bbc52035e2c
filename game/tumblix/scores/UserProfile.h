#pragma once
// The player's saved state: which levels are open and selected, the player's
// own best score of every level and of the running campaign, the server's
// last answers, the finished campaigns, the campaign in progress and the
// options (sound, permission to post scores, tilt calibration). Read from
// "/user.bin" in the documents folder once at start-up, written whenever a
// level is completed and at the end of the run; the finished campaigns live in
// "/savedCampaigns.bin", read when first needed and written when changed. The
// game core sees it as its GameProfile.

#include "container/Vector.h"
#include "file/SavedFloat.h"
#include "math/Vector2.h"
#include "tumblix/engine/host/GameProfile.h"
#include "tumblix/scores/GlobalData.h"
#include "tumblix/scores/LocalData.h"
#include "tumblix/scores/ResultStamp.h"
#include "tumblix/scores/ScoreRank.h"
#include "xstring/String.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace file {
class ByteProducer;
class ByteReceiver;
} // namespace file

class GlobalCoords;

class UserProfile : public GameProfile {
public:
  // The answer to whether scores may be posted.
  enum PostScoresPermission : uint32_t { NOT_ASKED = 0, REFUSED = 1, ALLOWED = 2 };
  static const uint32_t FileVersion = 2;
  // The tilt calibration, in degrees: the calibration page takes it as the
  // tilt of the device, signed, at most half a turn either way.
  static constexpr file::SavedRange CalibrationRange = file::saved::within(-180.0, 180.0);

  // Made on first use; destroy deletes it (at the end of the run), and a
  // later instance makes a new one.
  static UserProfile &instance();
  static bool exists();
  static void destroy();

  UserProfile(const UserProfile &) = delete;
  UserProfile &operator=(const UserProfile &) = delete;

  // Documents folder + "/user.bin" and + "/savedCampaigns.bin".
  static String filePath();
  static String savedCampaignsPath();
  // Decodes the file when there is one. A file refused as damaged is moved
  // aside at once (said in the refusal's log line), so the first save cannot
  // write over it; one that is there but does not open is never written
  // over. A player id is made when none is held.
  void load() override;
  // The saved campaigns when they changed, then the whole user file; each is
  // written whole or not at all (the failure logged, the old file kept, and
  // said by filesNotSaved).
  // False when either failed; a user file of a newer version, or a damaged
  // one that could not be moved aside, is never written over (false, logged).
  bool save() override;
  // The whole source is decoded before any of it is taken, so a refused one
  // (empty, version 0 or newer than this game's, cut short, a number out of
  // the range play leaves it in, bytes past its last field) changes nothing:
  // false, with a line in the log naming the field out of range and the
  // record it lies in. Taking it sets the location and the sound's mute.
  bool readFrom(file::ByteProducer &in);
  // How the decode of a file's records and fields ended.
  enum Decoded { DECODED, CUT_SHORT, OUT_OF_RANGE };
  // Writes only what a load takes back: a location or an angle that is not
  // a number goes as none.
  void writeTo(file::ByteReceiver &out) const;

  // Reads the saved campaigns once (a missing file is an empty list).
  void loadSavedCampaigns();
  // Writes them when they changed; a failure keeps them marked changed.
  bool saveSavedCampaigns();
  // Replaces the list; a count other than the records that follow it or a
  // record that does not read (a number out of range, named in the log with
  // its record, a date that is no date) leaves it empty (false, logged). A
  // refused file is moved aside by the load.
  bool readSavedCampaigns(file::ByteProducer &in);
  void writeSavedCampaigns(file::ByteReceiver &out) const;

  // "Palm_" + the device's unique id.
  static String makePlayerId();

  void unlockLevel(uint32_t level) override;
  void selectLevel(uint32_t level) override;
  // Each leaves the level in play first, then selects the level before or
  // after the current one, round the ends.
  void selectPreviousLevel();
  void selectNextLevel();
  // The level before or after the current one, round the ends: a start from
  // inside play selects it and leaves the level in play only once the new
  // level starts.
  uint32_t previousLevel() const;
  uint32_t nextLevel() const;
  // Raises the completed count; outside single-level play the campaign
  // continues at the next level.
  void completeLevel(uint32_t level) override;
  void beginCampaign() override;
  void standAt(const Standing &standing) override;
  // Archives a campaign that scored, then starts the campaign afresh at the
  // first level.
  void resetCampaign();
  // The running campaign's score, with where (when known) and when, onto the
  // saved campaigns.
  void archiveCampaign();
  uint32_t savedCampaignCount() const { return m_savedCampaigns.size(); }
  // Null past the end. Editing marks the list for the next save.
  const SavedCampaignData *savedCampaign(uint32_t index) const;
  SavedCampaignData *editSavedCampaign(uint32_t index);

  // The tutorial shows while only the first level is open.
  bool showsTutorial() const override { return m_levelsUnlocked == 1; }
  bool isLoaded() const override { return m_loaded; }
  bool unopened() const override { return m_unopened; }
  bool keptAsItIs() const override { return !m_keptBecause.isEmpty(); }
  bool refused() const override { return m_refused; }
  // The user file or the saved campaigns' refused as damaged and moved
  // aside: a line for each, naming the file, why, and its copy. Reads the
  // saved campaigns to know.
  std::vector<String> filesSetAside() override;
  // The user file or the saved campaigns' that this run keeps as it is and
  // never writes (of a newer version, there and not opened, or damaged and
  // not moved aside): a line for each, naming the file, why, and what of
  // the run is not saved. Reads the saved campaigns to know.
  std::vector<String> filesNotWritten() override;
  std::vector<String> filesNotSaved() const override { return m_notSaved; }
  uint32_t currentLevel() const override { return m_currentLevel; }
  uint32_t levelsCompleted() const override { return m_levelsCompleted; }
  float calibrationAngle() const override { return m_calibrationAngle; }
  // 0, and nothing stored, past the level count.
  uint32_t levelScore(uint32_t level) const override;
  void setLevelScore(uint32_t level, uint32_t score) override;
  uint32_t campaignScore() const override { return m_localCampaign.m_score; }
  void setCampaignScore(uint32_t score) override { m_localCampaign.setScore(score); }
  void setCampaignLastLevel(uint32_t level) override { m_localCampaign.setLastLevel(level); }
  // The current level, the levels open, the campaign in progress and its
  // level, the campaign's record and the server's answer about it: what a
  // way into a level may change before the level starts.
  void prepareStart(const std::function<void()> &changes = {}) override;
  void levelStarted() override;
  void levelRefused(uint32_t level) override;
  // Null past the level count.
  LocalLevelData *localLevel(uint32_t level) const;
  GlobalLevelData *globalLevel(uint32_t level) const;
  uint32_t postScoresPermission() const;
  void setPostScoresPermission(uint32_t permission, bool remember);
  void resetCalibration() { m_calibrationAngle = 0.0f; }

  // "Palm_" + the device's id, made by the load when none is held.
  const String &playerId() const { return m_playerId; }
  void setPlayerId(const String &id) { m_playerId = id; }
  // Makes the level current without opening it.
  void setCurrentLevel(uint32_t level) { m_currentLevel = level; }
  uint32_t levelsUnlocked() const { return m_levelsUnlocked; }
  void setLevelsUnlocked(uint32_t count) { m_levelsUnlocked = count; }
  void setLevelsCompleted(uint32_t count) { m_levelsCompleted = count; }
  // The level records: one a level of the catalogue.
  uint32_t localLevelCount() const { return m_localLevels.size(); }
  uint32_t globalLevelCount() const { return m_globalLevels.size(); }
  LocalCampaignData &localCampaign() { return m_localCampaign; }
  const LocalCampaignData &localCampaign() const { return m_localCampaign; }
  GlobalCampaignData &globalCampaign() { return m_globalCampaign; }
  const GlobalCampaignData &globalCampaign() const { return m_globalCampaign; }
  // The saved campaigns' file was read (or reading was tried).
  bool savedCampaignsLoaded() const { return m_savedCampaignsLoaded; }
  void setSavedCampaignsLoaded(bool loaded) { m_savedCampaignsLoaded = loaded; }
  // The list changed since it was last written.
  bool savedCampaignsDirty() const { return m_savedCampaignsDirty; }
  void setSavedCampaignsDirty(bool dirty) { m_savedCampaignsDirty = dirty; }
  // Takes the record at the end of the list, as a read does: the list is not
  // marked changed.
  void addSavedCampaign(SavedCampaignData *record) { m_savedCampaigns.push(record); }
  // Deletes every record, leaving the list unmarked.
  void clearSavedCampaigns();
  bool campaignInProgress() const override { return m_campaignInProgress; }
  void setCampaignInProgress(bool inProgress) { m_campaignInProgress = inProgress; }
  // Where the campaign in progress goes on.
  uint32_t campaignLevel() const override { return m_campaignLevel; }
  void setCampaignLevel(uint32_t level) { m_campaignLevel = level; }
  bool soundEnabled() const { return m_soundEnabled; }
  void setSoundEnabled(bool enabled) { m_soundEnabled = enabled; }
  // The answer given for this run only, and the one kept in the file.
  uint32_t postScoresTransient() const { return m_postScoresTransient; }
  void setPostScoresTransient(uint32_t permission) { m_postScoresTransient = permission; }
  uint8_t postScoresSaved() const { return m_postScoresSaved; }
  void setPostScoresSaved(uint8_t permission) { m_postScoresSaved = permission; }
  void setCalibrationAngle(float degrees) { m_calibrationAngle = degrees; }

private:
  String m_playerId;
  bool m_loaded = false;
  uint32_t m_currentLevel = 0;
  uint32_t m_levelsUnlocked = 1;
  uint32_t m_levelsCompleted = 0;
  container::Vector<LocalLevelData *> m_localLevels;
  container::Vector<GlobalLevelData *> m_globalLevels;
  LocalCampaignData m_localCampaign;
  GlobalCampaignData m_globalCampaign;
  // The saved campaigns' file was read (or reading was tried).
  bool m_savedCampaignsLoaded = false;
  // The list changed since it was last written.
  bool m_savedCampaignsDirty = false;
  // In the order they were archived. Owned.
  container::Vector<SavedCampaignData *> m_savedCampaigns;
  bool m_campaignInProgress = false;
  uint32_t m_campaignLevel = 0;
  bool m_soundEnabled = true;
  // Given until the program ends; not stored.
  uint32_t m_postScoresTransient = NOT_ASKED;
  uint8_t m_postScoresSaved = NOT_ASKED;
  // Degrees; the gravity direction is turned about (-1, 0, 0) by minus it.
  float m_calibrationAngle = 0.0f;

  UserProfile();
  ~UserProfile() override;
  // Counters within the level count, indices below the unlocked count.
  void clampCounters();
  // What a user file holds beside the profile's fields.
  struct FileExtras {
    uint32_t localCount = 0;
    uint32_t globalCount = 0;
    bool locationKnown = false;
    math::Vector2 location;
    // The record a refusal was met in, or the whole reason for one that no
    // saved float gave.
    String where;
  };
  // How a user file was refused: damaged, or of a newer version.
  enum Refusal { TAKEN, DAMAGED, NEWER };
  // readFrom without the log line: the refusal's reason goes to why.
  Refusal decode(file::ByteProducer &in, String &why);
  // readSavedCampaigns without the log line; why says what the file is when
  // it is refused ("cut short or damaged", or the field damaged and where).
  bool takeSavedCampaigns(file::ByteProducer &in, String &why);
  // The fields of the user file after its version, into this profile; the
  // rest is left unread at the first fault.
  Decoded decodeFields(uint32_t version, file::ByteProducer &in, FileExtras &extras);
  // What a decoded profile read, taken as this one's; the level records past
  // the file's counts keep their values.
  void takeStored(const UserProfile &stored, const FileExtras &extras);

  // What a way into a level may change of the player's state, as it stood
  // at one moment.
  struct StartState {
    uint32_t currentLevel = 0;
    uint32_t levelsUnlocked = 1;
    bool campaignInProgress = false;
    uint32_t campaignLevel = 0;
    // The running campaign's record.
    uint32_t campaignScore = 0;
    math::Vector2 campaignLocation;
    bool campaignPosted = false;
    uint32_t campaignLastLevel = 0;
    // The server's answer about it.
    ScoreRank campaignAnswer;
    ResultStamp campaignStamp;
  };
  StartState startState() const;
  // The state before and after the last way into a level made its changes,
  // until the next start takes them.
  bool m_startNoted = false;
  StartState m_beforeStart;
  StartState m_afterStart;

  // Why the user file is kept as it is, never written over (of a newer
  // version, damaged and not moved aside, or there but not opened); empty
  // when it may be written.
  String m_keptBecause;
  // Why the user file is kept, as the terminal says it: what is wrong with
  // it ("its version is 9, newer than this game's 2"); empty when it may be
  // written.
  String m_keptWhy;
  // The user file is there but did not open (a folder in its place, say).
  bool m_unopened = false;
  // The user file was refused as damaged.
  bool m_refused = false;
  // The files refused and moved aside, as the terminal says them.
  std::vector<String> m_setAside;
  // The same two of the saved-campaigns file: one there that does not open,
  // or a damaged one that could not be moved aside, is never written over.
  String m_savedCampaignsKeptBecause;
  String m_savedCampaignsKeptWhy;
  // What the last save could not write, said at the end of the run.
  std::vector<String> m_notSaved;
};
