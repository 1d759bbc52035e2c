/*
 * Keeps the player's coordinates from location updates. Construction registers with the location
 * delegate; a recent report on the globe replaces the stored place unless a more accurate live fix
 * is held, and any report accurate to 100 or better ends tracking. update ends tracking after 360
 * seconds of focused time, and unregister or the destructor detach from the delegate.
 */
#include "tumblix/scores/GlobalCoords.h"

#include "framework/LocationDelegate.h"
#include "tumblix/engine/application/Tumblix.h"
#include "tumblix/engine/host/FrontEnd.h"
#include "tumblix/scores/ScoreRank.h"

#include <cmath>

GlobalCoords *LocationKeeper::playerCoords() {
  // Null when the installed front end is not a LocationKeeper.
  auto *keeper = dynamic_cast<LocationKeeper *>(FrontEnd::installed());
  return keeper ? &keeper->coords() : nullptr;
}

GlobalCoords::GlobalCoords() {
  LocationDelegate::instance().addListener(this);
  m_registered = true;
}

GlobalCoords::~GlobalCoords() {
  if (m_registered && LocationDelegate::exists())
    LocationDelegate::instance().removeListener(this);
}

void GlobalCoords::locationChanged(const framework::Location &location, const framework::Location &,
                                   int) {
  report(location, 0.0f);
}

void GlobalCoords::locationFailed(int kind) {
  // Only a denial clears the tracking flag; after other failures the flag stays set and update's
  // timer still ends tracking.
  if (kind == framework::LOCATION_DENIED)
    m_tracking = false;
}

void GlobalCoords::report(const framework::Location &location, float age) {
  // The place goes into the profile's file, which must read back.
  if (std::fabs(age) > 30.0f || !isGlobeLocation(location.coordinate))
    return;
  // A held live fix is replaced only by an equally or more accurate one; without one, any report
  // is taken. For example, live at 50, a report at 80 is ignored and one at 30 replaces it.
  if (!(m_stamp.live && location.horizontalAccuracy > m_accuracy))
    setFix(location.coordinate, location.horizontalAccuracy);
  if (location.horizontalAccuracy <= 100.0f)
    stopTracking();
}

void GlobalCoords::startTracking() {
  if (m_tracking)
    return;
  LocationDelegate &delegate = LocationDelegate::instance();
  if (delegate.isAvailable())
    delegate.startTracking();
  // The flag is set even when the delegate is unavailable, so the timer in update still runs.
  m_tracking = true;
  m_trackingTime = 0.0;
}

void GlobalCoords::stopTracking() {
  LocationDelegate &delegate = LocationDelegate::instance();
  if (delegate.isAvailable())
    delegate.stopTracking();
  m_tracking = false;
}

void GlobalCoords::unregister() {
  if (m_tracking)
    stopTracking();
  if (m_registered && LocationDelegate::exists())
    LocationDelegate::instance().removeListener(this);
  m_registered = false;
}

void GlobalCoords::update(float dt) {
  if (!m_tracking)
    return;
  // Tracking time counts only while the application has focus.
  if (Tumblix::exists() && Tumblix::instance()->hasFocus())
    m_trackingTime += dt;
  if (m_trackingTime > 360.0f)
    stopTracking();
}

void GlobalCoords::setKnownLocation(const math::Vector2 &location) {
  m_location = location;
  m_stamp.markKnown();
}

void GlobalCoords::setFix(const math::Vector2 &location, float accuracy) {
  m_location = location;
  m_accuracy = accuracy;
  m_stamp.markLive();
}

void GlobalCoords::setFallbackLocation() {
  framework::Location fallback;
  fallback.coordinate = math::Vector2(-122.32f, 47.67f);
  // The fallback goes through report, so it passes the same age and globe checks as a real fix.
  report(fallback, 0.0f);
}
