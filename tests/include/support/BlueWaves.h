#pragma once
// The wave surface the drawing tests look for: 24 x 24 points over a 320 x
// 480 window, one wave running across it, drawn unlit and uncut in blue.

#include "math/Color.h"
#include "math/Vector2.h"
#include "video/RenderPass.h"
#include "water/Waves.h"

namespace watertest {

inline void makeBlueWaves(water::Waves &waves) {
  waves.setResolution(24, 24);
  waves.screenBounds.width = 320;
  waves.screenBounds.height = 480;
  water::Wave *wave = new water::Wave;
  wave->amplitude = 0.6f;
  wave->wavelength = 1.5f;
  wave->speed = 2.0f;
  wave->direction = math::Vector2(0.6f, 0.8f);
  waves.addWave(wave);
  video::RenderPass &pass = waves.addRenderPass(new video::RenderPass);
  pass.lit = false;
  pass.cull = false;
  pass.color = math::Color(0.1f, 0.4f, 1.0f, 1.0f);
}

} // namespace watertest
