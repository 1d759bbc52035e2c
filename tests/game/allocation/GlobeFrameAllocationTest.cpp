// A frame of the score globe, updated and drawn, allocates nothing once its
// dots are all revealed: the globe spinning with 1000 record dots, the
// player's pin coming round with its label, the first place and the
// blocker, the rings and the pulse, the glow; over the data tree's
// textures, fonts and skeletons, and over a bare database.

#include "DrawingCanvas.h"

#include "framework/CorvaneDatabase.h"
#include "support/AllocationCount.h"
#include "support/IdleFrame.h"
#include "text/FormattedText.h"
#include "tumblix/scores/Globe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using video::Globe;

// 1000 records spread over the sphere, the player's pin with a score and
// the rank with both other pins shown.
Globe &globeWithRank() {
  Globe::destroy();
  Globe &globe = Globe::instance();
  static math::Vector2 places[1000];
  for (int i = 0; i < 1000; ++i)
    places[i] = math::Vector2(std::fmod(float(i) * 137.5f, 360.0f) - 180.0f,
                              std::asin(float(i) / 500.0f - 0.999f) * 57.29578f);
  globe.setRecords(places, 1000, Globe::RECORDS_CAMPAIGN, 0);
  // On the far side until the count starts: its label is first drawn in a
  // counted frame.
  globe.placeOwnPin(math::Vector2(-77.0f, 0.0f));
  globe.pin(0).score = 4200;
  globe.showRank(true, 3, 0.2f, 2, math::Vector2(20.0f, 40.0f), math::Vector2(-70.0f, 30.0f));
  globe.setView(Globe::VIEW_OWN);
  globe.startSpin();
  return globe;
}

// The frames after the reveal: their allocations.
long steadyAllocations(video::Canvas &canvas) {
  Globe &globe = globeWithRank();
  const float dt = 1.0f / 30.0f;
  auto frame = [&] {
    globe.update(dt);
    globe.render(canvas);
  };
  // 1000 dots at about 200 a second: five seconds.
  bool shown = false;
  for (int i = 0; i < 160; ++i) {
    frame();
    shown = shown || globe.pin(Globe::VIEW_OWN).position().z >= 0.0f;
  }
  EXPECT_EQ(globe.revealed(), 1000u);
  EXPECT_FALSE(shown) << "the player's pin stayed on the far side";
  // A whole turn of the globe, and many of the pulse.
  bool seen = false;
  allocationCount = 0;
  for (int i = 0; i < 400; ++i) {
    allocationCounting = true;
    frame();
    allocationCounting = false;
    seen = seen || globe.pin(Globe::VIEW_OWN).position().z > 0.5f;
  }
  EXPECT_TRUE(seen) << "the player's pin came round";
  EXPECT_TRUE(globe.spinning());
  EXPECT_GT(globe.visibleRecords().size(), 100u);
  Globe::destroy();
  return allocationCount;
}

} // namespace

TEST(GlobeFrame, ASpinningGlobeOverTheDataTreeAllocatesNothing) {
  testing_support::IdleFrame idle;
  Database::current()->setPath(String(CORVANE_SOURCE_DIR) + L"/data");
  ASSERT_TRUE(idle.start());
  testing::internal::CaptureStderr();
  corvaneDatabase()->loadAll(CorvaneDatabase::LOAD_TEXTURES | CorvaneDatabase::LOAD_BILLBOARDS |
                             CorvaneDatabase::LOAD_FONTS | CorvaneDatabase::LOAD_SKELETONS);
  testing::internal::GetCapturedStderr();
  video::Canvas &canvas = *drawInto(idle);
  // The canvas's own stacks grow at its first text, as the pages' texts
  // make them grow in the game before any globe is shown.
  text::FormattedText text(Database::current(), SYM(L"fontMedium"));
  text.setText(L"1st");
  text.render(canvas);
  EXPECT_EQ(steadyAllocations(canvas), 0);
}

TEST(GlobeFrame, ASpinningGlobeOverABareDatabaseAllocatesNothing) {
  testing_support::IdleFrame idle;
  ASSERT_TRUE(idle.start());
  video::Canvas &canvas = *drawInto(idle);
  EXPECT_EQ(steadyAllocations(canvas), 0);
}
