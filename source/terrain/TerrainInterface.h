#pragma once
// The abstract terrain of a world: a scene object with a water level that
// answers height, colour and segment questions. The scene graph finds the
// ground through it, so the graph needs no kind of terrain in particular.

#include "game/Object3D.h"
#include "math/Color.h"
#include "math/Vector3.h"

namespace terrain {

class TerrainInterface : public game::Object3D {
public:
  struct Bounds {
    math::Vector3 centre;
    math::Vector3 halfExtents;
  };

  explicit TerrainInterface(game::ObjectWorld *world) : game::Object3D(world) {}

  // The base's keys and "waterLevel" (always written).
  void read(const quip::Dictionary &dictionary) override;
  void write(quip::Dictionary &dictionary) const override;

  virtual bool heightAt(const math::Vector3 &worldPosition, float &height) const = 0;
  virtual bool localHeightAt(const math::Vector3 &localPosition, float &height) const = 0;
  virtual bool colorAt(const math::Vector3 &worldPosition, bool sampleTextures,
                       math::Color &color) const = 0;
  virtual bool localColorAt(const math::Vector3 &localPosition, bool sampleTextures,
                            math::Color &color) const = 0;
  virtual Bounds localBounds() const = 0;
  // Where the segment from one world point to the other first meets the
  // ground; the fraction along it when asked for. False when it does not.
  virtual bool intersectSegment(const math::Vector3 &from, const math::Vector3 &to, float *fraction,
                                math::Vector3 &hit) const = 0;

  float waterLevel() const { return m_waterLevel; }

protected:
  float m_waterLevel = 0.0f;
};

} // namespace terrain
