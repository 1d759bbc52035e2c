/*
 * Tears down the level's object lists. The destructor and clear delete every kind's objects list
 * by list, in the order the Lists tuple names them, so the kinds named first are gone before any
 * later kind is touched.
 */
#include "tumblix/engine/level/LevelObjects.h"

#include "tumblix/engine/blocks/BlockLightning.h"
#include "tumblix/engine/blocks/Chunk.h"
#include "tumblix/engine/blocks/Explosion.h"
#include "tumblix/engine/bodies/FloorArea.h"
#include "tumblix/engine/effects/GroupScoreDrop.h"
#include "tumblix/engine/effects/Neutron.h"
#include "tumblix/engine/effects/ScoreDrop.h"
#include "tumblix/engine/hazards/Chomp.h"
#include "tumblix/engine/hazards/Fire.h"
#include "tumblix/engine/hazards/Lava.h"
#include "tumblix/engine/hazards/MoneyBug.h"
#include "tumblix/engine/hazards/TarBall.h"
#include "tumblix/engine/hazards/Worm.h"
#include "tumblix/engine/passages/Door.h"
#include "tumblix/engine/passages/Gate.h"
#include "tumblix/engine/passages/Secret.h"
#include "tumblix/engine/passages/Switch.h"
#include "tumblix/engine/passages/Tube.h"
#include "tumblix/engine/scoring/Coin.h"

LevelObjects::~LevelObjects() { clear(); }

// The comma fold runs deleteAll strictly left to right, so moving a kind within the Lists tuple
// changes when its objects are deleted.
void LevelObjects::clear() {
  // In the order of the tuple, which lists first the kinds that touch the
  // simulation when deleted.
  std::apply([](auto &...lists) { (lists.deleteAll(), ...); }, m_lists);
}
