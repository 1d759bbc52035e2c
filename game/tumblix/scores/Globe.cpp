/*
 * A single spinning earth for the score screens, driven once a frame by update. Touches drag,
 * fling, pinch or double tap it; after two idle seconds it turns north up; turns and zoom ease
 * over fixed durations. It also draws a ring at a chosen angle around the ring meshes' +y axis,
 * with a pulse running out to it, reveals record dots about 200 a second, and keeps three pins
 * whose view positions follow the orientation. setOrientation marks the list of dots facing the
 * camera stale, and update rebuilds it last. Places are longitude x, latitude y, in degrees.
 */
#include "tumblix/scores/Globe.h"

#include "input/InputEvent.h"
#include "math/Segment.h"
#include "math/Sphere.h"
#include "mesh/Mesh.h"
#include "mesh/MeshBuild.h"
#include "mesh/MeshBuilders.h"
#include "mesh/MeshDefinition.h"
#include "video/VertexRenderer.h"
#include "video/Window.h"

#include <algorithm>
#include <cmath>

namespace video {

namespace {

// Created by the first instance() call and freed and cleared by destroy(), so exists() tells
// whether a globe is alive.
Globe *g_globe = nullptr;

constexpr float pi = 3.14159265358979f;
constexpr float degrees = 180.0f / pi;
// Field-of-view widths given to setZoom: the narrow one is the closest view, the wide one the
// farthest.
constexpr float zoomIn = 0.1f;
constexpr float zoomOut = 20.0f;
// A tap picks within 30 pixels (squared 900, not included).
constexpr float pickDistanceSquared = 900.0f;
// Cap on a coasting fling's spin length, in radians per second as integrateSpin steps it.
constexpr float maximumSpin = 15.0f;
// Vertex pairs of each ring strip, 9 degrees apart: 40 steps make 360 degrees, so the last pair
// lands on the first and closes the strip.
constexpr uint32_t ringPairs = 41;
// The rings lie a little above the surface, so that the earth does not
// hide them.
constexpr float ringRadius = 1.003f;

const math::Vector3 xAxis(1.0f, 0.0f, 0.0f);
const math::Vector3 yAxis(0.0f, 1.0f, 0.0f);
const math::Vector3 zAxis(0.0f, 0.0f, 1.0f);

// Rounding can push a dot product of unit vectors just past ±1, where acos and asin return NaN.
float clampUnit(float v) { return std::clamp(v, -1.0f, 1.0f); }

// The ease of the animations: 0 to 1 with a gentle start and end. The
// elapsed time lies within the duration: the fraction narrows.
float ease(double elapsed, float duration) {
  // This is (1 - cos(pi t)) / 2 with t the elapsed fraction: t 0 gives 0, t 0.5 gives 0.5, t 1
  // gives 1.
  return (std::cos(pi * float(elapsed / double(duration)) + pi) + 1.0f) / 2.0f;
}

math::Quaternion axisAngle(const math::Vector3 &axis, float degreesAngle) {
  math::Quaternion q;
  q.setAxisAngle(axis, degreesAngle);
  return q;
}

// The turn that carries unit vector a onto unit vector b; for opposite
// vectors about the fallback axis (the cross product is then zero).
math::Quaternion turnBetween(const math::Vector3 &a, const math::Vector3 &b,
                             const math::Vector3 &fallback) {
  math::Vector3 axis = a.cross(b);
  const float angle = std::acos(clampUnit(a.dot(b))) * degrees;
  // A zero cross product means the vectors are parallel; the angle then tells no turn from a half
  // turn.
  if (axis.normalize() == 0.0f)
    return angle > 90.0f ? axisAngle(fallback, 180.0f) : math::Quaternion();
  return axisAngle(axis, angle);
}

} // namespace

// --- Life -------------------------------------------------------------------

Globe &Globe::instance() {
  if (!g_globe)
    g_globe = new Globe;
  return *g_globe;
}

bool Globe::exists() { return g_globe != nullptr; }

void Globe::destroy() {
  delete g_globe;
  g_globe = nullptr;
}

Globe::Globe() : m_proxy(*this) {
  for (uint32_t i = 0; i < 3; ++i)
    m_pins[i] = new Pin(i, *this);
  // The view point sits 6.5 units out on +z; pickPin and rebuildVisible treat +z as the side
  // facing it.
  setPosition(math::Vector3(0.0f, 0.0f, 6.5f));
  buildMeshes();
  resetZoom();
  m_dotPass.lit = false;
  m_dotPass.depthWrite = false;
  m_records.reserve(1000);
  m_visibleRecords.reserve(1000);
}

Globe::~Globe() {
  // Meshes are deleted before the definitions they were built from.
  for (Pin *pin : m_pins)
    delete pin;
  for (mesh::Mesh *m : m_meshes)
    delete m;
  for (mesh::MeshDefinition *d : m_earthDefinitions)
    delete d;
  delete m_ringStaticDefinition;
  delete m_ringPulseDefinition;
}

// --- Places -----------------------------------------------------------------

float Globe::wrapLongitude(float longitude) {
  // 190 becomes -170 and -540 becomes -180; the ends themselves, -180 and 180, are kept as given.
  while (longitude > 180.0f)
    longitude -= 360.0f;
  while (longitude < -180.0f)
    longitude += 360.0f;
  return longitude;
}

math::Vector3 Globe::locationToVector(const math::Vector2 &location) {
  const math::Vector3 back(0.0f, 0.0f, -1.0f);
  // Latitude turns about x, then longitude about y: (0,0) lands on (0,0,-1) and latitude 90 on +y,
  // the inverse of vectorToLocation.
  return axisAngle(yAxis, location.x).rotate(axisAngle(xAxis, location.y).rotate(back));
}

math::Vector2 Globe::vectorToLocation(const math::Vector3 &v) {
  const float longitude = std::atan2(-v.x, -v.z) * degrees;
  // Dividing by the length lets non-unit vectors in; the 1e-20 floor keeps a zero vector from
  // dividing by zero.
  const float latitude = std::asin(clampUnit(v.y / std::max(v.length(), 1e-20f))) * degrees;
  return math::Vector2(wrapLongitude(longitude), latitude);
}

// --- Interface ----------------------------------------------------------------

void Globe::placeOwnPin(const math::Vector2 &location) {
  Pin &own = *m_pins[0];
  own.location = location;
  own.active = true;
  own.age = 0.0f;
  // The view position is set at once, so pickPin can find the pin before the next update.
  own.math::Spatial3D::position = m_orientation.rotate(locationToVector(location));
}

void Globe::hideOwnPin() {
  m_pins[0]->active = false;
  m_view = VIEW_OWN;
}

void Globe::setView(uint32_t view) {
  m_view = view;
  // Each pin whose kind equals the view is marked selected and the others are cleared; listeners
  // are not told here.
  for (Pin *pin : m_pins)
    pin->selected = pin->kind == view;
}

void Globe::turnTo(const math::Vector2 &location) {
  // The place faces the camera (at +z) with north up: undo its longitude
  // (the half turn brings the back of the globe to the front), then its
  // latitude.
  const float longitude = wrapLongitude(location.x);
  math::Quaternion target =
      axisAngle(xAxis, location.y) * axisAngle(yAxis, wrapLongitude(180.0f - longitude));
  target.normalize();
  // One second, eased by update's rotation step; a spin in progress stops.
  startRotateTo(target, 1.0f);
}

void Globe::setZoom(float width) {
  const math::Vector2 screen = Window::screenSize();
  // Height follows the screen's aspect, or 1.5 when the screen reports no width: width 20 on a 640
  // by 960 screen gives 20 by 30.
  const float aspect = screen.x > 0.0f ? screen.y / screen.x : 1.5f;
  setFov(math::Vector2(width, width * aspect));
}

void Globe::resetZoom() {
  m_zooming = false;
  setZoom(zoomOut);
}

void Globe::showRank(bool hasScore, int rank, float ringAngle, int blockingRank,
                     const math::Vector2 &blockingLocation, const math::Vector2 &firstLocation) {
  (void)hasScore;
  // The ring angle is a fraction of 180 degrees: 0.25 draws the ring 45 degrees from its axis.
  m_ringAngle = std::clamp(ringAngle, 0.0f, 1.0f);
  rebuildStaticRing();
  Pin &first = *m_pins[VIEW_FIRST];
  Pin &blocker = *m_pins[VIEW_BLOCKER];
  // Rank 0 hides both other pins; with a rank, the blocker shows only for a nonzero blocking rank.
  if (rank != 0) {
    first.active = true;
    first.location = firstLocation;
    first.age = 0.0f;
    blocker.active = blockingRank != 0;
    blocker.location = blockingLocation;
    blocker.age = 0.0f;
  } else {
    first.active = false;
    blocker.active = false;
  }
  // Pins 1 and 2 get view positions at once, as placeOwnPin does for pin 0.
  for (uint32_t i = 1; i < 3; ++i)
    m_pins[i]->math::Spatial3D::position =
        m_orientation.rotate(locationToVector(m_pins[i]->location));
  m_rankShown = true;
}

void Globe::hideRank() {
  m_ringAngle = 0.0f;
  m_pins[VIEW_FIRST]->active = false;
  m_pins[VIEW_BLOCKER]->active = false;
  m_rankShown = false;
  m_view = VIEW_OWN;
}

void Globe::startSpin() {
  m_spinning = true;
  m_rotating = false;
  m_settling = false;
  m_settled = false;
  // Half a radian per second about y, from the identity orientation; it runs until a drag, pinch
  // or turn stops it.
  m_spin = math::Vector3(0.0f, 0.5f, 0.0f);
  setOrientation(math::Quaternion());
}

void Globe::setRecords(const math::Vector2 *positions, uint32_t count, uint32_t kind,
                       uint32_t level) {
  // Dots are appended to any already held, and only clearRecords empties them. The reveal count is
  // kept, so new dots past it appear at update's pace.
  for (uint32_t i = 0; i < count; ++i)
    m_records.push(locationToVector(positions[i]));
  m_recordsKind = kind;
  m_recordsLevel = level;
  m_hasRecords = true;
  rebuildVisible();
}

void Globe::clearRecords() {
  m_revealed = 0;
  m_hasRecords = false;
  m_records.clear();
  m_visibleRecords.clear();
}

void Globe::addListener(GlobeListener *listener) {
  // Null is ignored, and a listener already held is not added twice.
  if (listener && m_listeners.indexOf(listener) < 0)
    m_listeners.push(listener);
}

void Globe::removeListener(GlobeListener *listener) {
  const int i = m_listeners.indexOf(listener);
  if (i >= 0)
    m_listeners.removeAt(uint32_t(i));
}

void Globe::tellListeners() {
  for (uint32_t i = 0; i < m_listeners.size(); ++i)
    m_listeners[i]->globeViewChanged(m_view);
}

// --- Touches ------------------------------------------------------------------

void Globe::touchDown(const framework::InputEvent &event) {
  // The order counter lets firstTwoTouches find the two earliest fingers; the first finger down
  // marks where a tap is measured from.
  Touch touch;
  touch.position = touch.previous = framework::pointerPosition(event);
  touch.id = event.device;
  touch.order = m_touchOrder++;
  if (m_touches.count() == 0)
    m_dragStartScreen = touch.position;
  m_touches.put(event.device, touch);
}

void Globe::touchMoved(const framework::InputEvent &event) {
  // A capture begun in the middle of a gesture moves touches never stored.
  Touch *touch = m_touches.lookup(event.device);
  if (!touch)
    return;
  touch->previous = touch->position;
  touch->position = framework::pointerPosition(event);
}

bool Globe::touchUp(const framework::InputEvent &event) {
  m_touches.remove(event.device);
  const math::Vector2 at = framework::pointerPosition(event);
  // A single tap picks a pin only if the finger lifts within 30 pixels of where the gesture began,
  // so a drag never picks.
  if (event.clicks < 2) {
    if ((at - m_dragStartScreen).lengthSquared() < pickDistanceSquared)
      pickPin(at);
    return true;
  }
  math::Vector3 hit;
  const bool onSphere = pickSphere(at, hit);
  const bool onPin = pickPin(at);
  if (!onSphere && !onPin)
    return false;
  // Nearer the wide width counts as zoomed out, so a double tap zooms in. At width 15, 5 from 20
  // beats 14.9 from 0.1, and the globe zooms to 0.1 over 1.5 seconds. Near the narrow width it
  // zooms back out without turning.
  const bool in = std::fabs(zoom() - zoomOut) < std::fabs(zoom() - zoomIn);
  if (in) {
    if (onPin) {
      turnTo(m_pins[m_view]->location);
    } else {
      // The hit point is in view space; the inverse orientation takes it back to the globe's own
      // frame before it becomes a place.
      math::Quaternion back = m_orientation;
      back.conjugate();
      turnTo(vectorToLocation(back.rotate(hit)));
    }
  }
  startZoom(in ? zoomIn : zoomOut, 1.5f);
  return true;
}

bool Globe::pickSphere(const math::Vector2 &pixel, math::Vector3 &point) const {
  const math::Segment3D line = pickLineAtPixel(pixel);
  math::Sphere sphere;
  sphere.center = math::Vector3();
  sphere.radius = 1.0f;
  math::Vector3 nearPoint, farPoint;
  // The nearer of the two crossings is the visible one; normalizing puts it exactly on the unit
  // surface.
  if (line.intersectSphere(sphere, nearPoint, farPoint) == 0)
    return false;
  point = nearPoint;
  point.normalize();
  return true;
}

bool Globe::pickPin(const math::Vector2 &pixel) {
  int best = -1;
  float bestDistance = pickDistanceSquared;
  for (uint32_t i = 0; i < 3; ++i) {
    const Pin &pin = *m_pins[i];
    // Pins on the far side (negative z, away from the view point) cannot be tapped.
    if (!pin.active || pin.math::Spatial3D::position.z < 0.0f)
      continue;
    const float d = (projectToPixel(pin.math::Spatial3D::position) - pixel).lengthSquared();
    // A pin must be strictly nearer than 30 pixels, and the nearest pin wins.
    if (d < bestDistance) {
      bestDistance = d;
      best = int(i);
    }
  }
  if (best < 0)
    return false;
  setView(uint32_t(best));
  turnTo(m_pins[best]->location);
  tellListeners();
  return true;
}

void Globe::firstTwoTouches(const Touch *&a, const Touch *&b) const {
  a = b = nullptr;
  m_touches.forEach([&](const uint32_t &, const Touch &t) {
    // A touch earlier than a pushes a down to b, whatever order the map visits them in; with one
    // touch b stays null.
    if (!a || t.order < a->order) {
      b = a;
      a = &t;
    } else if (!b || t.order < b->order) {
      b = &t;
    }
  });
}

void Globe::endDrag() {
  if (!m_dragging)
    return;
  m_dragging = false;
  m_settled = false;
  // Drag frames set the orientation without normalizing, so it is done once here; clearing
  // m_settled lets the idle north-up turn run again.
  m_orientation.normalize();
}

void Globe::beginPinch() {
  // Called only with two or more touches, so a and b are both set; the pinch starts from the
  // current width.
  const Touch *a, *b;
  firstTwoTouches(a, b);
  m_pinchStart[0] = a->position;
  m_pinchStart[1] = b->position;
  m_pinchIds[0] = a->id;
  m_pinchIds[1] = b->id;
  m_pinchStartFov = zoom();
  m_pinching = true;
  m_spinning = false;
}

void Globe::updateTouches() {
  const uint32_t count = m_touches.count();
  if (count == 0) {
    endDrag();
    m_pinching = false;
    return;
  }
  if (count == 1) {
    m_pinching = false;
    const Touch *touch, *unused;
    firstTwoTouches(touch, unused);
    math::Vector3 p;
    // The first frame of a drag only anchors it at the touched sphere point; a finger off the
    // sphere does nothing until it moves onto it.
    if (!m_dragging) {
      if (!pickSphere(touch->position, p))
        return;
      m_dragStartScreen = touch->position;
      m_dragStartPoint = m_dragPreviousPoint = p;
      m_dragStartOrientation = m_orientation;
      m_dragging = true;
      m_spinning = false;
      m_rotating = false;
      m_settling = false;
      m_idleTime = 0.0;
      return;
    }
    // Leaving the sphere ends the drag.
    if (!pickSphere(touch->position, p)) {
      endDrag();
      return;
    }
    // The turn is taken from the start point each frame rather than added up frame by frame, so
    // the point under the finger stays there without drift.
    setOrientation(turnBetween(m_dragStartPoint, p, zAxis) * m_dragStartOrientation);
    math::Vector3 axis = m_dragPreviousPoint.cross(p);
    if (axis.normalize() != 0.0f)
      m_dragSpin += axis * std::acos(clampUnit(m_dragPreviousPoint.dot(p)));
    m_dragPreviousPoint = p;
    return;
  }
  endDrag();
  // If either pinching finger has lifted, the pinch restarts from the two earliest fingers still
  // down.
  if (m_pinching && (!m_touches.contains(m_pinchIds[0]) || !m_touches.contains(m_pinchIds[1])))
    m_pinching = false;
  if (!m_pinching) {
    beginPinch();
    return;
  }
  const Touch *a = m_touches.lookup(m_pinchIds[0]);
  const Touch *b = m_touches.lookup(m_pinchIds[1]);
  const float startDistance = (m_pinchStart[0] - m_pinchStart[1]).length();
  const float distance = (a->position - b->position).length();
  // Width scales inversely with finger spread: fingers twice as far apart as at the start halve
  // it. The start distance is floored at 1 pixel, and fingers on one point give the wide width.
  const float width =
      distance > 0.0f ? m_pinchStartFov * std::max(startDistance, 1.0f) / distance : zoomOut;
  setZoom(std::clamp(width, zoomIn, zoomOut));
  // Ring widths are set in pixels, so both rings follow the new zoom.
  rebuildStaticRing();
  rebuildPulseRing();
}

// --- Motion -------------------------------------------------------------------

void Globe::setOrientation(const math::Quaternion &orientation) {
  m_orientation = orientation;
  // Every change of orientation marks the visible dots stale; update rebuilds them once, at its
  // end.
  m_visibleStale = true;
}

void Globe::integrateSpin(float dt) {
  // One Euler step of q' = ω q / 2, with the spin as a pure quaternion on the left, so it turns
  // about a fixed axis in view space; normalizing keeps it a rotation.
  math::Quaternion q(m_spin.x, m_spin.y, m_spin.z, 0.0f);
  q = q * m_orientation;
  const float h = 0.5f * dt;
  math::Quaternion next = m_orientation;
  next += math::Quaternion(q.x * h, q.y * h, q.z * h, q.w * h);
  next.normalize();
  setOrientation(next);
}

void Globe::startRotateTo(const math::Quaternion &target, float duration) {
  m_rotating = true;
  m_spinning = false;
  m_rotateDuration = duration;
  m_rotateElapsed = 0.0;
  // The turn eases from the orientation now to the target, and a spin stops.
  m_rotateStart = m_orientation;
  m_rotateTarget = target;
}

void Globe::startZoom(float target, float duration) {
  m_zooming = true;
  m_zoomDuration = duration;
  m_zoomElapsed = 0.0;
  m_zoomStart = zoom();
  m_zoomTarget = target;
}

void Globe::update(float dt) {
  // 1, 2: time and touches.
  m_time += dt;
  updateTouches();
  // 3: a drag's fling speed, smoothed over the frames.
  if (m_dragging && dt != 0.0f) {
    // Each frame blends a quarter of its drag speed into m_spin: a frame turning 0.01 radians in
    // 0.02 seconds adds 0.125, and a steady drag settles at 0.5 radians per second.
    m_spin = m_spin * 0.75f + m_dragSpin * (0.25f / dt);
    m_dragSpin = math::Vector3();
  }
  // 4: after two idle seconds north turns up.
  if (!m_dragging && !m_rotating && !m_spinning && !m_settling && !m_settled) {
    m_idleTime += dt;
    if (m_idleTime >= 2.0f) {
      math::Vector3 up = m_orientation.rotate(yAxis);
      up.z = 0.0f;
      // 0.0625 is 0.25 squared: north turns up only when up still shows at least a quarter of its
      // length across the screen, not when the view looks down a pole.
      if (up.lengthSquared() >= 0.0625f) {
        up.normalize();
        // Both vectors lie in the screen plane, so the turn is about z: the globe rolls without
        // changing which place faces the camera.
        math::Quaternion target = turnBetween(up, yAxis, zAxis) * m_orientation;
        target.normalize();
        startRotateTo(target, 1.0f);
        m_settling = true;
      }
    }
  }
  // 5: one motion.
  if (m_spinning) {
    integrateSpin(dt);
  } else if (m_rotating) {
    m_rotateElapsed += dt;
    if (m_rotateElapsed < m_rotateDuration) {
      math::Quaternion q = m_rotateStart;
      q.slerp(ease(m_rotateElapsed, m_rotateDuration), m_rotateTarget);
      q.normalize();
      setOrientation(q);
    } else {
      setOrientation(m_rotateTarget);
      m_rotating = false;
      // A finished settling turn marks the globe settled, so step 4 waits until a drag or spin
      // clears it.
      if (m_settling) {
        m_settling = false;
        m_settled = true;
        m_idleTime = 0.0;
      }
    }
  } else if (!m_dragging && !m_pinching && m_spin.lengthSquared() != 0.0f) {
    const float length = m_spin.length();
    if (length > maximumSpin)
      m_spin *= maximumSpin / length;
    // Capped at 15, then decayed to 5% per second: 10 radians per second falls to 0.5 after one
    // second.
    m_spin *= std::pow(0.05f, dt);
    integrateSpin(dt);
  }
  // 6: zoom.
  if (m_zooming) {
    m_zoomElapsed += dt;
    if (m_zoomElapsed < m_zoomDuration) {
      setZoom(m_zoomStart + (m_zoomTarget - m_zoomStart) * ease(m_zoomElapsed, m_zoomDuration));
    } else {
      setZoom(m_zoomTarget);
      m_zooming = false;
    }
  }
  // 7: the pulse runs out to the ring, waits a moment, and starts again.
  if (m_pulse < 1.0f) {
    // The pulse moves about 200 pixels a second along the surface. With a 100 pixel globe, 200
    // pixels are 114.6 degrees, which over a 45 degree ring is 2.5 a second, capped at 1.5; rings
    // under 5 degrees count as 5.
    const float speed = std::min(pixelAngle(200.0f) / std::max(m_ringAngle * 180.0f, 5.0f), 1.5f);
    m_pulse = std::min(m_pulse + dt * speed, 1.0f);
    m_pulseHold = 0.0;
  } else {
    m_pulseHold += dt;
    // Once full, the pulse holds 0.2 seconds before starting again from the centre.
    if (m_pulseHold >= 0.2f)
      m_pulse = 0.0f;
  }
  rebuildPulseRing();
  // 8: about 200 dots a second appear.
  if (m_revealed < m_records.size()) {
    // At least one dot a frame, rounded up: at 60 frames a second, ceil(3.33) reveals 4, about 240
    // a second.
    const uint32_t step = std::max(uint32_t(std::ceil(dt * 200.0f)), 1u);
    m_revealed = std::min(m_revealed + step, m_records.size());
    m_visibleStale = true;
  }
  // 9: pins.
  for (Pin *pin : m_pins) {
    if (pin->active)
      pin->age += dt;
    // Every pin, shown or not, is placed anew from its place under the current orientation.
    pin->math::Spatial3D::position = m_orientation.rotate(locationToVector(pin->location));
  }
  if (m_visibleStale)
    rebuildVisible();
}

void Globe::rebuildVisible() {
  m_visibleStale = false;
  ++m_visibleBuilds;
  m_visibleRecords.clear();
  math::Vector3 towards = position();
  towards.normalize();
  // Only revealed dots count, and a dot is kept when it lies on the camera's side of the centre
  // plane (dot product 0 or more).
  const uint32_t n = std::min(m_revealed, m_records.size());
  for (uint32_t i = 0; i < n; ++i) {
    const math::Vector3 r = m_orientation.rotate(m_records[i]);
    if (r.dot(towards) >= 0.0f)
      m_visibleRecords.push(r);
  }
}

// --- Meshes -------------------------------------------------------------------

float Globe::projectedRadius() const {
  // The pixel length between the projected centre and the projection of right() serves as the
  // globe's radius on screen.
  const math::Vector2 centre = projectToPixel(math::Vector3());
  const math::Vector2 edge = projectToPixel(right());
  return (edge - centre).length();
}

float Globe::pixelAngle(float pixels) const {
  const float radius = projectedRadius();
  // A radius of 0 or NaN gives 180 degrees. Otherwise the circumference is 2πR pixels: with R 100,
  // 10 pixels span 5.7 degrees.
  if (!(radius > 0.0f))
    return 180.0f;
  return pixels / (radius * 2.0f * pi / 360.0f);
}

void Globe::buildMeshes() {
  static const Symbol names[5] = {SYM(L"earthLeft"), SYM(L"earthRight"), SYM(L"earthNorth"),
                                  SYM(L"earthRingStatic"), SYM(L"earthRing")};
  for (int h = 0; h < 2; ++h) {
    mesh::MeshDefinition *half =
        mesh::meshBuildHemisphere(mesh::MESH_NORMALS, 10, 10, 0.0f, false, true);
    // The seam meridians exactly, so that the two halves meet.
    for (uint32_t i = 1; i <= 9; ++i) {
      // Polar angle of row i in radians, 18 degrees a row from +y.
      const float polar = float(i) * 18.0f / degrees;
      const math::Vector3 front(0.0f, std::cos(polar), std::sin(polar));
      const math::Vector3 back(0.0f, std::cos(polar), -std::sin(polar));
      // Rows hold 11 vertices from index 1, so row i's first and last vertex lie on the seam; they
      // get exact coordinates and texture u of 0 and 1.
      const uint32_t first = 1 + (i - 1) * 11, last = first + 10;
      half->position(first) = front;
      half->normal(first) = front;
      half->texCoord(first) = math::Vector2(0.0f, 0.1f * float(i));
      half->position(last) = back;
      half->normal(last) = back;
      half->texCoord(last) = math::Vector2(1.0f, 0.1f * float(i));
    }
    m_earthDefinitions[h] = half;
  }
  m_earthDefinitions[2] = mesh::meshBuildSphereCap(mesh::MESH_NORMALS, 20, 10, true);
  auto ring = [](Symbol name) {
    // Each ring is a strip of 82 vertices, inner and outer alternating, with u running around and
    // v 0 inside, 1 outside.
    auto *definition = new mesh::MeshDefinition(name, mesh::MESH_PLAIN, false, true);
    definition->allocate(2 * ringPairs);
    // Recomputed often: drawn from the arrays, never uploaded.
    definition->useBufferObjects = false;
    auto *part = new mesh::MeshPart(0);
    part->addIndexList(mesh::runOfIndices(PRIMITIVE_TRIANGLE_STRIP, 0, 2 * ringPairs));
    definition->addPart(part);
    for (uint32_t k = 0; k < ringPairs; ++k) {
      const float u = float(k) / float(ringPairs - 1);
      definition->texCoord(2 * k) = math::Vector2(u, 0.0f);
      definition->texCoord(2 * k + 1) = math::Vector2(u, 1.0f);
    }
    return definition;
  };
  m_ringStaticDefinition = ring(names[3]);
  m_ringPulseDefinition = ring(names[4]);
  mesh::MeshDefinition *definitions[5] = {m_earthDefinitions[0], m_earthDefinitions[1],
                                          m_earthDefinitions[2], m_ringStaticDefinition,
                                          m_ringPulseDefinition};
  for (int i = 0; i < 5; ++i)
    m_meshes[i] = new mesh::Mesh(definitions[i]);
  for (int i = 3; i < 5; ++i) {
    // Rings are seen from both sides and blended over the earth without writing depth.
    m_meshes[i]->cull = false;
    m_meshes[i]->depthWrite = false;
    m_meshes[i]->setBlend(BLEND_NORMAL);
    definitions[i]->alwaysBlend = true;
  }
  // Both rings start with zero width.
  setRing(*m_ringStaticDefinition, 0.0f, 0.0f);
  setRing(*m_ringPulseDefinition, 0.0f, 0.0f);
}

void Globe::setRing(mesh::MeshDefinition &ring, float innerDegrees, float outerDegrees) {
  // Inner and outer are polar angles from +y, so the strip is a band between two circles about the
  // ring axis, at radius ringRadius.
  const float inner = innerDegrees / degrees, outer = outerDegrees / degrees;
  for (uint32_t k = 0; k < ringPairs; ++k) {
    const float around = float(k) * 9.0f / degrees;
    const float c = std::cos(around), s = std::sin(around);
    ring.position(2 * k) =
        math::Vector3(std::sin(inner) * c, std::cos(inner), std::sin(inner) * s) * ringRadius;
    ring.position(2 * k + 1) =
        math::Vector3(std::sin(outer) * c, std::cos(outer), std::sin(outer) * s) * ringRadius;
  }
}

void Globe::rebuildStaticRing() {
  const float r = m_ringAngle * 180.0f;
  // A band 10 pixels wide ending at the ring angle: with the ring at 45 degrees and 10 pixels
  // worth 5.7, it spans 39.3 to 45, and it never starts below 0.
  setRing(*m_ringStaticDefinition, std::max(r - pixelAngle(10.0f), 0.0f), r);
}

void Globe::rebuildPulseRing() {
  const float r = m_ringAngle * 180.0f;
  const float inner = r * m_pulse;
  // The pulse band starts at its fraction of the ring angle and is at least 5 degrees or 15 pixels
  // wide, but never reaches past the ring.
  setRing(*m_ringPulseDefinition, inner, std::min(inner + std::max(pixelAngle(15.0f), 5.0f), r));
}

} // namespace video
