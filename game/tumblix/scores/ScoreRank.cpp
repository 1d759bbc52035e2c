/*
 * Checks places and answer angles against the saved ranges, and reads and writes a ranking's
 * fields in one fixed order.
 */
#include "tumblix/scores/ScoreRank.h"

#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"

namespace {
// Pi as an f32, the same value as RankAngleRange's upper bound, so a reset angle passes inRange.
const float Pi = 3.14159274f;
} // namespace

bool withinSaved(float value, const file::SavedRange &range) {
  // Written so that NaN fails.
  return double(value) >= range.low && double(value) <= range.high;
}

bool isGlobeLocation(const math::Vector2 &location) {
  return withinSaved(location.x, LongitudeRange) && withinSaved(location.y, LatitudeRange);
}

bool readPlace(file::ByteProducer &in, math::Vector2 &place, const wchar_t *longitudeField,
               const wchar_t *latitudeField) {
  // The latitude is read even after a refused longitude. The answer is true only when both pass.
  const bool longitude = file::readSaved(in, place.x, LongitudeRange, longitudeField);
  return file::readSaved(in, place.y, LatitudeRange, latitudeField) && longitude;
}

void ScoreRank::reset() {
  *this = ScoreRank();
  angle = Pi;
}

bool ScoreRank::inRange() const {
  return withinSaved(angle, RankAngleRange) && isGlobeLocation(blockingLocation) &&
         isGlobeLocation(firstLocation);
}

void ScoreRank::read(file::ByteProducer &in) {
  file::readSavedInteger(in, rank, L"a ranking's place");
  file::readSaved(in, angle, RankAngleRange, L"a ranking's angle");
  readPlace(in, blockingLocation, L"a ranking's blocking-score longitude",
            L"a ranking's blocking-score latitude");
  file::readSavedInteger(in, blockingRank, L"a ranking's blocking-score place");
  file::readSavedInteger(in, blockingScore, L"a ranking's blocking score");
  readPlace(in, firstLocation, L"a ranking's first-place longitude",
            L"a ranking's first-place latitude");
  file::readSavedInteger(in, firstScore, L"a ranking's first-place score");
}

void ScoreRank::write(file::ByteReceiver &out) const {
  // The write order must match read.
  file::write(rank, out);
  file::write(angle, out);
  file::write(blockingLocation, out);
  file::write(blockingRank, out);
  file::write(blockingScore, out);
  file::write(firstLocation, out);
  file::write(firstScore, out);
}
