#pragma once
// Drawing the game's pictures into an opaque preview picture: laid over a
// rectangle (turned, stretched or repeated), tiled across an area, or a
// plain colour. Positions are picture pixels, rows running down; every
// pixel is the mean of a grid of samples within it, so edges and pictures
// drawn smaller than their size stay smooth. Nothing is drawn outside the
// clip.

#include "math/Color.h"
#include "surface/PixelBuffer.h"

#include <cstdint>
#include <functional>

namespace levelwriter {

struct Clip {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Where and how a picture is laid: centred at (x, y), width across and
// height along, turned clockwise by the angle (radians), its v repeated
// that many times along the height.
struct Placement {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
  float angle = 0.0f;
  float repeat = 1.0f;
  float alpha = 1.0f;
};

void drawPicture(PixelBuffer &out, const Clip &clip, const PixelBuffer &picture,
                 const Placement &at);

// The picture tiled, each of its pixels `texel` picture pixels wide, a
// tile's corner at (originX, originY), over the pixels whose centres are
// inside.
void drawTiled(PixelBuffer &out, const Clip &clip, const PixelBuffer &picture, float originX,
               float originY, float texelSize, const std::function<bool(float, float)> &inside);

// The picture at half its size, each pixel the mean of four (rgba8888).
void halve(const PixelBuffer &in, PixelBuffer &out);

// A rectangle of the colour, its edges covering the pixels they cross in
// part.
void fillRectangle(PixelBuffer &out, const Clip &clip, float x0, float y0, float x1, float y1,
                   math::PackedColor colour);

// A text picture (clear round its letters) laid pixel for pixel with its
// centre at (x, y).
void drawCentred(PixelBuffer &out, const Clip &clip, const PixelBuffer &picture, float x, float y);

} // namespace levelwriter
