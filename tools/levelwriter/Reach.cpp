/*
 * Decides whether a level plan can be completed by flooding cells from the ball's start. The
 * constructor labels each cell with its room, then runs fill in rounds. Each round shuts the cells
 * of closed doors, and every door flips whenever a round reaches a switch. whyNotCompletable
 * checks the plan's static rules in turn and returns the first failure as text; only then does it
 * build a Reach and ask whether each coloured block was reached.
 */
#include "Reach.h"

#include "tumblix/engine/blocks/Block.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>

namespace levelwriter {

// A breakable block, or a cell on no list, returns false; whether the cell has a room is checked
// by the caller.
bool stopsFill(const LevelPlan &plan, int32_t column, int32_t row) {
  const PlacedBlock *block = plan.blockAt(column, row);
  if (block && (block->kind == Block::UNBREAKABLE || block->kind == Block::ROUND))
    return true;
  for (const CellRect &pool : plan.lavas)
    if (pool.contains(column, row))
      return true;
  for (const auto &[c, r] : plan.chomps)
    if (c == column && r == row)
      return true;
  for (const PlacedWorm &worm : plan.worms)
    if (worm.column == column && worm.row == row)
      return true;
  return false;
}

std::vector<std::pair<int32_t, int32_t>> doorCells(const LevelPlan::Door &door) {
  std::vector<std::pair<int32_t, int32_t>> cells;
  const int32_t dc = door.toColumn - door.fromColumn, dr = door.toRow - door.fromRow;
  // Walks the longer axis one cell per step and rounds the other: from (0,0) to (3,1) gives three
  // steps and cells (0,0), (1,0), (2,1), (3,1). Equal ends give a single cell.
  const int32_t steps = std::max(std::abs(dc), std::abs(dr));
  for (int32_t i = 0; i <= steps; ++i) {
    const float t = steps ? float(i) / float(steps) : 0.0f;
    cells.emplace_back(int32_t(std::lround(float(door.fromColumn) + float(dc) * t)),
                       int32_t(std::lround(float(door.fromRow) + float(dr) * t)));
  }
  return cells;
}

std::vector<CellLink> tubeLinks(const LevelPlan &plan) {
  std::vector<CellLink> links;
  // A path of fewer than four points gives no link; otherwise the link joins its second point to
  // its second-to-last.
  for (const auto &path : plan.tubes)
    if (path.size() >= 4)
      links.push_back(CellLink{path[1].first, path[1].second, path[path.size() - 2].first,
                               path[path.size() - 2].second});
  return links;
}

Reach::Reach(const LevelPlan &plan, const std::vector<CellLink> &links) : m_bounds(plan.bounds()) {
  // Flags laid out by indexOf; each fill only sets them, so reached cells accumulate over the
  // rounds.
  m_reached.assign(size_t(m_bounds.columns()) * size_t(m_bounds.rows()), false);
  // Each cell's room, and the cells the fill may enter at all.
  std::vector<int> room(m_reached.size(), -1);
  for (int32_t c = m_bounds.left; c <= m_bounds.right; ++c)
    for (int32_t r = m_bounds.bottom; r <= m_bounds.top; ++r)
      if (!stopsFill(plan, c, r))
        room[size_t(indexOf(c, r))] = plan.roomAt(c, r);
  // The ball stands where it starts, whatever lies there.
  if (indexOf(plan.ballColumn, plan.ballRow) >= 0)
    room[size_t(indexOf(plan.ballColumn, plan.ballRow))] =
        plan.roomAt(plan.ballColumn, plan.ballRow);
  // The doors as they start; a switch reached turns each the other way, and
  // the fill goes on from where it got to. Twice round brings them back.
  std::vector<bool> closed;
  for (const LevelPlan::Door &door : plan.doors)
    closed.push_back(door.closed);
  std::vector<std::pair<int32_t, int32_t>> seeds{{plan.ballColumn, plan.ballRow}};
  // At most four rounds. The loop stops early when a round reaches no switch, or when a later
  // round adds no cell; round 0 is exempt because its count starts from nothing.
  for (int round = 0; round < 4; ++round) {
    // Rebuilt each round from the doors now closed; beam cells outside the bounds are dropped.
    std::vector<bool> shut(m_reached.size(), false);
    for (size_t d = 0; d < plan.doors.size(); ++d)
      if (closed[d])
        for (const auto &[c, r] : doorCells(plan.doors[d]))
          if (indexOf(c, r) >= 0)
            shut[size_t(indexOf(c, r))] = true;
    const size_t before = size_t(std::count(m_reached.begin(), m_reached.end(), true));
    const bool toggled = fill(plan, links, room, shut, seeds);
    const size_t after = size_t(std::count(m_reached.begin(), m_reached.end(), true));
    if (!toggled || (round > 0 && after == before))
      break;
    for (size_t d = 0; d < closed.size(); ++d)
      closed[d] = !closed[d];
    // Every cell reached so far seeds the next round, so the fill resumes wherever it got; seeds
    // now under a closed beam are turned away by enter.
    seeds.clear();
    for (int32_t c = m_bounds.left; c <= m_bounds.right; ++c)
      for (int32_t r = m_bounds.bottom; r <= m_bounds.top; ++r)
        if (reached(c, r))
          seeds.emplace_back(c, r);
  }
}

bool Reach::fill(const LevelPlan &plan, const std::vector<CellLink> &links,
                 const std::vector<int> &room, const std::vector<bool> &shut,
                 std::vector<std::pair<int32_t, int32_t>> seeds) {
  // Fresh per call, so cells from earlier rounds are walked again and can lead through newly
  // opened beams.
  std::vector<bool> seen(m_reached.size(), false);
  std::deque<std::pair<int32_t, int32_t>> open;
  auto enter = [&](int32_t c, int32_t r, int from) {
    const int32_t i = indexOf(c, r);
    if (i < 0 || seen[size_t(i)] || room[size_t(i)] < 0 || shut[size_t(i)])
      return;
    // Walls stand between rooms: only a link crosses them.
    if (from >= 0 && room[size_t(i)] != from)
      return;
    seen[size_t(i)] = true;
    m_reached[size_t(i)] = true;
    open.emplace_back(c, r);
  };
  // Seeds pass -1 as their room, so a seed in any room is taken if the other checks allow it.
  for (const auto &[c, r] : seeds)
    enter(c, r, -1);
  bool toggled = false;
  while (!open.empty()) {
    const auto [c, r] = open.front();
    open.pop_front();
    // Set once any dequeued cell holds a switch; a switch cell the fill never enters does not
    // count.
    for (const auto &[sc, sr] : plan.switches)
      toggled = toggled || (sc == c && sr == r);
    const int here = room[size_t(indexOf(c, r))];
    enter(c + 1, r, here);
    enter(c - 1, r, here);
    enter(c, r + 1, here);
    enter(c, r - 1, here);
    // Links are one-way: only the from cell leads out, and the to cell is entered with -1,
    // crossing room walls.
    for (const CellLink &link : links)
      if (link.fromColumn == c && link.fromRow == r)
        enter(link.toColumn, link.toRow, -1);
  }
  return toggled;
}

int32_t Reach::indexOf(int32_t column, int32_t row) const {
  if (!m_bounds.contains(column, row))
    return -1;
  // Column-major: with left 0, bottom 0 and 5 rows, cell (2, 3) maps to 2 * 5 + 3 = 13.
  return (column - m_bounds.left) * m_bounds.rows() + (row - m_bounds.bottom);
}

bool Reach::reached(int32_t column, int32_t row) const {
  const int32_t i = indexOf(column, row);
  return i >= 0 && m_reached[size_t(i)];
}

std::string whyNotCompletable(const LevelPlan &plan) {
  // The first failing rule is returned, so a later rule is reported only once all earlier ones
  // hold.
  bool coloured = false;
  for (const PlacedBlock &block : plan.blocks)
    coloured = coloured || isColoured(block);
  if (!coloured)
    return "it has no coloured block";
  const std::string start =
      " (" + std::to_string(plan.ballColumn) + ", " + std::to_string(plan.ballRow) + ")";
  if (plan.roomAt(plan.ballColumn, plan.ballRow) < 0)
    return "the ball starts off the floor at" + start;
  if (plan.blockAt(plan.ballColumn, plan.ballRow))
    return "the ball starts in a block at" + start;
  auto at = [](int32_t c, int32_t r) {
    return " at (" + std::to_string(c) + ", " + std::to_string(r) + ")";
  };
  // A tube carries the ball from its mouth's cell to its exit's: both on the
  // floor.
  for (const CellLink &link : tubeLinks(plan)) {
    if (plan.roomAt(link.fromColumn, link.fromRow) < 0)
      return "the tube's mouth" + at(link.fromColumn, link.fromRow) + " is off the floor";
    if (plan.roomAt(link.toColumn, link.toRow) < 0)
      return "the tube's exit" + at(link.toColumn, link.toRow) + " is off the floor";
  }
  // A gate or a door stands within one room; a secret hides floor of one.
  for (const LevelPlan::Gate &gate : plan.gates) {
    const int room = plan.roomAt(gate.fromColumn, gate.fromRow);
    if (room < 0 || plan.roomAt(gate.toColumn, gate.toRow) != room)
      return "the gate" + at(gate.fromColumn, gate.fromRow) + " does not stand in one room";
  }
  for (const LevelPlan::Door &door : plan.doors) {
    const int room = plan.roomAt(door.fromColumn, door.fromRow);
    if (room < 0 || plan.roomAt(door.toColumn, door.toRow) != room)
      return "the door" + at(door.fromColumn, door.fromRow) + " does not stand in one room";
  }
  for (const CellRect &secret : plan.secrets) {
    // Every cell must share the room of the lower left cell; a negative room fails at the first
    // cell.
    const int room = plan.roomAt(secret.left, secret.bottom);
    for (int32_t c = secret.left; c <= secret.right; ++c)
      for (int32_t r = secret.bottom; r <= secret.top; ++r)
        if (room < 0 || plan.roomAt(c, r) != room)
          return "the secret" + at(secret.left, secret.bottom) + " hides cells off its room";
  }
  // The fill runs only once all static checks pass, with the tube links checked above.
  const Reach reach(plan, tubeLinks(plan));
  for (const PlacedBlock &block : plan.blocks)
    if (isColoured(block) && !reach.reached(block.column, block.row))
      return "the ball cannot reach the block at (" + std::to_string(block.column) + ", " +
             std::to_string(block.row) + ")";
  return std::string();
}

} // namespace levelwriter
