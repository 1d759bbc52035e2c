/*
 * Sets up and tears down the level's own parts and answers the lookups its objects make through
 * LevelContext. The constructor places the floor plane, makes the ball and the score batches, and
 * sizes the view. The block table maps each block's geometry to its block, filled and emptied by
 * addBlock and removeBlock. Engine queries fall back to "not playing" and a state time of 0 when
 * the level has no engine.
 */
#include "tumblix/engine/level/Level.h"

#include "texture/Texture.h"
#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/blocks/Block.h"
#include "tumblix/engine/blocks/BlockLightning.h"
#include "tumblix/engine/blocks/Chunk.h"
#include "tumblix/engine/blocks/Explosion.h"
#include "tumblix/engine/bodies/FloorArea.h"
#include "tumblix/engine/bodies/GameCategories.h"
#include "tumblix/engine/effects/GroupScoreDrop.h"
#include "tumblix/engine/effects/Neutron.h"
#include "tumblix/engine/effects/ScoreDrop.h"
#include "tumblix/engine/hazards/Chomp.h"
#include "tumblix/engine/hazards/Fire.h"
#include "tumblix/engine/hazards/Lava.h"
#include "tumblix/engine/hazards/MoneyBug.h"
#include "tumblix/engine/hazards/TarBall.h"
#include "tumblix/engine/hazards/Worm.h"
#include "tumblix/engine/host/EngineState.h"
#include "tumblix/engine/media/SpriteBatch.h"
#include "tumblix/engine/passages/Door.h"
#include "tumblix/engine/passages/Gate.h"
#include "tumblix/engine/passages/Secret.h"
#include "tumblix/engine/passages/Switch.h"
#include "tumblix/engine/passages/Tube.h"
#include "tumblix/engine/scoring/Coin.h"

// The plane lies at z = -ballRadius with its normal along +z, so a ball resting on it has its
// centre at z = 0.
Level::Level(EngineState *engine)
    : LevelBase(engine), m_floorPlane(math::Plane(math::Vector3(0.0f, 0.0f, -ballRadius),
                                                  math::Vector3(0.0f, 0.0f, 1.0f))) {
  // Defaults until setTextures or the loader names other textures.
  m_backgroundName = SYM(L"backgroundBlack");
  m_interiorName = SYM(L"interiorBlack");
  for (Symbol list : effectlists::all())
    m_effects.addList(list);
  m_floorPlane.category = CATEGORY_FLOOR;
  // The plane is a member, so it stays in the simulation for the level's whole life.
  m_simulation.addGeometry(&m_floorPlane);
  m_ball = new Ball(*this);
  m_ball->atom().radius = tuning::ballRadius;
  m_ball->atom().bounce = tuning::ballBounce;
  // The sprite size is worked out after the field of view is set, in the same order touch uses.
  setFieldOfView();
  refreshSpriteSize();
  // Index i is the image for 25 × (i + 1) points: index 0 is score25, index 3 is score100.
  static const Symbol scoreImages[scoreImageCount] = {
      SYM(L"score25"),  SYM(L"score50"),  SYM(L"score75"),  SYM(L"score100"), SYM(L"score125"),
      SYM(L"score150"), SYM(L"score175"), SYM(L"score200"), SYM(L"score225"), SYM(L"score250")};
  for (uint32_t i = 0; i < scoreImageCount; ++i)
    m_scoreBatches[i] = new SpriteBatch(scoreImages[i]);
}

// Order matters: grid and objects remove themselves from the block table and the simulation, then
// the ball goes, and only then is the simulation cleared.
Level::~Level() {
  // The blocks leave the block table as they go.
  m_blockGrid.clear();
  // Debris, hazards, tubes, floor areas, doors and switches leave the
  // simulation as they go: every object goes before it is cleared.
  m_objects.clear();
  delete m_ball;
  m_simulation.clear();
  for (SpriteBatch *batch : m_scoreBatches)
    delete batch;
}

void Level::touch() {
  setFieldOfView();
  refreshSpriteSize();
  // A new video mode lets go of the pictures: the level's own come back now
  // rather than at their first draw.
  for (Texture *texture : {m_backgroundTexture, m_interiorTexture})
    if (texture)
      texture->load();
  m_batches.touch();
  for (SpriteBatch *batch : m_scoreBatches)
    batch->touch();
}

void Level::addBlock(const physics::WorldGeometry *geometry, Block *block) {
  m_blockTable.put(geometry, block);
}

// Answers whether the geometry had a block in the table.
bool Level::removeBlock(const physics::WorldGeometry *geometry) {
  return m_blockTable.remove(geometry);
}

Block *Level::blockFromGeometry(const physics::WorldGeometry *geometry) const {
  return m_blockTable.get(geometry);
}

// Leaves centre untouched when the answer is false.
bool Level::roundBlockAt(const physics::WorldGeometry *geometry, math::Vector3 &centre) const {
  const Block *block = blockFromGeometry(geometry);
  if (!block || block->kind() != Block::ROUND)
    return false;
  centre = block->centre();
  return true;
}

bool Level::isDoorGeometry(const physics::WorldGeometry *geometry) const {
  // A null geometry, or one whose owner is not a Door, answers false.
  return geometry && dynamic_cast<const Door *>(geometry->getOwner());
}

bool Level::gamePlaying() const { return m_engine && m_engine->isPlaying(); }

double Level::gameStateTime() const { return m_engine ? m_engine->stateTime() : 0.0; }

Ball *Level::ballFromStructure(const physics::Structure3D *structure) const {
  // Only the ball's own structure matches; every other structure gives null.
  return structure == &m_ball->structure() ? m_ball : nullptr;
}

// Stores the names only; no texture is looked up here.
void Level::setTextures(Symbol background, Symbol interior) {
  m_backgroundName = background;
  m_interiorName = interior;
}

FloorArea &Level::addFloorArea() {
  // The new area's index is the count of floor areas before it: the first gets 0, the third gets
  // 2.
  return *m_objects.add(new FloorArea(*this, int(m_objects.all<FloorArea>().size())));
}
