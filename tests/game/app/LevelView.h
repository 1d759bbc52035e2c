#pragma once
// Where a level's cells fall in the game's portrait window when the level
// starts, for tests that look at the window's pixels.

#include "LevelPlan.h"

#include <cmath>
#include <utility>

namespace testing_support {

constexpr int windowWidth = 320, windowHeight = 480;

// Where the camera looks from and how many pixels a world unit spans along
// each axis: the level's camera stands 55 above the plane with fields of
// view of 40 degrees across and 60 up a portrait window; it looks at the
// origin when the floor fits the view, else at the ball's start.
struct View {
  float x = 0.0f, y = 0.0f;
  float perUnitX = 0.0f, perUnitY = 0.0f;

  View(const levelwriter::LevelPlan &plan) {
    const float pi = 3.14159265f;
    const float halfWidth = 55.0f * std::tan(20.0f * pi / 180.0f);
    const float halfHeight = 55.0f * std::tan(30.0f * pi / 180.0f);
    perUnitX = float(windowWidth) / 2.0f / halfWidth;
    perUnitY = float(windowHeight) / 2.0f / halfHeight;
    const levelwriter::CellRect b = plan.bounds();
    const bool fits =
        3.0f * float(b.left) - 1.5f > -halfWidth && 3.0f * float(b.right) + 1.5f < halfWidth &&
        3.0f * float(b.bottom) - 1.5f > -halfHeight && 3.0f * float(b.top) + 1.5f < halfHeight;
    if (!fits) {
      x = 3.0f * float(plan.ballColumn);
      y = 3.0f * float(plan.ballRow);
    }
  }
  // The window pixel (rows from the top) of a cell's centre.
  std::pair<int, int> pixel(int32_t column, int32_t row) const {
    const float px = float(windowWidth) / 2.0f + (3.0f * float(column) - x) * perUnitX;
    const float py = float(windowHeight) / 2.0f + (3.0f * float(row) - y) * perUnitY;
    return {int(std::lround(px)), windowHeight - int(std::lround(py))};
  }
  bool shows(int32_t column, int32_t row, int margin) const {
    const auto [px, py] = pixel(column, row);
    return px >= margin && px < windowWidth - margin && py >= margin && py < windowHeight - margin;
  }
};

} // namespace testing_support
