#pragma once
// The player's profile as the game core uses it: which level is selected,
// what the player has completed and scored, and the tilt calibration. The
// engine reads it to pick a level and writes a completed level's score and
// progress into it. The front end's profile implements it and owns the
// records; the core reaches it through the installed front end.

#include "xstring/String.h"

#include <cstdint>
#include <functional>
#include <vector>

class GameProfile {
public:
  // Reads the saved profile (a missing file keeps the defaults).
  virtual void load() = 0;
  // Writes the whole profile or nothing; false when nothing was written.
  virtual bool save() = 0;
  // A saved profile was read.
  virtual bool isLoaded() const = 0;
  // A saved profile is there but did not open: the game saved with it is
  // neither read nor written over.
  virtual bool unopened() const { return false; }
  // The saved profile is kept as it is, never written (it did not open, or
  // it is of a newer version, or a damaged one could not be moved aside):
  // the game saved with it is neither read nor written over either.
  virtual bool keptAsItIs() const { return unopened(); }
  // A saved profile was there and refused as damaged (moved aside, or kept
  // as it is when it could not be): the game saved with it is not resumed.
  virtual bool refused() const { return false; }
  // The player's files the load refused and moved aside, a line each for
  // the terminal (the file, why, and the name it is kept under); none when
  // every file there was taken.
  virtual std::vector<String> filesSetAside() { return {}; }
  // The player's files that this run keeps as they are and will not write,
  // a line each for the terminal (the file, why, and what of the run is not
  // saved); none when every file will be written.
  virtual std::vector<String> filesNotWritten() { return {}; }
  // The player's files the last save had to write and could not (no room
  // on the disk, a folder put in a file's place): a line each naming the
  // file, the system's reason and what of the run is lost; none when the
  // save wrote all it had to. A file kept as it is is not among them.
  virtual std::vector<String> filesNotSaved() const { return {}; }

  virtual uint32_t currentLevel() const = 0;
  virtual uint32_t levelsCompleted() const = 0;
  // The tutorial shows while only the first level is open.
  virtual bool showsTutorial() const = 0;
  // Degrees; the gravity direction is turned about (-1, 0, 0) by minus it.
  virtual float calibrationAngle() const = 0;

  // Opens the levels up to the given one.
  virtual void unlockLevel(uint32_t level) = 0;
  // Makes the level current, opening it.
  virtual void selectLevel(uint32_t level) = 0;
  // Raises the completed count; outside single-level play the campaign
  // continues at the next level.
  virtual void completeLevel(uint32_t level) = 0;
  // The campaign is in progress at the current level.
  virtual void beginCampaign() = 0;
  virtual bool campaignInProgress() const = 0;
  // The level at which the campaign in progress goes on.
  virtual uint32_t campaignLevel() const = 0;

  // Where the player stands: the current level, and the campaign in
  // progress and its level. A saved game of a level in play agrees with it.
  struct Standing {
    uint32_t level = 0;
    bool campaign = false;
    uint32_t campaignLevel = 0;
    bool operator==(const Standing &) const = default;
  };
  Standing standing() const { return {currentLevel(), campaignInProgress(), campaignLevel()}; }
  // Puts the player back where they stood; the levels open stay open.
  virtual void standAt(const Standing &standing) = 0;

  // The player's stored score of a level of the catalogue; a new score must
  // be posted again.
  virtual uint32_t levelScore(uint32_t level) const = 0;
  virtual void setLevelScore(uint32_t level, uint32_t score) = 0;
  // The running campaign's total and the last level completed in it.
  virtual uint32_t campaignScore() const = 0;
  virtual void setCampaignScore(uint32_t score) = 0;
  virtual void setCampaignLastLevel(uint32_t level) = 0;

  // A way into a level may change the player's state before the level
  // starts: it makes a level current (opening it), takes the level's points
  // back off the campaign's score or clears that score. Every way makes
  // those changes within prepareStart, which notes the state they touch as
  // it was before and as they left it. The next start of a level takes the
  // note: one that begins the level keeps the changes (levelStarted); one
  // that refuses it puts back, part by part, what the way changed and
  // nothing changed since (levelRefused), so that the refused start leaves
  // the player's state as it was before the attempt. A newer way's note
  // replaces an older one, and a note is put back only by the refusal of the
  // level its way made current.
  virtual void prepareStart(const std::function<void()> &changes = {}) {
    if (changes)
      changes();
  }
  virtual void levelStarted() {}
  // The level is the refused one, counted from 0.
  virtual void levelRefused(uint32_t level) { (void)level; }

protected:
  // Only the front end deletes its profile.
  virtual ~GameProfile() = default;
};
