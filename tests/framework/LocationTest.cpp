/*
 * Checks that LocationDelegate hands platform location readings and errors to every registered
 * listener, and how a Location prints. Readings and errors are set up through the pdl test hooks
 * and reach listeners only when pump runs on the main thread. Recorder stores each call so the
 * tests can check arguments afterwards. Fresh resets the delegate singleton and the stored
 * platform result before and after each test.
 */
#include "file/Pdl.h"
#include "framework/LocationDelegate.h"
#include "support/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace framework;
using namespace shelltest;

namespace {

// Keeps every reading, the valid bits of the reading before it, the flags, and every error kind,
// in arrival order.
struct Recorder : LocationListener {
  void locationChanged(const Location &location, const Location &previous, int flags) override {
    locations.push_back(location);
    previousValid.push_back(previous.valid);
    this->flags.push_back(flags);
  }
  void locationFailed(int kind) override { errors.push_back(kind); }
  std::vector<Location> locations;
  std::vector<int> previousValid, flags, errors;
};

struct Fresh {
  // SDL is started before the singleton is destroyed, and the stored result is cleared, so no
  // listener or reading carries over from an earlier test.
  Fresh() {
    startSdl();
    LocationDelegate::destroyInstance();
    pdl::clearLocationResult();
  }
  ~Fresh() {
    LocationDelegate::destroyInstance();
    pdl::clearLocationResult();
    // Also turns platform tracking off, which stopTracking may not have done.
    pdl::enableLocationTracking(false);
  }
};

} // namespace

TEST(Location, TrackingDeliversTheReadingAsAnEvent) {
  Fresh fresh;
  // Traced through the checks below: the first value becomes coordinate y, the second x, the
  // fourth the horizontal accuracy, and the two -1 entries leave altitude and vertical accuracy
  // unknown.
  const double fix[5] = {52.5, 13.25, -1.0, 8.0, -1.0};
  pdl::setLocationFix(fix);
  Recorder first, second;
  LocationDelegate &delegate = LocationDelegate::instance();
  delegate.addListener(&first);
  delegate.addListener(&second);
  delegate.startTracking();
  EXPECT_TRUE(delegate.isTracking());
  EXPECT_TRUE(pdl::locationTracking());
  // Nothing arrives before the event is pumped on the main thread.
  EXPECT_TRUE(first.locations.empty());
  pump();
  ASSERT_EQ(first.locations.size(), 1u);
  ASSERT_EQ(second.locations.size(), 1u);
  const Location &l = first.locations[0];
  EXPECT_EQ(l.valid, Location::COORDINATE | Location::HORIZONTAL_ACCURACY);
  EXPECT_FLOAT_EQ(l.coordinate.x, 13.25f);
  EXPECT_FLOAT_EQ(l.coordinate.y, 52.5f);
  EXPECT_FLOAT_EQ(l.horizontalAccuracy, 8.0f);
  // On the first reading the previous location has no valid bits.
  EXPECT_EQ(first.previousValid[0], 0);
  EXPECT_EQ(first.flags[0], 0);
  EXPECT_EQ(narrow(l.toString()),
            "(coordinate: 13.25,52.50, altitude: unknown, horizontalAccuracy: 8, "
            "verticalAccuracy: unknown)");

  // After removal the first listener gets no more readings, while the restart delivers a second
  // one to the other listener.
  delegate.removeListener(&first);
  delegate.stopTracking();
  EXPECT_FALSE(pdl::locationTracking());
  delegate.startTracking();
  pump();
  EXPECT_EQ(first.locations.size(), 1u);
  EXPECT_EQ(second.locations.size(), 2u);
}

TEST(Location, ErrorsReachListenersAndDeniedStopsTracking) {
  // Each platform error code maps to an error kind and to a name in the logged message; only the
  // denied case stops tracking.
  const struct {
    int code;
    int kind;
    const char *name;
    bool stillTracking;
  } cases[] = {{6, LOCATION_DENIED, "denied", false},
               {5, LOCATION_UNINITIALIZED, "uninitialized", true},
               {9, LOCATION_ERROR_UNKNOWN, "errorUnknown", true}};
  for (const auto &c : cases) {
    // Built inside the loop so each case starts from a new delegate.
    Fresh fresh;
    pdl::setLocationError(c.code);
    Recorder listener;
    LocationDelegate &delegate = LocationDelegate::instance();
    delegate.addListener(&listener);
    delegate.startTracking();
    StderrCapture log;
    pump();
    std::string text = log.finish();
    EXPECT_NE(text.find(std::string("LocationDelegate error: ") + c.name), std::string::npos)
        << text;
    EXPECT_EQ(listener.errors, std::vector<int>{c.kind});
    EXPECT_EQ(delegate.isTracking(), c.stillTracking) << c.name;
  }
  EXPECT_EQ(narrow(locationErrorName(LOCATION_UNKNOWN).toString()), "locationUnknown");
}

TEST(Location, Text) {
  Location onlyAltitude;
  onlyAltitude.altitude = 12.5f;
  onlyAltitude.valid = Location::ALTITUDE;
  EXPECT_EQ(narrow(onlyAltitude.toString()),
            "(coordinate: unknown, altitude: 12.5, horizontalAccuracy: unknown, "
            "verticalAccuracy: unknown)");
  // A -1 first value leaves the coordinate unknown even though the second is 5; with the others -1
  // no bit is set.
  const double none[5] = {-1.0, 5.0, -1.0, -1.0, -1.0};
  EXPECT_EQ(Location::fromPlatform(none).valid, 0);
  const double all[5] = {1.0, 2.0, 3.0, 4.0, 5.0};
  // With all five values non-negative, valid comes out as 15.
  EXPECT_EQ(Location::fromPlatform(all).valid, 15);
}
