#pragma once
// A directional light for its subtree: switched on before the children
// render and off after them. It shines from its world position towards the
// origin; its own transform is not applied to the canvas.

#include "game/Object3D.h"
#include "video/Light.h"

class LightObject : public game::Object3D {
public:
  static const math::Color defaultAmbient;
  static const math::Color defaultDiffuse;
  static const math::Color defaultSpecular;

  explicit LightObject(game::ObjectWorld *world);

  // "light": its "ambient", "diffuse" and "specular" that are present.
  void read(const quip::Dictionary &dictionary) override;
  // "light" holding the colours that differ from the defaults, when any do.
  void write(quip::Dictionary &dictionary) const override;
  Symbol className() const override;
  // Aims the light and switches it on; no transform, no distance.
  void render(video::Canvas &canvas) override;
  void finishRender(video::Canvas &canvas) override;

  const video::Light &light() const { return m_light; }
  video::Light &light() { return m_light; }

private:
  video::Light m_light;
};
