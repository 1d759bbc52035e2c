// The level file: the two texture names, the block layout, the level word,
// the floor areas, then the tagged sections until the end tag. Every read is
// bounded: a file cut short, or a count running past the bytes it has, is
// refused with a warning, never read past its end.

#include "tumblix/engine/level/LevelFile.h"

#include "error/Report.h"
#include "file/SavedField.h"
#include "file/SavedFloat.h"
#include "file/TextBinary.h"
#include "math/Vector2.h"
#include "tumblix/engine/bodies/FloorArea.h"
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
#include "tumblix/engine/scoring/Coin.h"

#include <cmath>

namespace {

// The four counts of an empty wall set, the island count and the floor's
// two counts.
constexpr uint32_t floorAreaBytes = 4 * 4 + 2 + 4 + 4;

// Every level-file warning is reported with this file's location and a "Level file: " prefix.
void warn(const String &text) {
  framework::reportWarning(__FILE__, __LINE__, __func__, String(L"Level file: ") + text);
}

// A list section, read into the level's list of the kind.
template <typename T>
bool readSection(Level &level, LevelObjects &objects, file::ByteProducer &in,
                 const wchar_t *counted) {
  // The kind's list is emptied and refilled by levelfile::readList. On false, the objects made so
  // far stay in the list, including the one whose record was refused.
  return objects.fill<T>(
      [&](ObjectList<T> &list) { return levelfile::readList(level, list, in, counted); });
}

} // namespace

// The refusal record is cleared first so that a reason left by an earlier load is not reported for
// this one; finishLoad runs only after a whole, accepted read.
bool Level::load(file::ByteProducer &in) {
  file::clearSavedRefusal();
  // A true result from readFile still fails when the stream overran.
  if (!readFile(in) || in.overrun()) {
    // A value outside what level files hold is named by its reader.
    const String &why = file::savedRefusal();
    const String &last = file::savedFieldReadLast();
    // A reader's named refusal wins; otherwise the last field read tells where reading stopped,
    // for example "cut short or damaged after the level's par time; refused"; otherwise only the
    // bare message is given.
    warn(!why.isEmpty()   ? why + L"; refused"
         : last.isEmpty() ? String(L"cut short or damaged; refused")
                          : L"cut short or damaged after " + last + L"; refused");
    return false;
  }
  finishLoad();
  return true;
}

// Two tests: each coordinate within savedbounds::worldExtent in absolute value, then, in cell
// units, within reachCells of the grid's origin and end, both ends inclusive. The negated
// comparison also turns away NaN, since every comparison with NaN is false.
bool Level::withinReach(const math::Vector2 &point) const {
  // Beyond the world's extent a saved game could not hold the point.
  if (!(std::fabs(point.x) <= savedbounds::worldExtent &&
        std::fabs(point.y) <= savedbounds::worldExtent))
    return false;
  const math::Vector2i low = m_blockGrid.origin(), high = m_blockGrid.end();
  const double x = double(point.x) / cellSize, y = double(point.y) / cellSize;
  return x >= double(low.x) - reachCells && x <= double(high.x) + reachCells &&
         y >= double(low.y) - reachCells && y <= double(high.y) + reachCells;
}

// The head comes in a fixed order: the two texture names, the block grid, the level word, the
// floor areas, then the sections. The first false stops the read and leaves what was already read
// in place.
bool Level::readFile(file::ByteProducer &in) {
  if (!file::readSavedName(in, m_backgroundName, L"the level's background texture") ||
      !file::readSavedName(in, m_interiorName, L"the level's interior texture"))
    return false;
  if (!m_blockGrid.read(in))
    return false;
  if (!file::readSavedInteger(in, m_levelWord, L"the level word"))
    return false;
  return readFloorAreas(in) && readSections(in);
}

// Old areas are deleted first, so a second load does not append to them. floorAreaBytes (16 + 2 +
// 4 + 4 = 26) is the least each area takes, so, for example, a count of 4 needs at least 104 bytes
// and is refused with only 100 left.
bool Level::readFloorAreas(file::ByteProducer &in) {
  m_objects.clear<FloorArea>();
  uint16_t count;
  if (!file::readSavedCount(in, count, floorAreaBytes, L"the level's count of floor areas"))
    return false;
  for (uint16_t i = 0; i < count; ++i)
    if (!addFloorArea().read(in))
      return false;
  return true;
}

// Loops tag by tag and returns only on END or a failure; a list section read twice keeps only the
// later one, because readList clears the list first.
bool Level::readSections(file::ByteProducer &in) {
  for (;;) {
    uint8_t tag = levelfile::END;
    if (!file::readSavedInteger(in, tag, L"a section's tag"))
      return false;
    switch (tag) {
    case levelfile::PAR_TIME:
      if (!file::readSavedInteger(in, m_parTime, L"the level's par time"))
        return false;
      break;
    case levelfile::BALL_START:
      if (!levelreach::readPoint(*this, in, m_ballStart, L"the level's ball start"))
        return false;
      break;
    case levelfile::CAMERA_MARGINS:
      // Two values are read starting at the x field, so y is taken to follow x; both are bounded
      // by savedbounds::pixels.
      if (!file::readSaved(in, &m_cameraMargins.x, 2, savedbounds::pixels,
                           L"the level's camera margins"))
        return false;
      break;
    case levelfile::END:
      // Also when no section placed it: the ball starts at the origin then,
      // which a level drawn far from it leaves out of reach.
      return levelreach::holdPoint(*this, in, m_ballStart, L"the level's ball start");
    case levelfile::COINS:
      if (!readSection<Coin>(*this, m_objects, in, L"the level's count of coins"))
        return false;
      break;
    case levelfile::CHOMPS:
      if (!readSection<Chomp>(*this, m_objects, in, L"the level's count of chomps"))
        return false;
      break;
    case levelfile::TAR_BALLS:
      if (!readSection<TarBall>(*this, m_objects, in, L"the level's count of tar balls"))
        return false;
      break;
    case levelfile::GATES:
      if (!readSection<Gate>(*this, m_objects, in, L"the level's count of gates"))
        return false;
      break;
    case levelfile::LAVAS:
      if (!readSection<Lava>(*this, m_objects, in, L"the level's count of lava pools"))
        return false;
      break;
    case levelfile::FIRES:
      if (!readSection<Fire>(*this, m_objects, in, L"the level's count of fires"))
        return false;
      break;
    case levelfile::MONEY_BUGS:
      if (!readSection<MoneyBug>(*this, m_objects, in, L"the level's count of money bugs"))
        return false;
      break;
    case levelfile::WORMS:
      if (!readSection<Worm>(*this, m_objects, in, L"the level's count of worms"))
        return false;
      break;
    case levelfile::DOORS:
      if (!readSection<Door>(*this, m_objects, in, L"the level's count of doors"))
        return false;
      break;
    case levelfile::SWITCHES:
      if (!readSection<Switch>(*this, m_objects, in, L"the level's count of switches"))
        return false;
      break;
    case levelfile::SECRETS:
      if (!readSection<Secret>(*this, m_objects, in, L"the level's count of secrets"))
        return false;
      break;
    case levelfile::TUBES:
      if (!readSection<Tube>(*this, m_objects, in, L"the level's count of tubes"))
        return false;
      break;
    default:
      // A tag without a section: the next byte is the next tag.
      break;
    }
    // Stops at the first overrun instead of taking more tag bytes from a stream that has run dry.
    if (in.overrun())
      return false;
  }
}

// Writes the head in the order readFile reads it. The three value sections are always written;
// list sections are written only for kinds that have objects. Their order here differs from the
// tag numbers, which the reader accepts.
void Level::writeFile(file::ByteReceiver &out) const {
  file::write(m_backgroundName, out);
  file::write(m_interiorName, out);
  m_blockGrid.write(out);
  file::write(m_levelWord, out);
  // Written as 16 bits to match the uint16_t count that readFloorAreas reads.
  file::write(uint16_t(m_objects.all<FloorArea>().size()), out);
  for (const FloorArea *area : m_objects.all<FloorArea>())
    area->write(out);
  file::write(uint8_t(levelfile::PAR_TIME), out);
  file::write(m_parTime, out);
  file::write(uint8_t(levelfile::BALL_START), out);
  file::write(m_ballStart, out);
  file::write(uint8_t(levelfile::CAMERA_MARGINS), out);
  file::write(m_cameraMargins, out);
  levelfile::writeList(levelfile::LAVAS, m_objects.all<Lava>(), out);
  levelfile::writeList(levelfile::COINS, m_objects.all<Coin>(), out);
  levelfile::writeList(levelfile::CHOMPS, m_objects.all<Chomp>(), out);
  levelfile::writeList(levelfile::TAR_BALLS, m_objects.all<TarBall>(), out);
  levelfile::writeList(levelfile::GATES, m_objects.all<Gate>(), out);
  levelfile::writeList(levelfile::FIRES, m_objects.all<Fire>(), out);
  levelfile::writeList(levelfile::MONEY_BUGS, m_objects.all<MoneyBug>(), out);
  levelfile::writeList(levelfile::WORMS, m_objects.all<Worm>(), out);
  levelfile::writeList(levelfile::DOORS, m_objects.all<Door>(), out);
  levelfile::writeList(levelfile::SWITCHES, m_objects.all<Switch>(), out);
  levelfile::writeList(levelfile::SECRETS, m_objects.all<Secret>(), out);
  levelfile::writeList(levelfile::TUBES, m_objects.all<Tube>(), out);
  // The end tag is the only way readSections returns true.
  file::write(uint8_t(levelfile::END), out);
}
