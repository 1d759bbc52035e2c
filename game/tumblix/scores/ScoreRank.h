#pragma once
// The score server's answer about one score: its place, the next higher
// score ("blocking") and the first place, each with where it was made.

#include "file/SavedFloat.h"
#include "math/Vector2.h"

#include <cstdint>

namespace file {
class ByteProducer;
class ByteReceiver;
} // namespace file

// What the profile's files may hold of a place and of an answer's angle: a
// place is one on the globe (the location reports and the score server's
// answers are taken only so), and the angle between two places on it is at
// most half a turn (the answers are held to pi as an f32).
constexpr file::SavedRange LongitudeRange = file::saved::within(-180.0, 180.0);
constexpr file::SavedRange LatitudeRange = file::saved::within(-90.0, 90.0);
constexpr file::SavedRange RankAngleRange = file::saved::within(0.0, double(3.14159274f));

// The value lies within the range (not a number does not).
bool withinSaved(float value, const file::SavedRange &range);

// A place on the globe: finite, longitude within +-180, latitude within +-90.
bool isGlobeLocation(const math::Vector2 &location);

// A place of the profile's files, x longitude then y latitude, each read
// within its range and refused naming its field: false, and the producer
// marked damaged, for a place off the globe.
bool readPlace(file::ByteProducer &in, math::Vector2 &place, const wchar_t *longitudeField,
               const wchar_t *latitudeField);

struct ScoreRank {
  int32_t rank = 0;
  // Radians between the player's location and the blocking score's, at least 0.
  float angle = 0.0f;
  math::Vector2 blockingLocation;
  int32_t blockingRank = 0;
  int32_t blockingScore = 0;
  math::Vector2 firstLocation;
  int32_t firstScore = 0;

  // All zero but the angle, which is pi: nothing known about the distance.
  void reset();
  void clampAngle() {
    if (angle < 0.0f)
      angle = 0.0f;
  }
  // Every number one an answer can hold: the angle finite and from 0 to pi,
  // the locations places on the globe. A file holding anything else is damaged.
  bool inRange() const;
  // The 36 bytes of the files: the integers as their four bytes. A float
  // outside its range, or a field the file ends inside, is refused naming
  // it and marks the producer damaged.
  void read(file::ByteProducer &in);
  void write(file::ByteReceiver &out) const;
};
