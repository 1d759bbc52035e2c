/*
 * Checks Camera: its dictionary form, which leaves out keys at their defaults; the refusal of
 * unusable numbers; staleness of the cached CameraMatrices; fitting to a sphere; axes; projection
 * and picking; the cached record's corners, planes, visibility tests and pixel matrices; and
 * applying it to a canvas. It also checks ViewTransform's two-way 2D mapping. The tests show a new
 * camera at the origin looking down -z with a 60 by 45 degree view, clip planes at 1 and 100, and
 * an orthographic box of ±50. The matrices are rebuilt only after a setter marks them stale, so
 * window and viewport changes show up only at that rebuild. Tests that change the window, the
 * pointer or the DisplayHost put the old state back.
 */
#include "camera/Camera.h"
#include "camera/ViewTransform.h"
#include "input/Pointer.h"
#include "math/Sphere.h"
#include "quip/Array.h"
#include "quip/Dictionary.h"
#include "quip/Token.h"
#include "support/GLFixture.h"
#include "support/NullCanvas.h"
#include "video/DisplayHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Each component is compared within eps, which is 1e-4 unless a looser value is given for far-away
// points.
void expectNear(const math::Vector3 &v, float x, float y, float z, float eps = 1e-4f) {
  EXPECT_NEAR(v.x, x, eps);
  EXPECT_NEAR(v.y, y, eps);
  EXPECT_NEAR(v.z, z, eps);
}

// A DisplayHost whose orientation() returns turn, used to give the camera a turned display.
struct TurnedHost : video::DisplayHost {
  int turn = 0;
  int orientation() override { return turn; }
};

Symbol sym(const wchar_t *text) { return Symbol::intern(text); }

} // namespace

TEST(Camera, DictionaryFormKeepsOnlyWhatDiffers) {
  Camera fresh;
  quip::Dictionary d;
  fresh.write(d);
  // A fresh camera writes position and nothing else, since every other key is at its default.
  EXPECT_EQ(d.count(), 1u);
  EXPECT_NE(d.lookup(sym(L"position")), nullptr);

  // Any other projection name reads as 2 and writes as the empty symbol.
  quip::Dictionary in;
  in.set(sym(L"projection"), quip::Token(sym(L"fisheye"), false));
  in.set(sym(L"fovY"), quip::Token(30.0f));
  in.set(sym(L"clipFar"), quip::Token(500.0f));
  Camera odd;
  odd.read(in);
  // 2 is the projection value that is neither perspective nor orthographic.
  EXPECT_EQ(odd.projection(), 2);
  EXPECT_FLOAT_EQ(odd.fov().y, 30.0f);
  EXPECT_FLOAT_EQ(odd.fov().x, 60.0f); // absent keys stay
  quip::Dictionary out;
  odd.write(out);
  const quip::Token *p = out.lookup(sym(L"projection"));
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->symbol().isEmpty());
  // fovX stays out because 60 is its default. Projection is written, as the empty symbol, because
  // it differs from the default.
  EXPECT_EQ(out.count(), 4u); // projection, position, fovY, clipFar

  Camera back;
  back.read(out);
  EXPECT_FLOAT_EQ(back.clipFar(), 500.0f);
}

// A number that would draw a black window is refused with a warning naming
// the owner and the key; the camera keeps what it had.
TEST(Camera, ReadRefusesNumbersThatShowNothing) {
  const float nan = std::nanf("");
  struct Case {
    const wchar_t *key;
    float value;
    const char *warning;
  };
  // Each case sets a single key on a fresh camera. The ranges are open, so 0 and 180 are refused
  // for a field of view, and 0 is refused for a clip plane. A clipNear of 200 lies beyond the
  // default clipFar of 100, so neither is read, and a clipFar of 0.5 falls short of the default
  // clipNear of 1.
  const Case cases[] = {
      {L"fovY", nan, "View camera: \"fovY\" holds a number that is not finite"},
      {L"fovY", -10.0f, "View camera: a \"fovY\" of -10 is not between 0 and 180; not read"},
      {L"fovY", 180.0f, "a \"fovY\" of 180 is not between 0 and 180"},
      {L"fovX", 0.0f, "a \"fovX\" of 0 is not between 0 and 180"},
      {L"clipNear", nan, "View camera: \"clipNear\" holds a number that is not finite"},
      {L"clipNear", -1.0f, "a \"clipNear\" of -1 is not above 0; not read"},
      {L"clipNear", 0.0f, "a \"clipNear\" of 0 is not above 0"},
      {L"clipFar", -100.0f, "a \"clipFar\" of -100 is not above 0"},
      {L"clipFar", std::numeric_limits<float>::infinity(),
       "\"clipFar\" holds a number that is "
       "not finite"},
      {L"clipNear", 200.0f,
       "View camera: \"clipFar\" 100 is not beyond \"clipNear\" 200; "
       "neither is read"},
      {L"clipFar", 0.5f, "\"clipFar\" 0.5 is not beyond \"clipNear\" 1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.warning);
    quip::Dictionary in;
    in.set(sym(c.key), quip::Token(c.value));
    Camera camera;
    testing::internal::CaptureStderr();
    camera.read(in, L"View camera");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("WARNING"), std::string::npos) << log;
    EXPECT_NE(log.find(c.warning), std::string::npos) << log;
    // Whatever is refused, the defaults of 60, 45, 1 and 100 stay.
    EXPECT_EQ(camera.fov().x, 60.0f);
    EXPECT_EQ(camera.fov().y, 45.0f);
    EXPECT_EQ(camera.clipNear(), 1.0f);
    EXPECT_EQ(camera.clipFar(), 100.0f);
  }

  // Sound values beside a refused one are taken; a place that is not
  // finite is not.
  quip::Dictionary in;
  in.set(sym(L"fovY"), quip::Token(nan));
  in.set(sym(L"clipNear"), quip::Token(0.5f));
  in.set(sym(L"clipFar"), quip::Token(300.0f));
  quip::Array place(3);
  place.set(quip::Token(1.0f), 0);
  place.set(quip::Token(nan), 1);
  place.set(quip::Token(2.0f), 2);
  in.set(sym(L"position"), quip::Token(place, false));
  Camera camera;
  testing::internal::CaptureStderr();
  camera.read(in, L"View camera");
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("View camera: \"position\""), std::string::npos) << log;
  // fovY is refused for its NaN and stays at 45. A clipFar of 300 lies beyond a clipNear of 0.5,
  // so both are taken. The position with a NaN in the middle is refused whole, so the camera stays
  // at the origin.
  EXPECT_EQ(camera.fov().y, 45.0f);
  EXPECT_EQ(camera.clipNear(), 0.5f);
  EXPECT_EQ(camera.clipFar(), 300.0f);
  expectNear(camera.position(), 0.0f, 0.0f, 0.0f);
}

TEST(Camera, SettersMarkTheCacheStale) {
  Camera camera;
  // Building the matrices clears the stale mark.
  camera.matrices();
  EXPECT_FALSE(camera.isStale());
  camera.setPosition(math::Vector3());
  EXPECT_FALSE(camera.isStale()); // the same position
  camera.setPosition(math::Vector3(0, 0, 1));
  EXPECT_TRUE(camera.isStale());
  camera.matrices();
  camera.setFov(math::Vector2(50, 40));
  EXPECT_TRUE(camera.isStale());
}

TEST(Camera, FitsSphereAndClipPlanes) {
  Camera camera;
  // The distance 2.6131 equals radius 1 divided by sin 22.5°, half of the 45 degree vertical view.
  // The camera is moved back along +z from the centre, since it looks down -z.
  camera.fitSphere(math::Vector3(1, 2, 3), 1.0f);
  EXPECT_NEAR((camera.position() - math::Vector3(1, 2, 3)).length(), 2.6131f, 1e-3);
  expectNear(camera.position(), 1, 2, 3 + 2.6131f, 1e-3f);

  // A sphere behind the camera: the minimums.
  Camera behind;
  // The arguments after the radius are the lowest near and far values. A sphere behind the camera
  // gets the lowest near value, 0.5, and a far value of 20.5.
  behind.fitClipPlanes(math::Vector3(0, 0, 10), 2.0f, 0.5f, 20.0f);
  EXPECT_FLOAT_EQ(behind.clipNear(), 0.5f);
  EXPECT_FLOAT_EQ(behind.clipFar(), 20.5f);
  Camera ahead;
  // With the sphere 10 ahead and a radius of 2, the planes land at 10 - 2 and 10 + 2.
  ahead.fitClipPlanes(math::Vector3(0, 0, -10), 2.0f, 0.5f, 1.0f);
  EXPECT_FLOAT_EQ(ahead.clipNear(), 8.0f);
  EXPECT_FLOAT_EQ(ahead.clipFar(), 12.0f);
}

TEST(Camera, RotationTurnsTheAxes) {
  Camera camera;
  expectNear(camera.right(), -1, 0, 0);
  // A 90 degree turn about y moves forward from -z to -x. setEulerAngles with 90 in its second
  // slot gives +x, the opposite way.
  camera.setRotation(math::Vector3(0, 1, 0), 90.0f);
  expectNear(camera.forward(), -1, 0, 0);
  expectNear(camera.up(), 0, 1, 0);
  camera.setEulerAngles(0.0f, 90.0f, 0.0f);
  expectNear(camera.forward(), 1, 0, 0);
}

TEST(Camera, ProjectsAndPicksInNormalisedCoordinates) {
  Camera camera;
  // Normalised coordinates run from -1 to 1, so a point straight ahead projects to 0, 0.
  math::Vector2 centre = camera.project(math::Vector3(0, 0, -10));
  EXPECT_NEAR(centre.x, 0.0f, 1e-6);
  EXPECT_NEAR(centre.y, 0.0f, 1e-6);
  // The right edge of the view at depth 10.
  math::Vector2 half = camera.viewHalfExtentAt(math::Vector3(0, 0, -10));
  // 10 × tan 30° = 5.7735, half of the 60 degree horizontal view at depth 10. That point projects
  // to x = 1.
  EXPECT_NEAR(half.x, 5.7735f, 1e-3);
  math::Vector2 edge = camera.project(math::Vector3(half.x, 0, -10));
  EXPECT_NEAR(edge.x, 1.0f, 1e-5);
  // The pick line runs from the near plane at depth 1 to the far plane at depth 100, so x scales
  // from 0.57735 to 57.735.
  math::Segment3D line = camera.pickLine(math::Vector2(1, 0));
  expectNear(line.start, 0.57735f, 0, -1);
  expectNear(line.end, 57.735f, 0, -100, 1e-2f);
  // A sphere as wide as the half-view at depth 10 projects to a circle of radius 1.
  math::Circle circle = camera.projectSphere(math::Vector3(0, 0, -10), half.x);
  EXPECT_NEAR(circle.radius, 1.0f, 1e-5);
}

TEST(CameraMatrices, ViewVolumeOfANewCamera) {
  Camera camera;
  const CameraMatrices &m = camera.matrices();
  EXPECT_EQ(m.viewInverse, math::Matrix4());
  // nx = tan 30° and ny = tan 22.5°. Corners 0 to 3 lie on the near plane at depth 1, and corners
  // 4 to 7 on the far plane with their x and y scaled by 100.
  const float nx = 0.5773503f, ny = 0.4142136f;
  const float signs[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    expectNear(m.corner(i), signs[i][0] * nx, signs[i][1] * ny, -1, 1e-6f);
    expectNear(m.corner(i + 4), signs[i][0] * nx * 100, signs[i][1] * ny * 100, -100, 1e-3f);
  }
  expectNear(m.planes[0].normal, 0, 0, 1);
  expectNear(m.planes[1].normal, 0, 0, -1);

  struct Case {
    math::Vector3 centre;
    float radius;
    bool visible;
  } cases[] = {{{0, 0, 0}, 1.0f, false},
               {{0, 0, 0}, 1.5f, true},
               {{0, 0, -50}, 1.0f, true},
               {{0, 0, -102}, 1.0f, false}};
  for (const Case &c : cases)
    EXPECT_EQ(camera.isVisible(math::Sphere(c.centre, c.radius)), c.visible)
        << c.centre.z << " " << c.radius;
  // A box from z 1 to 2 is behind the camera. A box reaching down to z -1 touches the near plane.
  EXPECT_FALSE(m.isVisible(math::Vector3(-1, -1, 1), math::Vector3(1, 1, 2)));
  EXPECT_TRUE(m.isVisible(math::Vector3(-1, -1, -1), math::Vector3(1, 1, 0)));
}

TEST(CameraMatrices, OrthographicAndDegenerateVolumes) {
  Camera ortho;
  ortho.setProjection(Camera::ORTHOGRAPHIC);
  const CameraMatrices &m = ortho.matrices();
  // A sphere at x -60 with radius 10 just touches the box side at -50 and counts as hidden, while
  // a radius of 10.5 crosses it.
  expectNear(m.corner(0), -50, -50, -1);
  expectNear(m.corner(7), 50, 50, -100);
  expectNear(m.planes[2].normal, -1, 0, 0);
  EXPECT_FALSE(ortho.isSphereVisible(math::Vector3(-60, 0, -50), 10.0f));
  EXPECT_TRUE(ortho.isSphereVisible(math::Vector3(-60, 0, -50), 10.5f));

  Camera other;
  // For another projection, the projection matrix is the identity, the corners fall together and
  // plane 3 has a zero normal. Here a sphere of radius 0 is hidden, while a radius of 0.1, or a
  // box anywhere, counts as visible.
  other.setProjection(2);
  const CameraMatrices &o = other.matrices();
  EXPECT_EQ(o.projectionMatrix, math::Matrix4());
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(o.corner(i).x, o.corner(0).x);
    EXPECT_EQ(o.corner(i + 4).y, o.corner(4).y);
  }
  EXPECT_EQ(o.planes[3].normal.lengthSquared(), 0.0f);
  EXPECT_FALSE(o.isVisible(math::Sphere(math::Vector3(5, 5, 5), 0.0f)));
  EXPECT_TRUE(o.isVisible(math::Sphere(math::Vector3(5, 5, 5), 0.1f)));
  EXPECT_TRUE(o.isVisible(math::Vector3(100, 100, 100), math::Vector3(101, 101, 101)));
}

TEST(CameraMatrices, PixelMatricesFollowTheWindow) {
  // The centre of a 320 by 480 window is pixel 160, 240. A screen offset of -10 in y moves the
  // projected point to y 230, and picking at that pixel starts on the view axis.
  gltest::resetWindow(); // 320 x 480
  Camera camera;
  math::Vector2 pixel = camera.projectToPixel(math::Vector3(0, 0, -10));
  EXPECT_NEAR(pixel.x, 160.0f, 1e-4);
  EXPECT_NEAR(pixel.y, 240.0f, 1e-4);
  camera.setScreenOffset(math::Vector2(0, -10));
  pixel = camera.projectToPixel(math::Vector3(0, 0, -10));
  EXPECT_NEAR(pixel.x, 160.0f, 1e-4);
  EXPECT_NEAR(pixel.y, 230.0f, 1e-4);
  expectNear(camera.pickLineAtPixel(math::Vector2(160, 230)).start, 0, 0, -1, 1e-5f);
  // The mouse form picks under the pointer's last screen position.
  math::Vector2i saved = framework::pointerPosition();
  framework::setPointerPosition(math::Vector2i(160, 230));
  expectNear(camera.pickLineAtMouse().start, 0, 0, -1, 1e-5f);
  math::Vector3 start, end;
  camera.pickPointsAtMouse(start, end);
  expectNear(end, 0, 0, -100, 1e-3f);
  framework::setPointerPosition(saved);

  // The orientation turns the display only.
  Camera upright, turned;
  // a is copied before the host is installed. Orientation 1 changes only displayProjection: the
  // point at the right edge of the view lands at 0, -1, while every pixel matrix stays equal.
  CameraMatrices a = upright.matrices();
  TurnedHost host;
  host.turn = 1;
  video::DisplayHost::setInstance(&host);
  CameraMatrices b = turned.matrices();
  video::DisplayHost::setInstance(nullptr);
  EXPECT_EQ(a.projectionMatrix, b.projectionMatrix);
  EXPECT_FALSE(a.displayProjection == b.displayProjection);
  EXPECT_EQ(a.worldToPixel, b.worldToPixel);
  EXPECT_EQ(a.pixelToNear, b.pixelToNear);
  EXPECT_EQ(a.pixelToFar, b.pixelToFar);
  // A point at the right edge of the view lands at the top.
  math::Vector3 p = b.displayProjection.transformPoint(math::Vector3(5.7735027f, 0, -10));
  EXPECT_NEAR(p.x, 0.0f, 1e-5);
  EXPECT_NEAR(p.y, -1.0f, 1e-5);
}

TEST(CameraMatrices, EqualityAndStaleness) {
  gltest::resetWindow();
  Camera camera;
  CameraMatrices never;
  CameraMatrices built = camera.matrices();
  // A record never built differs from a built one, and two cameras with the same settings build
  // equal records.
  EXPECT_FALSE(never == built);
  Camera same;
  EXPECT_TRUE(same.matrices() == built);

  // A new viewport makes a different record, but only at the next change.
  video::Window &window = gltest::window();
  math::Rectangle half;
  half.set(0, 0, 160, 240);
  // Pushing a viewport leaves the cached record alone. setClipFar with the value it already holds,
  // 100, is enough for the rebuild to take in the half viewport.
  window.pushRawViewport(half);
  EXPECT_TRUE(camera.matrices() == built);
  camera.setClipFar(100.0f);
  EXPECT_FALSE(camera.matrices() == built);
  window.popRawViewport();

  // sized is built at 200 by 200. With no setter called after the window is resized back, the
  // cached record comes back unchanged.
  window.setSize(math::Vector2i(200, 200));
  Camera sized;
  sized.matrices();
  CameraMatrices before = sized.matrices();
  window.setSize(math::Vector2i(320, 480));
  EXPECT_TRUE(sized.matrices() == before);
}

TEST(Camera, AppliesToTheCanvas) {
  testing_support::NullCanvas canvas;
  Camera camera;
  camera.setPosition(math::Vector3(0, 0, 5));
  camera.setRotation(math::Vector3(0, 1, 0), 30.0f);
  // apply gives the canvas both camera pointers, the view matrix and the 30 degree turn. release
  // clears both pointers.
  camera.apply(canvas);
  EXPECT_EQ(canvas.camera(), &camera);
  EXPECT_EQ(canvas.projectionCamera(), &camera);
  EXPECT_EQ(canvas.cameraView().view, camera.matrices().viewMatrix);
  EXPECT_FLOAT_EQ(canvas.cameraView().angle, 30.0f);
  camera.release(canvas);
  EXPECT_EQ(canvas.camera(), nullptr);
  EXPECT_EQ(canvas.projectionCamera(), nullptr);
}

TEST(ViewTransform, MapsBothWays) {
  ViewTransform up;
  // The default transform flips y, so 3, 4 maps to 3, -4. kind 0 maps with no flip.
  math::Vector2 s = up.worldToScreen(math::Vector2(3, 4));
  EXPECT_FLOAT_EQ(s.x, 3.0f);
  EXPECT_FLOAT_EQ(s.y, -4.0f);
  math::Vector2 w = up.screenToWorld(s);
  EXPECT_FLOAT_EQ(w.y, 4.0f);

  ViewTransform same;
  same.kind = 0;
  EXPECT_FLOAT_EQ(same.worldToScreen(math::Vector2(3, 4)).y, 4.0f);
  EXPECT_FLOAT_EQ(same.screenToWorld(math::Vector2i(3, 4)).y, 4.0f);

  ViewTransform game;
  game.screenOrigin = math::Vector2(160, 240);
  game.pixelsPerWorld = math::Vector2(32, 32);
  game.worldPerPixel = math::Vector2(1.0f / 32, 1.0f / 32);
  // Through origin 160, 240 at 32 pixels per unit: x = 160 + 32 = 192 and y = 240 - 32 = 208.
  // screenToWorld uses worldPerPixel to map back, and scaleX multiplies by 32, so 2 gives 64.
  s = game.worldToScreen(math::Vector2(1, 1));
  EXPECT_FLOAT_EQ(s.x, 192.0f);
  EXPECT_FLOAT_EQ(s.y, 208.0f);
  w = game.screenToWorld(math::Vector2i(192, 208));
  EXPECT_FLOAT_EQ(w.x, 1.0f);
  EXPECT_FLOAT_EQ(w.y, 1.0f);
  EXPECT_FLOAT_EQ(game.scaleX(2.0f), 64.0f);
}

namespace {
using GLCameraTest = gltest::CanvasFixture;
}

TEST_F(GLCameraTest, CanvasLoadsTheCameraMatrices) {
  Camera camera;
  camera.setProjection(Camera::ORTHOGRAPHIC);
  // An orthographic camera turns perspective off, and the projection loaded is displayProjection,
  // not projectionMatrix. A perspective camera turns it on and loads its view matrix.
  camera.apply(*canvas);
  EXPECT_FALSE(canvas->renderState().perspective());
  EXPECT_EQ(canvas->matrix(video::Canvas::PROJECTION), camera.matrices().displayProjection);
  camera.release(*canvas);
  Camera perspective;
  perspective.setPosition(math::Vector3(1, 2, 3));
  perspective.apply(*canvas);
  EXPECT_TRUE(canvas->renderState().perspective());
  EXPECT_EQ(canvas->matrix(video::Canvas::VIEW), perspective.matrices().viewMatrix);
  perspective.release(*canvas);
  EXPECT_EQ(canvas->camera(), nullptr);
}
