/*
 * Every hook that would hand state to a graphics library is empty, so a change of state only
 * updates the values the base class keeps. NullCanvas uses it as its render state, and
 * RecordingCanvas reads it back at each draw.
 */
#pragma once
// A render state that touches no graphics library: it only keeps its values.

#include "video/RenderState.h"

#include <cstdint>

namespace testing_support {

class PlainRenderState : public video::RenderState {
public:
  void enableLight(video::Light &) override {}
  void disableLight(const video::Light &) override {}
  // A fixed count, reported without asking any library.
  int maxLights() const override { return 8; }

protected:
  // These hooks are empty on purpose; putting code in one would run on every state change of every
  // test canvas.
  void applyShadeModel(int) override {}
  void applyBlendMode(int) override {}
  void applyBlending(bool) override {}
  void applyCombineRGB(int, int) override {}
  void applySourceRGB0(int, int) override {}
  void applySourceRGB1(int, int) override {}
  void applyCombineAlpha(int, int) override {}
  void applySourceAlpha0(int, int) override {}
  void applySourceAlpha1(int, int) override {}
  void applyTextureEnvColor(const math::Color &) override {}
  // The texture pointer is neither kept nor owned here.
  void applyTexture(Texture *, int) override {}
  void applyPerspective(bool) override {}
  void applyTextureMatrix(bool) override {}
  void applyShapeMode(bool) override {}
  void applyLighting(bool) override {}
  void applyFog(bool) override {}
  void applyCulling(bool) override {}
  void applyCullMode(int) override {}
  void applyDepthWrite(bool) override {}
  void applyDepthTest(bool) override {}
  void applyDepthFunction(int) override {}
  void applyAlphaTest(bool) override {}
  void applyAlphaFunction(int, float) override {}
  void applyStencilMask(uint32_t) override {}
  void applyStencilTest(bool) override {}
  void applyStencilFunction(int, int, uint32_t) override {}
  void applyStencilOperation(int, int, int) override {}
};

} // namespace testing_support
