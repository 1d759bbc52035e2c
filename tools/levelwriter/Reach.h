#pragma once
// Whether a level can be completed: it has a coloured block, the ball starts
// on the floor and not in a block, and a flood fill from the ball's cell
// reaches every coloured block. The fill steps between neighbouring floor
// cells of one room and passes breakable blocks, gates (they open in turn)
// and secrets (floor under a cover); walls, islands, unbreakable and round
// blocks, lava, chomps and worm holes stop it, and so do closed doors until
// the fill reaches a switch, which toggles every door. Links carry it from
// one cell to another, as tubes carry the ball.

#include "LevelPlan.h"

#include <string>
#include <vector>

namespace levelwriter {

struct CellLink {
  int32_t fromColumn, fromRow;
  int32_t toColumn, toRow;
};

class Reach {
public:
  Reach(const LevelPlan &plan, const std::vector<CellLink> &links);

  bool reached(int32_t column, int32_t row) const;

private:
  int32_t indexOf(int32_t column, int32_t row) const;
  // From the seeds over cells of one room that are not shut; whether it
  // reached a switch.
  bool fill(const LevelPlan &plan, const std::vector<CellLink> &links, const std::vector<int> &room,
            const std::vector<bool> &shut, std::vector<std::pair<int32_t, int32_t>> seeds);

  CellRect m_bounds;
  std::vector<bool> m_reached;
};

// Whether the fill stops at the cell (a floor cell it could otherwise enter):
// an unbreakable or round block, lava, a chomp or a worm's hole.
bool stopsFill(const LevelPlan &plan, int32_t column, int32_t row);
// The cells a door's beam crosses, from one end's cell to the other's.
std::vector<std::pair<int32_t, int32_t>> doorCells(const LevelPlan::Door &door);
// The links of the level's tubes: each from its mouth's cell to its exit's.
std::vector<CellLink> tubeLinks(const LevelPlan &plan);
// Empty when the level can be completed, else the reason it cannot.
std::string whyNotCompletable(const LevelPlan &plan);

} // namespace levelwriter
