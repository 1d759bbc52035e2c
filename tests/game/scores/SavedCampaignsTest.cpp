// The finished campaigns and their file "/savedCampaigns.bin", and what a
// save does when a file cannot be written.

#include "gamesupport/ProfileTestSupport.h"

#include <cstdio>
#include <filesystem>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

using namespace profiletest;

namespace {

class SavedCampaignsTest : public ProfileTest {
protected:
  // The saved list read from the bytes into the profile; the log.
  std::string readSaved(const std::string &bytes, bool &read) {
    file::BufferBinary in;
    in.receiveBytes(bytes.data(), uint32_t(bytes.size()));
    in.seek(0);
    testing::internal::CaptureStderr();
    read = profile().readSavedCampaigns(in);
    return testing::internal::GetCapturedStderr();
  }
};

} // namespace

TEST_F(SavedCampaignsTest, ThreeRecordsReadAndWriteBackByteForByte) {
  std::string three = savedCampaignsFile(3, 3);
  ASSERT_EQ(three.size(), 4u + 3 * 58);
  bool read = false;
  readSaved(three, read);
  ASSERT_TRUE(read);
  UserProfile &p = profile();
  ASSERT_EQ(p.savedCampaignCount(), 3u);
  const SavedCampaignData *second = p.savedCampaign(1);
  EXPECT_EQ(second->m_score, 1501u);
  EXPECT_EQ(second->m_location.x, 11.0f);
  EXPECT_TRUE(second->m_hasLocation);
  EXPECT_EQ(second->m_year, 2011u);
  EXPECT_EQ(second->m_month, 1u);
  EXPECT_EQ(second->m_day, 6u);
  EXPECT_EQ(second->m_hour, 13u);
  EXPECT_EQ(second->m_minute, 31u);
  EXPECT_EQ(second->m_answer.blockingScore, 5001);
  EXPECT_TRUE(second->m_stamp.known);
  EXPECT_FALSE(second->m_stamp.isLive());
  EXPECT_FALSE(p.savedCampaign(2)->m_hasLocation);
  EXPECT_EQ(p.savedCampaign(3), nullptr);
  EXPECT_EQ(savedEncoded(), three);
}

// Every prefix, a count the bytes cannot hold, a damaged number, a date no
// clock gives and a flag that is neither 0 nor 1 leave the list empty, with
// a line in the log naming the field and the record it lies in.
TEST_F(SavedCampaignsTest, AFileThatDoesNotHoldItsRecordsLeavesTheListEmpty) {
  std::string three = savedCampaignsFile(3, 3);
  for (size_t keep = 0; keep < three.size(); ++keep) {
    SCOPED_TRACE(keep);
    bool read = true;
    std::string log = readSaved(three.substr(0, keep), read);
    EXPECT_FALSE(read);
    EXPECT_EQ(profile().savedCampaignCount(), 0u);
    EXPECT_NE(log.find(keep < 4 ? "Saved campaigns not read - the file is damaged: the count of "
                                  "finished campaigns is cut short: the file holds "
                                : "Saved campaigns not read - the file is damaged: the count of "
                                  "finished campaigns is 3; the "),
              std::string::npos)
        << log;
  }
  std::string damaged = three;
  putFloat(damaged, 4 + 2 * 58 + 41, std::numeric_limits<float>::quiet_NaN());
  // The third record's month, day, hour or minute set to one no date has.
  auto dated = [&](int field, uint8_t value) {
    std::string bytes = three;
    bytes[4 + 2 * 58 + 54 + field] = char(value);
    return bytes;
  };
  struct Case {
    const char *name;
    std::string bytes;
    std::string said;
  };
  const std::string third = " (in finished campaign 3)";
  const Case cases[] = {
      {"four records counted", savedCampaignsFile(4, 3),
       "the count of finished campaigns is 4; the 174 bytes that follow are 3 records"},
      {"the largest count", savedCampaignsFile(0xFFFFFFFFu, 3),
       "the count of finished campaigns is 4294967295; the 174 bytes that follow are 3 records"},
      {"a record's location NaN", damaged,
       "a finished campaign's longitude is not a number" + third},
      {"month 12 (the 13th)", dated(0, 12),
       "a finished campaign's month is 12, past its last, 11" + third},
      {"month 255", dated(0, 255), "a finished campaign's month is 255, past its last, 11" + third},
      {"day 0", dated(1, 0), "a finished campaign's day is 0, none a month has (1 to 31)" + third},
      {"day 32", dated(1, 32),
       "a finished campaign's day is 32, none a month has (1 to 31)" + third},
      {"hour 24", dated(2, 24), "a finished campaign's hour is 24, past its last, 23" + third},
      {"minute 60", dated(3, 60), "a finished campaign's minute is 60, past its last, 59" + third},
      {"minute 200", dated(3, 200),
       "a finished campaign's minute is 200, past its last, 59" + third},
      // The flags that the answer is known and that the place is, as bytes
      // other than 0 and 1.
      {"answer known 0x80", dated(-18, 0x80),
       "a ranking's known flag is 128, neither 0 nor 1" + third},
      {"answer known 2", dated(-18, 2), "a ranking's known flag is 2, neither 0 nor 1" + third},
      {"place known 2", dated(-5, 2),
       "a finished campaign's location flag is 2, neither 0 nor 1" + third},
      {"place known 255", dated(-5, 255),
       "a finished campaign's location flag is 255, neither 0 nor 1" + third},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    bool read = true;
    const std::string log = readSaved(c.bytes, read);
    EXPECT_FALSE(read);
    EXPECT_EQ(profile().savedCampaignCount(), 0u);
    EXPECT_NE(log.find("Saved campaigns not read - the file is damaged: " + c.said + "."),
              std::string::npos)
        << log;
  }
}

// A count that says fewer records than follow it, or bytes past the last
// record, would lose the rest at the next save: the file is refused whole,
// kept aside, and the copy outlives the next saved list. A count of zero
// with nothing after it is the empty list.
TEST_F(SavedCampaignsTest, ACountThatLeavesBytesUnreadRefusesTheFile) {
  std::string zeroTail = savedCampaignsFile(3, 3);
  zeroTail += std::string(3, '\0');
  struct Case {
    const char *name;
    std::string bytes;
  };
  const Case cases[] = {
      {"three records counted as one", savedCampaignsFile(1, 3)},
      {"three records counted as two", savedCampaignsFile(2, 3)},
      {"three records counted as none", savedCampaignsFile(0, 3)},
      {"all zeros", std::string(4 + 3 * 58, '\0')},
      {"zeros past the last record", zeroTail},
      {"one record's bytes, none counted", savedCampaignsFile(0, 1)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    bool read = true;
    std::string log = readSaved(c.bytes, read);
    EXPECT_FALSE(read);
    EXPECT_EQ(profile().savedCampaignCount(), 0u);
    EXPECT_NE(log.find("Saved campaigns not read"), std::string::npos) << log;

    folder.write("savedCampaigns.bin", c.bytes);
    UserProfile &p = reload();
    testing::internal::CaptureStderr();
    p.loadSavedCampaigns();
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("It is kept as savedCampaigns.bin.damaged."), std::string::npos) << log;
    p.localCampaign().setScore(700);
    p.archiveCampaign();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(p.saveSavedCampaigns());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(folder.read("savedCampaigns.bin").size(), 4u + 58);
    EXPECT_EQ(folder.read("savedCampaigns.bin.damaged"), c.bytes);
    std::remove(folder.path("savedCampaigns.bin.damaged").c_str());
  }

  bool read = false;
  readSaved(savedCampaignsFile(0, 0), read);
  EXPECT_TRUE(read);
  EXPECT_EQ(profile().savedCampaignCount(), 0u);
}

// A damaged file is moved aside as soon as it is refused, so the records it
// still holds outlive the next campaign that is saved.
TEST_F(SavedCampaignsTest, ADamagedFileIsKeptAsideBeforeANewListIsSaved) {
  std::string damaged = savedCampaignsFile(9, 3);
  folder.write("savedCampaigns.bin", damaged);
  UserProfile &p = profile();
  testing::internal::CaptureStderr();
  p.loadSavedCampaigns();
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Saved campaigns not read - the file is damaged: the count of finished "
                     "campaigns is 9; the 174 bytes that follow are 3 records. It is kept as "
                     "savedCampaigns.bin.damaged."),
            std::string::npos)
      << log;
  EXPECT_TRUE(p.savedCampaignsLoaded());
  EXPECT_FALSE(p.savedCampaignsDirty());
  EXPECT_EQ(p.savedCampaignCount(), 0u);
  EXPECT_EQ(folder.read("savedCampaigns.bin.damaged"), damaged);
  // Nothing changed: nothing is written.
  ASSERT_TRUE(p.save());
  EXPECT_FALSE(folder.exists("savedCampaigns.bin"));
  p.localCampaign().m_score = 700;
  p.resetCampaign();
  ASSERT_TRUE(p.save());
  EXPECT_EQ(folder.read("savedCampaigns.bin").size(), 4u + 58);
  EXPECT_EQ(folder.read("savedCampaigns.bin.damaged"), damaged);

  // Refused again by a later run: the first copy stays.
  folder.write("savedCampaigns.bin", damaged);
  UserProfile::destroy();
  testing::internal::CaptureStderr();
  profile().loadSavedCampaigns();
  log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("It is kept as savedCampaigns.bin.damaged.1."), std::string::npos) << log;
  EXPECT_EQ(folder.read("savedCampaigns.bin.damaged"), damaged);
  EXPECT_EQ(folder.read("savedCampaigns.bin.damaged.1"), damaged);
  // A file that is only missing is not damaged.
  std::filesystem::remove(folder.path("savedCampaigns.bin.damaged.1"));
  UserProfile::destroy();
  profile().loadSavedCampaigns();
  EXPECT_FALSE(folder.exists("savedCampaigns.bin.damaged.1"));
}

// Every float of a finished campaign is taken only within the range play
// leaves it in: outside it, or not a number, the file is refused, naming the
// field and the record, and kept aside; at either end it is taken and
// written back as it was read.
TEST_F(SavedCampaignsTest, EveryFloatIsTakenOnlyWithinTheRangePlayLeavesItIn) {
  const std::string three = savedCampaignsFile(3, 3);
  // The second record's answer: the angle after the rank, the blocking place
  // after the angle, the first place after the blocking rank and score; its
  // own place after the answer's known flag and its score.
  const size_t second = 4 + 58;
  const float pi = 3.14159274f;
  struct Field {
    const char *name;
    size_t at;
    float low, high;
  };
  const Field fields[] = {
      {"a ranking's angle", second + 4, 0, pi},
      {"a ranking's blocking-score longitude", second + 8, -180, 180},
      {"a ranking's blocking-score latitude", second + 12, -90, 90},
      {"a ranking's first-place longitude", second + 24, -180, 180},
      {"a ranking's first-place latitude", second + 28, -90, 90},
      {"a finished campaign's longitude", second + 41, -180, 180},
      {"a finished campaign's latitude", second + 45, -90, 90},
  };
  for (const Field &field : fields)
    for (float value : savedFloatProbes(field.low, field.high)) {
      SCOPED_TRACE(std::string(field.name) + " " + std::to_string(value));
      std::string bytes = three;
      putFloat(bytes, field.at, value);
      folder.write("savedCampaigns.bin", bytes);
      UserProfile::destroy();
      UserProfile &p = profile();
      testing::internal::CaptureStderr();
      p.loadSavedCampaigns();
      const std::string log = testing::internal::GetCapturedStderr();
      if (value >= field.low && value <= field.high) {
        EXPECT_EQ(p.savedCampaignCount(), 3u) << log;
        EXPECT_EQ(savedEncoded(), bytes);
        continue;
      }
      EXPECT_NE(log.find(std::string("Saved campaigns not read - the file is damaged: ") +
                         field.name + " is "),
                std::string::npos)
          << log;
      EXPECT_NE(log.find("(in finished campaign 2). It is kept as savedCampaigns.bin.damaged."),
                std::string::npos)
          << log;
      EXPECT_EQ(p.savedCampaignCount(), 0u);
      EXPECT_EQ(folder.read("savedCampaigns.bin.damaged"), bytes);
      std::filesystem::remove(folder.path("savedCampaigns.bin.damaged"));
    }
}

TEST_F(SavedCampaignsTest, ResettingAScoredCampaignArchivesIt) {
  UserProfile &p = profile();
  // Nothing scored: nothing archived, no file.
  p.setCampaignInProgress(true);
  p.resetCampaign();
  EXPECT_EQ(p.savedCampaignCount(), 0u);
  ASSERT_TRUE(p.save());
  EXPECT_FALSE(folder.exists("savedCampaigns.bin"));

  coords().setKnownLocation(math::Vector2(-122.25f, 47.5f));
  p.localCampaign().setScore(1500);
  p.localCampaign().setLastLevel(12);
  p.globalCampaign().setAnswer(ScoreRank());
  p.setCampaignInProgress(true);
  p.setCampaignLevel(13);
  p.selectLevel(13);
  p.resetCampaign();
  ASSERT_EQ(p.savedCampaignCount(), 1u);
  const SavedCampaignData *saved = p.savedCampaign(0);
  EXPECT_EQ(saved->m_score, 1500u);
  EXPECT_TRUE(saved->m_hasLocation);
  EXPECT_EQ(saved->m_location.y, 47.5f);
  EXPECT_FALSE(saved->m_stamp.known);
  EXPECT_GE(saved->m_year, 2024u);
  EXPECT_LE(saved->m_month, 11u);
  EXPECT_GE(saved->m_day, 1u);
  EXPECT_TRUE(p.savedCampaignsDirty());
  // The campaign starts afresh at the first level.
  EXPECT_EQ(p.localCampaign().m_score, 0u);
  EXPECT_EQ(p.localCampaign().m_lastLevel, 0u);
  EXPECT_FALSE(p.globalCampaign().m_stamp.known);
  EXPECT_FALSE(p.campaignInProgress());
  EXPECT_EQ(p.campaignLevel(), 0u);
  EXPECT_EQ(p.currentLevel(), 0u);

  // Written by the next save, and read back when next needed.
  ASSERT_TRUE(p.save());
  EXPECT_FALSE(p.savedCampaignsDirty());
  std::string bytes = folder.read("savedCampaigns.bin");
  EXPECT_EQ(bytes.size(), 4u + 58);
  UserProfile::destroy();
  UserProfile &q = profile();
  EXPECT_EQ(q.savedCampaignCount(), 0u);
  q.loadSavedCampaigns();
  ASSERT_EQ(q.savedCampaignCount(), 1u);
  EXPECT_EQ(q.savedCampaign(0)->m_score, 1500u);
  EXPECT_EQ(savedEncoded(), bytes);
}

TEST_F(SavedCampaignsTest, EditingARecordMarksTheListForTheNextSave) {
  folder.write("savedCampaigns.bin", savedCampaignsFile(3, 3));
  UserProfile &p = profile();
  p.loadSavedCampaigns();
  EXPECT_FALSE(p.savedCampaignsDirty());
  EXPECT_EQ(p.editSavedCampaign(3), nullptr);
  EXPECT_FALSE(p.savedCampaignsDirty());
  SavedCampaignData *edited = p.editSavedCampaign(2);
  ASSERT_NE(edited, nullptr);
  EXPECT_TRUE(p.savedCampaignsDirty());
  edited->setLocation(math::Vector2(3.0f, 4.0f));
  ASSERT_TRUE(p.save());
  UserProfile::destroy();
  profile().loadSavedCampaigns();
  EXPECT_TRUE(profile().savedCampaign(2)->m_hasLocation);
  EXPECT_EQ(profile().savedCampaign(2)->m_location.y, 4.0f);
}

// The saved list cannot be written: it stays marked, the user file is still
// written and the save says it failed.
TEST_F(SavedCampaignsTest, ASavedListThatCannotBeWrittenStaysMarked) {
  std::filesystem::create_directory(folder.path("savedCampaigns.bin"));
  UserProfile &p = profile();
  p.archiveCampaign();
  p.setLevelsUnlocked(6);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(p.save());
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Cannot save"), std::string::npos) << log;
  EXPECT_TRUE(p.savedCampaignsDirty());
  EXPECT_EQ(folder.read("user.bin"), encoded());
  EXPECT_TRUE(std::filesystem::is_directory(folder.path("savedCampaigns.bin")));
}

// As a user who may not write into the documents folder (root may write
// anywhere): both old files stay, the save reports false and play goes on.
TEST_F(SavedCampaignsTest, ASaveIntoAReadOnlyFolderKeepsBothOldFiles) {
  std::string oldUser = userFile().bytes;
  std::string oldSaved = savedCampaignsFile(1, 1);
  folder.write("user.bin", oldUser);
  folder.write("savedCampaigns.bin", oldSaved);
  chmod(folder.path().c_str(), 0555);
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && setuid(65534) != 0)
          _exit(2);
        UserProfile &p = reload();
        p.localCampaign().m_score = 1500;
        p.resetCampaign();
        bool failed = !p.save() && p.savedCampaignsDirty();
        bool kept =
            folder.read("user.bin") == oldUser && folder.read("savedCampaigns.bin") == oldSaved;
        // Play goes on.
        p.selectNextLevel();
        bool goesOn = p.currentLevel() == 1 && p.savedCampaignCount() == 2;
        _exit(failed && kept && goesOn ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  chmod(folder.path().c_str(), 0700);
}
