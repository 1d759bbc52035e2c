// The ball's powers, its shield and the bonus charges it carries.

#include "particle/ParticleSystem.h"
#include "particle/ParticleSystemDefinition.h"
#include "particle/ParticleSystemFactory.h"
#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/bodies/Tuning.h"
#include "tumblix/engine/media/GameSound.h"
#include "tumblix/engine/objects/BlockColors.h"
#include "tumblix/engine/objects/EffectLists.h"
#include "tumblix/engine/objects/LevelContext.h"

namespace {

// By colour index, 0 to 5.
Symbol chargeEffectName(unsigned colour) {
  static const Symbol names[COLOR_COUNT] = {SYM(L"bonusChargeBlue"),    SYM(L"bonusChargeGreen"),
                                            SYM(L"bonusChargeMagenta"), SYM(L"bonusChargeOrange"),
                                            SYM(L"bonusChargeRed"),     SYM(L"bonusChargeTeal")};
  // A colour index out of range falls back to the first name, as in dischargeEffectName.
  return names[colour < COLOR_COUNT ? colour : 0];
}

Symbol dischargeEffectName(unsigned colour) {
  static const Symbol names[COLOR_COUNT] = {
      SYM(L"bonusDischargeBlue"),   SYM(L"bonusDischargeGreen"), SYM(L"bonusDischargeMagenta"),
      SYM(L"bonusDischargeOrange"), SYM(L"bonusDischargeRed"),   SYM(L"bonusDischargeTeal")};
  return names[colour < COLOR_COUNT ? colour : 0];
}

} // namespace

void Ball::setPower(unsigned kind) {
  // Each new power restarts the full power time and updates the collision masks for the new kind.
  // A bomb records where it was taken, and lightning rerolls its orbiters. The ice charge emits
  // only for ICE, so another power stops it.
  m_power = kind;
  m_powerTime = tuning::powerTime;
  updateCollisionMasks();
  if (kind == BOMB)
    m_bombAnchor = atomPosition();
  if (kind == LIGHTNING)
    for (LightningOrbiter &orbiter : m_orbiters)
      orbiter.randomize();
  if (m_iceCharge)
    m_iceCharge->setEmitting(kind == ICE);
  queueGameSound(SYM(L"powerUp"));
}

// Clearing leaves the power time as it was; only the kind goes back to none.
void Ball::clearPower() {
  m_power = NO_POWER;
  updateCollisionMasks();
  if (m_iceCharge)
    m_iceCharge->setEmitting(false);
}

void Ball::losePower() {
  spawnAtBall(SYM(L"ballLoseSuper"), 0.0625f, math::Color::white, effectlists::objectEffects());
  clearPower();
}

// Order: the power is lost with its effect, then any bonus charge is discharged, then the grace
// time starts. So the ball blinks and is spared for graceTime after the hit.
void Ball::loseShield() {
  if (m_power != NO_POWER)
    losePower();
  if (m_owner->hasBonusCharge())
    m_owner->dischargeBonus();
  m_invulnerableTime = graceTime;
  queueGameSound(SYM(L"loseShield"));
}

void Ball::tar() {
  if (m_owner->hasBonusCharge())
    m_owner->dischargeBonus();
  setState(TARRED);
  queueGameSound(SYM(L"tar"));
}

// Each call adds one more charge effect at the ball; nothing is added when no particle factory
// exists.
void Ball::addBonusCharge(unsigned colour) {
  // The level only charges the six colours.
  if (colour >= COLOR_COUNT)
    return;
  ParticleSystemFactory *factory = ParticleSystemFactory::current();
  if (!factory)
    return;
  m_chargeEffects.push(factory->definition(chargeEffectName(colour))->instantiate());
}

void Ball::bonusDischarge(unsigned colour) {
  if (colour >= COLOR_COUNT)
    return;
  spawnAtBall(dischargeEffectName(colour), 0.1f, math::Color::white, effectlists::objectEffects());
}

// The flash is white, or, when the owner holds a bonus charge, that colour lightened by 0.5 and
// clamped.
void Ball::onSparkArrived(video::Spark &spark) {
  (void)spark;
  math::Color colour = math::Color::white;
  if (m_owner->hasBonusCharge()) {
    colour = colorValue(m_owner->bonusColor());
    colour += math::Color(0.5f, 0.5f, 0.5f, 0.0f);
    colour.clamp();
  }
  spawnAtBall(SYM(L"bonusFlash"), 0.25f, colour, effectlists::objectEffects());
}
