#pragma once
// The fog the canvas is handed: linear fog from start to end in a colour.
// The defaults are those of a new GL context; the scene's fog object starts
// from its own.

#include "math/Color.h"

namespace video {

struct FogSettings {
  math::Color color{0.0f, 0.0f, 0.0f, 0.0f};
  float density = 1.0f;
  float start = 0.0f;
  float end = 1.0f;
};

} // namespace video
