#pragma once
// The level previews of the level select and loading pages: every level of
// the catalogue drawn small into a 64 x 96 cell of one of two pictures
// listed as 512 x 512, "levelPreviews0" (levels 0 to 39) and
// "levelPreviews1", eight cells to a row, and added to the data root's
// texture file. A preview shows the level as the game draws it, with the
// pictures of the data tree's texture script: its background and floor,
// its walls, lava, blocks (the bonus blocks with the "2" the game writes
// on them), coins, creatures, doors, gates and tubes, and
// the ball at its start, the whole level fitted below its number, which is
// written in the game's font. The pictures hold previewDetail pixels for
// each listed one: the loading page shows a preview as large as the
// window, the level list small (the pictures keep mipmaps for it). Cells
// without a level hold the ground colour only.

#include "LevelPlan.h"

#include "surface/PixelBuffer.h"

#include <string>
#include <vector>

namespace levelwriter {

// Pixels of the pictures per listed pixel: 2048 x 2048 pictures, the most
// that a texture may hold on the devices the game is for.
constexpr uint32_t previewDetail = 4;

// The band at the top of a preview that holds its number, in listed pixels.
constexpr uint32_t previewNumberBand = 18;

// Where a level's cells lie in its preview: the picture pixel of a point
// given in cells (columns right, rows up, a cell's corner at whole numbers)
// and a cell's side in pixels.
struct PreviewFrame {
  // The pixel of column 0 and of the top of row -1 (the line between rows 0
  // and -1).
  float x0 = 0.0f, y0 = 0.0f;
  float cell = 1.0f;
  float x(float column) const { return x0 + column * cell; }
  float y(float row) const { return y0 - row * cell; }
};
PreviewFrame previewFrame(const LevelPlan &plan, uint32_t level);

// The pictures of the plans, in catalogue order (the first 80 at most),
// drawn with the texture script under the data root and the TrueType font;
// false with the reasons in errors when a picture the previews need is not
// listed or the font cannot be used.
bool drawPreviews(const std::string &dataRoot, const std::string &fontPath,
                  const std::vector<LevelPlan> &plans, PixelBuffer pictures[2],
                  std::vector<std::string> &errors);
// The catalogue's previews into the texture file that texpack (and
// fontmake) wrote under the data root; false with the reasons in errors.
bool writePreviews(const std::string &dataRoot, const std::string &fontPath,
                   std::vector<std::string> &errors);

} // namespace levelwriter
