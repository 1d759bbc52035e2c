#pragma once
// The water surface of a world: the passes of the water plane, flat patches
// laid on it (decals) and surf running along splines towards the shore. A
// scene object ("water") that reads and writes them from its dictionary and
// advances their timers; the canvas draws it.

#include "container/Vector.h"
#include "game/Object3D.h"
#include "math/Color.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "video/RenderPass.h"
#include "video/WaterSurface.h"
#include "xstring/String.h"

#include <cstdint>

class Database;
namespace math {
class Spline2D;
}
namespace quip {
class Array;
class Dictionary;
} // namespace quip

namespace water {

// A new render pass for each element of the list, read with the database
// (each left at its defaults without one), appended to out; an element that
// is not a dictionary is said under the owner and gives a pass of defaults.
void appendRenderPasses(const Database *database, const quip::Array &items,
                        container::Vector<video::RenderPass *> &out, const String &owner);

// A flat textured patch: its pass, centre, turn and half extents.
struct Decal : video::WaterPatch {
  // "renderPass" (with the database; skipped without one), "position",
  // "rotation", "extents"; a missing key leaves its field, and so does one
  // holding a number that is not finite (warned, naming the owner).
  void read(const Database *database, const quip::Dictionary &dictionary,
            const String &owner = L"Water decal");
  // What differs from the defaults.
  void write(quip::Dictionary &dictionary) const;
};

// Surf along a spline, fading in and out over each cycle while it travels.
class Surf {
public:
  Surf() = default;
  Surf(const Surf &) = delete;
  Surf &operator=(const Surf &) = delete;
  ~Surf();

  // "renderPass", "position", "rotation", "start" (a spline made by its
  // "type"), "travel", "totalTime"; a missing key leaves its field, and so
  // does one holding a number that is not finite (warned, naming the owner).
  void read(const Database *database, const quip::Dictionary &dictionary,
            const String &owner = L"Water surf");
  // What differs from the defaults.
  void write(quip::Dictionary &dictionary) const;

  // Takes the spline; the old one is deleted.
  void setStart(math::Spline2D *spline);
  const math::Spline2D *start() const { return m_start; }
  void advance(float dt);
  // Fades in over the first tenth of the cycle, out over the last three.
  float alpha() const;
  // The part of the travel covered so far in the cycle.
  math::Vector2 offset() const;

  video::RenderPass renderPass;
  math::Vector3 position;
  float rotation = 0.0f;
  math::Vector2 travel;
  double elapsed = 0.0;
  float totalTime = 1.0f;

private:
  math::Spline2D *m_start = nullptr;
};

class Water : public game::Object3D, public video::WaterSurface {
public:
  explicit Water(game::ObjectWorld *world = nullptr) : game::Object3D(world) {}
  Water(const Water &) = delete;
  Water &operator=(const Water &) = delete;
  ~Water() override;

  // Each takes ownership and returns what it added.
  video::RenderPass &addRenderPass(video::RenderPass *pass);
  Decal &addDecal(Decal *decal);
  Surf &addSurf(Surf *surf);
  // Each deletes its items and empties its list.
  void clearRenderPasses();
  void clearDecals();
  void clearSurfs();

  // No bounds test.
  video::RenderPass &renderPass(uint32_t i) { return *m_renderPasses[i]; }
  Decal &decal(uint32_t i) { return *m_decals[i]; }
  Surf &surf(uint32_t i) { return *m_surfs[i]; }
  uint32_t renderPassCount() const { return m_renderPasses.size(); }
  uint32_t decalCount() const { return m_decals.size(); }
  uint32_t surfCount() const { return m_surfs.size(); }

  // Above this the water plane's grid would not draw at frame rate.
  static const uint32_t MaxTesselation = 256;

  // The object's keys, "tesselation", "renderPasses", "decals", "surf": a
  // list key that is present replaces its whole list. A "tesselation" above
  // MaxTesselation is refused with a warning and the old one kept.
  void read(const quip::Dictionary &dictionary) override;
  void write(quip::Dictionary &dictionary) const override;
  Symbol className() const override;
  // The children, then the decals' and surfs' timers and the passes' times.
  void update(float dt) override;
  // The transform, then the canvas's water drawing.
  void render(video::Canvas &canvas) override;

  uint32_t resolution() const override { return tesselation; }
  uint32_t layerCount() const override { return m_renderPasses.size(); }
  video::RenderPass &layer(uint32_t index) override { return *m_renderPasses[index]; }
  uint32_t patchCount() const override { return m_decals.size(); }
  video::WaterPatch &patch(uint32_t index) override { return *m_decals[index]; }
  uint32_t shoreEdgeCount() const override { return m_surfs.size(); }
  // Nothing for surf without a spline.
  void drawShoreEdge(uint32_t index, video::Canvas &canvas) override;

  uint32_t tesselation = 1;

private:
  container::Vector<video::RenderPass *> m_renderPasses;
  container::Vector<Decal *> m_decals;
  container::Vector<Surf *> m_surfs;
};

} // namespace water
