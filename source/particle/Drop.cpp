/*
 * Runs one live drop from a shared DropDefinition. The constructor gives it its own particle
 * system and copy of the text. After the delay, update moves it along an eased path from start to
 * target, or around center when the definition rotates. render draws the definition's content at
 * the screen point and undoes each transform in reverse order before it draws the particle system.
 */
#include "particle/Drop.h"

#include "animation/AnimationDefinition.h"
#include "animation/Skeleton.h"
#include "billboard/Billboard2D.h"
#include "math/Scalar.h"
#include "particle/DropDefinition.h"
#include "particle/OscillatorDefinition.h"
#include "particle/ParticleSystem.h"
#include "particle/ParticleSystemDefinition.h"
#include "quip/ScriptFrame.h"
#include "text/FormattedText.h"
#include "video/Canvas.h"
#include "video/DisplayHost.h"

#include <cmath>

namespace {

// Turns the flight share p into the share of the distance covered. TWEEN_LINEAR falls to the
// default and returns p, and TWEEN_NONE holds the drop at start. For p = 0.5, ease-in-out gives (1
// - cos(π/2)) / 2 = 0.5 and ease-in gives 1 - cos(π/4) ≈ 0.29.
float eased(int tween, float p) {
  switch (tween) {
  case Drop::TWEEN_NONE:
    return 0.0f;
  case Drop::TWEEN_EASE_IN_OUT:
    return float((1.0 - std::cos(p * math::pi)) / 2.0);
  case Drop::TWEEN_EASE_IN:
    return float(1.0 - std::cos(p * math::pi / 2.0));
  case Drop::TWEEN_EASE_OUT:
    return float(std::sin(p * math::pi / 2.0));
  default:
    return p;
  }
}

} // namespace

Drop::Drop(DropDefinition *definition, const math::Vector2 &at)
    : start(at), target(at), position(at), center(definition->center), m_definition(definition) {
  if (definition->particleSystem)
    m_particleSystem = definition->particleSystem->instantiate(at, 0.0f);
  if (definition->formattedText())
    m_text = new text::FormattedText(*definition->formattedText());
}

Drop::~Drop() {
  delete m_particleSystem;
  delete m_text;
}

void Drop::setAge(float age) {
  m_age = age;
  m_scriptTime = age;
}

math::Vector2 Drop::screenPoint() const {
  return inWorldSpace ? video::DisplayHost::instance().worldToScreen(position) : position;
}

void Drop::move() {
  const DropDefinition &d = *m_definition;
  float flown = static_cast<float>(m_age - d.delay);
  if (d.rotation == 0.0f) {
    // When there is no span after the delay (lifespan at or below delay, as a negative lifespan
    // is), p stays 0 instead of dividing by zero or a negative span. With delay 1, lifespan 3 and
    // age 2, p is 0.5.
    float p = d.lifespan <= d.delay ? 0.0f : flown / (d.lifespan - d.delay);
    position = start + (target - start) * eased(tween, p);
    return;
  }
  // The radius |start - center| is kept, and only its direction turns, by rotation × seconds past
  // the delay taken against 360. For example, rotation 90 at 2.5 s past the delay turns it 225.
  math::Vector2 arm = start - center;
  // A drop may circle for as long as it lives: its turn is taken from the
  // double age, so that after days it still moves by its rate, not in steps.
  arm.rotate(math::cycle((m_age - double(d.delay)) * double(d.rotation), 360.0));
  position = center + arm;
}

void Drop::update(float dt) {
  if (!active)
    return;
  m_age += dt;
  const DropDefinition &d = *m_definition;
  // The check comes before moving, so a finished drop neither moves nor runs its systems this
  // frame. A negative lifespan, or finishAtLifespan false, lets the drop live on.
  if (d.lifespan >= 0.0f && m_age > d.lifespan && finishAtLifespan) {
    finish();
    return;
  }
  if (m_age > d.delay)
    move();
  math::Vector2 s = screenPoint();
  if (m_particleSystem) {
    m_particleSystem->setPosition2D(s);
    m_particleSystem->update(dt);
  }
  if (m_text)
    m_text->update(dt);
  if (quip::ScriptFrameTrack *script = d.scriptChannel()) {
    // Fires the span from the last fired time up to the current age and then advances, so each
    // span fires once.
    script->fire(m_scriptTime, m_age);
    m_scriptTime = m_age;
  }
}

void Drop::render(video::Canvas &canvas) {
  if (!active)
    return;
  const DropDefinition &d = *m_definition;
  math::Vector2 s = screenPoint();
  bool turned = false;
  if (d.alignToVelocity) {
    math::Vector2 direction = target - start;
    if (direction.length() > 0.0f) {
      float angle = direction.angleTo(math::Vector2(0.0f, 1.0f));
      if (angle != 0.0f) {
        canvas.pushMatrix();
        canvas.translate(s);
        canvas.rotate(angle, 0.0f, 0.0f, -1.0f);
        turned = true;
      }
    }
  }
  if (!turned)
    canvas.translate(s);

  const double age = m_age;
  animation::AnimationState state;
  if (d.animation()) {
    d.animation()->evaluate(state, age);
    canvas.applyAnimationState(state);
  }
  for (const OscillatorDefinition *oscillator : d.oscillators())
    if (!oscillator->isFinished(age))
      oscillator->apply(canvas, age);
  bool tinted = !(color == math::Color::white);
  if (tinted) {
    canvas.pushColor();
    canvas.multiplyColor(color);
  }

  if (d.billboard())
    d.billboard()->render(canvas);
  if (d.skeleton) {
    d.skeleton->animate(age);
    d.skeleton->render(canvas);
  }
  if (m_text)
    m_text->render(canvas);

  if (tinted)
    canvas.popColor();
  for (const OscillatorDefinition *oscillator : d.oscillators())
    if (!oscillator->isFinished(age))
      oscillator->unapply(canvas);
  if (d.animation())
    canvas.unapplyAnimationState(state);
  if (turned)
    canvas.popMatrix();
  else
    canvas.translate(-s.x, -s.y);

  // Drawn after the drop's own transform is undone, because update already placed the system at
  // the screen point. The tint is pushed again around it.
  if (m_particleSystem) {
    if (tinted) {
      canvas.pushColor();
      canvas.multiplyColor(color);
    }
    m_particleSystem->render(canvas);
    if (tinted)
      canvas.popColor();
  }
}
