#include "tumblix/scores/ScoreRank.h"

#include "file/BinaryPrimitives.h"

#include <cmath>

namespace {
const float Pi = 3.14159274f;
} // namespace

bool isGlobeLocation(const math::Vector2 &location) {
  // Written so that NaN fails every test.
  return std::fabs(location.x) <= 180.0f && std::fabs(location.y) <= 90.0f;
}

void readFlag(bool &value, file::ByteProducer &in) {
  uint8_t byte = 0;
  file::read(byte, in);
  value = byte != 0;
  if (byte > 1)
    in.markDamaged();
}

void ScoreRank::reset() {
  *this = ScoreRank();
  angle = Pi;
}

bool ScoreRank::inRange() const {
  return angle >= 0.0f && angle <= Pi && isGlobeLocation(blockingLocation) &&
         isGlobeLocation(firstLocation);
}

void ScoreRank::read(file::ByteProducer &in) {
  file::read(rank, in);
  file::read(angle, in);
  file::read(blockingLocation, in);
  file::read(blockingRank, in);
  file::read(blockingScore, in);
  file::read(firstLocation, in);
  file::read(firstScore, in);
}

void ScoreRank::write(file::ByteReceiver &out) const {
  file::write(rank, out);
  file::write(angle, out);
  file::write(blockingLocation, out);
  file::write(blockingRank, out);
  file::write(blockingScore, out);
  file::write(firstLocation, out);
  file::write(firstScore, out);
}
