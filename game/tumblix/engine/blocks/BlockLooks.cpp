// How a block looks: its textured square, the overlay of charge icon, bonus
// number and lightning border, the ice cube, and the textures it needs.

#include "billboard/Billboard3D.h"
#include "file/Database.h"
#include "framework/Framework.h"
#include "math/Color.h"
#include "math/Scalar.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "text/Font.h"
#include "text/FontFactory.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "tumblix/engine/blocks/Block.h"
#include "tumblix/engine/bodies/BlockGeometry.h"
#include "tumblix/engine/bodies/BonusGeometry.h"
#include "tumblix/engine/bodies/CylinderGeometry.h"
#include "tumblix/engine/media/BoardDrawing.h"
#include "tumblix/engine/media/GameTexture.h"
#include "tumblix/engine/media/SkeletonDrawing.h"
#include "tumblix/engine/objects/BlockColors.h"
#include "tumblix/engine/objects/LevelContext.h"
#include "video/Canvas.h"
#include "video/RenderPass.h"

#include <cmath>

namespace {

// Seconds that a round block's bounce plays after a touch.
constexpr float bounceTime = 0.5f;

// A colour past the table gives an empty Symbol.
Symbol singleTexture(unsigned color) {
  static const Symbol names[COLOR_COUNT] = {SYM(L"blockBlueSingle"),    SYM(L"blockGreenSingle"),
                                            SYM(L"blockMagentaSingle"), SYM(L"blockOrangeSingle"),
                                            SYM(L"blockRedSingle"),     SYM(L"blockTealSingle")};
  return color < COLOR_COUNT ? names[color] : Symbol();
}

Symbol bonusTexture(unsigned color) {
  static const Symbol names[COLOR_COUNT] = {SYM(L"blockBonusBlue"),    SYM(L"blockBonusGreen"),
                                            SYM(L"blockBonusMagenta"), SYM(L"blockBonusOrange"),
                                            SYM(L"blockBonusRed"),     SYM(L"blockBonusTeal")};
  return color < COLOR_COUNT ? names[color] : Symbol();
}

// The texts of the small numbers are made once each, so that drawing the
// bonus number allocates nothing.
const String &numberText(unsigned n) {
  // Numbers 0 to 99 are cached one string each; a larger number overwrites one shared string, so
  // its reference holds only until the next large number.
  static String texts[100];
  static bool made[100] = {};
  if (n >= 100) {
    static String large;
    large = String::toString(n);
    return large;
  }
  if (!made[n]) {
    texts[n] = String::toString(n);
    made[n] = true;
  }
  return texts[n];
}

// One sprite of the level's sprite size at a point.
void drawSprite(video::Canvas &canvas, video::RenderPass &pass, const math::Vector3 &at, float size,
                const math::Color &colour) {
  // One point with two coordinates, one RGBA colour and one size.
  const float position[2] = {at.x, at.y};
  const math::PackedColor packed(colour);
  const uint8_t colours[4] = {packed.r, packed.g, packed.b, packed.a};
  const float attenuation[3] = {1.0f, 0.0f, 0.0f};
  canvas.drawPoints(position, 1, 2, colours, &size, 1, 1.0f, attenuation, pass);
}

} // namespace

// Any kind not listed, INERT among them, has no texture name.
Symbol Block::textureName(unsigned kind, unsigned color) {
  switch (kind) {
  case NORMAL:
    return singleTexture(color);
  case BONUS:
    return bonusTexture(color);
  case UNBREAKABLE:
    return SYM(L"blockUnbreakable");
  case ROUND:
    return SYM(L"blockRoundSingle");
  case STONE:
    return SYM(L"blockStone");
  default:
    return Symbol();
  }
}

Symbol Block::chargeIcon(unsigned charge) {
  static const Symbol icons[noCharge] = {SYM(L"pickupIconBomb"), SYM(L"pickupIconLightning"),
                                         SYM(L"pickupIconStar"), SYM(L"pickupIconFire"),
                                         SYM(L"pickupIconNuclear")};
  return charge < noCharge ? icons[charge] : Symbol();
}

// Loads each texture ahead of play; without a texture manager nothing is loaded.
void Block::preloadTextures() {
  TextureManager *textures = gameTextures();
  if (!textures)
    return;
  for (unsigned color = 0; color < COLOR_COUNT; ++color)
    textures->getTexture(singleTexture(color))->load();
  for (unsigned color = 0; color < COLOR_COUNT; ++color)
    textures->getTexture(bonusTexture(color))->load();
  for (Symbol name : {SYM(L"blockUnbreakableSingle"), SYM(L"blockRoundSingle"), SYM(L"blockStone")})
    textures->getTexture(name)->load();
  for (unsigned charge = 0; charge < noCharge; ++charge)
    textures->getTexture(chargeIcon(charge))->load();
}

void Block::rebuildMesh() {
  Billboard3D board(Database::current(), textureName(m_kind, m_color));
  board.settle();
  // A bonus block spans two cells each way, the others one.
  const float edge = m_kind == BONUS ? 2.0f * cellSize : cellSize;
  float w = board.size.x, h = board.size.y;
  bool centred = board.centered;
  math::Vector2 origin = board.origin();
  math::Vector2 texCoords[4];
  board.getTexCoords(texCoords);
  // Without a texture of known size the square is the edge wide.
  if (!(w > 0.0f) || !(h > 0.0f)) {
    w = h = edge;
    centred = true;
  }
  // Scales the texture to the edge plus a tenth; e.g. a 64-wide texture on a one-cell edge gives
  // cellSize / 64 * 1.1, a quad 1.1 cells wide.
  const math::Vector2 scale(edge / w * 1.1f, edge / h * 1.1f);
  math::Vector2 corners[4];
  if (centred) {
    corners[0] = math::Vector2(-w / 2, h / 2);
    corners[1] = math::Vector2(-w / 2, -h / 2);
    corners[2] = math::Vector2(w / 2, h / 2);
    corners[3] = math::Vector2(w / 2, -h / 2);
  } else {
    // An uncentred board has its origin at the block's centre, so the corners are offset by it.
    corners[0] = math::Vector2(-origin.x, h - origin.y);
    corners[1] = math::Vector2(-origin.x, -origin.y);
    corners[2] = math::Vector2(w - origin.x, h - origin.y);
    corners[3] = math::Vector2(w - origin.x, -origin.y);
  }
  const math::Vector3 c = centre();
  // The strip takes the billboard's corners 0, 1, 3, 2.
  static const int texCorner[4] = {0, 1, 3, 2};
  mesh::MeshDefinition &d = *m_meshDefinition;
  for (uint32_t i = 0; i < 4; ++i) {
    // Corners are scaled, then moved to the block's centre.
    d.position2D(i) = math::Vector2(corners[i].x * scale.x + c.x, corners[i].y * scale.y + c.y);
    d.texCoord(i) = texCoords[texCorner[i]];
  }
  d.part(0).setTexture(board.texture(), 0);
  d.releaseBuffers();
  // The mesh is only rebuilt when render finds it dirty.
  m_meshDirty = false;
}

void Block::render(video::Canvas &canvas) {
  if (m_dead)
    return;
  if (m_meshDirty)
    rebuildMesh();
  m_mesh->render(canvas);
}

void Block::renderOverlay(video::Canvas &canvas) {
  if (m_dead)
    return;
  const LevelContext &level = *m_owner;
  const math::Vector3 c = centre();
  if (m_charge < noCharge) {
    static video::RenderPass pass;
    pass.lit = false;
    pass.texture = gameTexture(chargeIcon(m_charge));
    // The icon fades in over half a second: m_chargeAge 0.25 gives alpha 0.5.
    const float alpha = 2.0 * m_chargeAge < 1.0 ? float(2.0 * m_chargeAge) : 1.0f;
    drawSprite(canvas, pass, c, level.spriteSize(), math::Color(1.0f, 1.0f, 1.0f, alpha));
  }
  if (m_kind == BONUS)
    renderBonusNumber(canvas);
  if (m_electrified) {
    static const Symbol frames[3] = {SYM(L"lightningBorder"), SYM(L"lightningBorder02"),
                                     SYM(L"lightningBorder03")};
    // Without a framework the clock stays 0, so the first frame shows.
    const double clock = Framework::exists() ? Framework::instance()->totalTime() : 0.0;
    // The index moves on with ten times the clock, and % 3 keeps it on the three frames.
    const Symbol frame = frames[uint32_t(math::cycle(10.0 * clock, 3.0)) % 3u];
    if (m_kind == BONUS) {
      // A bonus block's border is drawn two cells wide, to cover its whole area.
      drawBoard(canvas, frame, c,
                {2.0f * cellSize, 1.5f, math::Color::white, video::BLEND_ADDITIVE});
    } else {
      static video::RenderPass pass;
      pass.lit = false;
      pass.blend = video::BLEND_ADDITIVE;
      pass.texture = gameTexture(frame);
      drawSprite(canvas, pass, c, level.spriteSize(), math::Color::white);
    }
  }
  // The round block gives for half a second after each touch.
  if (m_kind == ROUND && m_touched && m_touchAge < bounceTime)
    drawSkeleton(canvas, SYM(L"blockRoundBounce"), c, m_touchAge, 2.0f / 17.0f, math::Color::white);
}

void Block::renderBonusNumber(video::Canvas &canvas) {
  // Fonts have no placeholder: without "font" there is no number.
  const FontFactory *fonts = FontFactory::current();
  const Font *font = fonts ? fonts->font(SYM(L"font")) : nullptr;
  if (!font)
    return;
  const LevelContext &level = *m_owner;
  // Only blocks of the level's current bonus colour show the bonus count plus one; the others show
  // 2.
  const bool charged = level.bonusColor() < COLOR_COUNT && level.bonusColor() == m_color;
  const String &text = numberText(charged ? level.bonusCount() + 1 : 2);
  const float width = font->stringWidth(text);
  // Text wider than 1.5 units is shrunk to 1.5; e.g. width 3 gives scale 0.5.
  const float scale = width > 1.5f ? 1.5f / width : 1.0f;
  math::Color colour = colorValue(m_color);
  // Halving red, green and blue darkens the block colour for the number, leaving alpha as it is.
  colour.r *= 0.5f;
  colour.g *= 0.5f;
  colour.b *= 0.5f;
  const math::Vector3 c = centre();
  // The pushes are matched by the pops below, so the translate, scale and colour reach nothing
  // drawn later.
  canvas.pushMatrix();
  canvas.translate(c.x + 0.5f, c.y - 0.3f);
  canvas.scale(scale, scale);
  canvas.pushColor();
  canvas.multiplyColor(colour);
  font->drawString(canvas, text, math::Vector2());
  canvas.popColor();
  canvas.popMatrix();
}

void Block::renderIce(video::Canvas &canvas) {
  if (m_dead || !m_frozen)
    return;
  // The ice cube covers two cells each way, whatever the block's kind.
  drawBoard(canvas, SYM(L"iceCube"), centre(), {2.0f * cellSize, 1.2f});
}

void Block::renderGeometry(video::Canvas &canvas) const {
  // The cast follows the kind: a round block holds a CylinderGeometry and any other a
  // BlockGeometry, so kind and geometry must stay matched.
  if (m_kind == ROUND)
    static_cast<const CylinderGeometry *>(m_geometry)->renderGeometry(canvas);
  else
    static_cast<const BlockGeometry *>(m_geometry)->renderGeometry(canvas);
}
