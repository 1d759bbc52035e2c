// The level's worms: drawn as their live segments in three batches, the
// breakable ones pulsing, then each visible worm's head.

#include "math/Scalar.h"
#include "tumblix/engine/hazards/Worm.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/level/LevelDrawing.h"

#include <cmath>

namespace {

// The worm's visibility box round its head, and a segment's.
constexpr float wormReach = 9.0f;
constexpr float segmentReach = 3.0f;

} // namespace

// Exploded segments and segments outside the view are skipped. Plain segments go to batch 0 and
// breakable ones to batch 1, each breakable one adding a glow sprite to batch 2.
void leveldrawing::worms(Level &level, video::Canvas &canvas) {
  const math::Vector3 segmentHalf(segmentReach, segmentReach, 0.0f);
  // The glow's alpha is 0.25 plus 0.25 times a sine of the play time, so it swings between 0 and
  // 0.5.
  const math::Color glow(1.0f, 1.0f, 1.0f,
                         0.25f +
                             0.25f * std::sin(math::cycle(6.0 * level.playTime(), 2.0 * math::pi)));
  for (const Worm *worm : level.objects().all<Worm>())
    for (uint32_t i = 0; i < worm->segmentCount(); ++i) {
      const Worm::Segment &segment = worm->segment(i);
      if (segment.exploded || !level.isVisible(math::Box3D(segment.position(), segmentHalf)))
        continue;
      const math::Vector2 at(segment.position().x, segment.position().y);
      level.batches().worm(segment.breakable ? 1 : 0).add(at, math::Color::white);
      if (segment.breakable)
        level.batches().worm(2).add(at, glow);
    }
  level.batches().worm(0).draw(canvas, level.spriteSize());
  // Breakable segments and their glow pulse between 1.0 and 1.2 times the sprite size, while plain
  // ones keep the sprite size. Each draw empties its batch for the next frame.
  const float pulse = level.spriteSize() *
                      (1.1f + 0.1f * std::sin(math::cycle(4.0 * level.playTime(), 2.0 * math::pi)));
  level.batches().worm(1).draw(canvas, pulse);
  level.batches().worm(2).draw(canvas, pulse);
  const math::Vector3 wormHalf(wormReach, wormReach, 0.0f);
  // Heads are drawn after the segments so they lie on top, each tested against its own larger box.
  for (Worm *worm : level.objects().all<Worm>())
    if (level.isVisible(math::Box3D(worm->head().transform.translation, wormHalf)))
      worm->render(canvas);
}

// The debug pass draws each worm's collision geometry, using the same visibility test as its head.
void leveldrawing::wormGeometries(Level &level, video::Canvas &canvas) {
  const math::Vector3 wormHalf(wormReach, wormReach, 0.0f);
  for (const Worm *worm : level.objects().all<Worm>())
    if (level.isVisible(math::Box3D(worm->head().transform.translation, wormHalf)))
      worm->renderGeometry(canvas);
}
