#pragma once
// The level previews of the level select page: every level of the
// catalogue drawn small (its floor, its blocks in their colours, the
// ball's start and its number) into a 64 x 96 cell of one of two 512 x 512
// pictures, "levelPreviews0" (levels 0 to 39) and "levelPreviews1", eight
// cells to a row, and added to the data root's texture file.

#include "LevelPlan.h"

#include "surface/PixelBuffer.h"

#include <string>
#include <vector>

namespace levelwriter {

// The pictures of the plans, in catalogue order (the first 80 at most).
void drawPreviews(const std::vector<LevelPlan> &plans, PixelBuffer pictures[2]);
// The catalogue's previews into the texture file that texpack (and
// fontmake) wrote under the data root; false with the reasons in errors.
bool writePreviews(const std::string &dataRoot, std::vector<std::string> &errors);

} // namespace levelwriter
