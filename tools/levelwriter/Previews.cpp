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

constexpr int32_t detail = int32_t(previewDetail);
constexpr int32_t side = 512 * detail, cellWidth = 64 * detail, cellHeight = 96 * detail;
// The number's band at the top of a cell, and the margin round the map.
constexpr int32_t band = 18 * detail, margin = 4 * detail;

const math::PackedColor ground(24, 12, 30, 255), floorColor(72, 58, 84, 255),
    stone(150, 150, 160, 255), ball(250, 250, 250, 255), ballRim(28, 22, 48, 255),
    numberColor(255, 255, 255, 255), numberRim(20, 8, 24, 255);

math::PackedColor packed(const math::Color &c) {
  auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return math::PackedColor(byte(c.r), byte(c.g), byte(c.b), 255);
}

math::PackedColor darker(math::PackedColor c) {
  return math::PackedColor(uint8_t(c.r * 11 / 20), uint8_t(c.g * 11 / 20), uint8_t(c.b * 11 / 20),
                           c.a);
}

void fill(PixelBuffer &out, int32_t x0, int32_t y0, int32_t x1, int32_t y1, math::PackedColor c) {
  for (int32_t y = std::max(y0, 0); y < std::min(y1, side); ++y)
    for (int32_t x = std::max(x0, 0); x < std::min(x1, side); ++x)
      out.setPixel(uint32_t(x), uint32_t(y), c.r, c.g, c.b, c.a);
}

// A block: its colour inside a darker edge, a little apart from its
// neighbours.
void drawBlock(PixelBuffer &out, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
               math::PackedColor c) {
  const int32_t size = std::min(x1 - x0, y1 - y0);
  const int32_t gap = size >= 6 ? std::max(1, size / 16) : 0;
  const int32_t edge = size >= 6 ? std::max(1, size / 7) : 0;
  fill(out, x0 + gap, y0 + gap, x1 - gap, y1 - gap, darker(c));
  fill(out, x0 + gap + edge, y0 + gap + edge, x1 - gap - edge, y1 - gap - edge, c);
}

// The ball: a light disc in a dark rim over the cell's floor, its edge
// blended by how much of each pixel it covers.
void drawBall(PixelBuffer &out, float x, float y, float cell) {
  const float cx = x + 0.5f * cell, cy = y + 0.5f * cell, radius = 0.45f * cell;
  const float rim = std::max(1.0f, 0.15f * cell);
  for (int32_t py = int32_t(y); py < int32_t(std::ceil(y + cell)); ++py)
    for (int32_t px = int32_t(x); px < int32_t(std::ceil(x + cell)); ++px) {
      if (px < 0 || py < 0 || px >= side || py >= side)
        continue;
      const float d = std::hypot(float(px) + 0.5f - cx, float(py) + 0.5f - cy);
      const float cover = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
      if (cover <= 0.0f)
        continue;
      const math::PackedColor &c = d < radius - rim ? ball : ballRim;
      uint8_t r, g, b, a;
      out.getPixel(uint32_t(px), uint32_t(py), r, g, b, a);
      auto blend = [cover](uint8_t under, uint8_t top) {
        return uint8_t(float(under) + (float(top) - float(under)) * cover + 0.5f);
      };
      out.setPixel(uint32_t(px), uint32_t(py), blend(r, c.r), blend(g, c.g), blend(b, c.b), 255);
    }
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
  auto corner = [&](int32_t c, int32_t r, int32_t &px0, int32_t &py0, int32_t &px1, int32_t &py1) {
    const float x = x0 + cell * float(c - all.left);
    const float y = y0 + cell * float(all.top - r);
    px0 = int32_t(std::floor(x));
    py0 = int32_t(std::floor(y));
    px1 = std::max(px0 + 1, int32_t(std::floor(x + cell)));
    py1 = std::max(py0 + 1, int32_t(std::floor(y + cell)));
  };
  // The floor first, whole, then what stands on it.
  for (int32_t c = all.left; c <= all.right; ++c)
    for (int32_t r = all.bottom; r <= all.top; ++r)
      if (plan.roomAt(c, r) >= 0) {
        int32_t px0, py0, px1, py1;
        corner(c, r, px0, py0, px1, py1);
        fill(out, px0, py0, px1, py1, floorColor);
      }
  for (int32_t c = all.left; c <= all.right; ++c)
    for (int32_t r = all.bottom; r <= all.top; ++r) {
      int32_t px0, py0, px1, py1;
      corner(c, r, px0, py0, px1, py1);
      if (c == plan.ballColumn && r == plan.ballRow)
        drawBall(out, x0 + cell * float(c - all.left), y0 + cell * float(all.top - r), cell);
      else if (const PlacedBlock *block = plan.blockAt(c, r))
        drawBlock(out, px0, py0, px1, py1,
                  isColoured(*block) ? packed(colorValue(block->colour)) : stone);
    }
  const std::string number = std::to_string(level + 1);
  constexpr uint32_t scale = 2 * detail;
  const int32_t width = int32_t(texpack::wordWidth(number, scale));
  texpack::drawOutlinedWord(out, number, left + (cellWidth - width) / 2,
                            top + 2 * detail + int32_t(texpack::wordHeight(scale)), scale,
                            numberColor, numberRim);
}

} // namespace

void drawPreviews(const std::vector<LevelPlan> &plans, PixelBuffer pictures[2]) {
  for (int i = 0; i < 2; ++i) {
    // Opaque throughout, so that they are stored without alpha.
    pictures[i].create(side, side, PixelBuffer::RGBA8888);
    pictures[i].fill(ground.r, ground.g, ground.b, ground.a);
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
    made[i].listedSize = uint32_t(side / detail);
    made[i].mipmap = true;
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
