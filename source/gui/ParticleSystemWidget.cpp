/*
 * Shows a particle system inside a widget. The widget owns the system: it deletes the system when
 * it is replaced or when the widget is destroyed. It advances the system on each update only while
 * animation is on, and draws it scaled by the widget's scale. A script dictionary names a
 * definition, which the database's particle system factory instantiates at the origin. Touching
 * the widget loads each emitter's billboard texture before the base touch runs.
 */
#include "gui/ParticleSystemWidget.h"

#include "billboard/Billboard3D.h"
#include "gui/DatabaseKey.h"
#include "particle/Emitter.h"
#include "particle/EmitterDefinition.h"
#include "particle/ParticleSystem.h"
#include "particle/ParticleSystemDefinition.h"
#include "particle/ParticleSystemFactory.h"
#include "texture/Texture.h"
#include "video/Canvas.h"

namespace GUI {

ParticleSystemWidget::~ParticleSystemWidget() { delete m_particleSystem; }

void ParticleSystemWidget::setParticleSystem(ParticleSystem *system) {
  // Handing back the system already held returns here, so that system is not deleted while it is
  // still in use.
  if (system == m_particleSystem)
    return;
  delete m_particleSystem;
  m_particleSystem = system;
}

void ParticleSystemWidget::update(float dt) {
  Widget::update(dt);
  if (m_animate && m_particleSystem)
    m_particleSystem->update(dt);
}

void ParticleSystemWidget::draw(video::Canvas &canvas) {
  if (!m_particleSystem)
    return;
  // The scale is applied inside a pushed matrix, so it does not carry over into anything the
  // canvas draws after the system.
  canvas.pushMatrix();
  canvas.scale(m_scale.x, m_scale.y);
  m_particleSystem->render(canvas);
  canvas.popMatrix();
}

void ParticleSystemWidget::touch() {
  if (m_particleSystem) {
    for (uint32_t i = 0; i < m_particleSystem->emitterCount(); ++i) {
      EmitterDefinition *definition = m_particleSystem->emitter(i).definition();
      if (definition && definition->billboard && definition->billboard->texture())
        definition->billboard->texture()->load();
    }
  }
  Widget::touch();
}

void ParticleSystemWidget::load(const quip::Dictionary &d) {
  Widget::load(d);
  Database *database = databaseOf(d);
  // Only a symbol value changes the system. With no database there is no factory, and
  // setParticleSystem(nullptr) deletes the old system and leaves none.
  if (const quip::Token *name = typedValue(d, SYM(L"particleSystem"), quip::TYPE_SYMBOL)) {
    ParticleSystemFactory *factory = database ? ParticleSystemFactory::of(*database) : nullptr;
    // The factory gives a placeholder for a name it does not hold.
    setParticleSystem(
        factory ? factory->definition(name->symbol())->instantiate(math::Vector2(0.0f, 0.0f), 0.0f)
                : nullptr);
  }
  readTruth(d, SYM(L"animate"), m_animate);
  readShape(d, SYM(L"scale"), m_scale);
}

} // namespace GUI
