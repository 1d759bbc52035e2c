#pragma once
// How many candidate places a terrain decoration's placement visits along
// each axis: the bound the canvas and the decoration's reader share.

#include <cstdint>

namespace video {

// Each candidate costs two noise samples and three terrain queries; more
// than this many along an axis (a square of 16,384) would not draw at frame
// rate, so the canvas places nothing and the reader refuses the settings.
constexpr uint32_t MaxDecorationSteps = 128;

// Offsets -radius, -radius + step, ... below radius: ceil(2 x radius /
// step), or 0 when either is not a positive number (nothing is placed). An
// infinite radius or a step too small for it gives a count above any bound.
double decorationSteps(float cutoffRadius, float step);

} // namespace video
