#pragma once
// The levels that are not made by hand, generated from a fixed seed. Each
// setting is a range from the first generated level to the last, so that
// the levels grow in size and variety along the catalogue. The settings
// file holds one setting a line, comments from '#':
//
//   seed N                 the generator's seed
//   columns FIRST LAST     room width in cells
//   rows FIRST LAST        room height in cells
//   colours FIRST LAST     colours of blocks (1 to 6)
//   fill FIRST LAST        share of the floor given to blocks
//   islands FIRST LAST     islands in the room
//   obstacles FIRST LAST   share of the blocks that are unbreakable, stone or round
//   bonus FIRST LAST       bonus blocks
//   par BASE PERBLOCK      par time: seconds, and seconds per coloured block
//   look BACKGROUND INTERIOR   textures; the levels take the looks in turn
//   row GROUP KIND...      the kinds the generated levels of the catalogue's
//                          row (its group number) hold: rooms (a second
//                          room, tubes there and back), secret, doors (with
//                          a switch), lava, gate, fire, chomp, moneybug,
//                          worm, tar. The first level of a row whose first
//                          kind no earlier row held shows that kind alone.

#include "LevelPlan.h"

#include <string>
#include <vector>

namespace levelwriter {

struct Range {
  float first = 0.0f, last = 0.0f;
  // t from 0 (the first level) to 1 (the last).
  float at(float t) const { return first + (last - first) * t; }
};

struct GeneratorSettings {
  uint32_t seed = 1;
  Range columns{9.0f, 41.0f};
  Range rows{13.0f, 61.0f};
  Range colours{2.0f, 6.0f};
  Range fill{0.3f, 0.5f};
  Range islands{0.0f, 6.0f};
  Range obstacles{0.0f, 0.12f};
  Range bonus{0.0f, 4.0f};
  // Coins on free cells the ball can reach.
  Range coins{0.0f, 0.0f};
  float parBase = 20.0f, parPerBlock = 1.5f;
  std::vector<std::pair<std::string, std::string>> looks;
  // Kinds by the catalogue's group number, in the file's order.
  std::vector<std::pair<uint32_t, std::vector<std::string>>> kindRows;
};

// The kinds a row may list.
bool isLevelKind(const std::string &kind);
// The kinds of the generated level of the group's variant: the row's list,
// or its first kind alone when that is new in the variant 0 level.
std::vector<std::string> kindsOfLevel(const GeneratorSettings &settings, uint32_t group,
                                      uint32_t variant);

// False with the reason, led by the line's number, in error.
bool readGeneratorSettings(const std::string &text, GeneratorSettings &settings,
                           std::string &error);
// The step-th of count generated levels, the level index-th of the
// catalogue (named levelGG_V): a room centred on the origin, the ball in its
// middle column where the opening view shows the room, with the kinds of its
// row.
LevelPlan generateLevel(const GeneratorSettings &settings, const std::string &name, uint32_t index,
                        uint32_t step, uint32_t count);

} // namespace levelwriter
