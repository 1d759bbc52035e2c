// The score records on their own: their file layouts, the stamp's age and
// what changing a finished campaign's score or place does to its answer.

#include "support/FrameworkTestSupport.h"
#include "tumblix/scores/GlobalData.h"
#include "tumblix/scores/LocalData.h"

#include <cstring>

namespace {

using ScoreRecordsTest = testing_support::FrameworkTest;

} // namespace

// The last level is stored in 16 bits inside a 15-byte record, so 70000 reads back as 70000 -
// 65536 = 4464.
TEST_F(ScoreRecordsTest, ACampaignsLastLevelKeepsItsLow16Bits) {
  LocalCampaignData campaign;
  campaign.m_score = 12;
  campaign.m_lastLevel = 70000;
  file::BufferBinary bytes;
  campaign.write(bytes);
  ASSERT_EQ(bytes.size(), 15u);
  bytes.seek(0);
  LocalCampaignData read;
  read.read(bytes);
  EXPECT_EQ(read.m_lastLevel, 70000u & 0xFFFFu);
  EXPECT_EQ(read.m_score, 12u);
}

// Fresh from 0 s on the framework's clock until 1200 s, exactly; known after.
TEST_F(ScoreRecordsTest, AnAnswerIsLiveFor1200Seconds) {
  // The answer is given at 0 s. At 1199.5 s and at exactly 1200 s it is still live. At 1200.25 s
  // it is no longer live, but it is still known.
  GlobalLevelData answer(5);
  answer.setAnswer(ScoreRank());
  framework->update(1199.5f);
  EXPECT_TRUE(answer.m_stamp.isLive());
  framework->update(0.5f);
  ASSERT_EQ(framework->totalTime(), 1200.0f);
  EXPECT_TRUE(answer.m_stamp.isLive());
  framework->update(0.25f);
  EXPECT_FALSE(answer.m_stamp.isLive());
  EXPECT_TRUE(answer.m_stamp.known);
}

// setScore and setLocation each forget the answer, so it is set again after each one. After the
// 58-byte round trip the answer reads back as known but not live. reset clears the score, place,
// date and stamp, and sets the angle to the float closest to pi.
TEST_F(ScoreRecordsTest, AFinishedCampaignIs58BytesAndAChangeForgetsItsAnswer) {
  SavedCampaignData saved;
  ScoreRank rank;
  rank.rank = 4;
  saved.setAnswer(rank);
  saved.setScore(2500);
  EXPECT_FALSE(saved.m_stamp.known);
  saved.setAnswer(rank);
  saved.setLocation(math::Vector2(-122.32f, 47.67f));
  EXPECT_TRUE(saved.m_hasLocation);
  EXPECT_FALSE(saved.m_stamp.known);
  saved.setAnswer(rank);
  saved.m_year = 2010;
  saved.m_month = 11;
  saved.m_day = 31;
  saved.m_hour = 23;
  saved.m_minute = 59;
  file::BufferBinary bytes;
  saved.write(bytes);
  ASSERT_EQ(bytes.size(), 58u);
  bytes.seek(0);
  SavedCampaignData read;
  read.read(bytes);
  EXPECT_EQ(read.m_answer.rank, 4);
  EXPECT_TRUE(read.m_stamp.known);
  EXPECT_FALSE(read.m_stamp.live);
  EXPECT_EQ(read.m_score, 2500u);
  EXPECT_EQ(read.m_location.x, -122.32f);
  EXPECT_TRUE(read.m_hasLocation);
  EXPECT_EQ(read.m_year, 2010u);
  EXPECT_EQ(read.m_month, 11u);
  EXPECT_EQ(read.m_day, 31u);
  EXPECT_EQ(read.m_hour, 23u);
  EXPECT_EQ(read.m_minute, 59u);
  read.reset();
  EXPECT_EQ(read.m_score, 0u);
  EXPECT_FALSE(read.m_hasLocation);
  EXPECT_EQ(read.m_year, 0u);
  EXPECT_FALSE(read.m_stamp.known);
  EXPECT_EQ(read.m_answer.angle, 3.14159274f);
}
