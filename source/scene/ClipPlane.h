#pragma once
// A user clip plane for its subtree, given in the object's own frame: the
// object's transform is applied, then the plane switched on; after the
// children the transform is taken off and the plane switched off.

#include "game/Object3D.h"
#include "video/ClipPlaneSettings.h"

namespace scene {

class ClipPlane : public game::Object3D, public video::ClipPlaneSettings {
public:
  explicit ClipPlane(game::ObjectWorld *world);

  // "plane" (its first four numbers; a shorter one is ignored with a
  // warning) and "index" (truncated to a whole number, not below 0).
  void read(const quip::Dictionary &dictionary) override;
  // "plane" and "index", always.
  void write(quip::Dictionary &dictionary) const override;
  Symbol className() const override;
  void render(video::Canvas &canvas) override;
  void finishRender(video::Canvas &canvas) override;
};

} // namespace scene
