#include "Generator.h"

#include "Reach.h"
#include "TextLines.h"
#include "WallRecords.h"

#include "math/Random.h"
#include "tumblix/engine/blocks/Block.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/objects/BlockColors.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace levelwriter {

namespace {

// At least 3 and odd, so that the room has a middle column and row.
int32_t oddAtLeast3(float v) {
  int32_t n = int32_t(std::lround(v));
  n = n < 3 ? 3 : n;
  return n % 2 ? n : n + 1;
}

int32_t whole(float v) { return int32_t(std::lround(v)); }

// In [0, 1).
float unit(Random &random) { return float(random.next()) / 32768.0f; }

// What each cell of the room holds while the level is made.
class Layout {
public:
  enum Use : uint8_t { FREE, ISLAND, BLOCK, CLEAR };

  Layout(const CellRect &room)
      : m_room(room), m_use(size_t(room.columns()) * size_t(room.rows()), FREE) {}

  Use at(int32_t c, int32_t r) const {
    return m_room.contains(c, r) ? Use(m_use[index(c, r)]) : ISLAND;
  }
  void set(int32_t c, int32_t r, Use use) { m_use[index(c, r)] = use; }
  // The cells within the room.
  void set(const CellRect &cells, Use use) {
    for (int32_t c = cells.left; c <= cells.right; ++c)
      for (int32_t r = cells.bottom; r <= cells.top; ++r)
        if (m_room.contains(c, r))
          set(c, r, use);
  }
  bool allFree(const CellRect &cells) const {
    for (int32_t c = cells.left; c <= cells.right; ++c)
      for (int32_t r = cells.bottom; r <= cells.top; ++r)
        if (at(c, r) != FREE)
          return false;
    return true;
  }
  // Free, and a cell of floor on every side: no island touches another, and
  // none closes the way round it.
  bool roomForIsland(const CellRect &cells) const {
    for (int32_t c = cells.left - 1; c <= cells.right + 1; ++c)
      for (int32_t r = cells.bottom - 1; r <= cells.top + 1; ++r)
        if (!m_room.contains(c, r) || at(c, r) == ISLAND || at(c, r) == CLEAR)
          return false;
    return allFree(cells);
  }

private:
  size_t index(int32_t c, int32_t r) const {
    return size_t(c - m_room.left) * size_t(m_room.rows()) + size_t(r - m_room.bottom);
  }

  CellRect m_room;
  std::vector<uint8_t> m_use;
};

CellRect mirrored(const CellRect &cells) {
  return CellRect{-cells.right, cells.bottom, -cells.left, cells.top};
}

bool overlap(const CellRect &a, const CellRect &b) {
  return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

void placeIslands(Random &random, float count, const CellRect &room, Layout &layout, Room &plan) {
  int32_t wanted = whole(count);
  for (int tries = 0; wanted > 0 && tries < 60; ++tries) {
    const int32_t w = random.nextInt(1, 3), h = random.nextInt(1, 3);
    if (room.columns() < w + 2 || room.rows() < h + 2)
      continue;
    const int32_t x = random.nextInt(room.left + 1, room.right - w);
    const int32_t y = random.nextInt(room.bottom + 1, room.top - h);
    const CellRect island{x, y, x + w - 1, y + h - 1};
    // In pairs about the middle column, or one across it.
    // A pair about the middle column with a column between them, or one
    // centred on it.
    const CellRect pair = mirrored(island);
    const bool single = island.right >= 0;
    if (single && island.left != -island.right)
      continue;
    if (!layout.roomForIsland(island) || (!single && !layout.roomForIsland(pair)))
      continue;
    layout.set(island, Layout::ISLAND);
    plan.islands.push_back(island);
    --wanted;
    if (!single) {
      layout.set(pair, Layout::ISLAND);
      plan.islands.push_back(pair);
      --wanted;
    }
  }
}

void placeBonusBlocks(Random &random, float count, const CellRect &room, const unsigned *palette,
                      int32_t colours, Layout &layout, LevelPlan &plan) {
  int32_t wanted = whole(count);
  for (int tries = 0; wanted > 0 && tries < 80; ++tries) {
    const int32_t x = random.nextInt(room.left, room.right - 1);
    const int32_t y = random.nextInt(room.bottom, room.top - 1);
    const CellRect cells{x, y, x + 1, y + 1};
    const CellRect pair = mirrored(cells);
    const bool both = wanted >= 2 && !overlap(cells, pair);
    if (!layout.allFree(cells) || (both && !layout.allFree(pair)))
      continue;
    const unsigned colour = palette[random.nextInt(0, colours - 1)];
    for (const CellRect *at : {&cells, both ? &pair : nullptr}) {
      if (!at)
        continue;
      layout.set(*at, Layout::BLOCK);
      plan.blocks.push_back(PlacedBlock{Block::BONUS, colour, at->left, at->bottom});
      --wanted;
    }
  }
}

// The colour pattern's value of a cell; the pattern kinds are bands across,
// rings about the middle, stripes down and diagonals.
int32_t patternValue(int32_t kind, int32_t c, int32_t r, const CellRect &room) {
  const int32_t middleRow = (room.bottom + room.top) / 2;
  const int32_t side = c < 0 ? -c : c;
  switch (kind) {
  case 0:
    return r - room.bottom;
  case 1: {
    const int32_t up = r > middleRow ? r - middleRow : middleRow - r;
    return side > up ? side : up;
  }
  case 2:
    return side;
  default:
    return side + r - room.bottom;
  }
}

void placeBlocks(Random &random, const GeneratorSettings &settings, float t, const CellRect &room,
                 const unsigned *palette, int32_t colours, Layout &layout, LevelPlan &plan) {
  static const unsigned obstacleKinds[] = {Block::UNBREAKABLE, Block::STONE, Block::ROUND};
  const float fill = settings.fill.at(t), obstacles = settings.obstacles.at(t);
  const int32_t kind = random.nextInt(0, 3), band = random.nextInt(1, 3);
  const int32_t shift = random.nextInt(0, colours - 1);
  // The left half and the middle column; the right half mirrors them.
  for (int32_t c = room.left; c <= 0; ++c)
    for (int32_t r = room.bottom; r <= room.top; ++r) {
      if (unit(random) >= fill)
        continue;
      PlacedBlock block;
      if (unit(random) < obstacles) {
        block.kind = obstacleKinds[random.nextInt(0, 2)];
        block.colour = COLOR_NONE;
      } else {
        block.kind = Block::NORMAL;
        block.colour = palette[(patternValue(kind, c, r, room) / band + shift) % colours];
      }
      for (int32_t column : {c, -c}) {
        if (layout.at(column, r) != Layout::FREE)
          continue;
        block.column = column;
        block.row = r;
        layout.set(column, r, Layout::BLOCK);
        plan.blocks.push_back(block);
      }
    }
}

const char *const levelKinds[] = {"rooms", "secret", "doors",    "lava", "gate",
                                  "fire",  "chomp",  "moneybug", "worm", "tar"};

bool has(const std::vector<std::string> &kinds, const char *kind) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// A rectangle of w x h free cells with a margin of free cells round it
// (cells off the room count as free for the margin when the rectangle may
// touch a wall); random tries, false when none was found.
bool findFreeWithin(Random &random, const CellRect &room, const CellRect &within,
                    const Layout &layout, int32_t w, int32_t h, int32_t margin, CellRect &found) {
  if (within.columns() < w || within.rows() < h)
    return false;
  for (int tries = 0; tries < 60; ++tries) {
    const int32_t x = random.nextInt(within.left, within.right - w + 1);
    const int32_t y = random.nextInt(within.bottom, within.top - h + 1);
    const CellRect cells{x, y, x + w - 1, y + h - 1};
    bool free = true;
    for (int32_t c = x - margin; free && c <= cells.right + margin; ++c)
      for (int32_t r = y - margin; free && r <= cells.top + margin; ++r)
        free = !room.contains(c, r) || layout.at(c, r) == Layout::FREE;
    if (free && layout.allFree(cells)) {
      found = cells;
      return true;
    }
  }
  return false;
}

// Near the ball's start first, above it in the view the level opens with,
// so that a hazard is met early; else anywhere in the room.
bool findFree(Random &random, const CellRect &room, int32_t ballRow, const Layout &layout,
              int32_t w, int32_t h, int32_t margin, CellRect &found) {
  const CellRect start{std::max(room.left, -5), ballRow + 2, std::min(room.right, 5),
                       std::min(room.top, ballRow + 8)};
  return findFreeWithin(random, room, start, layout, w, h, margin, found) ||
         findFreeWithin(random, room, room, layout, w, h, margin, found);
}

// A way across the room at the row: a door (closed, a switch by the start)
// or a gate. The rows beside the door stay clear too: a lane one cell high
// between the door's beam and a block leaves the ball no room to pass.
void placeDoor(const CellRect &room, Layout &layout, LevelPlan &plan) {
  const int32_t row = plan.ballRow + 3;
  if (row + 2 > room.top)
    return;
  layout.set(CellRect{room.left, row - 1, room.right, row + 1}, Layout::CLEAR);
  plan.doors.push_back(LevelPlan::Door{room.left, row, room.right, row, true});
  const int32_t switchColumn = room.left + 1 < -1 ? room.left + 1 : room.left;
  layout.set(CellRect{switchColumn, plan.ballRow - 1, switchColumn, plan.ballRow}, Layout::CLEAR);
  plan.switches.emplace_back(switchColumn, plan.ballRow);
}

void placeGate(Random &random, const CellRect &room, Layout &layout, LevelPlan &plan) {
  // Above the door's row, below the tubes' mouths.
  for (int32_t row = room.top - 4; row >= room.bottom + 5; --row) {
    if (!layout.allFree(CellRect{room.left, row, room.right, row}))
      continue;
    layout.set(CellRect{room.left, row, room.right, row}, Layout::CLEAR);
    LevelPlan::Gate gate{room.left, row, room.right, row};
    gate.phase = float(random.nextInt(0, 3));
    plan.gates.push_back(gate);
    return;
  }
}

// The second room above the first, a gap of two rows between them; a tube
// up at its left and one back down at its right.
CellRect placeSecondRoom(const CellRect &first, int32_t columns, int32_t rows, Layout &firstLayout,
                         LevelPlan &plan) {
  const CellRect second{-(columns - 1) / 2, first.top + 3, (columns - 1) / 2,
                        first.top + 3 + rows - 1};
  const int32_t up = second.left + 1, down = second.right - 1;
  // Each straight across the gap, its mouth a cell inside its room's wall:
  // the band over the floor stays between the mouth and the wall.
  plan.tubes.push_back({{up, first.top},
                        {up, first.top - 1},
                        {up, first.top + 2},
                        {up, second.bottom + 1},
                        {up, second.bottom + 2}});
  plan.tubes.push_back({{down, second.bottom},
                        {down, second.bottom + 1},
                        {down, first.top + 1},
                        {down, first.top - 1},
                        {down, first.top - 2}});
  // The mouths' boxes reach a cell to each side; a block beside one could
  // only be hit from inside the box.
  for (int32_t column : {up, down})
    firstLayout.set(CellRect{column - 2, first.top - 3, column + 2, first.top}, Layout::CLEAR);
  return second;
}

void clearTubeEnds(const CellRect &second, Layout &layout) {
  for (int32_t column : {second.left + 1, second.right - 1})
    layout.set(CellRect{column - 2, second.bottom, column + 2, second.bottom + 3}, Layout::CLEAR);
}

// The hazards of the kinds on free cells, each with room round it.
void placeHazards(Random &random, const std::vector<std::string> &kinds, float t,
                  const CellRect &room, Layout &layout, LevelPlan &plan) {
  CellRect at;
  if (has(kinds, "lava"))
    for (int pools = 1 + int(t * 2.0f); pools > 0; --pools) {
      const int32_t w = random.nextInt(1, 2), h = random.nextInt(1, 2);
      if (findFree(random, room, plan.ballRow, layout, w, h, 1, at)) {
        layout.set(at, Layout::CLEAR);
        plan.lavas.push_back(at);
      }
    }
  // The fire's spokes sweep a cell and a half round it; with the ring
  // beyond kept clear too, the ball can always pass round the sweep.
  if (has(kinds, "fire") && findFree(random, room, plan.ballRow, layout, 1, 1, 2, at)) {
    layout.set(CellRect{at.left - 2, at.bottom - 2, at.right + 2, at.top + 2}, Layout::CLEAR);
    PlannedFire fire;
    fire.column = at.left;
    fire.row = at.bottom;
    fire.speed = random.nextInt(0, 1) ? 90.0f : -90.0f;
    fire.length = 4.5f;
    fire.spokes = uint32_t(random.nextInt(1, 3));
    plan.fires.push_back(fire);
  }
  if (has(kinds, "chomp"))
    for (int chomps = 1 + int(t * 2.0f); chomps > 0; --chomps)
      if (findFree(random, room, plan.ballRow, layout, 1, 1, 1, at)) {
        layout.set(CellRect{at.left - 1, at.bottom - 1, at.right + 1, at.top + 1}, Layout::CLEAR);
        plan.chomps.emplace_back(at.left, at.bottom);
      }
  if (has(kinds, "moneybug") && findFree(random, room, plan.ballRow, layout, 4, 3, 0, at)) {
    layout.set(at, Layout::CLEAR);
    PlannedBug bug;
    bug.closed = true;
    bug.path = {{at.left, at.bottom}, {at.right, at.bottom}, {at.right, at.top}, {at.left, at.top}};
    plan.moneyBugs.push_back(bug);
  }
  if (has(kinds, "worm")) {
    // In a corner's hole, its neck out over the floor: a bottom corner (the
    // tubes come in at the top), else a top one.
    const bool rightFirst = random.nextInt(0, 1) == 1;
    for (int corner = 0; corner < 4; ++corner) {
      const bool right = (corner % 2 == 1) != rightFirst, top = corner >= 2;
      const int32_t c = right ? room.right : room.left, r = top ? room.top : room.bottom;
      const CellRect cells{right ? c - 2 : c, top ? r - 2 : r, right ? c : c + 2, top ? r : r + 2};
      if (!layout.allFree(cells))
        continue;
      layout.set(cells, Layout::CLEAR);
      PlacedWorm worm;
      worm.column = c;
      worm.row = r;
      // Degrees clockwise from up, towards the room's middle.
      worm.angle = top ? (right ? 225.0f : 135.0f) : (right ? 315.0f : 45.0f);
      worm.segments = 3;
      worm.extended = false;
      plan.worms.push_back(worm);
      break;
    }
  }
  if (has(kinds, "tar") && findFree(random, room, plan.ballRow, layout, 1, 1, 1, at)) {
    layout.set(at, Layout::CLEAR);
    plan.tarBalls.push_back(PlacedTar{at.left, at.bottom, uint32_t(random.nextInt(2, 4))});
  }
}

// A corner of the room against a wall, hidden, holding a coloured block.
void placeSecret(Random &random, const CellRect &room, const unsigned *palette, int32_t colours,
                 Layout &layout, LevelPlan &plan) {
  for (int tries = 0; tries < 30; ++tries) {
    const bool left = random.nextInt(0, 1) == 0;
    const int32_t x = left ? room.left : room.right - 1;
    const int32_t y = random.nextInt(room.bottom + 3, room.top - 1);
    const CellRect cells{x, y, x + 1, y + 1};
    if (!layout.allFree(cells))
      continue;
    layout.set(cells, Layout::CLEAR);
    plan.secrets.push_back(cells);
    plan.blocks.push_back(PlacedBlock{Block::NORMAL, palette[random.nextInt(0, colours - 1)],
                                      left ? x : x + 1, y + 1});
    plan.coins.emplace_back(left ? x : x + 1, y);
    return;
  }
}

// What the two windows the game is made for, 320 x 480 and 480 x 640, see
// at the camera's height: 60 degrees top to bottom, and 40 or 45 across
// (Level::setFieldOfView), half of each to a side of the view's centre; and
// the score bar's strip along the foot of the smaller.
float halfView() { return Level::cameraHeight * std::tan(30.0f * float(M_PI) / 180.0f); }
float halfViewAcross(float degrees) {
  return Level::cameraHeight * std::tan(0.5f * degrees * float(M_PI) / 180.0f);
}
float barStrip() { return 2.0f * halfView() * Level::scoreBarMargin / 480.0f; }

// Half a room of the cells, walls and all.
float halfRoom(int32_t cells) { return 0.5f * float(cells) * Level::cellSize + borderWidth; }

// Whether a room of the rows shows whole in the view centred on its middle
// row: between the bar and the view's top.
bool showsWholeFromMiddle(int32_t rows) { return halfRoom(rows) < halfView() - barStrip(); }

// A room that could show whole above the bar is made to: its rows cut to
// the most that show from its middle row (the view is centred on a cell),
// its columns to the most the narrower window shows. A larger room, which
// the camera follows the ball through, is made at least as wide as the
// wider window's view, so that no view of it is edged by nothing. Rather
// a room a player sees whole, or a view the room fills, than a room a cell
// too large or too small.
void roomSize(int32_t &columns, int32_t &rows) {
  if (2.0f * halfRoom(rows) < 2.0f * halfView() - barStrip()) {
    while (rows > 3 && !showsWholeFromMiddle(rows))
      rows -= 2;
    while (columns > 3 && halfRoom(columns) >= halfViewAcross(40.0f))
      columns -= 2;
    return;
  }
  while (halfRoom(columns) < halfViewAcross(45.0f))
    columns += 2;
}

// The row the ball starts in, in the room's middle column. The level opens
// with the view centred on the ball: in the middle row of a room that shows
// whole from there; in a taller room, which the camera follows the ball
// through, low enough that the bottom row shows just above the score bar,
// and the rest of the view is the room.
int32_t startRow(const CellRect &room) {
  if (showsWholeFromMiddle(room.rows()))
    return (room.bottom + room.top) / 2;
  return room.bottom +
         int32_t(std::floor((halfView() - barStrip() - 0.5f * Level::cellSize) / Level::cellSize));
}

LevelPlan attempt(const GeneratorSettings &settings, Random &random, float t,
                  const std::vector<std::string> &kinds) {
  LevelPlan plan;
  int32_t columns = oddAtLeast3(settings.columns.at(t));
  int32_t rows = oddAtLeast3(settings.rows.at(t));
  roomSize(columns, rows);
  Room room;
  room.area = CellRect{-(columns - 1) / 2, -(rows - 1) / 2, (columns - 1) / 2, (rows - 1) / 2};
  const CellRect &area = room.area;
  plan.ballColumn = 0;
  plan.ballRow = startRow(area);
  Layout layout(area);
  // Nothing round the ball's start.
  for (int32_t c = -1; c <= 1; ++c)
    for (int32_t r = plan.ballRow - 1; r <= plan.ballRow + 1; ++r)
      if (area.contains(c, r))
        layout.set(c, r, Layout::CLEAR);

  unsigned palette[COLOR_COUNT] = {0, 1, 2, 3, 4, 5};
  for (int32_t i = COLOR_COUNT - 1; i > 0; --i) {
    const int32_t j = random.nextInt(0, i);
    const unsigned swap = palette[i];
    palette[i] = palette[j];
    palette[j] = swap;
  }
  int32_t colours = whole(settings.colours.at(t));
  colours = colours < 1 ? 1 : (colours > int32_t(COLOR_COUNT) ? int32_t(COLOR_COUNT) : colours);

  // The ways through and the second room first, then the hazards, each
  // with the cells it needs kept clear.
  Room second;
  const bool rooms = has(kinds, "rooms");
  if (rooms)
    second.area = placeSecondRoom(area, oddAtLeast3(std::max(7.0f, float(columns - 2))),
                                  oddAtLeast3(std::max(5.0f, float(rows) / 2.0f)), layout, plan);
  if (has(kinds, "doors"))
    placeDoor(area, layout, plan);
  if (has(kinds, "gate"))
    placeGate(random, area, layout, plan);
  placeHazards(random, kinds, t, area, layout, plan);
  if (has(kinds, "secret"))
    placeSecret(random, area, palette, colours, layout, plan);

  placeIslands(random, settings.islands.at(t), area, layout, room);
  plan.rooms.push_back(room);
  placeBonusBlocks(random, settings.bonus.at(t), area, palette, colours, layout, plan);
  placeBlocks(random, settings, t, area, palette, colours, layout, plan);
  if (rooms) {
    Layout upper(second.area);
    clearTubeEnds(second.area, upper);
    placeIslands(random, settings.islands.at(t) / 2.0f, second.area, upper, second);
    plan.rooms.push_back(second);
    placeBlocks(random, settings, t, second.area, palette, colours, upper, plan);
  }

  // Coloured blocks the ball could not reach are left out.
  const Reach reach(plan, tubeLinks(plan));
  std::vector<PlacedBlock> kept;
  for (const PlacedBlock &block : plan.blocks)
    if (!isColoured(block) || reach.reached(block.column, block.row))
      kept.push_back(block);
  plan.blocks = kept;
  return plan;
}

// On free floor the ball reaches, off its start; a few tries a coin.
void placeCoins(Random &random, float count, LevelPlan &plan) {
  if (plan.rooms.empty())
    return;
  const Reach reach(plan, tubeLinks(plan));
  int32_t wanted = whole(count);
  for (int tries = 0; wanted > 0 && tries < 40 * whole(count); ++tries) {
    const CellRect &room =
        plan.rooms[size_t(random.nextInt(0, int32_t(plan.rooms.size()) - 1))].area;
    const int32_t c = random.nextInt(room.left, room.right);
    const int32_t r = random.nextInt(room.bottom, room.top);
    bool taken = c == plan.ballColumn && r == plan.ballRow;
    for (const auto &[column, row] : plan.coins)
      taken = taken || (column == c && row == r);
    for (const LevelPlan::Door &door : plan.doors)
      for (const auto &[column, row] : doorCells(door))
        taken = taken || (column == c && row == r);
    if (taken || plan.roomAt(c, r) < 0 || plan.blockAt(c, r) || !reach.reached(c, r))
      continue;
    plan.coins.emplace_back(c, r);
    --wanted;
  }
}

// What each range may hold: a larger room, count or share would make a
// level no device plays (or allocate the size of the number written), and an
// infinity none at all.
struct RangeSetting {
  Range *range;
  float low, high;
};

bool readRange(const std::vector<std::string> &words, const RangeSetting &setting) {
  Range read;
  if (words.size() != 3 || !toFloat(words[1], read.first) || !toFloat(words[2], read.last))
    return false;
  for (float v : {read.first, read.last})
    if (!(v >= setting.low && v <= setting.high))
      return false;
  *setting.range = read;
  return true;
}

std::string numberText(float value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

} // namespace

bool readGeneratorSettings(const std::string &text, GeneratorSettings &settings,
                           std::string &error) {
  const std::map<std::string, RangeSetting> ranges = {
      {"columns", {&settings.columns, 3.0f, 255.0f}},
      {"rows", {&settings.rows, 3.0f, 255.0f}},
      {"colours", {&settings.colours, 1.0f, float(COLOR_COUNT)}},
      {"fill", {&settings.fill, 0.0f, 1.0f}},
      {"islands", {&settings.islands, 0.0f, 1000.0f}},
      {"obstacles", {&settings.obstacles, 0.0f, 1.0f}},
      {"bonus", {&settings.bonus, 0.0f, 1000.0f}},
      {"coins", {&settings.coins, 0.0f, 1000.0f}}};
  // Seconds, and seconds a block.
  const float maxPar = 3600.0f;
  const std::vector<std::string> lines = splitLines(text);
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::vector<std::string> words = wordsOf(lines[n]);
    if (words.empty())
      continue;
    bool ok;
    const auto range = ranges.find(words[0]);
    if (range != ranges.end()) {
      ok = readRange(words, range->second);
    } else if (words[0] == "seed") {
      int32_t seed = 0;
      ok = words.size() == 2 && toInt(words[1], seed) && seed >= 0;
      settings.seed = uint32_t(seed);
    } else if (words[0] == "par") {
      float base = 0.0f, perBlock = 0.0f;
      ok = words.size() == 3 && toFloat(words[1], base) && toFloat(words[2], perBlock) &&
           base >= 0.0f && base <= maxPar && perBlock >= 0.0f && perBlock <= maxPar;
      if (ok) {
        settings.parBase = base;
        settings.parPerBlock = perBlock;
      }
    } else if (words[0] == "row") {
      int32_t group = 0;
      ok = words.size() >= 3 && toInt(words[1], group) && group >= 0;
      // A line of fewer words holds no kinds (and no range past its end).
      std::vector<std::string> kinds;
      if (ok)
        kinds.assign(words.begin() + 2, words.end());
      for (const std::string &kind : kinds)
        if (ok && !isLevelKind(kind)) {
          error = "line " + std::to_string(n + 1) + ": unknown kind '" + kind + "'";
          return false;
        }
      if (ok)
        settings.kindRows.emplace_back(uint32_t(group), kinds);
    } else if (words[0] == "look") {
      ok = words.size() == 3;
      if (ok)
        settings.looks.emplace_back(words[1], words[2]);
    } else {
      error = "line " + std::to_string(n + 1) + ": unknown setting '" + words[0] + "'";
      return false;
    }
    if (!ok) {
      std::string takes = words[0] == "seed"   ? "one whole number"
                          : words[0] == "look" ? "two texture names"
                          : words[0] == "row"  ? "a group number and kinds"
                          : words[0] == "par"  ? "two numbers from 0 to " + numberText(maxPar)
                                               : "two numbers";
      if (range != ranges.end())
        takes += " from " + numberText(range->second.low) + " to " + numberText(range->second.high);
      error = "line " + std::to_string(n + 1) + ": '" + words[0] + "' takes " + takes;
      return false;
    }
  }
  return true;
}

bool isLevelKind(const std::string &kind) {
  for (const char *known : levelKinds)
    if (kind == known)
      return true;
  return false;
}

std::vector<std::string> kindsOfLevel(const GeneratorSettings &settings, uint32_t group,
                                      uint32_t variant) {
  for (size_t i = 0; i < settings.kindRows.size(); ++i) {
    const auto &[number, kinds] = settings.kindRows[i];
    if (number != group)
      continue;
    bool seen = false;
    for (size_t j = 0; j < i; ++j)
      seen = seen || has(settings.kindRows[j].second, kinds[0].c_str());
    // Alone but for the rooms, which are the level's frame.
    if (!seen && variant == 0)
      return has(kinds, "rooms") && kinds[0] != "rooms"
                 ? std::vector<std::string>{kinds[0], "rooms"}
                 : std::vector<std::string>{kinds[0]};
    return kinds;
  }
  return {};
}

LevelPlan generateLevel(const GeneratorSettings &settings, const std::string &name, uint32_t index,
                        uint32_t step, uint32_t count) {
  const float t = count > 1 ? float(step) / float(count - 1) : 0.0f;
  // Each level its own sequence, so that one level does not move the others.
  Random random(settings.seed + 7919u * (index + 1));
  // levelGG_V: the row's group and the level's variant.
  uint32_t group = 0, variant = 0;
  if (name.size() == 9 && name.compare(0, 5, "level") == 0) {
    group = uint32_t((name[5] - '0') * 10 + (name[6] - '0'));
    variant = uint32_t(name[8] - '0');
  }
  const std::vector<std::string> kinds = kindsOfLevel(settings, group, variant);
  LevelPlan plan;
  for (int tries = 0; tries < 20; ++tries) {
    plan = attempt(settings, random, t, kinds);
    if (whyNotCompletable(plan).empty())
      break;
  }
  placeCoins(random, settings.coins.at(t), plan);
  plan.name = name;
  uint32_t coloured = 0;
  for (const PlacedBlock &block : plan.blocks)
    coloured += isColoured(block) ? 1 : 0;
  plan.parTime = uint32_t(std::lround(settings.parBase + settings.parPerBlock * float(coloured)));
  if (!settings.looks.empty()) {
    const auto &look = settings.looks[index % settings.looks.size()];
    plan.background = look.first;
    plan.interior = look.second;
  }
  return plan;
}

} // namespace levelwriter
