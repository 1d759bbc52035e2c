/*
 * These tests check how GlobalCoords chooses a location to keep. It takes reports through report()
 * and through LocationDelegate, holds the most accurate live one, and stops tracking once accuracy
 * is good enough, on denial, on the fallback place, or after a time in the foreground. It ignores
 * reports that are too old or that lie off the globe. The fixture's TearDown destroys the delegate
 * and clears pdl's result and tracking flag, so no tracking leaks into the next test. Each test
 * calls unregister() so the delegate stops reaching a coords object about to go out of scope.
 */
#include "tumblix/scores/GlobalCoords.h"
#include "file/Pdl.h"
#include "framework/LocationDelegate.h"
#include "support/FrameworkTestSupport.h"
#include "tumblix/engine/application/Tumblix.h"
#include "tumblix/gui/GameFrontEnd.h"

#include <limits>

namespace {

// Builds a Location whose coordinate holds longitude in x and latitude in y, with its valid mask
// flagging both the coordinate and the horizontal accuracy as present.
framework::Location fix(float longitude, float latitude, float accuracy) {
  framework::Location location;
  location.coordinate = math::Vector2(longitude, latitude);
  location.horizontalAccuracy = accuracy;
  location.valid = framework::Location::COORDINATE | framework::Location::HORIZONTAL_ACCURACY;
  return location;
}

class GlobalCoordsTest : public testing_support::FrameworkTest {
protected:
  void TearDown() override {
    LocationDelegate::destroyInstance();
    pdl::clearLocationResult();
    pdl::enableLocationTracking(false);
    FrameworkTest::TearDown();
  }
};

} // namespace

TEST_F(GlobalCoordsTest, KeepsTheBestLiveFixAndStopsAtAGoodOne) {
  // A platform with a location source: the delegate tracks through it.
  const double configured[5] = {20.0, 10.0, -1.0, 500.0, -1.0};
  pdl::setLocationFix(configured);
  GlobalCoords coords;
  coords.startTracking();
  EXPECT_TRUE(pdl::locationTracking());
  // The second argument is the report's age in seconds; the first live report is kept even at
  // accuracy 500.
  coords.report(fix(10.0f, 20.0f, 500.0f), 0.0f);
  EXPECT_EQ(coords.m_location.x, 10.0f);
  EXPECT_TRUE(coords.m_stamp.isLive());
  EXPECT_TRUE(coords.m_tracking);
  // Accuracy 800 is worse than the 500 held, so the place stays at x = 10.
  coords.report(fix(11.0f, 21.0f, 800.0f), 0.0f);
  EXPECT_EQ(coords.m_location.x, 10.0f);
  // Accuracy 50 is better and good enough: it replaces the place and also turns off tracking in
  // both GlobalCoords and pdl.
  coords.report(fix(12.0f, 22.0f, 50.0f), 0.0f);
  EXPECT_EQ(coords.m_location.x, 12.0f);
  EXPECT_EQ(coords.m_accuracy, 50.0f);
  EXPECT_FALSE(coords.m_tracking);
  EXPECT_FALSE(pdl::locationTracking());
  coords.unregister();
}

TEST_F(GlobalCoordsTest, AnOldReportIsIgnoredEntirely) {
  GlobalCoords coords;
  coords.startTracking();
  // Reports aged 31 s into the past or the future are both rejected. The stamp stays unknown, and
  // tracking goes on waiting for a usable report.
  for (float age : {31.0f, -31.0f}) {
    coords.report(fix(1.0f, 2.0f, 10.0f), age);
    EXPECT_FALSE(coords.m_stamp.known);
    EXPECT_TRUE(coords.m_tracking);
  }
  coords.unregister();
}

TEST_F(GlobalCoordsTest, PlatformReportsAndDenialReachIt) {
  GlobalCoords coords;
  coords.startTracking();
  // No report() call is made here: the delegate delivers the location to the coords that
  // startTracking registered.
  LocationDelegate::instance().notifyLocation(fix(3.0f, 4.0f, 500.0f), framework::Location(), 0);
  EXPECT_EQ(coords.m_location.y, 4.0f);
  testing::internal::CaptureStderr();
  // Denial logs to stderr, which is captured only to keep the output quiet; it stops tracking.
  LocationDelegate::instance().reportError(framework::LOCATION_DENIED);
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(coords.m_tracking);
  // Unregistered, it hears nothing more.
  coords.unregister();
  LocationDelegate::instance().notifyLocation(fix(5.0f, 6.0f, 10.0f), framework::Location(), 0);
  EXPECT_EQ(coords.m_location.y, 4.0f);
}

// A report of no place on the globe would reach the saved profile.
TEST_F(GlobalCoordsTest, AReportOfNoPlaceIsIgnored) {
  GlobalCoords coords;
  coords.startTracking();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The three places are a NaN longitude, latitude 91 past the pole and longitude −181 past −180;
  // each is dropped without touching the stamp or tracking.
  for (math::Vector2 place :
       {math::Vector2(nan, 0.0f), math::Vector2(0.0f, 91.0f), math::Vector2(-181.0f, 0.0f)}) {
    coords.report(fix(place.x, place.y, 10.0f), 0.0f);
    EXPECT_FALSE(coords.m_stamp.known);
    EXPECT_TRUE(coords.m_tracking);
  }
  coords.unregister();
}

// Without a location service: the fixed place as a live fix of accuracy 0.
TEST_F(GlobalCoordsTest, TheFallbackIsALiveFixThatEndsTracking) {
  GlobalCoords coords;
  coords.startTracking();
  coords.report(fix(10.0f, 20.0f, 500.0f), 0.0f);
  // The fallback replaces the live report already held, even though it claims accuracy 0.
  coords.setFallbackLocation();
  EXPECT_EQ(coords.m_location.x, -122.32f);
  EXPECT_EQ(coords.m_location.y, 47.67f);
  EXPECT_EQ(coords.m_accuracy, 0.0f);
  EXPECT_TRUE(coords.m_stamp.isLive());
  EXPECT_FALSE(coords.m_tracking);
  EXPECT_FALSE(pdl::locationTracking());
  coords.unregister();
}

TEST_F(GlobalCoordsTest, AKnownPlaceFromTheProfileIsNeverLive) {
  GlobalCoords coords;
  // These are the same coordinates as the fallback, but given as known: the stamp is known and not
  // live.
  coords.setKnownLocation(math::Vector2(-122.32f, 47.67f));
  EXPECT_TRUE(coords.m_stamp.known);
  EXPECT_FALSE(coords.m_stamp.isLive());
  coords.unregister();
}

// This plain TEST has no fixture, so it installs its own front end and, at the end, tears down the
// framework and delegate itself.
TEST(GlobalCoordsTiming, TrackingTimesOutOnlyInTheForeground) {
  struct App : Tumblix {};
  GameFrontEnd frontEnd;
  FrontEnd::install(&frontEnd);
  auto *app = new App;
  GlobalCoords &coords = frontEnd.coords();
  coords.startTracking();
  // In the background, 400 one-second updates leave tracking on and m_trackingTime at 0:
  // background time is not counted.
  app->focusChanged(false);
  for (int i = 0; i < 400; ++i)
    coords.update(1.0f);
  EXPECT_TRUE(coords.m_tracking);
  EXPECT_EQ(coords.m_trackingTime, 0.0f);
  // In the foreground, tracking survives 360 one-second updates and stops on the 361st, so it
  // times out after more than 360 s.
  app->focusChanged(true);
  for (int i = 0; i < 360; ++i)
    coords.update(1.0f);
  EXPECT_TRUE(coords.m_tracking);
  coords.update(1.0f);
  EXPECT_FALSE(coords.m_tracking);
  testing_support::tearDownFramework();
  LocationDelegate::destroyInstance();
}
