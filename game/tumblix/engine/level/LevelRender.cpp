// The level's seven drawing passes. The order between kinds is fixed here;
// each kind lays out its own drawing.

#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/blocks/Block.h"
#include "tumblix/engine/bodies/CylinderGeometry.h"
#include "tumblix/engine/bodies/FloorArea.h"
#include "tumblix/engine/hazards/Fire.h"
#include "tumblix/engine/hazards/MoneyBug.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/level/LevelDrawing.h"

#include "math/Rectangle.h"
#include "math/Scalar.h"
#include "particle/Effect3DList.h"
#include "tumblix/engine/blocks/BlockLightning.h"
#include "tumblix/engine/blocks/Explosion.h"
#include "tumblix/engine/effects/GroupScoreDrop.h"
#include "tumblix/engine/effects/ScoreDrop.h"
#include "tumblix/engine/hazards/Lava.h"
#include "tumblix/engine/media/SpriteBatch.h"
#include "tumblix/engine/passages/Gate.h"
#include "tumblix/engine/passages/Secret.h"
#include "tumblix/engine/passages/Tube.h"
#include "video/Canvas.h"

namespace {

void renderEffects(Effect3DRegistry &effects, Symbol name, video::Canvas &canvas) {
  // Looked up each time: reading a saved game makes the lists anew.
  if (Effect3DList *list = effects.list(name))
    list->render(canvas);
}

} // namespace

void Level::renderBackground(video::Canvas &canvas) {
  // Nothing to tile until the loader has found the texture.
  if (!m_backgroundTexture)
    return;
  math::Rectangle visible;
  visible.set(m_visibleMin.x, m_visibleMin.y, m_visibleMax.x - m_visibleMin.x,
              m_visibleMax.y - m_visibleMin.y);
  m_background.setRectangle(visible);
  for (int corner = 0; corner < 4; ++corner) {
    const math::Vector3 &p = m_background.position(corner);
    m_background.texCoord(corner) =
        math::Vector2(m_backgroundScale * p.x, -(m_backgroundScale * p.y));
  }
  video::RenderPass &pass = m_background.renderPass();
  pass.texture = m_backgroundTexture;
  pass.lit = false;
  pass.cull = false;
  m_background.render(canvas);
}

// Floor meshes, gates, then every floor area's walls.
void Level::renderFloors(video::Canvas &canvas) {
  for (FloorArea *area : m_objects.all<FloorArea>())
    area->renderFloor(canvas);
  for (Gate *gate : m_objects.all<Gate>())
    if (isVisible(gate->bounds()))
      gate->render(canvas);
  for (FloorArea *area : m_objects.all<FloorArea>())
    area->renderWalls(canvas);
}

// Lava in its layers, the splatter, then the "ground" effects.
void Level::renderGround(video::Canvas &canvas) {
  leveldrawing::lava(*this, canvas);
  m_splatter.render(canvas, m_spriteSize);
  renderEffects(m_effects, groundEffects(), canvas);
}

// Doors, block batches and overlays, ice, switches, tar splats, then the
// "block" effects.
void Level::renderBlocks(video::Canvas &canvas) {
  leveldrawing::doors(*this, canvas);
  leveldrawing::blockField(*this, canvas);
  if (geometryDebug())
    leveldrawing::blockGeometries(*this, canvas);
  leveldrawing::switches(*this, canvas);
  m_tarDots.render(canvas, m_spriteSize);
  renderEffects(m_effects, blockEffects(), canvas);
}

// The moving and floating things, the ball among them, then the "object"
// effects and the tubes' last layer.
void Level::renderObjects(video::Canvas &canvas) {
  leveldrawing::chomps(*this, canvas);
  leveldrawing::coins(*this, canvas);
  leveldrawing::neutrons(*this, canvas);
  leveldrawing::tarBalls(*this, canvas);
  for (Explosion *explosion : m_objects.all<Explosion>())
    explosion->render(canvas);
  for (BlockLightning *bolt : m_objects.all<BlockLightning>())
    bolt->render(canvas);
  leveldrawing::scoreDrops(*this, canvas);
  for (GroupScoreDrop *drop : m_objects.all<GroupScoreDrop>())
    drop->render(canvas);
  leveldrawing::tubes(*this, canvas, Tube::RIBBON);
  leveldrawing::tubes(*this, canvas, Tube::ENTRANCE);
  leveldrawing::tubes(*this, canvas, Tube::EXIT);
  m_ball->render(canvas);
  for (Secret *secret : m_objects.all<Secret>())
    if (isVisible(secret->bounds()))
      secret->render(canvas);
  leveldrawing::fires(*this, canvas);
  leveldrawing::moneyBugs(*this, canvas);
  leveldrawing::worms(*this, canvas);
  if (geometryDebug())
    leveldrawing::objectGeometries(*this, canvas);
  leveldrawing::chunks(*this, canvas);
  renderEffects(m_effects, objectEffects(), canvas);
  leveldrawing::tubes(*this, canvas, Tube::ABOVE);
}

void leveldrawing::tubes(Level &level, video::Canvas &canvas, uint32_t layer) {
  if (level.objects().all<Tube>().isEmpty())
    return;
  // The ribbon's texture runs along the tube with the play time.
  if (layer == Tube::RIBBON) {
    canvas.setMatrixMode(video::Canvas::TEXTURE);
    canvas.pushMatrix();
    // The texture repeats across one unit: only the clock's place in it moves.
    canvas.translate(0.0f, -math::cycle(level.playTime(), 1.0));
    canvas.setMatrixMode(video::Canvas::MODEL);
  }
  for (Tube *tube : level.objects().all<Tube>())
    if (level.isVisible(tube->viewBox()))
      tube->renderLayer(canvas, layer);
  if (layer == Tube::RIBBON) {
    canvas.setMatrixMode(video::Canvas::TEXTURE);
    canvas.popMatrix();
    canvas.setMatrixMode(video::Canvas::MODEL);
  }
}

void leveldrawing::scoreDrops(Level &level, video::Canvas &canvas) {
  for (const ScoreDrop *drop : level.objects().all<ScoreDrop>()) {
    if (!level.isVisible(drop->bounds()))
      continue;
    const math::Vector3 &at = drop->position;
    level.scoreBatch(drop->image()).add(math::Vector2(at.x, at.y), drop->color());
  }
  for (uint32_t image = 0; image < Level::scoreImageCount; ++image)
    level.scoreBatch(image).draw(canvas, level.spriteSize());
}

void leveldrawing::lava(Level &level, video::Canvas &canvas) {
  if (level.objects().all<Lava>().isEmpty())
    return;
  for (uint32_t layer = 0; layer < Lava::layerCount; ++layer) {
    // The lower texture drifts with the tilt.
    if (layer == 0) {
      canvas.setMatrixMode(video::Canvas::TEXTURE);
      canvas.pushMatrix();
      canvas.translate(-Lava::drift().x, Lava::drift().y);
      canvas.setMatrixMode(video::Canvas::MODEL);
    }
    for (Lava *lava : level.objects().all<Lava>()) {
      const math::Rectangle &r = lava->bounds();
      const math::Vector3 half(0.5f * r.width, 0.5f * r.height, 0.0f);
      if (level.isVisible(math::Box3D(lava->getPosition(), half)))
        lava->renderLayer(canvas, layer);
    }
    if (layer == 0) {
      canvas.setMatrixMode(video::Canvas::TEXTURE);
      canvas.popMatrix();
      canvas.setMatrixMode(video::Canvas::MODEL);
    }
  }
}

// The gates' barriers stand upright: this pass stores 3-D positions.
void Level::renderGates(video::Canvas &canvas) {
  canvas.pushVertexDimensionOverride(false);
  for (Gate *gate : m_objects.all<Gate>())
    if (isVisible(gate->bounds()))
      gate->renderBarrier(canvas);
  canvas.popVertexDimensionOverride();
}

// The colour star display, then the coin meter.
void Level::renderOverlay(video::Canvas &canvas) {
  m_starDisplay.render(canvas);
  m_coinMeter.render(canvas);
}

void leveldrawing::blockGeometries(Level &level, video::Canvas &canvas) {
  math::Vector2i low, high;
  if (!level.drawnCells(low, high))
    return;
  for (int32_t column = low.x; column <= high.x; ++column)
    for (int32_t row = low.y; row <= high.y; ++row)
      if (const Block *block = level.blockGrid().blockAt(column, row))
        if (!block->isDead())
          block->renderGeometry(canvas);
}

void leveldrawing::objectGeometries(Level &level, video::Canvas &canvas) {
  level.ball().renderGeometry(canvas);
  for (const Fire *fire : level.objects().all<Fire>())
    if (level.isVisible(fire->bounds()))
      fire->renderGeometry(canvas);
  for (const MoneyBug *bug : level.objects().all<MoneyBug>())
    if (level.isVisible(bug->bounds()))
      bug->geometry().renderGeometry(canvas);
  leveldrawing::wormGeometries(level, canvas);
}
