#pragma once
// The pictures the packer draws itself, each square and rgba8888.

#include "math/Color.h"
#include "surface/PixelBuffer.h"
#include "xstring/Symbol.h"

#include <cstdint>

namespace texpack {

struct ImageRecipe {
  // solid, gradient, checker, line, pointer, flame, square (an edge of
  // color2, cell pixels wide), disc (a rim of color2, cell pixels wide),
  // dot (soft); the menu pictures: splat (a blob of cell lumps), meterArrow
  // (pointing along +x, an edge of color2 cell pixels wide), glowSquare (the
  // body's square, its glow fading to the edge), checkMark (a tick, its
  // strokes cell pixels from middle to edge), lightDisc (opaque over the
  // body's disc, fading smoothly to the edge)
  Symbol kind;
  uint32_t size = 32;
  math::PackedColor color{255, 255, 255, 255};
  math::PackedColor color2{0, 0, 0, 255};
  uint32_t cell = 8;  // checker squares, square edges, disc rims
  uint32_t frame = 1; // flame frames differ
  // Side in pixels of the square or disc, centred, clear around it; 0 fills
  // the picture. The game draws some pictures larger than what they show
  // (a block sprite spans more than its cell), so the shape must leave room.
  float body = 0.0f;
};

// Side of the shape in pixels: the body when one is given, else the picture.
float bodyOf(const ImageRecipe &r);

// False for an unknown kind (the buffer is then empty).
bool makeImage(const ImageRecipe &recipe, PixelBuffer &out);

// The score globe's kinds, on a buffer already made: earthMap (cell 0 and
// 1 the map halves, 2 the north cap), halo, band, rounded, arrow. False for
// another kind.
bool makeGlobeImage(const ImageRecipe &recipe, PixelBuffer &out);

// The game's signs, on a buffer already made: star (five points, an edge of
// color2 cell pixels wide), bolt, bomb, flameSign, trefoil, glint, rainbow,
// twirl (cell arms), flower (cell petals). False for another kind.
bool makeSignImage(const ImageRecipe &recipe, PixelBuffer &out);

// The game's objects, on a buffer already made: ball (an outline of color2
// cell pixels wide), iceBall (cell the frame), boltLine (cell the shape),
// spikes, magma and crust (cell plates across, tiling; the crust's seams
// clear but of color2), phone, balloon, bubble, face (a creature's head, an
// edge of color2 cell pixels wide). False for another kind.
bool makeObjectImage(const ImageRecipe &recipe, PixelBuffer &out);

// The level's creatures, on a buffer already made, each edged in color2
// cell pixels wide: jaw (a dome above the middle line, teeth below it), eye
// (a pupil of color2), eyeWhite (no pupil), beetle (seen from above, head
// up), leg (reaching left from the right side's middle; color only), blade
// (toothed, pointing up, drawn cell times as tall as wide), tarFace (a blob
// of pitch round an eye white of color2, no pupil). False for another kind.
bool makeCreatureImage(const ImageRecipe &recipe, PixelBuffer &out);

// The closing page's pictures, on a buffer already made: trophy (a gold cup
// edged in color2 cell pixels wide), rays (cell soft rays from the middle).
// False for another kind.
bool makeRewardImage(const ImageRecipe &recipe, PixelBuffer &out);

} // namespace texpack
