/*
 * Turns a parsed LevelPlan into the objects of an engine Level. buildLevel first sets textures,
 * par time, camera margins and the ball start. It then sizes the block grid to the rectangle
 * spanning all rooms and fills in blocks, coins, one floor area per room, lava, hazards, doors,
 * switches, gates, worms, tar balls, secrets and tubes. The helpers in the anonymous namespace
 * each make or fill one kind of object from plan cells, placing it at Level::cellCentre.
 * buildLevel stops at the first failed check and returns its reason, leaving in the level whatever
 * was added before; an empty string means success.
 */
#include "LevelBuild.h"

#include "WallRecords.h"

#include "tumblix/engine/blocks/Block.h"
#include "tumblix/engine/blocks/BlockGrid.h"
#include "tumblix/engine/bodies/FloorArea.h"
#include "tumblix/engine/hazards/Chomp.h"
#include "tumblix/engine/hazards/Fire.h"
#include "tumblix/engine/hazards/Lava.h"
#include "tumblix/engine/hazards/MoneyBug.h"
#include "tumblix/engine/hazards/TarBall.h"
#include "tumblix/engine/hazards/Worm.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/passages/Door.h"
#include "tumblix/engine/passages/Gate.h"
#include "tumblix/engine/passages/Secret.h"
#include "tumblix/engine/passages/Switch.h"
#include "tumblix/engine/passages/Tube.h"
#include "tumblix/engine/scoring/Coin.h"
#include "xstring/String.h"

namespace levelwriter {

namespace {

// Texture names reach the level as interned symbols, converted from UTF-8 through String.
Symbol symbolOf(const std::string &name) {
  return Symbol::intern(String::fromUtf8(name.c_str()).c_str());
}

// Every lattice point of the rectangle, and two triangles, counter-clockwise,
// for each of its floor cells.
void writeFloor(const Room &room, FloorArea &area) {
  const CellRect &r = room.area;
  // across is the number of lattice points in one row, which the loop below fills from left to
  // right + 1, so point (x, y) sits at index (y - bottom) * across + (x - left).
  const uint32_t across = uint32_t(r.columns()) + 1;
  container::Vector<math::Vector2i> points;
  for (int32_t y = r.bottom; y <= r.top + 1; ++y)
    for (int32_t x = r.left; x <= r.right + 1; ++x)
      points.push(math::Vector2i(x, y));
  container::Vector<uint32_t> indices;
  for (int32_t y = r.bottom; y <= r.top; ++y)
    for (int32_t x = r.left; x <= r.right; ++x) {
      // Cells in islands and outside the room get no triangles, but their lattice points stay in
      // the list, so the index arithmetic holds for every cell.
      if (!room.isFloor(x, y))
        continue;
      const uint32_t a = uint32_t(y - r.bottom) * across + uint32_t(x - r.left);
      // a is the cell's lower-left point, b its lower-right, c its upper-right and d its
      // upper-left. For example, with left and bottom 0 and across 4, cell (1, 1) gives a = 5, b =
      // 6, c = 10 and d = 9.
      const uint32_t b = a + 1, c = a + across + 1, d = a + across;
      for (uint32_t index : {a, b, c, a, c, d})
        indices.push(index);
    }
  area.setFloor(points, indices);
}

// The pool's outline round the cells' outer corners, counter-clockwise, in
// two triangles.
Lava *makeLava(Level &level, const CellRect &cells) {
  // These are the centres of the lower-left and upper-right cells; stepping half a cell out from
  // each reaches the pool's outer corners.
  const math::Vector3 low = Level::cellCentre(math::Vector2i(cells.left, cells.bottom));
  const math::Vector3 high = Level::cellCentre(math::Vector2i(cells.right, cells.top));
  const float half = 0.5f * Level::cellSize;
  math::Points2D outline;
  outline.push(math::Vector2(low.x - half, low.y - half));
  outline.push(math::Vector2(high.x + half, low.y - half));
  outline.push(math::Vector2(high.x + half, high.y + half));
  outline.push(math::Vector2(low.x - half, high.y + half));
  container::Vector<uint16_t> triangles;
  // The four corners were pushed as lower-left, lower-right, upper-right and upper-left, so 0 1 2
  // and 0 2 3 split the rectangle along its diagonal.
  for (uint16_t index : {0, 1, 2, 0, 2, 3})
    triangles.push(index);
  auto *lava = new Lava(level);
  lava->setOutline(outline, triangles);
  lava->recomputeBounds();
  return lava;
}

// Chomps, fires and money bugs, each at cell centres.
void addHazards(const LevelPlan &plan, Level &level) {
  for (const auto &[column, row] : plan.chomps) {
    auto *chomp = new Chomp(level);
    chomp->setCell(math::Vector2i(column, row));
    level.objects().add(chomp);
  }
  for (const PlannedFire &planned : plan.fires) {
    auto *fire = new Fire(level);
    // Only the wheel's centre is converted to world units; speed, length, phase and spoke count
    // pass through as parsed.
    fire->setSpokes(Level::cellCentre(math::Vector2i(planned.column, planned.row)), planned.speed,
                    planned.length, planned.phase, planned.spokes);
    level.objects().add(fire);
  }
  for (const PlannedBug &planned : plan.moneyBugs) {
    container::Vector<math::Vector2> path;
    // A money bug's path runs through the x and y of each cell's centre, in the order given.
    for (const auto &[column, row] : planned.path) {
      const math::Vector3 at = Level::cellCentre(math::Vector2i(column, row));
      path.push(math::Vector2(at.x, at.y));
    }
    auto *bug = new MoneyBug(level);
    bug->setPath(path, planned.closed);
    level.objects().add(bug);
  }
}

// The corners of the cells' outline, its long sides from c0 to c2 and c1
// to c3.
Secret *makeSecret(Level &level, const CellRect &cells) {
  // high is one past the top-right cell, so low and high are the outer lattice corners of the
  // rectangle.
  const math::Vector2i low(cells.left, cells.bottom), high(cells.right + 1, cells.top + 1);
  auto *secret = new Secret(level);
  // Wide or square: c0 to c2 is the bottom side and c1 to c3 the top. Tall: c0 to c2 is the left
  // side and c1 to c3 the right. Either way, those pairs follow the long sides.
  if (cells.columns() >= cells.rows())
    secret->setCorners(low, math::Vector2i(low.x, high.y), math::Vector2i(high.x, low.y), high);
  else
    secret->setCorners(low, math::Vector2i(high.x, low.y), math::Vector2i(low.x, high.y), high);
  return secret;
}

Tube *makeTube(Level &level, const std::vector<std::pair<int32_t, int32_t>> &path) {
  container::Vector<math::Vector2> points;
  for (const auto &[column, row] : path) {
    const math::Vector3 p = Level::cellCentre(math::Vector2i(column, row));
    points.push(math::Vector2(p.x, p.y));
  }
  auto *tube = new Tube(level);
  tube->setPoints(points);
  return tube;
}

} // namespace

// Returns an empty string on success; otherwise one sentence saying why the plan cannot become a
// level.
std::string buildLevel(const LevelPlan &plan, Level &level) {
  level.setTextures(symbolOf(plan.background), symbolOf(plan.interior));
  level.setParTime(plan.parTime);
  level.setCameraMargins(math::Vector2(plan.marginX, plan.marginY));
  const math::Vector3 start = Level::cellCentre(math::Vector2i(plan.ballColumn, plan.ballRow));
  level.setBallStart(math::Vector2(start.x, start.y));

  for (const Room &room : plan.rooms) {
    // A room's floor holds (columns + 1) x (rows + 1) lattice points, so a room of 10 x 5 cells
    // needs 66. The product is taken in 64 bits so it cannot overflow before the comparison.
    const uint64_t points = uint64_t(room.area.columns() + 1) * uint64_t(room.area.rows() + 1);
    if (points > FloorArea::maxPoints)
      return "a room of " + std::to_string(room.area.columns()) + " x " +
             std::to_string(room.area.rows()) + " cells is larger than a floor holds";
  }
  // The grid spans the rooms.
  const CellRect cells = plan.bounds();
  BlockGrid &grid = level.blockGrid();
  if (!grid.grow(cells.left, cells.bottom, cells.columns(), cells.rows()))
    return "the rooms span more cells than a level holds";
  for (const PlacedBlock &placed : plan.blocks) {
    // A block must lie inside the grown grid and on a free cell; a second block on the same cell
    // is refused.
    if (!grid.contains(placed.column, placed.row) || grid.occupied(placed.column, placed.row))
      return "a block off the rooms or on another at (" + std::to_string(placed.column) + ", " +
             std::to_string(placed.row) + ")";
    auto *block = new Block(level, placed.kind, placed.colour);
    const math::Vector2i cell(placed.column, placed.row);
    block->setCell(cell);
    // The block gets both its cell and its world position at that cell's centre before the grid
    // takes it.
    block->setPosition(Level::cellCentre(cell));
    grid.place(block, placed.column, placed.row);
  }

  // Coins are handed to the level through addCoin rather than through the object list.
  for (const auto &[column, row] : plan.coins) {
    auto *coin = new Coin(level);
    coin->setCell(math::Vector2i(column, row));
    level.addCoin(coin);
  }

  for (const Room &room : plan.rooms) {
    FloorArea &area = level.addFloorArea();
    // Each room's outer walls go into the area's outline, and each island becomes one further wall
    // before the floor triangles are written.
    writeRoomWalls(room.area, area.outline());
    for (const CellRect &island : room.islands)
      writeIslandWalls(island, area.addFurtherWall());
    writeFloor(room, area);
  }
  for (const CellRect &pool : plan.lavas)
    level.objects().add(makeLava(level, pool));
  addHazards(plan, level);
  for (const LevelPlan::Door &planned : plan.doors) {
    auto *door = new Door(level);
    door->setStartsClosed(planned.closed);
    door->setEndA(Level::cellCentre(math::Vector2i(planned.fromColumn, planned.fromRow)));
    door->setEndB(Level::cellCentre(math::Vector2i(planned.toColumn, planned.toRow)));
    // reset is called only after the start state and both ends are set.
    door->reset();
    level.objects().add(door);
  }
  for (const auto &[column, row] : plan.switches) {
    auto *pad = new Switch(level);
    pad->setCell(math::Vector2i(column, row));
    level.objects().add(pad);
  }
  for (const LevelPlan::Gate &planned : plan.gates) {
    auto *gate = new Gate(level);
    gate->setEnds(Level::cellCentre(math::Vector2i(planned.fromColumn, planned.fromRow)),
                  Level::cellCentre(math::Vector2i(planned.toColumn, planned.toRow)));
    gate->setPhase(planned.phase);
    // Gate::stateCount durations are copied from the plan, then startAtPhase runs once phase and
    // durations are in place.
    for (uint32_t i = 0; i < Gate::stateCount; ++i)
      gate->setDuration(i, planned.durations[i]);
    gate->startAtPhase();
    level.objects().add(gate);
  }
  // Worms and tar balls stand on floor; a tar takes the floor area of its
  // cell, so the floor areas come first.
  for (const PlacedWorm &placed : plan.worms) {
    // roomAt is negative when no room's floor holds the cell, which includes cells inside an
    // island.
    if (plan.roomAt(placed.column, placed.row) < 0)
      return "a worm off the floor at (" + std::to_string(placed.column) + ", " +
             std::to_string(placed.row) + ")";
    // add hands back the object, so the worm is set up after it joins the level's objects.
    level.objects()
        .add(new Worm(level))
        ->setup(Level::cellCentre(math::Vector2i(placed.column, placed.row)), placed.angle,
                placed.segments, placed.extended);
  }
  for (const PlacedTar &placed : plan.tarBalls) {
    if (plan.roomAt(placed.column, placed.row) < 0)
      return "a tar ball off the floor at (" + std::to_string(placed.column) + ", " +
             std::to_string(placed.row) + ")";
    auto *tar = new TarBall(level);
    level.objects().add(tar);
    tar->place(math::Vector2i(placed.column, placed.row), placed.atoms);
  }
  for (const CellRect &area : plan.secrets)
    level.objects().add(makeSecret(level, area));
  for (const auto &path : plan.tubes)
    level.objects().add(makeTube(level, path));
  return std::string();
}

} // namespace levelwriter
