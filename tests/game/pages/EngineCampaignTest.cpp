// What the engine leaves in the player's own profile over a campaign: the
// running total and its last level, and where the campaign goes on.

#include "FrontEndWorld.h"

using namespace enginetest;

TEST_F(EngineTest, TheCampaignAddsEachTotalAndTakesTheLevelsBackOut) {
  engine->setMode(Engine::CAMPAIGN);
  complete(0, 400);
  EXPECT_TRUE(profile().campaignInProgress());
  EXPECT_EQ(profile().localCampaign().m_score, 400u);
  EXPECT_EQ(profile().localCampaign().m_lastLevel, 0u);
  EXPECT_EQ(profile().campaignLevel(), 1u);
  complete(1, 250);
  EXPECT_EQ(profile().localCampaign().m_score, 650u);
  EXPECT_EQ(profile().localCampaign().m_lastLevel, 1u);

  engine->undoCampaignScore();
  EXPECT_EQ(profile().localCampaign().m_score, 400u);
  // Never below nothing.
  engine->staged()->points = 1000;
  engine->undoCampaignScore();
  EXPECT_EQ(profile().localCampaign().m_score, 0u);
}

TEST_F(EngineTest, SingleLevelsLeaveTheCampaignAlone) {
  engine->setMode(Engine::SINGLE_LEVEL);
  profile().localCampaign().m_score = 70;
  complete(4, 300);
  EXPECT_EQ(profile().localCampaign().m_score, 70u);
  EXPECT_FALSE(profile().campaignInProgress());
  EXPECT_EQ(profile().campaignLevel(), 0u);
  engine->undoCampaignScore();
  EXPECT_EQ(profile().localCampaign().m_score, 70u);
}
