#pragma once
// Where the player is, for the scores posted with it: the best recent fix of
// the platform's location reports, or a place restored from the profile.
// Tracking goes off by itself at a fix of 100 metres or better, after 360
// seconds of tracking in the foreground, or when the platform denies it.

#include "framework/Location.h"
#include "math/Vector2.h"
#include "tumblix/scores/ResultStamp.h"

class GlobalCoords : public framework::LocationListener {
public:
  // Listens to the location service from the start.
  GlobalCoords();
  ~GlobalCoords() override;

  void locationChanged(const framework::Location &location, const framework::Location &previous,
                       int flags) override;
  // Access denied ends tracking; the other errors change nothing.
  void locationFailed(int kind) override;
  // A report older than 30 seconds (either way), or of no place on the
  // globe, is ignored; a fix less accurate than a live one is not kept.
  void report(const framework::Location &location, float age);

  void startTracking();
  void stopTracking();
  // Stops tracking and leaves the location service's listeners.
  void unregister();
  // Counts the time tracked while the application is in the foreground.
  void update(float dt);
  // A place restored from the profile: known, never live.
  void setKnownLocation(const math::Vector2 &location);
  void setFix(const math::Vector2 &location, float accuracy);
  // Without a location service: a fixed place, reported as a live fix of
  // accuracy 0, which also ends tracking.
  void setFallbackLocation();

  // x longitude, y latitude, degrees.
  math::Vector2 m_location;
  // Metres.
  float m_accuracy = 0.0f;
  ResultStamp m_stamp;
  double m_trackingTime = 0.0;
  bool m_tracking = false;

private:
  bool m_registered = false;
};

// Who keeps the player's location for the whole run: the game's front end.
// The profile finds it as the installed front end.
class LocationKeeper {
public:
  // The installed front end's location, null without one.
  static GlobalCoords *playerCoords();

  virtual GlobalCoords &coords() = 0;

protected:
  virtual ~LocationKeeper() = default;
};
