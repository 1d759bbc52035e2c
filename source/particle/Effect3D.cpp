#include "particle/Effect3D.h"

#include "billboard/BillboardKeys.h"
#include "math/ColorScript.h"
#include "math/KeyRead.h"
#include "particle/ParticleKeys.h"
#include "particle/ParticleSystem.h"
#include "particle/ParticleSystemDefinition.h"
#include "particle/ParticleSystemFactory.h"
#include "quip/Token.h"
#include "video/Canvas.h"

Effect3D::Effect3D(Symbol particleSystem, float lifespan) : lifespan(lifespan) {
  if (ParticleSystemFactory *factory = ParticleSystemFactory::current())
    m_system = factory->definition(particleSystem)->instantiate();
}

Effect3D::~Effect3D() { delete m_system; }

Symbol Effect3D::systemName() const { return m_system ? m_system->definition()->name : Symbol(); }

void Effect3D::read(const quip::Dictionary &d) {
  const ParticleKeys &k = particleKeys();
  const BillboardKeys &placement = billboardKeys();
  math::readKey(d, placement.position, location);
  math::readKey(d, k.velocity, velocity);
  math::readKey(d, k.scale, scale);
  math::readKey(d, k.angle, angle);
  math::readKey(d, k.color, color);
  math::readKey(d, k.lifespan, lifespan);
  math::readKey(d, placement.depthTest, depthTest);
  math::readKey(d, placement.depthWrite, depthWrite);
  Symbol s;
  if (math::readKey(d, placement.alignment, s)) {
    if (s == placement.xy)
      alignment = ALIGN_XY;
    else if (s == placement.xz)
      alignment = ALIGN_XZ;
    else if (s == placement.faceCamera)
      alignment = ALIGN_FACE_CAMERA;
    else
      math::warnName(placement.alignment, s, L"is not an alignment");
  }
}

bool Effect3D::isFinished() const {
  if (lifespan >= 0.0f && age >= lifespan)
    return true;
  return !m_system || m_system->isFinished();
}

void Effect3D::update(float dt) {
  if (isFinished())
    return;
  age += dt;
  location += velocity * dt;
  m_system->update(dt);
}

namespace {

// True while no override decides the depth test (an enclosing one wins).
bool depthTestFree(const video::Canvas &canvas) {
  return canvas.effectiveDepthTest(true) && !canvas.effectiveDepthTest(false);
}

bool depthWriteFree(const video::Canvas &canvas) {
  return canvas.effectiveDepthWrite(true) && !canvas.effectiveDepthWrite(false);
}

} // namespace

void Effect3D::render3D(video::Canvas &canvas, Symbol pass) {
  if (!pass.isEmpty() || isFinished())
    return;
  // Overrides, so that the particles' own billboards follow the effect's
  // depth settings.
  bool setsDepthTest = depthTestFree(canvas);
  bool setsDepthWrite = depthWriteFree(canvas);
  if (setsDepthTest)
    canvas.pushDepthTestOverride(depthTest);
  if (setsDepthWrite)
    canvas.pushDepthWriteOverride(depthWrite);
  // Placed and scaled in world units. The canvas sends the camera's view and
  // projection with every draw (setCamera loads both stacks), so the view
  // transform of the position and the perspective's size factor are applied
  // there, once; doing them here as well would place and size the effect
  // through the camera twice (and the emitters size their point sprites
  // through the camera from the world position).
  canvas.pushMatrix();
  canvas.translate(location);
  int turn = alignment;
  // Without a camera there is nothing to face.
  if (turn == ALIGN_FACE_CAMERA && !canvas.camera())
    turn = ALIGN_XY;
  if (turn == ALIGN_XZ) {
    canvas.rotate(90.0f, -1.0f, 0.0f, 0.0f);
  } else if (turn == ALIGN_FACE_CAMERA) {
    const video::CameraView &view = canvas.cameraView();
    canvas.rotate(view.angle, view.axis.x, view.axis.y, view.axis.z);
  }
  canvas.rotate(angle, 0.0f, 0.0f, -1.0f);
  canvas.scale(scale, scale, scale);
  bool tinted = !(color == math::Color::white);
  if (tinted) {
    canvas.pushColor();
    canvas.multiplyColor(color);
  }
  m_system->render(canvas);
  if (tinted)
    canvas.popColor();
  canvas.popMatrix();
  if (setsDepthWrite)
    canvas.popDepthWriteOverride();
  if (setsDepthTest)
    canvas.popDepthTestOverride();
}
