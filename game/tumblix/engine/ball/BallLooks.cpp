// How the ball is drawn: its trail in two passes, its effects, the look of
// its power or its normal look with the glow of a held charge, its sparks,
// heat and smoke; and the textures its looks need.

#include "framework/Framework.h"
#include "math/Scalar.h"
#include "particle/ParticleSystem.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/media/BoardDrawing.h"
#include "tumblix/engine/media/GameTexture.h"
#include "tumblix/engine/media/SkeletonDrawing.h"
#include "tumblix/engine/objects/BlockColors.h"
#include "tumblix/engine/objects/LevelContext.h"
#include "video/Canvas.h"

#include <cmath>

namespace {

// The framework's total running time, or 0 when no framework exists. Bomb rings and the fire
// ball's spin use this clock; the fire twirl and the nuclear rings use the level's own time
// instead.
double applicationClock() { return Framework::exists() ? Framework::instance()->totalTime() : 0.0; }

// Adds the same amount to red, green and blue and leaves alpha alone, then clamps. For example, a
// red of 0.9 brightened by 0.25 comes to 1.15 before the clamp.
math::Color brightened(const math::Color &colour, float by) {
  math::Color c = colour;
  c += math::Color(by, by, by, 0.0f);
  c.clamp();
  return c;
}

// A particle system drawn at the point at the scale.
void drawSystem(video::Canvas &canvas, ParticleSystem *system, const math::Vector3 &at,
                float scale) {
  if (!system)
    return;
  // The push and pop keep the translate and scale local to this system, so the canvas's matrix is
  // unchanged for the next draw.
  canvas.pushMatrix();
  canvas.translate(at);
  canvas.scale(scale, scale, scale);
  system->render(canvas);
  canvas.popMatrix();
}

// A blend value of -1, passed in the draws that do not ask for BLEND_ADDITIVE.
constexpr int keepBlend = -1;

Symbol ballNuclearName(unsigned colour) {
  static const Symbol names[COLOR_COUNT + 1] = {
      SYM(L"ballNuclearBlue"),   SYM(L"ballNuclearGreen"), SYM(L"ballNuclearMagenta"),
      SYM(L"ballNuclearOrange"), SYM(L"ballNuclearRed"),   SYM(L"ballNuclearTeal"),
      SYM(L"ballNuclear")};
  // Any index of COLOR_COUNT or above picks the last, colourless name. The same holds in bombName.
  return names[colour < COLOR_COUNT ? colour : COLOR_COUNT];
}

Symbol bombName(unsigned colour) {
  static const Symbol names[COLOR_COUNT + 1] = {
      SYM(L"bombBlue"), SYM(L"bombGreen"), SYM(L"bombMagenta"), SYM(L"bombOrange"),
      SYM(L"bombRed"),  SYM(L"bombTeal"),  SYM(L"bombGrey")};
  return names[colour < COLOR_COUNT ? colour : COLOR_COUNT];
}

Symbol iceBallName(uint32_t frame) {
  static const Symbol names[10] = {SYM(L"iceBall0000"), SYM(L"iceBall0001"), SYM(L"iceBall0002"),
                                   SYM(L"iceBall0003"), SYM(L"iceBall0004"), SYM(L"iceBall0005"),
                                   SYM(L"iceBall0006"), SYM(L"iceBall0007"), SYM(L"iceBall0008"),
                                   SYM(L"iceBall0009")};
  // Frames past 9 stay on the last picture.
  return names[frame < 10 ? frame : 9];
}

Symbol boltName(uint32_t shape) {
  static const Symbol names[3] = {SYM(L"lightningWhole"), SYM(L"lightningWhole2"),
                                  SYM(L"lightningWhole3")};
  // An unknown shape falls back to the first bolt, not the last.
  return names[shape < 3 ? shape : 0];
}

} // namespace

// Loads every texture the looks pick by name. The colour loops run to COLOR_COUNT inclusive, so
// they also load the colourless nuclear ball and the grey bomb. Without a texture manager, nothing
// is loaded.
void Ball::preloadTextures() {
  TextureManager *textures = gameTextures();
  if (!textures)
    return;
  for (Symbol name : {SYM(L"ballNormal"), SYM(L"ballFire"), SYM(L"ballLightning2")})
    textures->getTexture(name)->load();
  for (unsigned colour = 0; colour <= COLOR_COUNT; ++colour)
    textures->getTexture(ballNuclearName(colour))->load();
  for (uint32_t shape = 0; shape < 3; ++shape)
    textures->getTexture(boltName(shape))->load();
  for (uint32_t frame = 0; frame < 10; ++frame)
    textures->getTexture(iceBallName(frame))->load();
  for (unsigned colour = 0; colour <= COLOR_COUNT; ++colour)
    textures->getTexture(bombName(colour))->load();
}

// With more than two seconds of power left, the power look always shows. In the last two seconds
// it shows only while lround(time × 5) is odd, so it swaps with the normal look every 0.2 s. For
// example, 1.75 s gives 8.75, which rounds to 9: odd, so the power look shows. 1.55 s gives 7.75,
// which rounds to 8: even, so the normal look shows.
bool Ball::showsPowerLook() const {
  if (m_power == NO_POWER)
    return false;
  if (m_powerTime > 2.0)
    return true;
  // Two seconds at most: as a float, exactly as the power time was set.
  return int64_t(std::lround(float(m_powerTime) * 5.0f)) % 2 != 0;
}

float Ball::appearAlpha() const {
  // At most a second: the fade of the ball's appearance.
  return m_state == APPEARING ? float(std::fmin(1.0, m_stateTime)) : 1.0f;
}

// Faint (0.2) only while the ball is still invulnerable and its visible flag is off; otherwise
// fully opaque.
float Ball::blinkAlpha() const { return m_invulnerableTime > 0.0 && !m_visible ? 0.2f : 1.0f; }

// Both trail draws share the trail's single pass, so each one restyles it. A texture that is not
// found leaves the pass's previous texture in place. The glow pass is additive and takes the
// charge colour. When fire, it is wider (4 to 2) with its texture repeated eight times and at full
// blink alpha; otherwise it uses 0.6 of blink alpha. The plain pass is white at 0.6 of blink
// alpha.
void Ball::setTrailStyle(bool glow) {
  video::RibbonRenderPass &pass = m_trail.pass();
  const bool fire = m_power == FIRE;
  if (Texture *texture = gameTexture(glow && fire ? SYM(L"tailFire") : SYM(L"tailBall")))
    pass.texture = texture;
  pass.blend = glow ? video::BLEND_ADDITIVE : video::BLEND_NORMAL;
  const float blink = blinkAlpha();
  if (glow) {
    pass.lineWidthStart = fire ? 4.0f : 3.0f;
    pass.lineWidthEnd = fire ? 2.0f : 1.0f;
    pass.tScale = fire ? 8.0f : 1.0f;
    pass.color = chargeColour();
    pass.color.a = blink * (fire ? 1.0f : 0.6f);
  } else {
    pass.lineWidthStart = fire ? 1.5f : 1.0f;
    pass.lineWidthEnd = fire ? 1.0f : 0.0f;
    pass.tScale = 1.0f;
    pass.color = math::Color(1.0f, 1.0f, 1.0f, blink * 0.6f);
  }
  pass.fadeOutStart = 0.7f;
  pass.fadeOutEnd = 1.0f;
  pass.alignment = video::RIBBON_XY;
}

// A waiting ball draws nothing at all. Otherwise, the order is: glow trail, plain trail over it,
// ice charge and charge effects, then the look, the state overlay and sparks, and last heat and
// smoke.
void Ball::render(video::Canvas &canvas) {
  if (m_state == WAITING)
    return;
  const math::Vector3 at = atomPosition();
  // The glow pass must be restyled and drawn before the plain one, so that the plain ribbon lies
  // on top of it.
  setTrailStyle(true);
  m_trail.render(canvas);
  setTrailStyle(false);
  m_trail.render(canvas);
  drawSystem(canvas, m_iceCharge, at, 1.0f / 15.0f);
  for (ParticleSystem *effect : m_chargeEffects)
    drawSystem(canvas, effect, at, 0.1f);
  if (m_state == DYING) {
    // A dying ball shows only its death: no look and no sparks.
    drawSkeleton(canvas, SYM(L"ballDie"), at, m_stateTime, 0.0625f, math::Color::white);
  } else {
    if (showsPowerLook())
      renderPowerLook(canvas);
    else
      renderNormalLook(canvas);
    if (m_state == TARRED)
      drawSkeleton(canvas, SYM(L"tarCoverBall"), at, m_stateTime, 1.0f / 12.0f, math::Color::white);
    else if (m_state == COMPLETE)
      drawSkeleton(canvas, SYM(L"ballComplete"), at, m_stateTime, 1.0f / 14.0f, math::Color::white);
    m_sparks.render(canvas, m_owner->spriteSize());
  }
  // Heat and smoke are drawn in every shown state, a dying ball's included.
  drawSystem(canvas, m_heatEffect, at, 0.1f);
  m_smoke.render(canvas);
}

void Ball::renderNormalLook(video::Canvas &canvas) {
  // For example, a ball 0.4 s into appearing and not blinking is drawn at alpha 0.4.
  const float alpha = blinkAlpha() * appearAlpha();
  drawBoard(canvas, SYM(L"ballNormal"), atomPosition(),
            {diameter(), 3.0f, math::Color(1.0f, 1.0f, 1.0f, alpha), keepBlend, 0.0f});
  if (m_owner->hasBonusCharge())
    renderGlow(canvas);
}

// The halo is the charge colour brightened by 0.25, at 30 % of blink and appear alpha. For
// example, 0.5 s into appearing gives 0.3 × 1 × 0.5 = 0.15.
void Ball::renderGlow(video::Canvas &canvas) {
  math::Color colour = brightened(chargeColour(), 0.25f);
  colour.a = 0.3f * blinkAlpha() * appearAlpha();
  drawBoard(canvas, SYM(L"fuzzyDot"), atomPosition(),
            {diameter(), 5.0f, colour, video::BLEND_ADDITIVE, 0.0f});
}

void Ball::renderPowerLook(video::Canvas &canvas) {
  const math::Vector3 at = atomPosition();
  const float d = diameter();
  // The owner's bonus colour index picks the coloured bomb and nuclear pictures. An index past the
  // colours gets the plain ones.
  const unsigned charge = m_owner->bonusColor();
  const double running = m_owner->totalTime();
  switch (m_power) {
  case BOMB:
    // The bomb rings run on the application clock. The bomb itself turns with the ball's heading.
    drawSkeleton(canvas, SYM(L"bombRings"), at, applicationClock(), 1.0f / 6.0f, chargeColour());
    drawBoard(canvas, bombName(charge), at, {d, 1.0f, math::Color::white, keepBlend, m_heading});
    break;
  case LIGHTNING: {
    const math::Color colour = brightened(chargeColour(), 0.25f);
    drawBoard(canvas, SYM(L"ballLightning2"), at, {d, 1.0f, colour, keepBlend, 0.0f});
    renderGlow(canvas);
    // Each orbiter is drawn about the ball's position, turned by its own yaw and pitch. It is
    // scaled by its fade, so its bolt grows and shrinks in place.
    for (const LightningOrbiter &orbiter : m_orbiters) {
      canvas.pushMatrix();
      canvas.translate(at);
      canvas.rotate(orbiter.yaw, -1.0f, 0.0f, 0.0f);
      canvas.rotate(orbiter.pitch, 0.0f, 0.0f, -1.0f);
      const float grow = orbiter.fade();
      canvas.scale(grow, grow, grow);
      drawBoard(canvas, boltName(orbiter.shape), math::Vector3(),
                {0.0f, 2.0f / 19.0f, colour, video::BLEND_ADDITIVE, 0.0f});
      canvas.popMatrix();
    }
    drawBoard(canvas, SYM(L"lightningGlobe"), at, {d, 3.0f, math::Color::white, keepBlend, 0.0f});
    break;
  }
  case ICE: {
    // The roll angle is wrapped into 0 to 120 degrees, and each 13.333 degrees is one ice frame.
    // For example, -30 wraps to 90, and 90 / 13.333 = 6.75 gives frame 6. A roll of 250 wraps to
    // 10, which is frame 0.
    const float roll = std::fmod(m_rollAngle, 120.0f);
    const auto frame = uint32_t(std::floor((roll < 0.0f ? roll + 120.0f : roll) / 13.333f));
    drawBoard(canvas, iceBallName(frame), at, {d, 1.5f, math::Color::white, keepBlend, m_heading});
    renderGlow(canvas);
    break;
  }
  case FIRE:
    // The fire ball spins 1440 degrees (four turns) per second of application time. The twirl over
    // it turns 180 degrees per second of level time.
    drawBoard(canvas, SYM(L"ballFire"), at,
              {d, 1.2f, math::Color(1.0f, 1.0f, 1.0f, appearAlpha()), keepBlend,
               math::cycle(applicationClock() * 1440.0, 360.0)});
    renderGlow(canvas);
    drawBoard(canvas, SYM(L"fireTwirl"), at,
              {d, 3.0f, math::Color(1.0f, 1.0f, 1.0f, 0.75f), video::BLEND_ADDITIVE,
               math::cycle(running * 180.0, 360.0)});
    break;
  case NUCLEAR: {
    drawBoard(canvas, ballNuclearName(charge), at, {d, 1.2f, math::Color::white, keepBlend, 0.0f});
    // Three light rings are tilted 45, -45 and 0 degrees, and spin at 120, 150 and 180 degrees per
    // second of level time, each in the charge colour.
    static const float tilts[3] = {45.0f, -45.0f, 0.0f};
    static const float spins[3] = {120.0f, 150.0f, 180.0f};
    for (int i = 0; i < 3; ++i) {
      canvas.pushMatrix();
      canvas.translate(at);
      canvas.rotate(tilts[i], 0.0f, 0.0f, -1.0f);
      canvas.rotate(math::cycle(running * spins[i], 360.0), -1.0f, 0.0f, 0.0f);
      drawBoard(canvas, SYM(L"lightRing"), math::Vector3(),
                {d, 4.0f, chargeColour(), video::BLEND_ADDITIVE, 0.0f});
      canvas.popMatrix();
    }
    break;
  }
  default:
    break;
  }
}
