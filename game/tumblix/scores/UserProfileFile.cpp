// The profile's files: "/user.bin" (version, player id, level counters, the
// per-level records, the campaign records, the location, the campaign in
// progress and the options) and "/savedCampaigns.bin" (a count and the
// finished campaigns), little-endian and unpadded.

#include "audio/Player.h"
#include "error/Log.h"
#include "file/BinaryPrimitives.h"
#include "file/BufferBinary.h"
#include "file/SavedField.h"
#include "file/SavedFloat.h"
#include "file/TextBinary.h"
#include "framework/Framework.h"
#include "tumblix/engine/records/KeepAside.h"
#include "tumblix/scores/GlobalCoords.h"
#include "tumblix/scores/UserProfile.h"

namespace {

const uint32_t LocalRecordBytes = 13;

String documentsFile(const wchar_t *name) {
  String folder = Framework::exists() ? Framework::instance()->documentsFolder() : String(L".");
  return folder + name;
}

// The count of a list of records, then the records: record i into the
// profile's own while it has one, else into a scratch record that is
// dropped. Nothing is read when the bytes left cannot hold them (the count
// refused by name). A record that does not read names itself in where
// (what names it, with its level number).
template <typename Record>
UserProfile::Decoded readRecords(container::Vector<Record *> &records, uint32_t &count,
                                 uint32_t recordBytes, file::ByteProducer &in,
                                 const wchar_t *counted, const wchar_t *what, String &where) {
  uint16_t stored = 0;
  const bool read = file::readSavedCount(in, stored, recordBytes, counted);
  count = stored;
  if (!read)
    return UserProfile::CUT_SHORT;
  for (uint32_t i = 0; i < count; ++i) {
    if (i < records.size()) {
      records[i]->read(in);
    } else {
      Record surplus(i);
      surplus.read(in);
    }
    if (in.overrun()) {
      where = String::format(what, i + 1);
      return UserProfile::OUT_OF_RANGE;
    }
  }
  return UserProfile::DECODED;
}

template <typename Record>
void writeRecords(const container::Vector<Record *> &records, file::ByteReceiver &out) {
  file::write(uint16_t(records.size()), out);
  for (uint32_t i = 0; i < records.size(); ++i)
    records[i]->write(out);
}

// A u16 field into a wider value.
bool readU16(file::ByteProducer &in, uint32_t &value, const wchar_t *field) {
  uint16_t stored = 0;
  const bool read = file::readSavedInteger(in, stored, field);
  value = stored;
  return read;
}

// The refusal's line: its reason, then what became of the file when there is
// one to tell.
String refusal(const String &reason, const String &fileNote = String()) {
  return String(L"Failed to deserialize user data - ") + reason + L"." + fileNote;
}

const wchar_t *const SavedCampaignsRefusal = L"Saved campaigns not read - the file is ";

// A refusal's reason, with the record it was met in when there is one.
String damage(const String &reason, const String &where) {
  return where.isEmpty() ? reason : reason + L" (in " + where + L")";
}

} // namespace

String UserProfile::filePath() { return documentsFile(L"/user.bin"); }

String UserProfile::savedCampaignsPath() { return documentsFile(L"/savedCampaigns.bin"); }

void UserProfile::load() {
  file::BufferBinary bytes;
  if (!bytes.open(filePath())) {
    // Something that does not open is no fresh start: it and the game saved
    // with it are left as they are.
    const String why = keepaside::unopenedReason(filePath());
    if (!why.isEmpty()) {
      m_unopened = true;
      m_keptBecause = L"the file there cannot be opened";
      m_keptWhy = L"it cannot be opened (" + why + L")";
      logLine(String(L"User profile not read - ") + filePath() + L" cannot be opened (" + why +
              L"). It is not written over.");
    }
  } else {
    String why;
    if (decode(bytes, why) == DAMAGED) {
      // Moved aside now, before anything is saved in its place.
      m_refused = true;
      String moveFailure;
      const String kept = keepaside::moveAside(filePath(), moveFailure);
      if (kept.isEmpty()) {
        m_keptBecause = keepaside::StaysReason;
        m_keptWhy =
            L"it is refused (" + why + L") and could not be moved aside (" + moveFailure + L")";
      } else {
        m_setAside.push_back(String(L"the profile ") + filePath() + L" is refused (" + why +
                             L"); it is kept as " + keepaside::keptPath(filePath(), kept) +
                             L", and the game starts with a new profile");
      }
      logLine(refusal(why, keepaside::note(kept, moveFailure)));
    } else if (!why.isEmpty()) {
      logLine(refusal(why));
    }
  }
  if (m_playerId.isEmpty())
    m_playerId = makePlayerId();
}

std::vector<String> UserProfile::filesSetAside() {
  // Read now, not when first shown: a file refused is said before play.
  loadSavedCampaigns();
  return m_setAside;
}

std::vector<String> UserProfile::filesNotWritten() {
  // Read now, not when first shown: a file this run cannot write is said
  // before the player plays.
  loadSavedCampaigns();
  std::vector<String> lines;
  if (!m_keptWhy.isEmpty())
    lines.push_back(String(L"the profile ") + filePath() + L" is kept as it is, not written: " +
                    m_keptWhy + L"; this run's progress is not saved");
  if (!m_savedCampaignsKeptWhy.isEmpty())
    lines.push_back(String(L"the finished campaigns ") + savedCampaignsPath() +
                    L" are kept as they are, not written: " + m_savedCampaignsKeptWhy +
                    L"; a campaign finished in this run is not saved");
  return lines;
}

bool UserProfile::readFrom(file::ByteProducer &in) {
  String why;
  if (decode(in, why) == TAKEN)
    return true;
  logLine(refusal(why));
  return false;
}

UserProfile::Refusal UserProfile::decode(file::ByteProducer &in, String &why) {
  if (in.bytesRemaining() == 0) {
    // The line as the profile has always said it.
    why = L"file exists but is empty";
    return DAMAGED;
  }
  file::clearSavedRefusal();
  uint32_t version = 0;
  if (!file::readSavedInteger(in, version, L"the version")) {
    why = L"file is damaged: " + file::savedRefusal();
    return DAMAGED;
  }
  if (version == 0) {
    file::refuseSaved(in, L"version 0 is no profile");
    why = file::savedRefusal();
    return DAMAGED;
  }
  if (version > FileVersion) {
    why = String::format(L"version %u is newer than this game's %u; the file is kept as it is "
                         L"and not written",
                         version, FileVersion);
    m_keptBecause = L"the file there is of a newer version";
    m_keptWhy =
        String::format(L"its version is %u, newer than this game's %u", version, FileVersion);
    return NEWER;
  }

  // Into a profile of its own first: a file refused halfway leaves this one
  // as it was, and nothing it read reaches the location or the sound.
  UserProfile stored;
  FileExtras extras;
  Decoded decoded = stored.decodeFields(version, in, extras);
  // Each field is read by a reader that names it when it refuses it (a
  // float outside its range, a flag that is neither 0 nor 1, an answer past
  // the last, a count the bytes left cannot hold, a field the file ends
  // inside).
  if (!file::savedRefusal().isEmpty()) {
    why = L"file is damaged: " + damage(file::savedRefusal(), extras.where);
    return DAMAGED;
  }
  if (decoded == CUT_SHORT || in.overrun()) {
    why = L"file is cut short or damaged";
    return DAMAGED;
  }
  if (decoded == OUT_OF_RANGE) {
    why = L"file is damaged: " + extras.where;
    return DAMAGED;
  }
  // Bytes past the last field mean a count or a length misread what came
  // before them.
  if (in.bytesRemaining() != 0) {
    file::refuseSaved(in, L"it goes on past its last field");
    why = L"file is damaged: " + file::savedRefusal();
    return DAMAGED;
  }
  takeStored(stored, extras);
  if (extras.locationKnown)
    if (GlobalCoords *coords = LocationKeeper::playerCoords())
      coords->setKnownLocation(extras.location);
  audio::Player::instance().setMuted(!m_soundEnabled);
  clampCounters();
  m_loaded = true;
  return TAKEN;
}

UserProfile::Decoded UserProfile::decodeFields(uint32_t version, file::ByteProducer &in,
                                               FileExtras &extras) {
  // The id's width tag: 0 for none, else 1 or 2 bytes a character.
  if (!file::readSavedName(in, m_playerId, L"the player id") ||
      !readU16(in, m_currentLevel, L"the selected level") ||
      !readU16(in, m_levelsUnlocked, L"the count of levels open") ||
      !readU16(in, m_levelsCompleted, L"the count of levels completed"))
    return CUT_SHORT;
  Decoded records =
      readRecords(m_localLevels, extras.localCount, LocalRecordBytes, in,
                  L"the count of levels' own scores", L"level %u's own score", extras.where);
  if (records != DECODED)
    return records;
  records = readRecords(m_globalLevels, extras.globalCount, GlobalData::FileBytes, in,
                        L"the count of levels' rankings", L"level %u's ranking", extras.where);
  if (records != DECODED)
    return records;
  m_localCampaign.read(in);
  if (in.overrun())
    extras.where = L"the campaign's own score";
  m_globalCampaign.read(in);
  if (in.overrun() && extras.where.isEmpty())
    extras.where = L"the campaign's ranking";
  if (in.overrun())
    return OUT_OF_RANGE;
  file::readSavedFlag(in, extras.locationKnown, L"the player's location flag");
  readPlace(in, extras.location, L"the player's longitude", L"the player's latitude");
  if (!file::readSavedFlag(in, m_campaignInProgress, L"the campaign-in-progress flag") ||
      !readU16(in, m_campaignLevel, L"the campaign's level") ||
      !file::readSavedFlag(in, m_soundEnabled, L"the sound flag") ||
      !file::readSavedInteger(in, m_postScoresSaved, L"the posting answer"))
    return CUT_SHORT;
  // Only the three answers are ever saved: another is damage.
  if (m_postScoresSaved > ALLOWED)
    file::refusePastLast(in, L"the posting answer", m_postScoresSaved, ALLOWED);
  else if (version > 1)
    file::readSaved(in, m_calibrationAngle, CalibrationRange, L"the calibration angle");
  return in.overrun() ? CUT_SHORT : DECODED;
}

void UserProfile::takeStored(const UserProfile &stored, const FileExtras &extras) {
  m_playerId = stored.m_playerId;
  m_currentLevel = stored.m_currentLevel;
  m_levelsUnlocked = stored.m_levelsUnlocked;
  m_levelsCompleted = stored.m_levelsCompleted;
  for (uint32_t i = 0; i < extras.localCount && i < m_localLevels.size(); ++i)
    m_localLevels[i]->takeStored(*stored.m_localLevels[i]);
  for (uint32_t i = 0; i < extras.globalCount && i < m_globalLevels.size(); ++i)
    m_globalLevels[i]->takeStored(*stored.m_globalLevels[i]);
  m_localCampaign.takeStored(stored.m_localCampaign);
  m_globalCampaign.takeStored(stored.m_globalCampaign);
  m_campaignInProgress = stored.m_campaignInProgress;
  m_campaignLevel = stored.m_campaignLevel;
  m_soundEnabled = stored.m_soundEnabled;
  m_postScoresSaved = stored.m_postScoresSaved;
  m_calibrationAngle = stored.m_calibrationAngle;
}

void UserProfile::writeTo(file::ByteReceiver &out) const {
  file::write(FileVersion, out);
  file::write(m_playerId, out);
  file::write(uint16_t(m_currentLevel), out);
  file::write(uint16_t(m_levelsUnlocked), out);
  file::write(uint16_t(m_levelsCompleted), out);
  writeRecords(m_localLevels, out);
  writeRecords(m_globalLevels, out);
  m_localCampaign.write(out);
  m_globalCampaign.write(out);
  // Only what a load takes is written: a place or an angle that is not a
  // number (or lies off the globe) goes as none, so the file always loads.
  GlobalCoords *coords = LocationKeeper::playerCoords();
  const bool located = coords && coords->m_stamp.known && isGlobeLocation(coords->m_location);
  file::write(located, out);
  file::write(located ? coords->m_location : math::Vector2(), out);
  file::write(m_campaignInProgress, out);
  file::write(uint16_t(m_campaignLevel), out);
  file::write(m_soundEnabled, out);
  file::write(m_postScoresSaved, out);
  file::write(withinSaved(m_calibrationAngle, CalibrationRange) ? m_calibrationAngle : 0.0f, out);
}

bool UserProfile::save() {
  m_notSaved.clear();
  bool saved = saveSavedCampaigns();
  if (!m_keptBecause.isEmpty()) {
    logLine(String(L"Cannot save ") + filePath() + L": " + m_keptBecause + L"; it is kept");
    return false;
  }
  file::BufferBinary bytes;
  writeTo(bytes);
  String failure;
  if (bytes.save(filePath(), failure))
    return saved;
  m_notSaved.push_back(String(L"the profile ") + filePath() + L" could not be written (" + failure +
                       L"): this run's progress is not saved; the file there is " +
                       L"kept as it was");
  return false;
}

// The saved campaigns.

void UserProfile::loadSavedCampaigns() {
  if (m_savedCampaignsLoaded)
    return;
  m_savedCampaignsLoaded = true;
  const String path = savedCampaignsPath();
  file::BufferBinary bytes;
  String why;
  if (!bytes.open(path)) {
    // As for the user file: something there that does not open is kept, so
    // the campaigns it may hold are never written over.
    const String unopened = keepaside::unopenedReason(path);
    if (!unopened.isEmpty()) {
      m_savedCampaignsKeptBecause = L"the file there cannot be opened";
      m_savedCampaignsKeptWhy = L"it cannot be opened (" + unopened + L")";
      logLine(String(L"Saved campaigns not read - ") + path + L" cannot be opened (" + unopened +
              L"). It is not written over.");
    }
    return;
  }
  if (takeSavedCampaigns(bytes, why))
    return;
  // Moved aside now, before a new list is saved in its place.
  String moveFailure;
  const String kept = keepaside::moveAside(path, moveFailure);
  if (kept.isEmpty()) {
    m_savedCampaignsKeptBecause = keepaside::StaysReason;
    m_savedCampaignsKeptWhy =
        L"it is refused (" + why + L") and could not be moved aside (" + moveFailure + L")";
  } else {
    m_setAside.push_back(String(L"the finished campaigns ") + path + L" are refused (" + why +
                         L"); they are kept as " + keepaside::keptPath(path, kept) +
                         L", and the list starts empty");
  }
  logLine(SavedCampaignsRefusal + why + L"." + keepaside::note(kept, moveFailure));
}

bool UserProfile::readSavedCampaigns(file::ByteProducer &in) {
  String why;
  if (takeSavedCampaigns(in, why))
    return true;
  logLine(SavedCampaignsRefusal + why + L".");
  return false;
}

bool UserProfile::takeSavedCampaigns(file::ByteProducer &in, String &why) {
  clearSavedCampaigns();
  file::clearSavedRefusal();
  uint32_t count = 0;
  static const wchar_t *const counted = L"the count of finished campaigns";
  bool read = file::readSavedInteger(in, count, counted);
  // The count must account for every byte that follows: one that says fewer
  // records than there are would drop the rest at the next save.
  const uint32_t left = in.bytesRemaining(), bytes = SavedCampaignData::FileBytes;
  if (read && uint64_t(count) * bytes != left)
    read = file::refuseSaved(
        in, String(counted) +
                String::format(L" is %u; the %u bytes that follow are %u records", count, left,
                               left / bytes) +
                (left % bytes ? String::format(L" and %u bytes", left % bytes) : String()));
  if (read)
    m_savedCampaigns.reserve(count);
  String where;
  for (uint32_t i = 0; read && i < count; ++i) {
    auto *saved = new SavedCampaignData;
    m_savedCampaigns.push(saved);
    saved->read(in);
    read = !in.overrun() && saved->inRange();
    if (!read)
      where = String::format(L"finished campaign %u", i + 1);
  }
  if (read)
    return true;
  why = file::savedRefusal().isEmpty() ? String(L"cut short or damaged")
                                       : L"damaged: " + damage(file::savedRefusal(), where);
  for (uint32_t i = 0; i < m_savedCampaigns.size(); ++i)
    delete m_savedCampaigns[i];
  m_savedCampaigns.clear();
  return false;
}

void UserProfile::writeSavedCampaigns(file::ByteReceiver &out) const {
  file::write(uint32_t(m_savedCampaigns.size()), out);
  for (uint32_t i = 0; i < m_savedCampaigns.size(); ++i)
    m_savedCampaigns[i]->write(out);
}

bool UserProfile::saveSavedCampaigns() {
  if (!m_savedCampaignsDirty)
    return true;
  if (!m_savedCampaignsKeptBecause.isEmpty()) {
    logLine(String(L"Cannot save ") + savedCampaignsPath() + L": " + m_savedCampaignsKeptBecause +
            L"; it is kept");
    return false;
  }
  file::BufferBinary bytes;
  writeSavedCampaigns(bytes);
  String failure;
  if (!bytes.save(savedCampaignsPath(), failure)) {
    m_notSaved.push_back(String(L"the finished campaigns ") + savedCampaignsPath() +
                         L" could not be written (" + failure +
                         L"): a campaign finished in this run is not saved; the file there " +
                         L"is kept as it was");
    return false;
  }
  m_savedCampaignsDirty = false;
  return true;
}
