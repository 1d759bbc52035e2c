/*
 * Runs a Verlet step for a structure of atoms. Accelerations are cleared and summed, then scaled
 * by the squared step time into a displacement. That displacement is added to the damped previous
 * displacement, constraints pull positions back into shape, and the speed clamp bounds the chosen
 * axes. moveAtoms merges the clearing, accumulating, drag and integrating walks when nothing must
 * run between them, and otherwise falls back to the separate parts. A process-wide flag switches
 * damping and the clamp from per-second to per-step units.
 */
#include "physics/Structure3D.h"

#include "math/Scalar.h"
#include "physics/Acceleration3D.h"
#include "physics/BounceEvent.h"
#include "physics/Constraint3D.h"
#include "physics/DistanceConstraints.h"
#include "physics/Drag3D.h"

#include <bit>
#include <cmath>
#include <typeinfo>

namespace physics {

namespace {
// Set by setFixedTimeStep and never cleared. KeepFactor and clampAxisSpeed read it.
bool fixedTimeStep = false;
} // namespace

void setFixedTimeStep() { fixedTimeStep = true; }
bool isFixedTimeStep() { return fixedTimeStep; }

// Deletes the owned atoms, drag, constraints and fields. Listeners and the owner are left alone.
Structure3D::~Structure3D() {
  clearAtoms();
  clearDrag();
  clearConstraints();
  clearAccelerations();
}

void Structure3D::onBounce(const BounceEvent &event) {
  for (uint32_t i = 0; i < bounceListeners.size(); ++i)
    bounceListeners[i]->onBounce(event);
}

void Structure3D::reportBounce(BounceEvent &event) {
  if (!bounceListeners.isEmpty())
    event.computeSpeeds();
  onBounce(event);
}

void Structure3D::setAtomCount(unsigned n) {
  clearAtoms();
  addAtoms(n);
}

// Reserving first keeps the pushes from regrowing the vector one at a time.
void Structure3D::addAtoms(unsigned n) {
  atoms.reserve(atoms.size() + n);
  for (unsigned i = 0; i < n; ++i)
    atoms.push(new Atom());
}

void Structure3D::clearAtoms() {
  for (uint32_t i = 0; i < atoms.size(); ++i)
    delete atoms[i];
  atoms.clear();
}

// The atom is not deleted; removeAt hands back the pointer it took out.
Atom *Structure3D::removeAtom(Atom *atom) {
  const int index = atoms.indexOf(atom);
  if (index < 0)
    return nullptr;
  return atoms.removeAt(uint32_t(index));
}

Atom *Structure3D::removeAtomAt(unsigned index) {
  if (index >= atoms.size())
    return nullptr;
  return atoms.removeAt(index);
}

void Structure3D::pinAllAtoms() {
  for (uint32_t i = 0; i < atoms.size(); ++i)
    atoms[i]->pinned = 1;
}

void Structure3D::addAcceleration(Acceleration3D *acceleration) {
  accelerations.push(acceleration);
}

void Structure3D::clearAccelerations() {
  for (uint32_t i = 0; i < accelerations.size(); ++i)
    delete accelerations[i];
  accelerations.clear();
}

void Structure3D::addConstraint(Constraint3D *constraint) { constraints.push(constraint); }

void Structure3D::clearConstraints() {
  for (uint32_t i = 0; i < constraints.size(); ++i)
    delete constraints[i];
  constraints.clear();
}

// Handing back the current drag must return early, since deleting it first would leave drag
// pointing at freed memory.
void Structure3D::setDrag(Drag3D *newDrag) {
  if (newDrag == drag)
    return;
  delete drag;
  drag = newDrag;
}

void Structure3D::clearDrag() {
  delete drag;
  drag = nullptr;
}

void Structure3D::notifyContact(WorldGeometry *geometry, int atomIndex) {
  for (uint32_t i = 0; i < contactListeners.size(); ++i)
    contactListeners[i]->onContact(geometry, this, atomIndex);
}

void Structure3D::clearContactFlags() {
  for (uint32_t i = 0; i < atoms.size(); ++i)
    atoms[i]->contactFlags = 0;
}

// previousStepTime is not needed here; the time ratio is applied later, in integrate.
void Structure3D::accumulateAccelerations(float previousStepTime, float stepTime) {
  (void)previousStepTime;
  for (uint32_t i = 0; i < atoms.size(); ++i)
    atoms[i]->acceleration = math::Vector3();
  for (uint32_t i = 0; i < accelerations.size(); ++i) {
    accelerations[i]->updateIfEnabled(stepTime);
    accelerations[i]->applyIfEnabled(*this);
  }
  finishAccelerations(stepTime);
}

void Structure3D::finishAccelerations(float stepTime) {
  // The displacement is a·t². Example: a gravity of -9.8 at a 0.02 s step gives -0.00392 per step
  // before accelerationFactor.
  const float timeSquared = stepTime * stepTime;
  for (uint32_t i = 0; i < atoms.size(); ++i) {
    Atom &atom = *atoms[i];
    atom.acceleration =
        (atom.acceleration + pendingAcceleration) * atom.accelerationFactor * timeSquared;
  }
  // Cleared so that a one-off push lasts a single step.
  pendingAcceleration = math::Vector3();
}

void Structure3D::applyDrag(float stepTime) {
  if (drag != nullptr)
    drag->applyIfEnabled(*this, stepTime);
}

namespace {

// The velocity keep factor of one step for an atom, as a power of its
// per-second factor. The step time is the same for every atom and atoms
// mostly share their factor, so the power is taken again only when the
// factor's bits change.
class KeepFactor {
public:
  // The ratio rescales the last step's displacement to this step's length. Example: a 0.02 step
  // followed by a 0.01 step gives 0.5. It is 1 when the step is fixed or the previous time is
  // zero, negative or NaN.
  KeepFactor(float previousStepTime, float stepTime)
      : m_ratio((fixedTimeStep || !(previousStepTime > 0)) ? 1.0f : stepTime / previousStepTime),
        m_stepTime(stepTime) {}

  // The velocity is the last displacement, scaled by the ratio and by keep raised to the step
  // time, plus this step's acceleration displacement. previousPosition takes the old position
  // before position moves.
  void integrate(Atom &atom) {
    math::Vector3 v = atom.position - atom.previousPosition;
    const float keep = atom.damping * atom.dragDamping;
    if (fixedTimeStep) {
      v *= keep;
    } else {
      v *= m_ratio;
      // Comparing bits also treats a NaN keep as equal to itself, so the power is not taken again
      // for every atom.
      const uint32_t bits = std::bit_cast<uint32_t>(keep);
      if (!m_havePower || bits != m_keepBits) {
        // Turns a per-second factor into a per-step one. Example: a keep of 0.5 over 0.25 s keeps
        // about 0.84 of the velocity.
        m_power = float(std::pow(double(keep), double(m_stepTime)));
        m_keepBits = bits;
        m_havePower = true;
      }
      v *= m_power;
    }
    v += atom.acceleration;
    atom.previousPosition = atom.position;
    atom.position += v;
  }

private:
  float m_ratio;
  float m_stepTime;
  uint32_t m_keepBits = 0;
  float m_power = 0;
  bool m_havePower = false;
};

} // namespace

// One KeepFactor serves the whole walk, so its cached power carries across atoms. Pinned atoms do
// not move.
void Structure3D::integrate(float previousStepTime, float stepTime) {
  KeepFactor keep(previousStepTime, stepTime);
  for (uint32_t i = 0; i < atoms.size(); ++i) {
    Atom &atom = *atoms[i];
    if (atom.pinned != 1)
      keep.integrate(atom);
  }
}

void Structure3D::moveAtoms(float previousStepTime, float stepTime) {
  // A plain vector field first in the list (gravity, mostly) adds the same to
  // every atom: the clearing walk starts each atom there.
  math::Vector3 start;
  uint32_t firstField = 0;
  // typeid matches only the exact class, so a subclass of Acceleration3DVector takes the general
  // path.
  if (!accelerations.isEmpty() && typeid(*accelerations[0]) == typeid(Acceleration3DVector)) {
    Acceleration3D &field = *accelerations[0];
    field.updateIfEnabled(stepTime);
    if (field.enabled)
      start += static_cast<Acceleration3DVector &>(field).vector;
    // The field counts as handled even when it is disabled, so the loop below never runs it a
    // second time.
    firstField = 1;
  }
  const bool dragging = drag != nullptr && drag->enabled;
  const float timeSquared = stepTime * stepTime;
  KeepFactor keep(previousStepTime, stepTime);
  if (firstField == accelerations.size() && !dragging) {
    // Nothing runs between clearing, accumulating and integrating: one walk.
    for (uint32_t i = 0; i < atoms.size(); ++i) {
      Atom &atom = *atoms[i];
      atom.contactFlags = 0;
      atom.acceleration = (start + pendingAcceleration) * atom.accelerationFactor * timeSquared;
      if (atom.pinned != 1)
        keep.integrate(atom);
    }
    pendingAcceleration = math::Vector3();
    return;
  }
  for (uint32_t i = 0; i < atoms.size(); ++i) {
    Atom &atom = *atoms[i];
    atom.contactFlags = 0;
    // Each atom starts from the first field's vector, which is why the loop below begins at
    // firstField.
    atom.acceleration = start;
  }
  for (uint32_t i = firstField; i < accelerations.size(); ++i) {
    accelerations[i]->updateIfEnabled(stepTime);
    accelerations[i]->applyIfEnabled(*this);
  }
  // Drag must see the finished displacement before integration, so the separate parts run in order
  // here.
  if (dragging) {
    finishAccelerations(stepTime);
    // Calls apply rather than applyIfEnabled because dragging already checked enabled.
    drag->apply(*this, stepTime);
    integrate(previousStepTime, stepTime);
    return;
  }
  // Without a drag nothing runs between the two walks: one does both.
  for (uint32_t i = 0; i < atoms.size(); ++i) {
    Atom &atom = *atoms[i];
    atom.acceleration =
        (atom.acceleration + pendingAcceleration) * atom.accelerationFactor * timeSquared;
    if (atom.pinned != 1)
      keep.integrate(atom);
  }
  pendingAcceleration = math::Vector3();
}

void Structure3D::applyConstraints() {
  // Sticks, by far the most common (a cloth has thousands), run inline.
  for (uint32_t pass = 0; pass < relaxationPasses; ++pass) {
    for (uint32_t i = 0; i < constraints.size(); ++i) {
      Constraint3D &constraint = *constraints[i];
      if (!constraint.enabled)
        continue;
      // An exact typeid match, so a subclass of Constraint3DStick keeps its own apply.
      if (typeid(constraint) == typeid(Constraint3DStick)) {
        const auto &stick = static_cast<const Constraint3DStick &>(constraint);
        solveDistance(*this, stick.a, stick.b, stick.length, stick.mode);
      } else {
        constraint.apply(*this);
      }
    }
  }
}

// Clamps speed along the masked axes into the band targetSpeed ± speedRange/2 and keeps the
// velocity on the other axes as it is.
void Structure3D::clampAxisSpeed(float stepTime) {
  if (axisMask == 0)
    return;
  const math::Vector3 masked((axisMask & 1) ? 1.0f : 0.0f, (axisMask & 2) ? 1.0f : 0.0f,
                             (axisMask & 4) ? 1.0f : 0.0f);
  const math::Vector3 rest(1.0f - masked.x, 1.0f - masked.y, 1.0f - masked.z);
  // Example: targetSpeed 10 and speedRange 4 at a 0.02 s step give 0.16 to 0.24 per step, so a
  // masked displacement of 0.3 is cut to 0.24 along its own direction.
  float low = targetSpeed - 0.5f * speedRange;
  float high = targetSpeed + 0.5f * speedRange;
  if (!fixedTimeStep) {
    low *= stepTime;
    high *= stepTime;
  }
  for (uint32_t i = 0; i < atoms.size(); ++i) {
    Atom &atom = *atoms[i];
    if (atom.pinned == 1)
      continue;
    const math::Vector3 velocity = atom.position - atom.previousPosition;
    math::Vector3 u = velocity;
    u *= masked;
    const float s = u.length();
    // When the masked velocity is zero, u stays zero, so an atom at rest on those axes gets no
    // speed even if low is above zero.
    if (s > 0)
      u /= s;
    u *= math::min<float>(math::max<float>(s, low), high);
    math::Vector3 w = velocity;
    w *= rest;
    atom.setVelocity(u + w);
  }
}

// Constraints correct the integrated positions, and the clamp then sees the constrained velocity.
void Structure3D::step(float previousStepTime, float stepTime) {
  moveAtoms(previousStepTime, stepTime);
  applyConstraints();
  clampAxisSpeed(stepTime);
}

} // namespace physics
