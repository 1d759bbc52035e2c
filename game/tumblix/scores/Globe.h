#pragma once
// The turning Earth of the online scores: a textured sphere with a teal dot
// for every recorded score, the pins of the player, the first place and the
// next higher score (the blocker), a ring round the player as wide as the
// distance to the blocker with a pulse running out to it, and a glow. The
// finger turns it, flings it, pinches to zoom, taps a pin to select it and
// double-taps to zoom in or out. One globe in the program, made on first use.

#include "camera/Camera.h"
#include "container/HashTable.h"
#include "container/Vector.h"
#include "math/Quaternion.h"
#include "math/Spatial3D.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "text/FormattedText.h"
#include "video/Quad3D.h"
#include "video/RenderPass.h"
#include "video/Renderable.h"

#include <cstdint>

namespace framework {
struct InputEvent;
}
namespace mesh {
class Mesh;
class MeshDefinition;
} // namespace mesh

namespace video {

class Canvas;
class Globe;

// Told when the selected pin changes.
class GlobeListener {
public:
  virtual ~GlobeListener() = default;
  virtual void globeViewChanged(uint32_t view) = 0;
};

// One of the three pins: 0 the player, 1 the first place, 2 the blocker.
class Pin : public math::Spatial3D, public Renderable3D {
public:
  Pin(uint32_t kind, Globe &globe) : kind(kind), globe(&globe) {}
  ~Pin() override = default;
  void render(Canvas &canvas) override { render3D(canvas, Symbol()); }
  // Its drop animation at the projected point, nearer pins larger.
  void render3D(Canvas &canvas, Symbol pass) override;
  math::Vector3 position() const override { return math::Spatial3D::position; }

  uint32_t kind;
  Globe *globe;
  bool active = true;
  bool selected = false;
  // Longitude, latitude in degrees.
  math::Vector2 location;
  uint32_t score = 0;
  // Seconds since it was placed.
  // Runs for as long as the pin is shown.
  double age = 0.0;
};

class Globe : public Camera {
public:
  enum { RECORDS_CAMPAIGN = 0, RECORDS_LEVEL = 1, RECORDS_NONE = 2 };
  enum { VIEW_OWN = 0, VIEW_FIRST = 1, VIEW_BLOCKER = 2 };

  // The globe's 3-D scene as one drawable of the render list.
  class GlobeRenderProxy : public Renderable3D {
  public:
    explicit GlobeRenderProxy(Globe &globe) : globe(&globe) {}
    void render(Canvas &canvas) override { render3D(canvas, Symbol()); }
    void render3D(Canvas &canvas, Symbol pass) override;
    math::Vector3 position() const override { return math::Vector3(); }
    Globe *globe;
  };

  struct Touch {
    math::Vector2 position;
    math::Vector2 previous;
    uint32_t id = 0;
    // Order of arrival: the first two touches make a pinch.
    uint32_t order = 0;
  };

  static Globe &instance();
  static bool exists();
  static void destroy();

  Globe(const Globe &) = delete;
  Globe &operator=(const Globe &) = delete;

  // The unit vector of a place (longitude, latitude in degrees) and back.
  static math::Vector3 locationToVector(const math::Vector2 &location);
  static math::Vector2 vectorToLocation(const math::Vector3 &vector);
  // Longitude brought into -180 to 180.
  static float wrapLongitude(float longitude);

  void placeOwnPin(const math::Vector2 &location);
  void hideOwnPin();
  void setView(uint32_t view);
  // Turns the place to face the camera, north up, in a second.
  void turnTo(const math::Vector2 &location);
  // 20 degrees wide, the height by the screen's aspect; no zoom animation.
  void resetZoom();
  // ringAngle is a share of pi.
  void showRank(bool hasScore, int rank, float ringAngle, int blockingRank,
                const math::Vector2 &blockingLocation, const math::Vector2 &firstLocation);
  void hideRank();
  void startSpin();
  void setRecords(const math::Vector2 *positions, uint32_t count, uint32_t kind, uint32_t level);
  void clearRecords();

  uint32_t recordsKind() const { return m_recordsKind; }
  uint32_t recordsLevel() const { return m_recordsLevel; }
  bool hasRecords() const { return m_hasRecords; }
  uint32_t view() const { return m_view; }
  Pin &pin(uint32_t index) { return *m_pins[index < 3 ? index : 0]; }
  const Pin &pin(uint32_t index) const { return *m_pins[index < 3 ? index : 0]; }
  void addListener(GlobeListener *listener);
  void removeListener(GlobeListener *listener);

  // The widget's touches; touchUp says whether the globe took it.
  void touchDown(const framework::InputEvent &event);
  void touchMoved(const framework::InputEvent &event);
  bool touchUp(const framework::InputEvent &event);
  bool hasTouches() const { return m_touches.count() != 0; }

  void update(float dt);
  void render(Canvas &canvas);

  // What the globe's state shows, for its owner and its tests.
  const math::Quaternion &orientation() const { return m_orientation; }
  const math::Vector3 &spin() const { return m_spin; }
  bool spinning() const { return m_spinning; }
  float zoom() const { return fov().x; }
  bool rotating() const { return m_rotating; }
  bool zooming() const { return m_zooming; }
  bool dragging() const { return m_dragging; }
  bool pinching() const { return m_pinching; }
  bool settled() const { return m_settled; }
  float ringAngle() const { return m_ringAngle; }
  bool rankShown() const { return m_rankShown; }
  float pulse() const { return m_pulse; }
  uint32_t revealed() const { return m_revealed; }
  uint32_t recordCount() const { return m_records.size(); }
  const container::Vector<math::Vector3> &visibleRecords() const { return m_visibleRecords; }
  // How often the visible list has been built.
  uint32_t visibleBuilds() const { return m_visibleBuilds; }
  // Whether the static ring would be drawn now.
  bool drawsStaticRing() const { return m_rankShown && m_ringAngle < 0.99f; }
  // The angle in degrees that n pixels span on the globe.
  float pixelAngle(float pixels) const;
  // The ring meshes, recomputed as the ring angle, zoom and pulse ask.
  const mesh::MeshDefinition &staticRing() const { return *m_ringStaticDefinition; }
  const mesh::MeshDefinition &pulseRing() const { return *m_ringPulseDefinition; }
  const mesh::MeshDefinition &earthHalf(int i) const { return *m_earthDefinitions[i ? 1 : 0]; }
  const mesh::MeshDefinition &earthCap() const { return *m_earthDefinitions[2]; }

private:
  Globe();
  ~Globe();

  friend class GlobeRenderProxy;
  friend class Pin;

  void buildMeshes();
  void bindTextures();
  void setRing(mesh::MeshDefinition &ring, float innerDegrees, float outerDegrees);
  void rebuildStaticRing();
  void rebuildPulseRing();
  void rebuildVisible();
  void setOrientation(const math::Quaternion &orientation);
  void integrateSpin(float dt);
  void startRotateTo(const math::Quaternion &target, float duration);
  void startZoom(float target, float duration);
  void setZoom(float width);
  void tellListeners();
  // The sphere point under a window pixel (world space), if any.
  bool pickSphere(const math::Vector2 &pixel, math::Vector3 &point) const;
  bool pickPin(const math::Vector2 &pixel);
  void updateTouches();
  void endDrag();
  void beginPinch();
  void firstTwoTouches(const Touch *&a, const Touch *&b) const;
  void renderScene(Canvas &canvas);
  // The selected pin's label made again when what it says changes.
  void refreshLabel();
  void renderLabel(Canvas &canvas);
  float projectedRadius() const;

  Pin *m_pins[3];
  uint32_t m_view = 0;
  float m_ringAngle = 0.0f;
  bool m_rankShown = false;
  container::Vector<GlobeListener *> m_listeners;
  double m_time = 0.0;
  // earthLeft, earthRight, earthNorth, earthRingStatic, earthRing.
  mesh::Mesh *m_meshes[5] = {};
  mesh::MeshDefinition *m_earthDefinitions[3] = {};
  mesh::MeshDefinition *m_ringStaticDefinition = nullptr;
  mesh::MeshDefinition *m_ringPulseDefinition = nullptr;
  uint32_t m_revealed = 0;
  container::Vector<math::Vector3> m_records;
  container::Vector<math::Vector3> m_visibleRecords;
  uint32_t m_recordsKind = RECORDS_NONE;
  uint32_t m_recordsLevel = 0;
  bool m_hasRecords = false;
  math::Quaternion m_orientation;
  math::Vector3 m_spin;
  math::Vector3 m_dragSpin;
  bool m_spinning = false;
  container::HashTable<uint32_t, Touch> m_touches;
  uint32_t m_touchOrder = 0;
  // Drag.
  math::Vector2 m_dragStartScreen;
  math::Vector3 m_dragStartPoint;
  math::Vector3 m_dragPreviousPoint;
  bool m_dragging = false;
  math::Quaternion m_dragStartOrientation;
  // Pinch.
  math::Vector2 m_pinchStart[2];
  bool m_pinching = false;
  float m_pinchStartFov = 20.0f;
  uint32_t m_pinchIds[2] = {};
  // Settle.
  // Runs on while the north cannot be turned up (the pole faces the viewer).
  double m_idleTime = 0.0;
  bool m_settling = false;
  bool m_settled = true;
  // Rotate-to.
  bool m_rotating = false;
  float m_rotateDuration = 0.0f;
  double m_rotateElapsed = 0.0;
  math::Quaternion m_rotateStart;
  math::Quaternion m_rotateTarget;
  // Zoom.
  bool m_zooming = false;
  float m_zoomDuration = 0.0f;
  double m_zoomElapsed = 0.0;
  float m_zoomStart = 20.0f;
  float m_zoomTarget = 20.0f;
  // Pulse.
  float m_pulse = 0.0f;
  double m_pulseHold = 0.0;

  bool m_visibleStale = false;
  uint32_t m_visibleBuilds = 0;
  bool m_texturesBound = false;
  // The label's text, made again only when what it says changes.
  text::FormattedText m_label;
  uint32_t m_labelKind = 3;
  uint32_t m_labelScore = 0;
  bool m_labelHere = false;
  GlobeRenderProxy m_proxy;
  DepthSortedList m_renderList;
  RenderPass m_dotPass;
};

} // namespace video
