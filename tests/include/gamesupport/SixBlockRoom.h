#pragma once
// A room of 5 x 15 cells with the ball at its foot and six blue blocks in a
// line ahead of it: tilted forwards, the ball breaks them one by one.

#include "LevelWriter.h"
#include "file/BufferBinary.h"
#include "tumblix/engine/blocks/Block.h"

#include <gtest/gtest.h>

#include <string>

namespace gametest {

inline levelwriter::LevelPlan roomWithSixBlocks() {
  levelwriter::LevelPlan plan;
  plan.name = "play";
  plan.parTime = 60;
  plan.ballColumn = 0;
  plan.ballRow = 0;
  levelwriter::Room room;
  room.area = levelwriter::CellRect{-2, -2, 2, 12};
  plan.rooms.push_back(room);
  for (int32_t row = 3; row < 9; ++row)
    plan.blocks.push_back(levelwriter::PlacedBlock{Block::NORMAL, 0, 0, row});
  return plan;
}

// A plan as its level file.
inline std::string levelFileOf(const levelwriter::LevelPlan &plan) {
  file::BufferBinary bytes;
  std::string error;
  EXPECT_TRUE(levelwriter::levelFile(plan, bytes, error)) << error;
  return std::string(reinterpret_cast<const char *>(bytes.data()), bytes.size());
}

// The room as its level file.
inline std::string roomWithSixBlocksFile() { return levelFileOf(roomWithSixBlocks()); }

// The room a column wider, as its level file: a level whose saved game no
// file of the room takes.
inline std::string widerRoomWithSixBlocksFile() {
  levelwriter::LevelPlan wider = roomWithSixBlocks();
  wider.rooms[0].area.left -= 1;
  return levelFileOf(wider);
}

} // namespace gametest
