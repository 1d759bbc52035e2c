/*
 * Implements the camera controllers declared in the header. The base class keeps the world's
 * controller table in step with the object's name: a rename moves the entry, detach removes it,
 * and the destructor removes it only while it still points at this controller. The tracking
 * controller reads a target symbol, warns at attach when no object has that name, and on each
 * camera update places the camera at a fixed offset from the target, looking at it. The free
 * controller moves its own transform by held keys in update, turns it from right-button drags in
 * handleEvent, and copies its transform to the camera in updateCamera. Its look angles are
 * file-scope variables, so every free controller reads and adds to the same pair.
 */
#include "scene/CameraController.h"

#include "camera/Camera.h"
#include "error/Report.h"
#include "framework/InputState.h"
#include "game/ObjectWorld.h"
#include "input/InputEvent.h"
#include "input/Key.h"
#include "math/Quaternion.h"
#include "quip/Dictionary.h"
#include "quip/KeyWarnings.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"
#include "video/Window.h"

#include <algorithm>

// The controller table.

CameraController::CameraController(game::ObjectWorld *world) : game::Object3D(world) {}

// Nothing to remove without a name or a world; the pointer check lets a later controller entered
// under the same name keep its entry.
CameraController::~CameraController() {
  if (name().isEmpty() || !world())
    return;
  video::CameraController **entry = world()->cameras().lookup(name());
  if (entry && *entry == this)
    world()->cameras().remove(name());
}

void CameraController::detach() {
  // Removes whatever entry holds the name, with no check of which controller it points at.
  if (!name().isEmpty())
    world()->cameras().remove(name());
  game::Object3D::detach();
}

void CameraController::setName(Symbol name) {
  // The name it has, still finding it: a steady read of it changes nothing.
  if (name == this->name() && !name.isEmpty()) {
    // When the entry is missing or points at another controller, control falls through: the entry
    // is removed and this controller is put under the name.
    video::CameraController **entry = world()->cameras().lookup(name);
    if (entry && *entry == this) {
      game::Object3D::setName(name);
      return;
    }
  }
  // Example: renaming "a" to "b" removes the "a" entry, sets the name, then puts this controller
  // under "b"; setting the empty name only removes the old entry.
  if (!this->name().isEmpty())
    world()->cameras().remove(this->name());
  game::Object3D::setName(name);
  if (!name.isEmpty())
    world()->cameras().put(name, this);
}

bool CameraController::handleEvent(const framework::InputEvent &) { return false; }

// The camera is not used; the event goes to the one-argument overload, which the free controller
// overrides.
bool CameraController::handleEvent(Camera &, const framework::InputEvent &event) {
  return handleEvent(event);
}

// Tracking.

const math::Vector3 TrackingCameraController::eyeOffset(0.0f, 50.0f, 100.0f);

TrackingCameraController::TrackingCameraController(game::ObjectWorld *world)
    : CameraController(world) {}

void TrackingCameraController::read(const quip::Dictionary &d) {
  game::Object3D::read(d);
  // m_target keeps its value when typedKey returns null.
  if (const quip::Token *target = quip::typedKey(d, SYM(L"target"), quip::TYPE_SYMBOL,
                                                 lazyOwner(L"Tracking camera controller")))
    m_target = target->symbol();
}

void TrackingCameraController::attach() {
  // Only a warning: updateCamera looks the name up again on every call, so an object given that
  // name later is still followed.
  if (!m_target.isEmpty() && !world()->objects().lookup(m_target))
    framework::reportWarning(__FILE__, __LINE__, __func__,
                             owner(L"Tracking camera controller") +
                                 L": \"target\" names no object of the world: " +
                                 quip::shownName(m_target.text()) +
                                 L"; the camera is not moved until one has that name");
  CameraController::attach();
}

Symbol TrackingCameraController::className() const { return SYM(L"trackingCameraController"); }

void TrackingCameraController::updateCamera(Camera &camera) {
  if (m_target.isEmpty())
    return;
  game::Object3D **found = world()->objects().lookup(m_target);
  if (!found || !*found)
    return;
  const math::Transform &placed = (*found)->transform();
  math::Vector3 p = placed.translation;
  // With follow rotation set, the offset is turned by the target's rotation so the camera keeps
  // its place relative to the target as it turns.
  math::Vector3 offset = m_followRotation ? placed.rotateVector(eyeOffset) : eyeOffset;
  math::Vector3 eye = p + offset;
  // Example: a target at (10,0,0) without follow rotation gives eye (10,50,100) and forward
  // (0,-50,-100), normalized to about (0,-0.447,-0.894).
  math::Vector3 forward = p - eye;
  forward.normalize();
  camera.setUp(math::Vector3(0.0f, 1.0f, 0.0f));
  camera.setPosition(eye);
  camera.setForward(forward);
}

// Free.

const float FreeCameraController::speed = 3.0f;
const float FreeCameraController::turnPerPixel = 0.12f;
const float FreeCameraController::steepest = 85.0f;

namespace {

// Shared by every FreeCameraController and the static accessors; handleEvent adds drag motion to
// them and rebuilds the rotation from both.
float g_horizontalAngle = 0.0f;
float g_verticalAngle = 0.0f;

bool held(int32_t key) { return framework::InputState::instance().isKeyDown(key); }

} // namespace

// Default keys in Motion order: w and s forward and back, a and d left and right, q up, left
// control down.
FreeCameraController::FreeCameraController(game::ObjectWorld *world)
    : CameraController(world), m_keys{int32_t('w'), int32_t('s'), int32_t('a'),
                                      int32_t('d'), int32_t('q'), framework::KEY_LEFT_CTRL} {}

Symbol FreeCameraController::className() const { return SYM(L"freeCameraController"); }

float FreeCameraController::horizontalAngle() { return g_horizontalAngle; }

float FreeCameraController::verticalAngle() { return g_verticalAngle; }

void FreeCameraController::setLookAngles(float horizontal, float vertical) {
  g_horizontalAngle = horizontal;
  g_verticalAngle = vertical;
}

// dt goes only to Object3D::update; each held key moves speed units per call, whatever the time
// step.
void FreeCameraController::update(float dt) {
  math::Transform &t = transform();
  math::Vector3 f = t.forward();
  math::Vector3 u = t.up();
  // The side axis is forward crossed with up, taken before the two are normalized; all three are
  // then scaled to speed.
  math::Vector3 r = f.cross(u);
  f.normalize();
  u.normalize();
  r.normalize();
  f *= speed;
  u *= speed;
  r *= speed;
  math::Vector3 &p = t.translation;
  // When both keys of a pair are held, the first one checked wins, as forward over back.
  if (held(m_keys[FORWARD]))
    p += f;
  else if (held(m_keys[BACK]))
    p -= f;
  if (held(m_keys[LEFT]))
    p -= r;
  else if (held(m_keys[RIGHT]))
    p += r;
  if (held(m_keys[UP]))
    p += u;
  else if (held(m_keys[DOWN]))
    p -= u;
  game::Object3D::update(dt);
}

void FreeCameraController::updateCamera(Camera &camera) {
  camera.setPosition(transform().translation);
  camera.setUp(math::Vector3(0.0f, 1.0f, 0.0f));
  camera.setForward(transform().forward());
}

bool FreeCameraController::handleEvent(const framework::InputEvent &event) {
  using framework::InputEvent;
  framework::InputState &input = framework::InputState::instance();
  // Right button down grabs input; its release, only while grabbed, ungrabs and warps the pointer
  // to the window centre, for example (640,360) in a 1280 by 720 window.
  if (event.kind == InputEvent::BUTTON_DOWN && event.button == InputEvent::BUTTON_RIGHT) {
    input.setInputGrabbed(1);
  } else if (event.kind == InputEvent::BUTTON_UP && event.button == InputEvent::BUTTON_RIGHT &&
             input.grabMode() != 0) {
    input.setInputGrabbed(0);
    if (video::Window *window = video::Window::instance()) {
      const math::Vector2i &size = window->size();
      input.warpPointer(math::Vector2i(int(float(size.x) * 0.5f), int(float(size.y) * 0.5f)));
    }
  } else if (event.kind == InputEvent::POINTER_MOTION &&
             event.hasButton(InputEvent::BUTTON_RIGHT)) {
    // Example: a drag of 10 pixels to the right subtracts 1.2 degrees from the horizontal angle;
    // the vertical angle is clamped to plus or minus 85.
    g_horizontalAngle += -float(event.motion.x) * turnPerPixel;
    g_verticalAngle =
        std::clamp(g_verticalAngle - float(event.motion.y) * turnPerPixel, -steepest, steepest);
    // Turned about the vertical first, then tipped about the turned side
    // axis, so the horizon stays level.
    math::Quaternion yaw, pitch;
    yaw.setAxisAngle(math::Vector3(0.0f, 1.0f, 0.0f), g_horizontalAngle);
    pitch.setAxisAngle(math::Vector3(1.0f, 0.0f, 0.0f), g_verticalAngle);
    transform().setRotation(yaw * pitch);
  }
  // Never consumed, so the event still reaches other handlers.
  return false;
}
