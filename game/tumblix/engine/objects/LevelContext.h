#pragma once
// What the objects of a level may ask of it: its state and clocks, the ball,
// the bonus charge, the world they live in, the blocks and their groups,
// debris and effects, scoring and the doors. The level implements it; the
// objects hold it and never the level itself, so they build without the
// level and the kinds it lists.

#include "math/Color.h"
#include "math/Vector2.h"
#include "math/Vector2i.h"
#include "math/Vector3.h"
#include "xstring/Symbol.h"

#include <cstdint>

class Ball;
class Block;
class BlockGrid;
class ChunkExplosion;
class ChunkNormal;
class Coin;
class Explosion;
class Neutron;
class TarDots;
class Texture;
namespace math {
class Box3D;
}
namespace physics {
class Simulation;
class Structure3D;
class WorldGeometry;
} // namespace physics

class LevelContext {
public:
  enum State : int32_t {
    TUTORIAL = 0,
    BALL_INTRO = 1,
    PLAYING = 2,
    SHAKE_OFF = 3,
    BALL_LOST = 4,
    COMPLETING = 5,
    COMPLETE = 6,
    FAILED = 7,
    NOT_BEGUN = 8,
  };

  LevelContext() = default;
  LevelContext(const LevelContext &) = delete;
  LevelContext &operator=(const LevelContext &) = delete;
  virtual ~LevelContext() = default;

  // ---- State and clocks.
  virtual int32_t state() const = 0;
  // Whether the game is being played, not paused or behind a page.
  virtual bool gamePlaying() const = 0;
  // Seconds since the game's own state last changed; 0 without a game.
  virtual double gameStateTime() const = 0;
  // Seconds of level updates so far.
  virtual double totalTime() const = 0;
  // Seconds of play with the ball in the game.
  virtual double playTime() const = 0;

  // ---- The ball.
  virtual Ball &ball() = 0;
  virtual const Ball &ball() const = 0;
  // The ball when the structure is its own, else null.
  virtual Ball *ballFromStructure(const physics::Structure3D *structure) const = 0;

  // ---- The bonus charge: a colour below COLOR_NONE and the charges taken of it.
  virtual unsigned bonusColor() const = 0;
  virtual unsigned bonusCount() const = 0;
  virtual bool hasBonusCharge() const = 0;
  virtual void resetBonusCharge() = 0;
  // The ball discharges the held colour, then the charge is reset.
  virtual void dischargeBonus() = 0;

  // ---- The world: physics, floors, the grid and the view.
  virtual physics::Simulation &simulation() = 0;
  // The first floor area whose walls leave the point free; 0 when none does.
  virtual uint32_t floorAreaAt(const math::Vector3 &point) const = 0;
  // Whether a point read from a file lies within reach of the block grid.
  virtual bool withinReach(const math::Vector2 &point) const = 0;
  // Whether a money bug's coin may land in the cell.
  virtual bool cellIsFree(const math::Vector2i &cell) const = 0;
  // Cells of the grid in the range; false when none are.
  virtual bool clipToGrid(math::Vector2i &low, math::Vector2i &high) const = 0;
  // Whether the box overlaps the visible rectangle.
  virtual bool isVisible(const math::Box3D &box) const = 0;
  // The on-screen radius in pixels of a sprite-sized sphere under the camera.
  virtual float spriteSize() const = 0;
  // Texture coordinates per world unit of the background and interior.
  virtual float backgroundScale() const = 0;
  virtual float interiorScale() const = 0;
  virtual Texture *backgroundTexture() const = 0;

  // ---- Blocks and their groups.
  virtual BlockGrid &blockGrid() = 0;
  virtual const BlockGrid &blockGrid() const = 0;
  // Blocks by their collision geometry, for the blocks' contact callbacks.
  virtual void addBlock(const physics::WorldGeometry *geometry, Block *block) = 0;
  virtual bool removeBlock(const physics::WorldGeometry *geometry) = 0;
  // Whether the geometry is a round block's; its centre when it is.
  virtual bool roundBlockAt(const physics::WorldGeometry *geometry,
                            math::Vector3 &centre) const = 0;
  // Whether the geometry is part of a door.
  virtual bool isDoorGeometry(const physics::WorldGeometry *geometry) const = 0;
  // Each power use takes the next group id.
  virtual unsigned takeGroupId() = 0;
  // The group's count of frozen blocks whose freeze has not spread yet.
  virtual void freezeCounted(unsigned group) = 0;
  virtual void freezeSpreadDone(unsigned group) = 0;
  virtual void spreadFreeze(const Block &block) = 0;
  // Shakes the blocks within the radius away from the centre.
  virtual void blast(const math::Vector3 &centre, float radius, float strength) = 0;
  // Bolts from the block to blocks of its colour near it.
  virtual void lightningFrom(const Block &block, unsigned depth = 0) = 0;
  // A hit on a normal or bonus block.
  virtual void registerHit(Block &block) = 0;
  // A coloured block that breaks counts and scores.
  virtual void blockBroken(const Block &block) = 0;
  // Points for the block without counting it as broken.
  virtual void blockScored(const Block &block) = 0;

  // ---- Debris and effects; the level takes what it is given.
  // A one-shot effect of the definition's own lifetime into the named list.
  virtual void spawnEffect(Symbol definition, const math::Vector3 &position, float scale,
                           const math::Color &colour, Symbol list) = 0;
  // A splash of the block colour at the point.
  virtual void addSplat(const math::Vector3 &position, unsigned colour) = 0;
  virtual void addChunkNormal(ChunkNormal *chunk) = 0;
  virtual void addChunkExplosion(ChunkExplosion *chunk) = 0;
  virtual void addExplosion(Explosion *explosion) = 0;
  virtual void addNeutron(Neutron *neutron) = 0;
  virtual TarDots &tarDots() = 0;

  // ---- Scoring and coins.
  // Points to the score and to a drop: the group's drop when the group is
  // not 0, else a drop of its own.
  virtual void addScore(uint32_t points, uint32_t group, const math::Vector3 &position) = 0;
  virtual void addCoin(Coin *coin) = 0;
  virtual void coinCollected() = 0;
  virtual uint32_t score() const = 0;
  virtual uint32_t coinCount() const = 0;
  // 1 at the start falling to 0 at the par time.
  virtual float timeBonusFactor() const = 0;

  // ---- Doors: a switch was hit, every door toggles.
  virtual void toggleDoors() = 0;
};
