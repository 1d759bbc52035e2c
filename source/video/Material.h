#pragma once
// The fixed-function lighting material of a lit surface; the canvas applies
// it with glMaterialfv.

#include "math/Color.h"
#include "xstring/String.h"

namespace quip {
class Dictionary;
}

namespace video {

class Material {
public:
  Material();

  // Each key present sets its field; absent keys leave fields unchanged,
  // and so does a value that cannot be taken (of another type or shape, a
  // number that is not finite), which is warned about naming the owner (as
  // RenderPass::read does without one) and the key.
  void read(const quip::Dictionary &dictionary, const String &owner = String());
  // Only the fields that differ from their defaults.
  void write(quip::Dictionary &dictionary) const;
  bool operator==(const Material &other) const;
  bool operator!=(const Material &other) const { return !(*this == other); }
  // Every colour's alpha is 1.0 or more.
  bool isOpaque() const;

  math::Color ambient;
  math::Color diffuse;
  math::Color specular;
  math::Color emission;
  float shininess;
};

} // namespace video
