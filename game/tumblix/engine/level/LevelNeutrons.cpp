// Neutrons meeting the blocks, and their one batch of fading sparks.

#include "framework/Framework.h"
#include "math/Scalar.h"
#include "math/Sphere.h"
#include "physics/WorldGeometry.h"
#include "tumblix/engine/blocks/Block.h"
#include "tumblix/engine/effects/Neutron.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/level/LevelDrawing.h"

#include <cmath>

namespace {

constexpr float neutronRadius = 0.5f;

} // namespace

// The square of side 2 × neutronRadius around each live neutron gives the cell range. Every live
// block there whose geometry overlaps the sphere is marked with the neutron's source; the loop
// goes on after stop, so every such block is marked in the same step.
void Level::neutronHits() {
  for (Neutron *neutron : m_objects.all<Neutron>()) {
    if (neutron->isDead())
      continue;
    const math::Vector3 at = neutron->getPosition();
    const math::Vector3 half(neutronRadius, neutronRadius, 0.0f);
    math::Vector2i low, high;
    cellRange(at - half, at + half, low, high);
    // A neutron whose range lies wholly outside the grid meets nothing.
    if (!clipToGrid(low, high))
      continue;
    const math::Sphere sphere(at, neutronRadius);
    for (int32_t column = low.x; column <= high.x; ++column)
      for (int32_t row = low.y; row <= high.y; ++row) {
        Block *block = m_blockGrid.blockAt(column, row);
        if (!block || block->isDead() || !block->geometry().overlaps(sphere))
          continue;
        block->markByNeutron(neutron->source());
        neutron->stop();
      }
  }
}

void leveldrawing::neutrons(Level &level, video::Canvas &canvas) {
  // With no Framework, the time stays 0. Since sin stays within -1 and 1, the drawn size always
  // lies between 0.5 and 0.7 times the level's sprite size.
  const double t = Framework::exists() ? Framework::instance()->totalTime() : 0.0;
  for (const Neutron *neutron : level.objects().all<Neutron>()) {
    if (neutron->isDead())
      continue;
    const math::Vector2 &at = neutron->position();
    // Each neutron's opacity becomes its alpha, so each fades on its own within the one batch.
    level.batches().neutron().add(at, math::Color(1.0f, 1.0f, 1.0f, neutron->opacity()));
  }
  level.batches().neutron().draw(
      canvas, level.spriteSize() * (0.6f + 0.1f * std::sin(math::cycle(20.0 * t, 2.0 * math::pi))));
}
