#pragma once
// Fog for its subtree: on before the children render, off after them. The
// canvas is handed the object itself; its transform is not applied.

#include "game/Object3D.h"
#include "video/FogSettings.h"

class Fog : public game::Object3D, public video::FogSettings {
public:
  static const math::Color defaultColor;
  static const float defaultDensity;
  static const float defaultStart;
  static const float defaultEnd;

  explicit Fog(game::ObjectWorld *world);

  // "color", "density", "start", "end", each when present.
  void read(const quip::Dictionary &dictionary) override;
  // Each of the four that differs from its default.
  void write(quip::Dictionary &dictionary) const override;
  Symbol className() const override;
  void render(video::Canvas &canvas) override;
  void finishRender(video::Canvas &canvas) override;
};
