// The player's profile and its user file "/user.bin".

#include "gamesupport/KeptNames.h"
#include "gamesupport/ProfileTestSupport.h"
#include "platform/DeviceServices.h"
#include "support/SavedFieldPlaces.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <sys/stat.h>

using namespace profiletest;
using testing_support::TempFolder;

namespace {

class UserProfileTest : public ProfileTest {
protected:
  // A user file with the given counters and record counts.
  std::string handMade(uint16_t current, uint16_t unlocked, uint16_t completed,
                       uint16_t localCount = 70, uint16_t globalCount = 70,
                       uint16_t campaignLevel = 0) {
    UserFileSpec spec;
    spec.current = current;
    spec.unlocked = unlocked;
    spec.completed = completed;
    spec.localCount = localCount;
    spec.globalCount = globalCount;
    spec.campaignLevel = campaignLevel;
    return userFile(spec).bytes;
  }
};

} // namespace

// The file.

TEST_F(UserProfileTest, AFreshProfileOpensTheFirstLevelAndMakesAnId) {
  UserProfile &fresh = profile();
  fresh.load();
  EXPECT_FALSE(fresh.isLoaded());
  EXPECT_EQ(fresh.currentLevel(), 0u);
  EXPECT_EQ(fresh.levelsUnlocked(), 1u);
  EXPECT_TRUE(fresh.showsTutorial());
  EXPECT_EQ(fresh.localLevelCount(), 70u);
  EXPECT_EQ(fresh.globalLevelCount(), 70u);
  EXPECT_EQ(narrow(fresh.playerId()), "Palm_" + narrow(platform::uniqueDeviceId()));
  EXPECT_FALSE(folder.exists("user.bin"));
  // No file is a fresh start, not one that failed to open.
  EXPECT_FALSE(fresh.unopened());
}

TEST_F(UserProfileTest, SavesEveryFieldInItsPlaceAndReadsThemBack) {
  UserProfile &p = profile();
  p.setPlayerId(String(L"Palm_abc"));
  p.setLevelsUnlocked(12);
  p.setCurrentLevel(7);
  p.setLevelsCompleted(9);
  p.localLevel(3)->m_score = 4200;
  p.localLevel(3)->m_location = math::Vector2(12.5f, -3.0f);
  p.localLevel(3)->m_posted = true;
  ScoreRank answer;
  answer.rank = 17;
  answer.blockingScore = 5000;
  p.globalLevel(3)->setAnswer(answer);
  p.localCampaign().m_score = 9100;
  p.localCampaign().m_lastLevel = 8;
  p.setCampaignInProgress(true);
  p.setCampaignLevel(9);
  p.setSoundEnabled(false);
  p.setPostScoresSaved(UserProfile::ALLOWED);
  p.setCalibrationAngle(-20.0f);
  ASSERT_TRUE(p.save());

  // Version, id, three counters, the counted records, the campaign's two,
  // the location, the campaign in progress and the options.
  std::string bytes = folder.read("user.bin");
  size_t id = 1 + 8 + 1;
  EXPECT_EQ(bytes.size(), 4 + id + 6 + 2 + 70 * 13 + 2 + 70 * 37 + 15 + 37 + 9 + 1 + 2 + 1 + 1 + 4);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\2\0\0\0", 4));
  EXPECT_EQ(bytes.substr(4 + id, 8), std::string("\7\0\14\0\11\0\106\0", 8));

  UserProfile &q = reload();
  EXPECT_TRUE(q.isLoaded());
  EXPECT_EQ(narrow(q.playerId()), "Palm_abc");
  EXPECT_EQ(q.levelsUnlocked(), 12u);
  EXPECT_EQ(q.currentLevel(), 7u);
  EXPECT_EQ(q.levelsCompleted(), 9u);
  EXPECT_EQ(q.localLevel(3)->m_score, 4200u);
  EXPECT_EQ(q.localLevel(3)->m_location.x, 12.5f);
  EXPECT_TRUE(q.localLevel(3)->m_posted);
  EXPECT_EQ(q.globalLevel(3)->m_answer.rank, 17);
  EXPECT_EQ(q.globalLevel(3)->m_answer.blockingScore, 5000);
  // Known from the file, not fresh.
  EXPECT_TRUE(q.globalLevel(3)->m_stamp.known);
  EXPECT_FALSE(q.globalLevel(3)->m_stamp.isLive());
  EXPECT_EQ(q.localCampaign().m_score, 9100u);
  EXPECT_EQ(q.localCampaign().m_lastLevel, 8u);
  EXPECT_TRUE(q.campaignInProgress());
  EXPECT_EQ(q.campaignLevel(), 9u);
  EXPECT_FALSE(q.soundEnabled());
  EXPECT_TRUE(audio::Player::instance().muted());
  EXPECT_EQ(q.postScoresPermission(), uint32_t(UserProfile::ALLOWED));
  EXPECT_EQ(q.calibrationAngle(), -20.0f);
  EXPECT_EQ(encoded(), bytes);
}

TEST_F(UserProfileTest, AVersionOneFileHasNoCalibrationAndIsRewrittenAsVersionTwo) {
  std::string bytes = handMade(2, 5, 2);
  bytes[0] = 1;
  bytes.resize(bytes.size() - 4);
  folder.write("user.bin", bytes);
  UserProfile &p = reload();
  EXPECT_TRUE(p.isLoaded());
  EXPECT_EQ(p.calibrationAngle(), 0.0f);
  EXPECT_EQ(p.currentLevel(), 2u);
  ASSERT_TRUE(p.save());
  std::string saved = folder.read("user.bin");
  EXPECT_EQ(saved[0], 2);
  EXPECT_EQ(saved.size(), bytes.size() + 4);
}

TEST_F(UserProfileTest, StoredCountersAreKeptWithinTheLevels) {
  struct Case {
    const char *name;
    uint16_t current, unlocked, campaign;
    uint32_t wantCurrent, wantUnlocked, wantCampaign;
  };
  const Case cases[] = {
      {"more unlocked than levels", 3, 100, 2, 3, 70, 2},
      {"current past the unlocked", 69, 5, 0, 4, 5, 0},
      {"campaign past the unlocked", 0, 5, 10, 0, 5, 4},
      // Never written by the game: read as the first level open.
      {"none unlocked", 0, 0, 0, 0, 1, 0},
      {"none unlocked, past it", 30, 0, 20, 0, 1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    folder.write("user.bin", handMade(c.current, c.unlocked, 0, 70, 70, c.campaign));
    UserProfile &p = reload();
    EXPECT_EQ(p.currentLevel(), c.wantCurrent);
    EXPECT_EQ(p.levelsUnlocked(), c.wantUnlocked);
    EXPECT_EQ(p.campaignLevel(), c.wantCampaign);
    EXPECT_LT(p.currentLevel(), LevelCatalogue::instance().levelCount());
  }
}

TEST_F(UserProfileTest, AHandBuiltFileDecodesAndEncodesBackByteForByte) {
  UserFile file = userFile();
  folder.write("user.bin", file.bytes);
  audio::Player::instance().setMuted(false);
  UserProfile &p = reload();
  ASSERT_TRUE(p.isLoaded());
  EXPECT_EQ(narrow(p.playerId()), "Palm_stored");
  EXPECT_EQ(p.currentLevel(), 3u);
  EXPECT_EQ(p.levelsUnlocked(), 9u);
  EXPECT_EQ(p.levelsCompleted(), 4u);
  EXPECT_EQ(p.localLevel(69)->m_score, 1069u);
  EXPECT_EQ(p.localLevel(69)->m_location.x, 68.0f);
  EXPECT_TRUE(p.localLevel(69)->m_posted);
  EXPECT_EQ(p.globalLevel(69)->m_answer.blockingScore, 5069);
  EXPECT_TRUE(p.globalLevel(69)->m_stamp.known);
  EXPECT_FALSE(p.globalLevel(68)->m_stamp.known);
  EXPECT_EQ(p.localCampaign().m_lastLevel, 8u);
  EXPECT_EQ(p.globalCampaign().m_answer.rank, 41);
  EXPECT_TRUE(p.campaignInProgress());
  EXPECT_EQ(p.campaignLevel(), 4u);
  EXPECT_FALSE(p.soundEnabled());
  EXPECT_TRUE(audio::Player::instance().muted());
  EXPECT_EQ(p.postScoresSaved(), 2u);
  EXPECT_EQ(p.calibrationAngle(), -12.5f);
  // The place goes to the player's location: known, not live.
  EXPECT_TRUE(coords().m_stamp.known);
  EXPECT_FALSE(coords().m_stamp.isLive());
  EXPECT_EQ(coords().m_location.x, -122.25f);
  EXPECT_EQ(encoded(), file.bytes);
}

TEST_F(UserProfileTest, SurplusRecordsAreDroppedAndMissingOnesKeepTheirValues) {
  profile().globalLevel(3)->m_answer.rank = 77;
  file::BufferBinary bytes;
  std::string file = handMade(0, 1, 0, 72, 3);
  bytes.receiveBytes(file.data(), uint32_t(file.size()));
  bytes.seek(0);
  UserProfile &p = profile();
  ASSERT_TRUE(p.readFrom(bytes));
  EXPECT_EQ(p.localLevelCount(), 70u);
  EXPECT_EQ(p.localLevel(69)->m_score, 1069u);
  EXPECT_TRUE(p.globalLevel(0)->m_stamp.known);
  EXPECT_EQ(p.globalLevel(2)->m_answer.rank, 3);
  EXPECT_EQ(p.globalLevel(3)->m_answer.rank, 77);
  // What follows the records was read in its place.
  EXPECT_EQ(p.calibrationAngle(), -12.5f);
  EXPECT_EQ(narrow(p.playerId()), "Palm_stored");
}

TEST_F(UserProfileTest, FilesThatHoldNoProfileLeaveTheDefaultsAndSaySo) {
  struct Case {
    const char *name;
    std::string bytes;
    const char *logged;
  };
  const Case cases[] = {
      {"empty", "", "Failed to deserialize user data - file exists but is empty."},
      {"version 0", std::string("\0\0\0\0\1Palm_x\0", 12),
       "Failed to deserialize user data - version 0"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::string log;
    UserProfile &p = reloadFrom(c.bytes, log);
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    EXPECT_FALSE(p.isLoaded());
    EXPECT_EQ(p.levelsUnlocked(), 1u);
    // A made id, not the one after the version.
    EXPECT_EQ(narrow(p.playerId()).rfind("Palm_", 0), 0u);
    EXPECT_NE(narrow(p.playerId()), "Palm_x");
  }
}

// A later game's profile: not read as this one's, and never written over.
TEST_F(UserProfileTest, AFileOfANewerVersionIsKept) {
  std::string newer = userFile().bytes;
  newer[0] = 3;
  folder.write("user.bin", newer);
  testing::internal::CaptureStderr();
  UserProfile &p = reload();
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("version 3 is newer than this game's 2"), std::string::npos) << log;
  EXPECT_FALSE(p.isLoaded());
  EXPECT_EQ(p.levelsUnlocked(), 1u);
  EXPECT_NE(narrow(p.playerId()), "Palm_stored");
  EXPECT_FALSE(coords().m_stamp.known);
  p.setLevelsUnlocked(5);
  p.archiveCampaign();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(p.save());
  log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Cannot save"), std::string::npos) << log;
  EXPECT_NE(log.find("newer version"), std::string::npos) << log;
  EXPECT_EQ(folder.read("user.bin"), newer);
  // Not damaged: nothing is moved aside.
  EXPECT_FALSE(folder.exists("user.bin.damaged"));
  // The rest of what the game keeps is still saved.
  EXPECT_TRUE(folder.exists("savedCampaigns.bin"));
}

// A refused file is moved aside at once, so that the first save cannot
// write over the levels, scores and player id it still holds; a file
// refused again at a later start does not replace the first copy.
TEST_F(UserProfileTest, ADamagedFileIsKeptAsideBeforeTheFirstSave) {
  const UserFile file = userFile();
  std::string nan = file.bytes;
  putFloat(nan, file.calibration, std::numeric_limits<float>::quiet_NaN());
  std::string version0 = file.bytes;
  putU32(version0, 0, 0);
  struct Case {
    const char *name;
    std::string folder;
    std::string bytes;
  };
  const Case cases[] = {{"one NaN", "nan", nan},
                        {"one byte cut", "cut", file.bytes.substr(0, file.bytes.size() - 1)},
                        {"version 0", "zero", version0},
                        {"empty", "empty", ""}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string at = c.folder + "/";
    framework->documents = folder.path(c.folder);
    folder.write(at + "user.bin", c.bytes);
    testing::internal::CaptureStderr();
    UserProfile &p = reload();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Failed to deserialize user data - "), std::string::npos) << log;
    EXPECT_NE(log.find(". It is kept as user.bin.damaged."), std::string::npos) << log;
    EXPECT_FALSE(p.isLoaded());
    EXPECT_FALSE(folder.exists(at + "user.bin"));
    EXPECT_EQ(folder.read(at + "user.bin.damaged"), c.bytes);

    p.setLevelsUnlocked(3);
    ASSERT_TRUE(p.save());
    EXPECT_EQ(folder.read(at + "user.bin"), encoded());
    EXPECT_EQ(folder.read(at + "user.bin.damaged"), c.bytes);

    folder.write(at + "user.bin", c.bytes);
    testing::internal::CaptureStderr();
    reload();
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("It is kept as user.bin.damaged.1."), std::string::npos) << log;
    EXPECT_EQ(folder.read(at + "user.bin.damaged"), c.bytes);
    EXPECT_EQ(folder.read(at + "user.bin.damaged.1"), c.bytes);
  }
}

// When every kept name is taken the damaged file stays where it is, and no
// save writes over it.
TEST_F(UserProfileTest, ADamagedFileThatCannotBeMovedAsideIsNotWrittenOver) {
  const std::string cut = userFile().bytes.substr(0, 100);
  folder.write("user.bin", cut);
  gametest::takeEveryKeptName(folder, "user.bin.damaged");
  testing::internal::CaptureStderr();
  UserProfile &p = reload();
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("It could not be moved aside"), std::string::npos) << log;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(p.save());
  log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Cannot save"), std::string::npos) << log;
  EXPECT_EQ(folder.read("user.bin"), cut);
}

// A record count other than the records stored shifts every field after
// it: the file is refused whole (bytes left over, or too few), kept aside,
// and not taken for a profile that the next save would write over it.
TEST_F(UserProfileTest, ACountThatMisreadsTheFileRefusesItWhole) {
  const UserFile file = userFile();
  auto counted = [&](size_t at, uint16_t count) {
    std::string bytes = file.bytes;
    putU16(bytes, at, count);
    return bytes;
  };
  std::string versionOne = file.bytes;
  putU32(versionOne, 0, 1);
  // A player's file as the game writes it, mostly zeros: with no level
  // records counted, every field after the count reads a value in range.
  UserProfile &player = profile();
  player.setPlayerId(String(L"Palm_stored"));
  player.setLevelsUnlocked(5);
  player.setCampaignScore(1200);
  player.setCampaignInProgress(true);
  coords().setKnownLocation(math::Vector2(-122.25f, 47.5f));
  std::string zeroCounted = encoded();
  putU16(zeroCounted, file.localCount, 0);
  struct Case {
    const char *name;
    std::string bytes;
    const char *reason;
  };
  // What a shifted field reads as depends on the bytes it lands on.
  const char *const shifted = "";
  const Case cases[] = {
      {"a player's file, no level records counted", zeroCounted,
       "file is damaged: it goes on past its last field."},
      {"no level records counted", counted(file.localCount, 0), shifted},
      {"one level record counted", counted(file.localCount, 1), shifted},
      {"one level record too few", counted(file.localCount, 69), shifted},
      {"one level record too many", counted(file.localCount, 71), shifted},
      {"the largest level count", counted(file.localCount, 0xFFFF),
       "file is damaged: the count of levels' own scores is 65535; the "},
      {"no answers counted", counted(file.globalCount, 0), shifted},
      {"one answer too few", counted(file.globalCount, 69), shifted},
      {"one answer too many", counted(file.globalCount, 71), shifted},
      {"a byte past the last field", file.bytes + std::string(1, '\0'),
       "file is damaged: it goes on past its last field."},
      {"version 1 with a calibration", versionOne,
       "file is damaged: it goes on past its last field."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::string log;
    UserProfile &p = reloadFrom(c.bytes, log);
    EXPECT_NE(log.find(std::string("Failed to deserialize user data - ") + c.reason),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("It is kept as user.bin.damaged."), std::string::npos) << log;
    EXPECT_FALSE(p.isLoaded());
    EXPECT_EQ(p.levelsUnlocked(), 1u);
    EXPECT_EQ(p.campaignScore(), 0u);
    ASSERT_TRUE(p.save());
    EXPECT_EQ(folder.read("user.bin.damaged"), c.bytes);
    std::filesystem::remove(folder.path("user.bin.damaged"));
  }
}

// Something in the file's place that does not open (a folder, a pipe) is
// not a missing profile: nothing is loaded, and no save replaces it.
TEST_F(UserProfileTest, AProfileThatDoesNotOpenIsNeverWrittenOver) {
  struct Case {
    const char *name;
    const char *reason;
    void (*make)(const std::string &path);
  };
  const Case cases[] = {
      {"a folder", "it is a folder",
       [](const std::string &path) { std::filesystem::create_directory(path); }},
      {"a pipe", "it is not a regular file",
       [](const std::string &path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.path("user.bin");
    c.make(path);
    testing::internal::CaptureStderr();
    UserProfile &p = reload();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("User profile not read - " + path + " cannot be opened (" + c.reason +
                       "). It is not written over."),
              std::string::npos)
        << log;
    EXPECT_FALSE(p.isLoaded());
    EXPECT_TRUE(p.unopened());
    p.setLevelsUnlocked(4);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(p.save());
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Cannot save " + path + ": the file there cannot be opened; it is kept"),
              std::string::npos)
        << log;
    struct stat status;
    ASSERT_EQ(lstat(path.c_str(), &status), 0);
    EXPECT_FALSE(S_ISREG(status.st_mode));
    EXPECT_FALSE(folder.exists("user.bin.damaged"));
    std::filesystem::remove(path);
  }
}

// Every file of the player's that this run keeps as it is and never writes
// is said at the start, naming it and why, with what of the run is lost: a
// profile of a newer version (a file of random bytes reads so), one that
// does not open, a damaged one that cannot be moved aside, and the same two
// of the finished campaigns. A damaged one moved aside is said too, naming
// why and its copy, which holds it byte for byte. A profile that is missing
// or whole is written: nothing to say. The files stay as they were.
TEST_F(UserProfileTest, EveryFileThisRunWillNotWriteIsSaidWithWhy) {
  const std::string whole = userFile().bytes;
  std::string newer = whole;
  newer[3] = char(0xc5);
  const std::string cut = whole.substr(0, 100), campaigns = savedCampaignsFile(9, 3);
  const std::string profileKept = " is kept as it is, not written: ";
  const std::string lost = "; this run's progress is not saved";
  const std::string campaignsKept = " are kept as they are, not written: ";
  const std::string campaignLost = "; a campaign finished in this run is not saved";
  const std::string newProfile = "; it is kept as <>/user.bin.damaged, and the game starts with "
                                 "a new profile",
                    campaignsAside = "; they are kept as <>/savedCampaigns.bin.damaged, and the "
                                     "list starts empty";
  struct Case {
    const char *name;
    std::function<void(TempFolder &)> make;
    // The lines, the folder's path for "<>".
    std::vector<std::string> said;
    // The lines of the files set aside, "..." for the reader's own reason.
    std::vector<std::string> setAside = {};
  };
  const Case cases[] = {
      {"no files", [](TempFolder &) {}, {}},
      {"whole files",
       [&](TempFolder &f) {
         f.write("user.bin", whole);
         f.write("savedCampaigns.bin", savedCampaignsFile(3, 3));
       },
       {}},
      {"damaged files moved aside",
       [&](TempFolder &f) {
         f.write("user.bin", cut);
         f.write("savedCampaigns.bin", campaigns);
       },
       {},
       {"the profile <>/user.bin is refused (file is ..." + newProfile,
        "the finished campaigns <>/savedCampaigns.bin are refused (damaged: the count of finished "
        "campaigns is 9; the 174 bytes that follow are 3 records)" +
            campaignsAside}},
      {"an empty profile moved aside",
       [&](TempFolder &f) { f.write("user.bin", ""); },
       {},
       {"the profile <>/user.bin is refused (file exists but is empty)" + newProfile}},
      {"a profile of a newer version",
       [&](TempFolder &f) { f.write("user.bin", newer); },
       {"the profile <>/user.bin" + profileKept +
        "its version is 3305111554, newer than this game's 2" + lost}},
      {"a folder in each file's place",
       [](TempFolder &f) {
         std::filesystem::create_directory(f.path("user.bin"));
         std::filesystem::create_directory(f.path("savedCampaigns.bin"));
       },
       {"the profile <>/user.bin" + profileKept + "it cannot be opened (it is a folder)" + lost,
        "the finished campaigns <>/savedCampaigns.bin" + campaignsKept +
            "it cannot be opened (it is a folder)" + campaignLost}},
      // Which a save would otherwise replace with the run's list.
      {"a pipe in the finished campaigns' place",
       [](TempFolder &f) { ASSERT_EQ(mkfifo(f.path("savedCampaigns.bin").c_str(), 0600), 0); },
       {"the finished campaigns <>/savedCampaigns.bin" + campaignsKept +
        "it cannot be opened (it is not a regular file)" + campaignLost}},
      {"damaged files that cannot be moved aside",
       [&](TempFolder &f) {
         f.write("user.bin", cut);
         f.write("savedCampaigns.bin", campaigns);
         gametest::takeEveryKeptName(f, "user.bin.damaged");
         gametest::takeEveryKeptName(f, "savedCampaigns.bin.damaged");
       },
       {"the profile <>/user.bin" + profileKept + "it is refused (file is ",
        "the finished campaigns <>/savedCampaigns.bin" + campaignsKept +
            "it is refused (damaged: the count of finished campaigns is 9; the 174 bytes that "
            "follow are 3 records) and could not be moved aside (1000 copies are kept already)" +
            campaignLost}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder documents;
    framework->documents = documents.path();
    c.make(documents);
    std::map<std::string, std::string> before;
    for (const char *name : {"user.bin", "savedCampaigns.bin"})
      if (std::filesystem::is_regular_file(documents.path(name)))
        before[name] = documents.read(name);
    testing::internal::CaptureStderr();
    UserProfile &p = reload();
    const std::vector<String> setAside = p.filesSetAside();
    const std::vector<String> said = p.filesNotWritten();
    p.localCampaign().setScore(700);
    p.archiveCampaign();
    p.save();
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(said.size(), c.said.size());
    for (size_t i = 0; i < said.size(); ++i) {
      std::string expected = c.said[i];
      expected.replace(expected.find("<>"), 2, documents.path());
      // A refusal's own reason is the log's; the line begins with it.
      EXPECT_EQ(narrow(said[i]).rfind(expected, 0), 0u) << narrow(said[i]);
    }
    auto saysOf = [&](const char *start) {
      for (const std::string &line : c.said)
        if (line.rfind(start, 0) == 0)
          return true;
      return false;
    };
    EXPECT_EQ(p.keptAsItIs(), saysOf("the profile"));
    // A file set aside: said once, and its copy holds it byte for byte.
    ASSERT_EQ(setAside.size(), c.setAside.size());
    for (size_t i = 0; i < setAside.size(); ++i) {
      std::string expected = c.setAside[i];
      for (size_t at; (at = expected.find("<>")) != std::string::npos;)
        expected.replace(at, 2, documents.path());
      const std::string line = narrow(setAside[i]);
      const size_t any = expected.find("...");
      if (any == std::string::npos) {
        EXPECT_EQ(line, expected);
      } else {
        const std::string tail = expected.substr(any + 3);
        EXPECT_EQ(line.rfind(expected.substr(0, any), 0), 0u) << line;
        EXPECT_TRUE(line.size() >= tail.size() && line.substr(line.size() - tail.size()) == tail)
            << line;
      }
    }
    for (const char *name : {"user.bin", "savedCampaigns.bin"}) {
      const bool aside = std::any_of(c.setAside.begin(), c.setAside.end(), [&](const auto &line) {
        return line.find(std::string("<>/") + name + " ") != std::string::npos;
      });
      if (aside) {
        EXPECT_EQ(documents.read(std::string(name) + ".damaged"), before[name]) << name;
      }
    }
    EXPECT_EQ(p.refused(), before.count("user.bin") &&
                               (before["user.bin"] == cut || before["user.bin"].empty()));
    // What is said not written stays as it was, the archived campaign and
    // the profile saved over it.
    if (before.count("user.bin") && saysOf("the profile")) {
      EXPECT_EQ(documents.read("user.bin"), before["user.bin"]);
    }
    if (before.count("savedCampaigns.bin") && saysOf("the finished campaigns")) {
      EXPECT_EQ(documents.read("savedCampaigns.bin"), before["savedCampaigns.bin"]);
    }
    struct stat status;
    if (saysOf("the finished campaigns") && !before.count("savedCampaigns.bin")) {
      ASSERT_EQ(lstat(documents.path("savedCampaigns.bin").c_str(), &status), 0);
      EXPECT_FALSE(S_ISREG(status.st_mode));
    }
  }
}

// A save that should write a file and cannot (here a folder put in each
// file's place after the start read them) says which, with the system's
// reason and what of the run is lost, for the end of the run to tell the
// player; a file kept as it is is said at the start instead, and a save
// that writes all it must says nothing.
TEST_F(UserProfileTest, AFileTheSaveCouldNotWriteIsSaidWithTheSystemsReason) {
  TempFolder documents;
  framework->documents = documents.path();
  documents.write("user.bin", userFile().bytes);
  documents.write("savedCampaigns.bin", savedCampaignsFile(3, 3));
  testing::internal::CaptureStderr();
  UserProfile &p = reload();
  ASSERT_TRUE(p.filesNotWritten().empty());
  p.localCampaign().setScore(700);
  p.archiveCampaign();
  for (const char *name : {"user.bin", "savedCampaigns.bin"}) {
    std::filesystem::remove(documents.path(name));
    std::filesystem::create_directory(documents.path(name));
  }
  EXPECT_FALSE(p.save());
  std::vector<String> said = p.filesNotSaved();
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(narrow(said[0]), "the finished campaigns " + documents.path("savedCampaigns.bin") +
                                 " could not be written (not a regular file): a campaign "
                                 "finished in this run is not saved; the file there is kept as "
                                 "it was");
  EXPECT_EQ(narrow(said[1]), "the profile " + documents.path("user.bin") +
                                 " could not be written (not a regular file): this run's "
                                 "progress is not saved; the file there is kept as it was");
  // Once the files can be written, both are, and nothing is said.
  for (const char *name : {"user.bin", "savedCampaigns.bin"})
    std::filesystem::remove(documents.path(name));
  EXPECT_TRUE(p.save());
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(p.filesNotSaved().empty());
  EXPECT_TRUE(documents.exists("user.bin"));
  EXPECT_NE(documents.read("savedCampaigns.bin"), savedCampaignsFile(3, 3));
}

// Every yes or no of the user file (each field its reader names a flag),
// stored as 2 or 255, is damage: taken as yes it would be written back as
// 1, changing the file it was read from. The posting answer past its last
// is one the game never gives. Each refuses the file naming the field and
// the byte, and the file is kept aside.
TEST_F(UserProfileTest, AFlagOrAnAnswerPastItsLastRefusesTheFileNamingIt) {
  const UserFile file = userFile();
  savedtest::NotingBuffer noted;
  savedtest::fill(noted, file.bytes);
  ASSERT_TRUE(profile().readFrom(noted));
  // The first place of each field, and what a damaged byte there is said as.
  std::map<std::wstring, uint32_t> first;
  for (const auto &[at, field] : noted.places())
    first.emplace(field, at);
  struct Byte {
    std::wstring field;
    uint32_t at;
    uint8_t value;
    std::string said;
  };
  std::vector<Byte> bytes;
  for (const auto &[field, at] : first) {
    const std::string name = savedtest::utf8(String(field.c_str()));
    if (field.find(L"flag") != std::wstring::npos)
      for (uint8_t value : {uint8_t(2), uint8_t(255)})
        bytes.push_back(
            {field, at, value, name + " is " + std::to_string(value) + ", neither 0 nor 1"});
  }
  for (uint8_t value : {uint8_t(3), uint8_t(255)})
    bytes.push_back({L"the posting answer", uint32_t(file.postScores), value,
                     "the posting answer is " + std::to_string(value) + ", past its last, 2"});
  for (const wchar_t *flag :
       {L"a score's posted flag", L"a ranking's known flag", L"the player's location flag",
        L"the campaign-in-progress flag", L"the sound flag"})
    EXPECT_EQ(first.count(flag), 1u)
        << "no flag is read as \"" << savedtest::utf8(String(flag)) << "\"";
  EXPECT_EQ(first.at(L"the posting answer"), file.postScores);
  for (const Byte &b : bytes) {
    SCOPED_TRACE(b.said);
    std::string damaged = file.bytes;
    ASSERT_LE(uint8_t(damaged[b.at]), 2u);
    damaged[b.at] = char(b.value);
    std::string log;
    UserProfile &p = reloadFrom(damaged, log);
    EXPECT_NE(log.find("Failed to deserialize user data - file is damaged: " + b.said),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("It is kept as user.bin.damaged."), std::string::npos) << log;
    EXPECT_FALSE(p.isLoaded());
    EXPECT_EQ(folder.read("user.bin.damaged"), damaged);
    std::filesystem::remove(folder.path("user.bin.damaged"));
  }
}

// Every prefix of a good file is refused, and refusing it changes nothing:
// not the profile, not the player's location, not the sound. Each names
// the field the file ends inside, or the count whose records it cannot
// hold.
TEST_F(UserProfileTest, EveryTruncationIsRefusedWhole) {
  std::string whole = userFile().bytes;
  UserProfile &p = profile();
  p.setLevelsUnlocked(2);
  coords().setKnownLocation(math::Vector2(1.0f, 2.0f));
  audio::Player::instance().setMuted(false);
  std::string before = encoded();
  testing::internal::CaptureStderr();
  size_t refused = 0;
  for (size_t keep = 0; keep < whole.size(); ++keep) {
    file::BufferBinary bytes;
    bytes.receiveBytes(whole.data(), uint32_t(keep));
    bytes.seek(0);
    if (p.readFrom(bytes))
      continue;
    ++refused;
    const std::string said = savedtest::utf8(file::savedRefusal());
    if (keep > 0) {
      EXPECT_TRUE(said.find(" is cut short: the file ") != std::string::npos ||
                  said.find(" bytes left hold at most ") != std::string::npos)
          << keep << ": " << said;
    }
  }
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(refused, whole.size());
  EXPECT_FALSE(p.isLoaded());
  EXPECT_EQ(encoded(), before);
  EXPECT_EQ(coords().m_location.x, 1.0f);
  EXPECT_FALSE(audio::Player::instance().muted());
  EXPECT_NE(log.find("Failed to deserialize user data - file is damaged: the version is cut "
                     "short: the file holds 3 of its 4 bytes."),
            std::string::npos);
  EXPECT_NE(log.find("Failed to deserialize user data - file is damaged: the sound flag is cut "
                     "short: the file holds 0 of its 1 bytes."),
            std::string::npos);
  EXPECT_EQ(log.find("cut short or damaged"), std::string::npos);

  // From the file: the defaults stay and a player id is made.
  folder.write("user.bin", whole.substr(0, whole.size() - 1));
  testing::internal::CaptureStderr();
  UserProfile &q = reload();
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(q.isLoaded());
  EXPECT_EQ(q.levelsUnlocked(), 1u);
  EXPECT_EQ(q.localLevel(0)->m_score, 0u);
  EXPECT_NE(narrow(q.playerId()), "Palm_stored");
}

// A number the game never writes marks the file as damaged: no NaN or
// infinity reaches the game, to be saved back.
TEST_F(UserProfileTest, AFileWithANumberOutOfRangeIsRefusedAsDamaged) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  UserFile file = userFile();
  struct Case {
    const char *name;
    size_t at;
    float value;
  };
  const Case cases[] = {
      {"calibration NaN", file.calibration, nan},
      {"calibration infinite", file.calibration, -inf},
      {"calibration past a half turn", file.calibration, 180.5f},
      {"a level's longitude NaN", file.firstLocalLocation, nan},
      {"a level's latitude past the pole", file.firstLocalLocation + 4, 90.5f},
      {"an answer's angle negative", file.firstGlobalAngle, -0.5f},
      {"an answer's angle past pi", file.firstGlobalAngle, 3.2f},
      {"an answer's angle NaN", file.firstGlobalAngle, nan},
      {"the last answer's first place infinite", file.lastGlobalFirstLocation, inf},
      {"the campaign's location NaN", file.campaignLocation + 4, nan},
      {"the player's longitude past 180", file.playerLocation, 181.0f},
      {"the player's latitude NaN", file.playerLocation + 4, nan},
  };
  audio::Player::instance().setMuted(false);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = file.bytes;
    putFloat(bytes, c.at, c.value);
    folder.write("user.bin", bytes);
    testing::internal::CaptureStderr();
    UserProfile &p = reload();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Failed to deserialize user data - file is"), std::string::npos) << log;
    EXPECT_NE(log.find("damaged"), std::string::npos) << log;
    EXPECT_FALSE(p.isLoaded());
    EXPECT_EQ(p.calibrationAngle(), 0.0f);
    EXPECT_EQ(p.levelsUnlocked(), 1u);
    EXPECT_FALSE(coords().m_stamp.known);
    EXPECT_FALSE(audio::Player::instance().muted());
  }
  // The id's width tag is 0, 1 or 2.
  std::string bytes = file.bytes;
  bytes[file.idWidth] = 7;
  folder.write("user.bin", bytes);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(reload().isLoaded());
  testing::internal::GetCapturedStderr();
}

// Every float of the file is taken only within the range play leaves it in:
// outside it, or not a number, the file is refused, naming the field and the
// record it lies in, and kept aside; at either end it is taken and saved
// back as it was read.
TEST_F(UserProfileTest, EveryFloatIsTakenOnlyWithinTheRangePlayLeavesItIn) {
  const UserFile file = userFile();
  // The running campaign's answer follows its score, place, posted flag and
  // last level; in an answer the angle follows the rank, the blocking place
  // the angle, and the first place the blocking rank and score.
  const size_t campaignAngle = file.campaignLocation + 8 + 1 + 2 + 4;
  const float pi = 3.14159274f;
  struct Field {
    const char *name;
    const char *where;
    size_t at;
    float low, high;
  };
  const Field fields[] = {
      {"a score's longitude", "level 1's own score", file.firstLocalLocation, -180, 180},
      {"a score's latitude", "level 1's own score", file.firstLocalLocation + 4, -90, 90},
      {"a ranking's angle", "level 1's ranking", file.firstGlobalAngle, 0, pi},
      {"a ranking's blocking-score longitude", "level 1's ranking", file.firstGlobalAngle + 4, -180,
       180},
      {"a ranking's blocking-score latitude", "level 1's ranking", file.firstGlobalAngle + 8, -90,
       90},
      {"a ranking's first-place longitude", "level 1's ranking", file.firstGlobalAngle + 20, -180,
       180},
      {"a ranking's first-place latitude", "level 70's ranking", file.lastGlobalFirstLocation + 4,
       -90, 90},
      {"a score's longitude", "the campaign's own score", file.campaignLocation, -180, 180},
      {"a score's latitude", "the campaign's own score", file.campaignLocation + 4, -90, 90},
      {"a ranking's angle", "the campaign's ranking", campaignAngle, 0, pi},
      {"a ranking's blocking-score latitude", "the campaign's ranking", campaignAngle + 8, -90, 90},
      {"a ranking's first-place longitude", "the campaign's ranking", campaignAngle + 20, -180,
       180},
      {"the player's longitude", nullptr, file.playerLocation, -180, 180},
      {"the player's latitude", nullptr, file.playerLocation + 4, -90, 90},
      {"the calibration angle", nullptr, file.calibration, -180, 180},
  };
  for (const Field &field : fields)
    for (float value : savedFloatProbes(field.low, field.high)) {
      SCOPED_TRACE(std::string(field.name) + " (" + (field.where ? field.where : "") + ") " +
                   std::to_string(value));
      std::string bytes = file.bytes;
      putFloat(bytes, field.at, value);
      std::string log;
      UserProfile &p = reloadFrom(bytes, log);
      if (value >= field.low && value <= field.high) {
        EXPECT_TRUE(p.isLoaded()) << log;
        ASSERT_TRUE(p.save());
        EXPECT_EQ(folder.read("user.bin"), bytes);
        continue;
      }
      const std::string said =
          std::string("Failed to deserialize user data - file is damaged: ") + field.name + " is ";
      EXPECT_NE(log.find(said), std::string::npos) << log;
      if (field.where) {
        EXPECT_NE(log.find(std::string("(in ") + field.where + ")."), std::string::npos) << log;
      }
      EXPECT_NE(log.find("It is kept as user.bin.damaged."), std::string::npos) << log;
      EXPECT_FALSE(p.isLoaded());
      EXPECT_EQ(folder.read("user.bin.damaged"), bytes);
      std::filesystem::remove(folder.path("user.bin.damaged"));
    }
}

// A posting answer is one of three: another is a byte the game never
// writes, refused naming it (it was read as not asked, which the next save
// wrote over it). The three are taken.
TEST_F(UserProfileTest, AnUnknownPostingAnswerIsRefusedNamingIt) {
  for (uint8_t stored :
       {uint8_t(0), uint8_t(1), uint8_t(2), uint8_t(3), uint8_t(7), uint8_t(255)}) {
    SCOPED_TRACE(int(stored));
    UserFile file = userFile();
    file.bytes[file.postScores] = char(stored);
    std::string log;
    UserProfile &p = reloadFrom(file.bytes, log);
    EXPECT_EQ(p.isLoaded(), stored <= 2);
    if (stored <= 2) {
      EXPECT_EQ(p.postScoresPermission(), stored);
      continue;
    }
    EXPECT_NE(log.find("Failed to deserialize user data - file is damaged: the posting answer is " +
                       std::to_string(stored) +
                       ", past its last, 2. It is kept as "
                       "user.bin.damaged."),
              std::string::npos)
        << log;
    std::filesystem::remove(folder.path("user.bin.damaged"));
  }
}

TEST_F(UserProfileTest, AStoredIdIsKept) {
  folder.write("user.bin", handMade(0, 1, 0));
  EXPECT_EQ(narrow(reload().playerId()), "Palm_stored");
}

TEST_F(UserProfileTest, SavingReplacesTheFileWholeOrReportsAndWritesNothing) {
  folder.write("user.bin", "old contents");
  ASSERT_TRUE(profile().save());
  EXPECT_EQ(folder.read("user.bin"), encoded());
  // Nothing else is left in the folder.
  size_t files = 0;
  for (const auto &entry : std::filesystem::directory_iterator(folder.path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1u);

  framework->documents = folder.path("missing");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(profile().save());
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Cannot save"), std::string::npos) << log;
  EXPECT_FALSE(folder.exists("missing"));
}

// What a load would refuse is never saved: a value that is not a number (or
// lies off the globe) goes as none, and the file loads again whole.
TEST_F(UserProfileTest, AValueThatIsNotANumberIsNeverSaved) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char *name;
    void (*spoil)(UserProfile &, GlobalCoords &);
    bool (*saved)(const UserProfile &, const GlobalCoords &);
  };
  const Case cases[] = {
      {"calibration NaN", [](UserProfile &p, GlobalCoords &) { p.setCalibrationAngle(nan); },
       [](const UserProfile &p, const GlobalCoords &) { return p.calibrationAngle() == 0.0f; }},
      {"calibration past a half turn",
       [](UserProfile &p, GlobalCoords &) { p.setCalibrationAngle(200.0f); },
       [](const UserProfile &p, const GlobalCoords &) { return p.calibrationAngle() == 0.0f; }},
      {"a level's place NaN",
       [](UserProfile &p, GlobalCoords &) { p.localLevel(4)->m_location = math::Vector2(nan, 3); },
       [](const UserProfile &p, const GlobalCoords &) {
         return p.localLevel(4)->m_location.x == 0.0f && p.localLevel(4)->m_score == 40;
       }},
      {"the campaign's place infinite",
       [](UserProfile &p, GlobalCoords &) { p.localCampaign().m_location.y = -inf; },
       [](const UserProfile &p, const GlobalCoords &) {
         return p.localCampaign().m_location.y == 0.0f;
       }},
      {"an answer's angle NaN",
       [](UserProfile &p, GlobalCoords &) { p.globalLevel(2)->m_answer.angle = nan; },
       [](const UserProfile &p, const GlobalCoords &) {
         return !p.globalLevel(2)->m_stamp.known && p.globalLevel(1)->m_stamp.known;
       }},
      {"the player's place NaN",
       [](UserProfile &, GlobalCoords &c) { c.setKnownLocation(math::Vector2(1, nan)); },
       [](const UserProfile &, const GlobalCoords &c) { return !c.m_stamp.known; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    UserProfile::destroy();
    coords().m_stamp.clear();
    UserProfile &p = profile();
    p.setLevelsUnlocked(6);
    p.localLevel(4)->m_score = 40;
    p.globalLevel(1)->setAnswer(ScoreRank());
    p.globalLevel(2)->setAnswer(ScoreRank());
    c.spoil(p, coords());
    ASSERT_TRUE(p.save());
    coords().m_stamp.clear();
    testing::internal::CaptureStderr();
    UserProfile &q = reload();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(q.isLoaded()) << log;
    EXPECT_EQ(q.levelsUnlocked(), 6u);
    EXPECT_TRUE(c.saved(q, coords()));
  }
}

// Level progress and options.

TEST_F(UserProfileTest, LevelProgress) {
  UserProfile &p = profile();
  p.unlockLevel(4);
  EXPECT_EQ(p.levelsUnlocked(), 5u);
  p.unlockLevel(2);
  EXPECT_EQ(p.levelsUnlocked(), 5u);
  p.selectLevel(9);
  EXPECT_EQ(p.currentLevel(), 9u);
  EXPECT_EQ(p.levelsUnlocked(), 10u);
  EXPECT_FALSE(p.showsTutorial());
  p.completeLevel(9);
  EXPECT_EQ(p.levelsCompleted(), 10u);
  EXPECT_EQ(p.campaignLevel(), 10u);
  p.completeLevel(3);
  EXPECT_EQ(p.levelsCompleted(), 10u);
  // The campaign never moves past the last level.
  p.completeLevel(69);
  EXPECT_EQ(p.campaignLevel(), 4u);
  p.beginCampaign();
  EXPECT_TRUE(p.campaignInProgress());
  EXPECT_EQ(p.campaignLevel(), 9u);
}

TEST_F(UserProfileTest, SelectingTheLevelBeforeOrAfterGoesRoundTheEnds) {
  UserProfile &p = profile();
  p.selectPreviousLevel();
  EXPECT_EQ(p.currentLevel(), 69u);
  EXPECT_EQ(p.levelsUnlocked(), 70u);
  p.selectPreviousLevel();
  EXPECT_EQ(p.currentLevel(), 68u);
  p.selectNextLevel();
  p.selectNextLevel();
  EXPECT_EQ(p.currentLevel(), 0u);
  p.selectNextLevel();
  EXPECT_EQ(p.currentLevel(), 1u);
}

TEST_F(UserProfileTest, ANewScoreMustBePostedAgain) {
  UserProfile &p = profile();
  p.localLevel(5)->m_posted = true;
  p.globalLevel(5)->setAnswer(ScoreRank());
  p.globalLevel(6)->setAnswer(ScoreRank());
  p.localLevel(5)->setScore(300);
  EXPECT_FALSE(p.localLevel(5)->m_posted);
  EXPECT_FALSE(p.globalLevel(5)->m_stamp.known);
  EXPECT_TRUE(p.globalLevel(6)->m_stamp.known);
  p.globalCampaign().setAnswer(ScoreRank());
  p.localCampaign().setScore(10);
  EXPECT_FALSE(p.globalCampaign().m_stamp.known);
}

// A way into a level notes what it changes of the player's state; the next
// start keeps the changes, or, refused, puts back each part still as the
// way left it, once, and only for the level the way chose.
TEST_F(UserProfileTest, ARefusedStartPutsBackWhatItsWayChangedAndNoMore) {
  using Step = std::function<void(UserProfile &)>;
  struct Case {
    const char *name;
    // After the way's changes, up to the start.
    Step meanwhile;
    // The start's outcome, and anything after.
    Step outcome;
    uint32_t current, unlocked, campaignScore;
    bool posted;
    int32_t answerRank;
    bool answerKnown;
  };
  ScoreRank later;
  later.rank = 9;
  const Case cases[] = {
      {"refused", {}, [](UserProfile &p) { p.levelRefused(7); }, 3, 5, 1000, true, 7, true},
      {"begun, then refused at another try",
       {},
       [](UserProfile &p) {
         p.levelStarted();
         p.levelRefused(7);
       },
       7,
       8,
       0,
       false,
       7,
       false},
      {"another level refused, then this one",
       {},
       [](UserProfile &p) {
         p.levelRefused(6);
         p.levelRefused(7);
       },
       7,
       8,
       0,
       false,
       7,
       false},
      {"refused twice, the player having chosen the level again in between",
       {},
       [](UserProfile &p) {
         p.levelRefused(7);
         p.selectLevel(7);
         p.levelRefused(7);
       },
       7,
       8,
       1000,
       true,
       7,
       true},
      {"refused after the server answered about the campaign",
       [&later](UserProfile &p) { p.globalCampaign().setAnswer(later); },
       [](UserProfile &p) { p.levelRefused(7); }, 3, 5, 1000, true, 9, true},
      {"a newer way's level refused",
       [](UserProfile &p) { p.prepareStart([&p] { p.selectLevel(4); }); },
       [](UserProfile &p) { p.levelRefused(4); }, 7, 8, 0, false, 7, false},
  };
  UserProfile &p = profile();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    p.setLevelsUnlocked(5);
    p.setCurrentLevel(3);
    p.setCampaignInProgress(true);
    p.setCampaignLevel(3);
    p.localCampaign().m_score = 1000;
    p.localCampaign().m_posted = true;
    ScoreRank answer;
    answer.rank = 7;
    p.globalCampaign().setAnswer(answer);
    // Tester options' Next Level far ahead: the campaign's score cleared
    // (its answer forgotten with it), the level opened and made current.
    p.prepareStart([&p] {
      p.localCampaign().setScore(0);
      p.selectLevel(7);
    });
    if (c.meanwhile)
      c.meanwhile(p);
    c.outcome(p);
    EXPECT_EQ(p.currentLevel(), c.current);
    EXPECT_EQ(p.levelsUnlocked(), c.unlocked);
    EXPECT_EQ(p.campaignScore(), c.campaignScore);
    EXPECT_EQ(p.localCampaign().m_posted, c.posted);
    EXPECT_EQ(p.globalCampaign().m_answer.rank, c.answerRank);
    EXPECT_EQ(p.globalCampaign().m_stamp.known, c.answerKnown);
    // Untouched by the way: the campaign in progress.
    EXPECT_TRUE(p.campaignInProgress());
    EXPECT_EQ(p.campaignLevel(), 3u);
    p.levelStarted();
  }
}

TEST_F(UserProfileTest, AStoredPostingAnswerWinsOverOneForThisRun) {
  UserProfile &p = profile();
  p.setPostScoresPermission(UserProfile::REFUSED, false);
  EXPECT_EQ(p.postScoresPermission(), uint32_t(UserProfile::REFUSED));
  EXPECT_EQ(p.postScoresSaved(), 0u);
  p.setPostScoresPermission(UserProfile::ALLOWED, true);
  EXPECT_EQ(p.postScoresPermission(), uint32_t(UserProfile::ALLOWED));
  ASSERT_TRUE(p.save());
  EXPECT_EQ(reload().postScoresPermission(), uint32_t(UserProfile::ALLOWED));
}

// A whole kind of fault: each byte of a user file as the game writes it
// (every level scored, placed and answered, a campaign running, the
// location known, the options set) and of its finished campaigns, damaged
// each of four ways, is either taken or refused naming what was wrong,
// never with no reason of its own (the bare "cut short or damaged"). A
// version made newer than the game's is kept, not read. Fails listing, by
// the field read last before it, each byte refused naming nothing.
TEST_F(UserProfileTest, EveryByteDamagedIsTakenOrRefusedNamingTheField) {
  UserProfile &p = profile();
  p.setPlayerId(String(L"Palm_abc"));
  p.setLevelsUnlocked(40);
  p.setCurrentLevel(33);
  p.setLevelsCompleted(39);
  for (uint32_t i = 0; i < p.localLevelCount(); ++i) {
    LocalLevelData &own = *p.localLevel(i);
    own.m_score = 1000 + 37 * i;
    own.m_location = math::Vector2(float(i) * 2.5f - 90.0f, 45.0f - float(i));
    own.m_posted = i % 2 == 0;
    ScoreRank answer;
    answer.rank = int32_t(i + 1);
    answer.angle = 0.02f * float(i);
    answer.blockingLocation = math::Vector2(-float(i), 10.5f);
    answer.blockingRank = int32_t(i);
    answer.blockingScore = int32_t(2000 + i);
    answer.firstLocation = math::Vector2(170.0f, -float(i) * 0.5f);
    answer.firstScore = 90000;
    if (i % 3 != 2)
      p.globalLevel(i)->setAnswer(answer);
  }
  p.localCampaign().m_score = 9100;
  p.localCampaign().m_lastLevel = 38;
  p.localCampaign().m_location = math::Vector2(12.5f, -3.0f);
  p.setCampaignInProgress(true);
  p.setCampaignLevel(39);
  p.setSoundEnabled(false);
  p.setPostScoresSaved(UserProfile::REFUSED);
  p.setCalibrationAngle(-20.0f);
  coords().setKnownLocation(math::Vector2(-122.25f, 47.5f));
  const std::string user = encoded();
  // Two finished campaigns, one with its place and an answer.
  for (uint32_t score : {1500u, 2700u}) {
    p.localCampaign().setScore(score);
    p.archiveCampaign();
  }
  ScoreRank answer;
  answer.rank = 4;
  answer.blockingLocation = math::Vector2(3.0f, 4.0f);
  p.editSavedCampaign(1)->setAnswer(answer);
  const std::string campaigns = savedEncoded();
  ASSERT_EQ(campaigns.size(), 4u + 2 * SavedCampaignData::FileBytes);

  struct File {
    const char *name;
    const std::string &bytes;
    bool (*read)(UserProfile &, file::ByteProducer &);
  };
  const File files[] = {
      {"user.bin", user, [](UserProfile &q, file::ByteProducer &in) { return q.readFrom(in); }},
      {"savedCampaigns.bin", campaigns,
       [](UserProfile &q, file::ByteProducer &in) { return q.readSavedCampaigns(in); }},
  };
  file::BufferBinary in;
  testing::internal::CaptureStderr();
  for (const File &f : files) {
    SCOPED_TRACE(f.name);
    savedtest::fill(in, f.bytes);
    ASSERT_TRUE(f.read(p, in));
    const bool isUser = &f.bytes == &user;
    const uint32_t refused = savedtest::damageEveryByte(
        f.bytes,
        [&](const std::string &bytes) {
          savedtest::fill(in, bytes);
          return f.read(p, in);
        },
        [&](const std::string &bytes) {
          uint32_t version = 0;
          std::memcpy(&version, bytes.data(), 4);
          return !(isUser && version > UserProfile::FileVersion);
        });
    EXPECT_GT(refused, 0u);
  }
  testing::internal::GetCapturedStderr();
}
