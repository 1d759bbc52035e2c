#pragma once
// The level previews of the level select page: every level of the
// catalogue drawn small (its floor, its blocks in their colours, the
// ball's start and its number) into a 64 x 96 cell of one of two pictures
// listed as 512 x 512, "levelPreviews0" (levels 0 to 39) and
// "levelPreviews1", eight cells to a row, and added to the data root's
// texture file. The pictures hold previewDetail pixels for each listed
// one: the loading page shows a preview as large as the window, the level
// list small (the pictures keep mipmaps for it). Cells without a level hold
// the ground colour only.

#include "LevelPlan.h"

#include "surface/PixelBuffer.h"

#include <string>
#include <vector>

namespace levelwriter {

// Pixels of the pictures per listed pixel: 2048 x 2048 pictures, the most
// that a texture may hold on the devices the game is for.
constexpr uint32_t previewDetail = 4;

// The pictures of the plans, in catalogue order (the first 80 at most).
void drawPreviews(const std::vector<LevelPlan> &plans, PixelBuffer pictures[2]);
// The catalogue's previews into the texture file that texpack (and
// fontmake) wrote under the data root; false with the reasons in errors.
bool writePreviews(const std::string &dataRoot, std::vector<std::string> &errors);

} // namespace levelwriter
