#include "Previews.h"

#include "LevelWriter.h"
#include "PixelWords.h"
#include "TexturePacker.h"

#include "engine/LevelCatalogue.h"
#include "math/GameColors.h"

#include <algorithm>
#include <cmath>

namespace levelwriter {

namespace {

constexpr int32_t side = 512, cellWidth = 64, cellHeight = 96;
// The number's band at the top of a cell, and the margin round the map.
constexpr int32_t band = 18, margin = 4;

const math::PackedColor ground(24, 12, 30, 255), floorColor(72, 58, 84, 255),
    stone(150, 150, 160, 255), ball(250, 250, 250, 255), numberColor(255, 255, 255, 255),
    numberRim(20, 8, 24, 255);

math::PackedColor packed(const math::Color &c) {
  auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return math::PackedColor(byte(c.r), byte(c.g), byte(c.b), 255);
}

void fill(PixelBuffer &out, int32_t x0, int32_t y0, int32_t x1, int32_t y1, math::PackedColor c) {
  for (int32_t y = std::max(y0, 0); y < std::min(y1, side); ++y)
    for (int32_t x = std::max(x0, 0); x < std::min(x1, side); ++x)
      out.setPixel(uint32_t(x), uint32_t(y), c.r, c.g, c.b, c.a);
}

// The level's cells scaled into the map area of its cell, rows upward.
void drawLevel(PixelBuffer &out, const LevelPlan &plan, uint32_t level, int32_t left, int32_t top) {
  fill(out, left, top, left + cellWidth, top + cellHeight, ground);
  const CellRect all = plan.bounds();
  const float areaWidth = float(cellWidth - 2 * margin);
  const float areaHeight = float(cellHeight - band - margin);
  const float cell = std::min(areaWidth / float(all.columns()), areaHeight / float(all.rows()));
  const float x0 = float(left + margin) + 0.5f * (areaWidth - cell * float(all.columns()));
  const float y0 = float(top + band) + 0.5f * (areaHeight - cell * float(all.rows()));
  for (int32_t c = all.left; c <= all.right; ++c)
    for (int32_t r = all.bottom; r <= all.top; ++r) {
      math::PackedColor colour;
      if (c == plan.ballColumn && r == plan.ballRow)
        colour = ball;
      else if (const PlacedBlock *block = plan.blockAt(c, r))
        colour = isColoured(*block) ? packed(colorValue(block->colour)) : stone;
      else if (plan.roomAt(c, r) >= 0)
        colour = floorColor;
      else
        continue;
      const float x = x0 + cell * float(c - all.left);
      const float y = y0 + cell * float(all.top - r);
      const int32_t px0 = int32_t(std::floor(x)), py0 = int32_t(std::floor(y));
      fill(out, px0, py0, std::max(px0 + 1, int32_t(std::floor(x + cell))),
           std::max(py0 + 1, int32_t(std::floor(y + cell))), colour);
    }
  const std::string number = std::to_string(level + 1);
  constexpr uint32_t scale = 2;
  const int32_t width = int32_t(texpack::wordWidth(number, scale));
  texpack::drawOutlinedWord(out, number, left + (cellWidth - width) / 2,
                            top + 2 + int32_t(texpack::wordHeight(scale)), scale, numberColor,
                            numberRim);
}

} // namespace

void drawPreviews(const std::vector<LevelPlan> &plans, PixelBuffer pictures[2]) {
  for (int i = 0; i < 2; ++i) {
    pictures[i].create(side, side, PixelBuffer::RGBA8888);
    pictures[i].fill(0, 0, 0, 0);
  }
  const uint32_t count = uint32_t(std::min<size_t>(plans.size(), 80));
  for (uint32_t level = 0; level < count; ++level) {
    const int32_t left = int32_t(level % 8) * cellWidth;
    const int32_t top = int32_t((level % 40) / 8) * cellHeight;
    drawLevel(pictures[level / 40], plans[level], level, left, top);
  }
}

bool writePreviews(const std::string &dataRoot, std::vector<std::string> &errors) {
  std::vector<LevelPlan> plans;
  if (!planLevels(dataRoot, plans, errors))
    return false;
  PixelBuffer pictures[2];
  drawPreviews(plans, pictures);
  texpack::MadeTexture made[2];
  container::Vector<const texpack::MadeTexture *> list;
  for (int i = 0; i < 2; ++i) {
    made[i].name = String(i == 0 ? L"levelPreviews0" : L"levelPreviews1");
    made[i].pixels.copy(pictures[i]);
    list.push(&made[i]);
  }
  const String root = String::fromUtf8(dataRoot.c_str());
  if (!texpack::addToTextureFile(texpack::textureFileUnder(root), list)) {
    errors.push_back("the level previews were not added to the texture file");
    return false;
  }
  return true;
}

} // namespace levelwriter
