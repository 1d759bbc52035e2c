// The level's state in a saved game: 48 fields in a fixed order, lists as a
// u16 count and their records, counts narrowed to their widths. Every count
// is checked against the bytes that remain before anything is made for it.

#include "error/Report.h"
#include "file/SavedField.h"
#include "file/TextBinary.h"
#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/blocks/BlockLightning.h"
#include "tumblix/engine/blocks/Explosion.h"
#include "tumblix/engine/bodies/FloorArea.h"
#include "tumblix/engine/effects/GroupScoreDrop.h"
#include "tumblix/engine/effects/Neutron.h"
#include "tumblix/engine/hazards/Chomp.h"
#include "tumblix/engine/hazards/Fire.h"
#include "tumblix/engine/hazards/Lava.h"
#include "tumblix/engine/hazards/MoneyBug.h"
#include "tumblix/engine/hazards/TarBall.h"
#include "tumblix/engine/hazards/Worm.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/objects/LevelReach.h"
#include "tumblix/engine/passages/Door.h"
#include "tumblix/engine/passages/Gate.h"
#include "tumblix/engine/passages/Secret.h"
#include "tumblix/engine/passages/Switch.h"
#include "tumblix/engine/passages/Tube.h"
#include "tumblix/engine/records/SavedBounds.h"
#include "tumblix/engine/records/SavedValue.h"
#include "tumblix/engine/scoring/Coin.h"

namespace {

// The largest step a frame takes.
constexpr double longestFrame = 1.0 / 30.0;

// The level's own saved floats, each within what play leaves it in. The
// state and play times are clocks: a level waits as long as the player
// stays in play, on the tutorial or on its result.
constexpr file::SavedRange stateTimeRange = file::saved::clock;
constexpr file::SavedRange playTimeRange = file::saved::clock;
// Back to 0 once it passes the interval.
constexpr file::SavedRange chargeTimerRange = file::saved::timeUpTo(Level::chargeInterval);
// A move lasts no longer than the longest play starts, and stops a frame
// past its end at most.
constexpr file::SavedRange cameraMoveLengthRange =
    file::saved::timeUpTo(CameraMove::longestSeconds);
constexpr file::SavedRange cameraMoveTimeRange =
    file::saved::timeUpTo(CameraMove::longestSeconds + longestFrame);
// Grows while tar is shaken off, which ends once it reaches 1: what the
// last frame adds past 1 is saved as 1 (the next shake starts from 0).
constexpr file::SavedRange shakeRange = file::saved::unit;
// The camera and its moves stay between the close look at the ball and the
// usual height.
constexpr file::SavedRange cameraHeightRange =
    file::saved::within(Level::closeHeight, Level::cameraHeight);

// A camera point (where it is, where a move starts and ends).
void writeCameraPoint(const math::Vector3 &point, file::ByteReceiver &out) {
  file::write(file::savedForm(point.x, savedbounds::coordinate), out);
  file::write(file::savedForm(point.y, savedbounds::coordinate), out);
  file::write(file::savedForm(point.z, cameraHeightRange), out);
}

bool readCameraPoint(file::ByteProducer &in, math::Vector3 &point, const wchar_t *field) {
  const bool x = file::readSaved(in, point.x, savedbounds::coordinate, field);
  const bool y = x && file::readSaved(in, point.y, savedbounds::coordinate, field);
  return y && file::readSaved(in, point.z, cameraHeightRange, field);
}

// The smallest record of a pool: an empty outline, no triangles, bounds.
constexpr uint32_t lavaRecordBytes = 2 + 2 + 4 * 4;
// A group id and its count.
constexpr uint32_t groupCountBytes = 4 + 4;

void warn(const String &text) {
  framework::reportWarning(__FILE__, __LINE__, __func__, String(L"Saved level: ") + text);
}

template <typename T> void writeStates(const ObjectList<T> &list, file::ByteReceiver &out) {
  file::write(uint16_t(list.size()), out);
  for (const T *object : list)
    object->write(out);
}

// Appends one object per record, each made with the level as owner.
template <typename T>
bool readStates(Level &level, LevelObjects &objects, uint32_t recordBytes, const wchar_t *count,
                file::ByteProducer &in) {
  uint16_t n;
  if (!file::readSavedCount(in, n, recordBytes, count))
    return false;
  for (uint16_t i = 0; i < n; ++i) {
    T *object = objects.add(new T(level));
    if (!object->read(in) || in.overrun())
      return false;
  }
  return true;
}

template <typename T> bool readValue(file::ByteProducer &in, T &value, const wchar_t *field) {
  return file::readSavedInteger(in, value, field);
}

// A flag is 0 or 1; any other byte refuses the level, naming the flag.
bool readValue(file::ByteProducer &in, bool &value, const wchar_t *field) {
  return file::readSavedFlag(in, value, field);
}

} // namespace

void Level::writeState(file::ByteReceiver &out) const {
  file::write(uint8_t(m_state), out);
  file::write(file::savedForm(m_stateTime, stateTimeRange), out);
  m_ball->write(out);
  m_coinMeter.write(out);
  file::write(m_score, out);
  file::write(m_backgroundName, out);
  file::write(m_interiorName, out);
  m_blockGrid.writeWithState(out);
  file::write(uint16_t(m_objects.all<FloorArea>().size()), out);
  for (const FloorArea *area : m_objects.all<FloorArea>())
    area->write(out);
  writeStates(m_objects.all<Neutron>(), out);
  writeStates(m_objects.all<Chomp>(), out);
  writeStates(m_objects.all<TarBall>(), out);
  writeStates(m_objects.all<Gate>(), out);
  writeStates(m_objects.all<Secret>(), out);
  writeStates(m_objects.all<Lava>(), out);
  writeStates(m_objects.all<Tube>(), out);
  writeStates(m_objects.all<Fire>(), out);
  writeStates(m_objects.all<MoneyBug>(), out);
  writeStates(m_objects.all<Worm>(), out);
  writeStates(m_objects.all<Coin>(), out);
  writeStates(m_objects.all<Door>(), out);
  writeStates(m_objects.all<Switch>(), out);
  writeStates(m_objects.all<Explosion>(), out);
  writeStates(m_objects.all<BlockLightning>(), out);
  writeStates(m_objects.all<GroupScoreDrop>(), out);
  file::write(uint16_t(m_balls), out);
  file::write(uint16_t(m_nextGroupId), out);
  file::write(file::savedForm(m_chargeTimer, chargeTimerRange), out);
  file::write(uint8_t(m_bonusColor), out);
  file::write(uint8_t(m_bonusCount), out);
  file::write(uint16_t(m_blocksBroken), out);
  file::write(m_ballEarned, out);
  file::write(uint16_t(m_pendingCoins), out);
  file::write(uint16_t(m_coinCount), out);
  file::write(file::savedForm(m_playTime, playTimeRange), out);
  file::write(m_parTime, out);
  writeCameraPoint(m_cameraMove.from, out);
  writeCameraPoint(m_cameraMove.to, out);
  file::write(file::savedForm(m_cameraMove.elapsed, cameraMoveTimeRange), out);
  file::write(file::savedForm(m_cameraMove.duration, cameraMoveLengthRange), out);
  file::write(m_cameraMove.moveXY, out);
  file::write(m_cameraMove.moveZ, out);
  file::write(file::savedForm(m_shake, shakeRange), out);
  writeCameraPoint(m_camera.position(), out);
  m_effects.serialize(out);
  // The keys are gathered first; their order is the table's own.
  const container::Vector<unsigned> keys = m_groupCounts.keys();
  file::write(uint16_t(keys.size()), out);
  for (unsigned key : keys) {
    file::write(uint32_t(key), out);
    file::write(uint32_t(m_groupCounts.get(key)), out);
  }
  file::write(file::savedForm(m_ballStart.x, savedbounds::coordinate), out);
  file::write(file::savedForm(m_ballStart.y, savedbounds::coordinate), out);
  file::write(m_levelWord, out);
}

bool Level::readState(file::ByteProducer &in) {
  savedvalue::clearRefusal();
  if (!readStateFields(in) || in.overrun()) {
    warn(file::savedRefusalOf(L"the level's state") + L"; refused");
    return false;
  }
  finishLevel();
  return true;
}

bool Level::readStateFields(file::ByteProducer &in) {
  uint8_t state;
  double stateTime;
  if (!readValue(in, state, L"the level's state"))
    return false;
  if (state > NOT_BEGUN)
    return savedvalue::refuse(
        in, String::format(L"the level's state is %u, none a level has", unsigned(state)));
  if (!file::readSaved(in, stateTime, stateTimeRange, L"the level's state time"))
    return false;
  m_state = state;
  m_stateTime = stateTime;
  if (!m_ball->read(in) || !m_coinMeter.read(in) || !readValue(in, m_score, L"the level's score"))
    return false;
  if (!file::readSavedName(in, m_backgroundName, L"the level's background texture") ||
      !file::readSavedName(in, m_interiorName, L"the level's interior texture"))
    return false;
  if (!m_blockGrid.readWithState(in) || !readFloorAreas(in))
    return false;
  LevelObjects &o = m_objects;
  bool ok =
      readStates<Neutron>(*this, o, Neutron::recordBytes, L"the level's count of neutrons", in);
  ok = ok && readStates<Chomp>(*this, o, Chomp::recordBytes, L"the level's count of chomps", in);
  ok = ok &&
       readStates<TarBall>(*this, o, TarBall::recordBytes, L"the level's count of tar balls", in);
  ok = ok && readStates<Gate>(*this, o, Gate::recordBytes, L"the level's count of gates", in);
  ok = ok && readStates<Secret>(*this, o, Secret::recordBytes, L"the level's count of secrets", in);
  ok = ok && readStates<Lava>(*this, o, lavaRecordBytes, L"the level's count of lava pools", in);
  ok = ok && readStates<Tube>(*this, o, Tube::recordBytes, L"the level's count of tubes", in);
  ok = ok && readStates<Fire>(*this, o, Fire::recordBytes, L"the level's count of fires", in);
  ok = ok && readStates<MoneyBug>(*this, o, MoneyBug::minimumRecordBytes,
                                  L"the level's count of money bugs", in);
  ok = ok && readStates<Worm>(*this, o, Worm::recordBytes, L"the level's count of worms", in);
  ok = ok && readStates<Coin>(*this, o, Coin::recordBytes, L"the level's count of coins", in);
  ok = ok && readStates<Door>(*this, o, Door::recordBytes, L"the level's count of doors", in);
  ok =
      ok && readStates<Switch>(*this, o, Switch::recordBytes, L"the level's count of switches", in);
  ok = ok && readStates<Explosion>(*this, o, Explosion::recordBytes,
                                   L"the level's count of explosions", in);
  ok = ok && readStates<BlockLightning>(*this, o, BlockLightning::recordBytes,
                                        L"the level's count of block lightnings", in);
  if (!ok || !readGroupScoreDrops(in))
    return false;
  // The ball and each tar ball meet the walls of their own floor region, one
  // the level has (0 when it has none); any other would meet no wall at all.
  const uint32_t areas = m_objects.all<FloorArea>().size();
  const int regions = areas > 0 ? int(areas) : 1;
  auto regionRefused = [&](const wchar_t *field, int region) {
    return savedvalue::refuse(in, String(field) +
                                      String::format(L" is %d; the level has %d", region, regions));
  };
  if (m_ball->regionIndex() < 0 || m_ball->regionIndex() >= regions)
    return regionRefused(L"the ball's floor region", m_ball->regionIndex());
  for (const TarBall *tarBall : m_objects.all<TarBall>())
    if (tarBall->regionIndex() < 0 || tarBall->regionIndex() >= regions)
      return regionRefused(L"a tar ball's floor region", tarBall->regionIndex());

  uint16_t balls, nextGroupId, blocksBroken, pendingCoins, coinCount;
  uint8_t bonusColor, bonusCount;
  if (!readValue(in, balls, L"the level's balls left") ||
      !readValue(in, nextGroupId, L"the level's next group id") ||
      !file::readSaved(in, m_chargeTimer, chargeTimerRange, L"the level's charge timer") ||
      !readValue(in, bonusColor, L"the level's bonus colour") ||
      !readValue(in, bonusCount, L"the level's bonus count") ||
      !readValue(in, blocksBroken, L"the level's count of blocks broken") ||
      !readValue(in, m_ballEarned, L"the level's ball-earned flag") ||
      !readValue(in, pendingCoins, L"the level's pending coins") ||
      !readValue(in, coinCount, L"the level's coins collected") ||
      !file::readSaved(in, m_playTime, playTimeRange, L"the level's play time") ||
      !readValue(in, m_parTime, L"the level's par time"))
    return false;
  if (bonusColor > COLOR_NONE)
    return savedvalue::refuse(in, String::format(L"the level's bonus colour is %u, none a charge "
                                                 L"has (0 to %u)",
                                                 unsigned(bonusColor), unsigned(COLOR_NONE)));
  m_balls = balls;
  m_nextGroupId = nextGroupId;
  m_bonusColor = bonusColor;
  m_bonusCount = bonusCount;
  m_blocksBroken = blocksBroken;
  m_pendingCoins = pendingCoins;
  m_coinCount = coinCount;
  // The grid counted the live coloured blocks it read; those broken before
  // the save count towards completion too.
  m_blockGrid.setColouredCount(m_blockGrid.colouredCount() + m_blocksBroken);

  CameraMove &move = m_cameraMove;
  math::Vector3 camera;
  if (!readCameraPoint(in, move.from, L"the level's camera move start") ||
      !readCameraPoint(in, move.to, L"the level's camera move end") ||
      !file::readSaved(in, move.elapsed, cameraMoveTimeRange, L"the level's camera move time") ||
      !file::readSaved(in, move.duration, cameraMoveLengthRange,
                       L"the level's camera move length") ||
      !readValue(in, move.moveXY, L"the level's camera move's flag for x and y") ||
      !readValue(in, move.moveZ, L"the level's camera move's flag for height") ||
      !file::readSaved(in, m_shake, shakeRange, L"the level's shake") ||
      !readCameraPoint(in, camera, L"the level's camera position"))
    return false;
  m_camera.setPosition(camera);
  refreshVisibleRectangle();
  refreshSpriteSize();

  if (!m_effects.deserialize(in) || !readGroupCounts(in))
    return false;
  static const wchar_t *const ballStart = L"the level's ball start";
  if (!file::readSaved(in, m_ballStart.x, savedbounds::coordinate, ballStart) ||
      !file::readSaved(in, m_ballStart.y, savedbounds::coordinate, ballStart))
    return false;
  if (!levelreach::holdPoint(*this, in, m_ballStart, ballStart))
    return false;
  return readValue(in, m_levelWord, L"the level word");
}

bool Level::readGroupScoreDrops(file::ByteProducer &in) {
  uint16_t count;
  if (!file::readSavedCount(in, count, GroupScoreDrop::recordBytes,
                            L"the level's count of group score drops"))
    return false;
  for (uint16_t i = 0; i < count; ++i) {
    auto *drop = new GroupScoreDrop(*this);
    m_objects.add(drop);
    if (!drop->read(in))
      return false;
    // One drop a group: a second would take the first one's place in the
    // table and leave it to die unlisted.
    if (m_groupScoreDropTable.contains(drop->id()))
      return savedvalue::refuse(
          in, String::format(L"two group drops are of group %u", unsigned(drop->id())));
    m_groupScoreDropTable.put(drop->id(), drop);
  }
  return true;
}

bool Level::readGroupCounts(file::ByteProducer &in) {
  m_groupCounts.clear();
  uint16_t count;
  if (!file::readSavedCount(in, count, groupCountBytes, L"the level's count of group counts"))
    return false;
  for (uint16_t i = 0; i < count; ++i) {
    uint32_t group, blocks;
    if (!readValue(in, group, L"a group count's group") ||
        !readValue(in, blocks, L"a group count's blocks"))
      return false;
    // One entry a group: a second would take the first one's place.
    if (m_groupCounts.contains(group))
      return savedvalue::refuse(
          in, String::format(L"two group counts are of group %u", unsigned(group)));
    m_groupCounts.put(group, blocks);
  }
  return !in.overrun();
}
