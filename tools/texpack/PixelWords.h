#pragma once
// Words in a small blocky type (capital letters, digits and a few signs,
// 5 x 7 font pixels each with a pixel between), drawn into generated
// pictures: the numbers on level previews.

#include "math/Color.h"
#include "surface/PixelBuffer.h"

#include <cstdint>
#include <string>

namespace texpack {

// The word's size in picture pixels at the scale (picture pixels per font
// pixel). Lower-case letters draw as capitals; unknown signs as spaces.
uint32_t wordWidth(const std::string &text, uint32_t scale);
inline uint32_t wordHeight(uint32_t scale) { return 7 * scale; }
// Its lower left corner at (x, y), y counted from the picture's first row
// down; what falls outside the picture is left out. With an outline, each
// lit font pixel is first drawn larger on every side in the outline's
// colour: by a picture pixel, or a quarter font pixel for large type.
void drawWord(PixelBuffer &out, const std::string &text, int32_t x, int32_t y, uint32_t scale,
              math::PackedColor color);
void drawOutlinedWord(PixelBuffer &out, const std::string &text, int32_t x, int32_t y,
                      uint32_t scale, math::PackedColor color, math::PackedColor outline);

} // namespace texpack
