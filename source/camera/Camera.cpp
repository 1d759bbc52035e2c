/*
 * A camera keeps a projection kind, fields of view, clip planes, an orthographic size and a
 * transform, with up, forward and right axes derived from it. Setters store a value and call
 * stale(); matrices() rebuilds the cached CameraMatrices only when they are not valid, and
 * projection, picking and visibility all read through it. read and write move the settings through
 * a dictionary, writing only values off their defaults. A controller is found by name in an
 * owner's table at each attach, check or detach.
 */
#include "camera/Camera.h"
#include "camera/CameraController.h"
#include "input/Pointer.h"

#include "error/Report.h"
#include "math/KeyRead.h"
#include "math/Quaternion.h"
#include "math/Scalar.h"
#include "math/Sphere.h"
#include "math/TransformRead.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"
#include "video/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

// write leaves out fovX and fovY only at 60 and 45 and orthoSize only at 100 by 100, the same
// numbers as here, so a camera written at these defaults reads back unchanged.
const math::Vector2 Camera::defaultFov(60.0f, 45.0f);
const math::Vector2 Camera::defaultOrthoSize(100.0f, 100.0f);

namespace {

// Interned once, on the first keys() call, and shared by read, write and the projection
// conversions.
struct Keys {
  Symbol projection = Symbol::intern(L"projection");
  Symbol controller = Symbol::intern(L"controller");
  Symbol transform = Symbol::intern(L"transform");
  Symbol position = Symbol::intern(L"position");
  Symbol fovX = Symbol::intern(L"fovX");
  Symbol fovY = Symbol::intern(L"fovY");
  Symbol clipNear = Symbol::intern(L"clipNear");
  Symbol clipFar = Symbol::intern(L"clipFar");
  Symbol orthoSize = Symbol::intern(L"orthoSize");
  Symbol perspective = Symbol::intern(L"perspective");
  Symbol orthographic = Symbol::intern(L"orthographic");
};

const Keys &keys() {
  static const Keys k;
  return k;
}

} // namespace

Camera::Camera() : m_fov(defaultFov), m_orthoSize(defaultOrthoSize) {
  m_right = m_up.cross(m_forward);
}

// Each setter stores its value as given and calls stale(); no range is checked here as read does.
void Camera::setProjection(int projection) {
  m_projection = projection;
  stale();
}

void Camera::setFov(const math::Vector2 &fov) {
  m_fov = fov;
  stale();
}

void Camera::setClipNear(float clipNear) {
  m_clipNear = clipNear;
  stale();
}

void Camera::setClipFar(float clipFar) {
  m_clipFar = clipFar;
  stale();
}

void Camera::setPixelOffset(const math::Vector2 &offset) {
  m_pixelOffset = offset;
  stale();
}

// m_right is not recomputed here; only the constructor and axesFromTransform derive it.
void Camera::setUp(const math::Vector3 &up) {
  m_up = up;
  stale();
}

void Camera::setForward(const math::Vector3 &forward) {
  m_forward = forward;
  stale();
}

void Camera::setOrthoSize(const math::Vector2 &size) {
  m_orthoSize = size;
  stale();
}

// An exact repeat of the current position returns without stale(), so setting the same position
// every frame keeps the cached matrices.
void Camera::setPosition(const math::Vector3 &position) {
  math::Vector3 &t = m_transform.translation;
  if (t.x == position.x && t.y == position.y && t.z == position.z)
    return;
  t = position;
  stale();
}

// Rotation changes and read end here, so the axes follow the transform; right is up cross forward.
void Camera::axesFromTransform() {
  m_up = m_transform.up();
  m_forward = m_transform.forward();
  m_right = m_up.cross(m_forward);
  stale();
}

void Camera::setRotation(const math::Vector3 &axis, float degrees) {
  m_transform.setAxisAngle(axis, degrees);
  axesFromTransform();
}

// Each angle turns about a negated axis, a about -x, b about -y, c about -z, and the combined
// rotation is set on the transform.
void Camera::setEulerAngles(float a, float b, float c) {
  math::Quaternion qa, qb, qc;
  qa.setAxisAngle(math::Vector3(-1.0f, 0.0f, 0.0f), a);
  qb.setAxisAngle(math::Vector3(0.0f, -1.0f, 0.0f), b);
  qc.setAxisAngle(math::Vector3(0.0f, 0.0f, -1.0f), c);
  m_transform.setRotation((qb * qa) * qc);
  axesFromTransform();
}

// Any other value gives the empty symbol, which projectionFromSymbol reads back as
// OTHER_PROJECTION.
Symbol Camera::projectionSymbol(int projection) {
  if (projection == PERSPECTIVE)
    return keys().perspective;
  if (projection == ORTHOGRAPHIC)
    return keys().orthographic;
  return Symbol::emptySymbol();
}

int Camera::projectionFromSymbol(Symbol symbol) {
  if (symbol == keys().perspective)
    return PERSPECTIVE;
  if (symbol == keys().orthographic)
    return ORTHOGRAPHIC;
  return OTHER_PROJECTION;
}

// A "transform" key starts from a fresh transform, and "position", read after it, overrides its
// translation. The clip planes are read into locals and kept only as a pair with far beyond near:
// from 1 and 100, a clipNear of 150 alone fails the test and both stay.
void Camera::read(const quip::Dictionary &d, const String &owner) {
  quip::ReadContext named(owner);
  const Keys &k = keys();
  Symbol name;
  if (math::readKey(d, k.projection, name)) {
    m_projection = projectionFromSymbol(name);
    if (m_projection == OTHER_PROJECTION)
      math::warnName(k.projection, name,
                     L"is neither perspective nor orthographic; the view draws nothing");
  }
  math::readKey(d, k.controller, m_controller);
  if (const quip::Dictionary *transform = math::dictionaryKey(d, k.transform)) {
    m_transform = math::Transform();
    math::loadFinite(m_transform, *transform, math::inScopes(L"transform"));
  }
  math::readKey(d, k.position, m_transform.translation);
  math::readKeyWithin(d, k.fovX, m_fov.x, 0.0f, 180.0f);
  math::readKeyWithin(d, k.fovY, m_fov.y, 0.0f, 180.0f);
  math::readKey(d, k.orthoSize, m_orthoSize);
  const float infinity = std::numeric_limits<float>::infinity();
  float clipNear = m_clipNear, clipFar = m_clipFar;
  math::readKeyWithin(d, k.clipNear, clipNear, 0.0f, infinity);
  math::readKeyWithin(d, k.clipFar, clipFar, 0.0f, infinity);
  if (clipFar > clipNear) {
    m_clipNear = clipNear;
    m_clipFar = clipFar;
  } else {
    math::warnRead(String::format(L"\"clipFar\" %g is not beyond \"clipNear\" %g; neither is read",
                                  double(clipFar), double(clipNear)));
  }
  // Runs even when no key was read, so read always ends in stale().
  axesFromTransform();
}

// Defaults are left out, position is written every time, and a projection other than the two known
// ones writes the empty symbol.
void Camera::write(quip::Dictionary &d) const {
  const Keys &k = keys();
  if (m_projection != PERSPECTIVE)
    d.set(k.projection, quip::Token(projectionSymbol(m_projection), false));
  if (!m_controller.isEmpty())
    d.set(k.controller, quip::Token(m_controller, false));
  d.set(k.position, m_transform.translation.toToken());
  if (m_fov.x != 60.0f)
    d.set(k.fovX, quip::Token(m_fov.x));
  if (m_fov.y != 45.0f)
    d.set(k.fovY, quip::Token(m_fov.y));
  if (m_orthoSize.x != 100.0f || m_orthoSize.y != 100.0f)
    d.set(k.orthoSize, m_orthoSize.toToken());
  if (m_clipNear != 1.0f)
    d.set(k.clipNear, quip::Token(m_clipNear));
  if (m_clipFar != 100.0f)
    d.set(k.clipFar, quip::Token(m_clipFar));
}

namespace {

video::CameraController *findController(CameraControllerOwner &owner, Symbol name) {
  if (name.isEmpty())
    return nullptr;
  video::CameraController **found = owner.cameraControllers().lookup(name);
  return found ? *found : nullptr;
}

} // namespace

void Camera::attachController(CameraControllerOwner &owner) {
  if (video::CameraController *controller = findController(owner, m_controller)) {
    controller->updateCamera(*this);
    controller->setActive(true);
  } else {
    // Attached at every draw: checked each time, said once.
    checkController(owner);
  }
}

// m_missingController holds only the last name warned about: missing A warns, then missing B
// warns, and A again warns again, while A repeated warns once.
void Camera::checkController(CameraControllerOwner &owner) {
  if (m_controller.isEmpty() || m_controller == m_missingController ||
      findController(owner, m_controller))
    return;
  m_missingController = m_controller;
  framework::reportWarning(__FILE__, __LINE__, __func__,
                           math::inScopes(String(L"Camera controller ") +
                                          quip::shownName(m_controller.text()) +
                                          L" not found; the camera stays where it is"));
}

void Camera::detachController(CameraControllerOwner &owner) const {
  if (video::CameraController *controller = findController(owner, m_controller))
    controller->setActive(false);
}

// Built lazily inside a const method, so m_matrices must be mutable.
const CameraMatrices &Camera::matrices() const {
  if (!m_matrices.valid)
    m_matrices.rebuild(*this);
  return m_matrices;
}

// farView lets the canvas get this same view with another far plane without changing the camera.
void Camera::describe(video::CameraView &view) const {
  const CameraMatrices &m = matrices();
  view.projection = m.displayProjection;
  view.view = m.viewMatrix;
  view.perspective = m_projection == PERSPECTIVE;
  view.angle = m_transform.angle();
  view.axis = m_transform.axis();
  view.position = m_transform.translation;
  view.forward = m_forward;
  view.right = m_right;
  view.clipNear = m_clipNear;
  view.clipFar = m_clipFar;
  view.farView = &Camera::describeWithClipFar;
}

// The copy takes the new far plane and its own stale(), so the given camera and its cache stay as
// they were.
void Camera::describeWithClipFar(const Camera &camera, float clipFar, video::CameraView &out) {
  Camera farther = camera;
  farther.setClipFar(clipFar);
  farther.describe(out);
}

void Camera::apply(video::Canvas &canvas) const {
  video::CameraView view;
  describe(view);
  canvas.setCamera(this, view);
  canvas.setProjectionCamera(this);
}

// The projection camera is cleared only while it is still this one, so releasing a camera another
// has replaced leaves the other in place.
void Camera::release(video::Canvas &canvas) const {
  canvas.clearCamera();
  if (canvas.projectionCamera() == this)
    canvas.setProjectionCamera(nullptr);
}

void Camera::applyRotation(video::Canvas &canvas) const {
  const math::Vector3 &axis = m_transform.axis();
  canvas.rotate(m_transform.angle(), axis.x, axis.y, axis.z);
}

math::Vector2 Camera::project(const math::Vector3 &point) const {
  math::Vector3 p = matrices().viewProjection.transformPoint(point);
  return math::Vector2(p.x, p.y);
}

// Two points a radius either side along m_right are projected; half their x distance is the radius
// and their midpoint the centre, so x 0.2 and 0.6 give radius 0.2 about x 0.4.
math::Circle Camera::projectSphere(const math::Vector3 &center, float radius) const {
  math::Vector2 p1 = project(center + m_right * radius);
  math::Vector2 p2 = project(center - m_right * radius);
  return math::Circle(std::fabs(p2.x - p1.x) / 2.0f, (p1 + p2) * 0.5f);
}

math::Segment3D Camera::pickLine(const math::Vector2 &point) const {
  const CameraMatrices &m = matrices();
  math::Vector3 p(point.x, point.y, 0.0f);
  return math::Segment3D(m.normalToNear.transformPoint(p), m.normalToFar.transformPoint(p));
}

void Camera::pickPoints(const math::Vector2 &point, math::Vector3 &start,
                        math::Vector3 &end) const {
  math::Segment3D line = pickLine(point);
  start = line.start;
  end = line.end;
}

math::Vector2 Camera::projectToPixel(const math::Vector3 &point) const {
  math::Vector3 p = matrices().worldToPixel.transformPoint(point);
  return math::Vector2(p.x, p.y);
}

math::Segment3D Camera::pickLineAtPixel(const math::Vector2 &pixel) const {
  const CameraMatrices &m = matrices();
  math::Vector3 p(pixel.x, pixel.y, 0.0f);
  return math::Segment3D(m.pixelToNear.transformPoint(p), m.pixelToFar.transformPoint(p));
}

math::Segment3D Camera::pickLineAtMouse() const {
  const math::Vector2i &pointer = framework::pointerPosition();
  return pickLineAtPixel(math::Vector2(float(pointer.x), float(pointer.y)));
}

void Camera::pickPointsAtMouse(math::Vector3 &start, math::Vector3 &end) const {
  math::Segment3D line = pickLineAtMouse();
  start = line.start;
  end = line.end;
}

// Depth is -z in camera space, so a point 10 ahead with fovX 60 gives tan 30 times 10, about 5.77;
// a point behind gives negative extents.
math::Vector2 Camera::viewHalfExtentAt(const math::Vector3 &point) const {
  math::Vector3 local = m_transform.inverseRotateVector(point - m_transform.translation);
  float d = -local.z;
  double k = math::degreesToRadians / 2.0;
  return math::Vector2(float(std::tan(m_fov.x * k) * d), float(std::tan(m_fov.y * k) * d));
}

bool Camera::isSphereVisible(const math::Vector3 &center, float radius) const {
  return matrices().isVisible(math::Sphere(center, radius));
}

bool Camera::isVisible(const math::Sphere &sphere) const { return matrices().isVisible(sphere); }

// The distance r / sin(half the smaller field) makes the narrower view cone touch the sphere: fov
// 45 and r 10 give about 26.1. The camera moves along its own +z from the centre and keeps its
// rotation.
void Camera::fitSphere(const math::Vector3 &center, float radius) {
  double half = double(std::min(m_fov.x, m_fov.y)) * math::degreesToRadians / 2.0;
  float d = float(radius / std::sin(half));
  setPosition(center + m_transform.rotateVector(math::Vector3(0.0f, 0.0f, d)));
}

void Camera::fitClipPlanes(const math::Vector3 &center, float radius, float minimumNear,
                           float minimumDepth) {
  // t is the centre's depth along forward. With t 50, r 10, minimumNear 1 and minimumDepth 5, near
  // is 40 and far 60; a centre behind at t -20 gives near 1 and far 6, since far is never below
  // near plus minimumDepth.
  float t = (center - m_transform.translation).dot(m_forward);
  m_clipNear = std::max(t - radius, minimumNear);
  m_clipFar = std::max(t + radius, m_clipNear + minimumDepth);
  stale();
}
