#pragma once
// How each kind of the level's objects lays out its drawing within a pass:
// what is in sight, in which batches and layers. The level's passes
// (LevelRender.cpp) fix the order between kinds; each part here reads the
// level only through its public side.

#include <cstdint>

class Level;
namespace video {
class Canvas;
}

namespace leveldrawing {

// Pass 3: the visible pools, layer by layer.
void lava(Level &level, video::Canvas &canvas);

// Pass 4: the blocks in their batches (the others singly), their overlays
// and the ice; the visible doors' beams, then their covers; the visible
// switches.
void blockField(Level &level, video::Canvas &canvas);
void doors(Level &level, video::Canvas &canvas);
void switches(Level &level, video::Canvas &canvas);

// Pass 5. Chomps in three layers: all glow, then body and eye of those in
// the visible cells.
void chomps(Level &level, video::Canvas &canvas);
// Idle coins of the visible cells in one batch, the others by themselves.
void coins(Level &level, video::Canvas &canvas);
// The live neutrons in one batch, fading.
void neutrons(Level &level, video::Canvas &canvas);
// The glowing blobs, each tar's own drawing, then the cores, eyes and
// pupils.
void tarBalls(Level &level, video::Canvas &canvas);
void scoreDrops(Level &level, video::Canvas &canvas);
// One layer of every visible tube.
void tubes(Level &level, video::Canvas &canvas, uint32_t layer);
// The visible fires; the visible bugs' blades and bodies.
void fires(Level &level, video::Canvas &canvas);
void moneyBugs(Level &level, video::Canvas &canvas);
// The live segments in their batches, then the visible heads.
void worms(Level &level, video::Canvas &canvas);
// The sparkles of normal chunks, then the explosion chunks as blocks.
void chunks(Level &level, video::Canvas &canvas);

// The debug view: the outlines of the blocks, then of the ball, fires, money
// bugs and worms in sight.
void blockGeometries(Level &level, video::Canvas &canvas);
void objectGeometries(Level &level, video::Canvas &canvas);
void wormGeometries(Level &level, video::Canvas &canvas);

} // namespace leveldrawing
