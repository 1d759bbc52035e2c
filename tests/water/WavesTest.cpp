// The wave surface: wave and ripple heights, the update's steps, placing the
// grid for a camera, its guarded resolutions, and drawing it in the
// headless GLES 1.1 context.

#include "water/Waves.h"

#include "camera/Camera.h"
#include "quip/Array.h"
#include "quip/Dictionary.h"
#include "quip/Token.h"
#include "support/BlueWaves.h"
#include "support/GLFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

quip::Dictionary resolutionOf(float rows, float columns) {
  quip::Dictionary d;
  quip::Array size(2);
  size.set(quip::Token(rows), 0);
  size.set(quip::Token(columns), 1);
  d.set(Symbol::intern(L"resolution"), quip::Token(size, false));
  return d;
}

std::string captured(const std::function<void()> &run) {
  testing::internal::CaptureStderr();
  run();
  return testing::internal::GetCapturedStderr();
}

// A camera at the eye looking down at the angle (degrees) along -z.
void place(Camera &camera, const math::Vector3 &eye, float pitch) {
  camera.setPosition(eye);
  camera.setRotation(math::Vector3(1, 0, 0), pitch);
  camera.setClipFar(200.0f);
}

} // namespace

TEST(WavesHeights, WavesAndRipplesByHand) {
  struct Case {
    const char *what;
    water::Wave wave;
    double time;
    math::Vector2 point;
    float height;
  };
  water::Wave ridge;
  ridge.amplitude = 2.0f;
  ridge.wavelength = 0.5f;
  ridge.direction = math::Vector2(1, 0);
  water::Wave rings = ridge;
  rings.positional = true;
  rings.position = math::Vector2(3, 4);
  rings.speed = 1.0f;
  water::Wave moving = ridge;
  moving.speed = 1.0f;
  const Case cases[] = {
      {"a ridge across x", ridge, 0.0f, {1.0f, 0.0f}, 2.0f * std::sin(0.5f)},
      {"the same along z", ridge, 0.0f, {1.0f, 9.0f}, 2.0f * std::sin(0.5f)},
      {"speed 0 stands still", ridge, 7.0f, {1.0f, 0.0f}, 2.0f * std::sin(0.5f)},
      {"rings round their centre", rings, 1.0f, {0.0f, 0.0f}, 2.0f * std::sin(1.0f + 2.5f)},
      // Shown for days, the water still moves between frames.
      {"a clock days along",
       moving,
       16777216.25,
       {1.0f, 0.0f},
       float(2.0 * std::sin(16777216.25 + 0.5))},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(c.wave.heightAt(c.point, c.time), c.height, 1e-5f);
  }

  water::Ripple ripple(2.0f, 1.0f, 1.0f, 1.0f, math::Vector2(0, 0));
  ripple.age = 1.0f;
  ripple.radius = 1.0f;
  EXPECT_NEAR(ripple.heightAt(math::Vector2(0.5f, 0)), std::sin(1.5f) * 0.5f, 1e-5f);
  EXPECT_EQ(ripple.heightAt(math::Vector2(1.5f, 0)), 0.0f); // beyond its radius
  ripple.age = 2.0f;
  EXPECT_EQ(ripple.heightAt(math::Vector2(0.5f, 0)), 0.0f); // at its lifetime
}

TEST(WavesUpdate, NothingMovesUntilPlacedAndRipplesGoOnlyPastTheirLifetime) {
  gltest::canvas();
  water::Waves waves;
  waves.setResolution(4, 4);
  waves.screenBounds = math::Rectangle();
  waves.screenBounds.width = 320;
  waves.screenBounds.height = 480;
  waves.waterLevel = 1.0f;
  waves.heightScale = 2.0f;
  water::Ripple *first = new water::Ripple(1.0f, 1.0f, 1.0f, 0.0f, math::Vector2());
  water::Ripple *second = new water::Ripple(5.0f, 1.0f, 1.0f, 0.0f, math::Vector2());
  waves.addRipple(first);
  waves.addRipple(second);
  waves.update(0.5f);
  EXPECT_EQ(waves.positionAt(1, 1).y, 0.0f); // not placed: heights untouched
  EXPECT_EQ(first->age, 0.0f);               // nor do the ripples age
  EXPECT_FLOAT_EQ(waves.time, 0.5f);

  Camera camera;
  place(camera, math::Vector3(0, 10, 0), -30);
  waves.placeGrid(camera);
  EXPECT_FLOAT_EQ(waves.positionAt(1, 1).y, 2.0f); // the level times the scale
  waves.update(1.0f);                              // the first at its lifetime: kept
  EXPECT_EQ(waves.rippleCount(), 2u);
  waves.update(0.25f); // past it: the last moves into its place
  ASSERT_EQ(waves.rippleCount(), 1u);
  EXPECT_EQ(&waves.ripple(0), second);
  EXPECT_FLOAT_EQ(waves.heightAt(math::Vector3(100, 0, 100)), 2.0f);

  waves.time = 16777216.0;
  waves.update(1.0f / 30.0f);
  EXPECT_GT(waves.time, 16777216.0);
}

TEST(WavesPlacing, TheGridFollowsTheCameraOnceItChanges) {
  gltest::canvas();
  water::Waves waves;
  waves.setResolution(5, 6);
  waves.screenBounds.width = 320;
  waves.screenBounds.height = 480;
  Camera camera;
  place(camera, math::Vector3(0, 10, 0), -30);
  waves.placeGrid(camera);
  ASSERT_TRUE(waves.placedFor(camera.matrices()));
  // On the water plane below the camera and ahead of it.
  EXPECT_NEAR(waves.positionAt(2, 0).y, 0.0f, 1e-4f);
  EXPECT_LT(waves.positionAt(2, 0).z, 0.0f);
  EXPECT_EQ(waves.alphaAt(2, 5), 0.0f); // the horizon column
  // The same camera: nothing is placed again.
  waves.setVertex(2, 0, math::Vector3(9, 9, 9), math::Vector2(), 0.5f);
  waves.placeGrid(camera);
  EXPECT_EQ(waves.positionAt(2, 0), math::Vector3(9, 9, 9));
  // A moved camera places it again.
  place(camera, math::Vector3(0, 12, 0), -30);
  waves.placeGrid(camera);
  EXPECT_NEAR(waves.positionAt(2, 0).y, 0.0f, 1e-4f);

  // Without the Fresnel term every vertex on the plane but the last column
  // is opaque.
  waves.fresnelTransparency = false;
  place(camera, math::Vector3(0, 11, 0), -30);
  waves.placeGrid(camera);
  for (uint32_t i = 0; i < 5; ++i)
    for (uint32_t j = 0; j < 6; ++j) {
      SCOPED_TRACE(i * 10 + j);
      EXPECT_EQ(waves.alphaAt(i, j), j == 5 ? 0.0f : 1.0f);
    }

  // The eye under the water: from the bounds' top edge down to the horizon,
  // which lies below the camera's middle when it looks up at the surface.
  place(camera, math::Vector3(0, -5, 0), 30);
  waves.placeGrid(camera);
  float startY = camera.projectToPixel(waves.positionAt(2, 0)).y;
  EXPECT_NEAR(startY, 480.0f, 1.0f);
  EXPECT_NEAR(waves.positionAt(2, 0).y, 0.0f, 1e-4f);
  float lastY = camera.projectToPixel(waves.positionAt(2, 4)).y;
  EXPECT_LT(lastY, startY);
}

TEST(WavesPlacing, ResolutionsThatCannotMakeAGridAreRefused) {
  gltest::canvas();
  struct Case {
    const char *what;
    float rows, columns;
    uint32_t keptRows;
  };
  const Case cases[] = {
      {"below 2 x 2: kept, never placed", 1, 5, 1},
      {"negative", -3, 4, 0},
      {"beyond 65,536 vertices", 300, 300, 0},
      {"wrapping 32 bits", 65536, 65537, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    water::Waves waves;
    waves.read(nullptr, resolutionOf(8, 8));
    std::string err = captured([&] { waves.read(nullptr, resolutionOf(c.rows, c.columns)); });
    EXPECT_NE(err.find("WARNING"), std::string::npos) << err;
    EXPECT_EQ(waves.rows(), c.keptRows);
    Camera camera;
    place(camera, math::Vector3(0, 10, 0), -30);
    waves.placeGrid(camera); // no division by zero, no grid
    waves.update(0.1f);
  }
  // Read again: new tables of the new size, nothing of the old.
  water::Waves waves;
  waves.read(nullptr, resolutionOf(8, 8));
  waves.setVertex(7, 7, math::Vector3(1, 2, 3), math::Vector2(), 0.5f);
  waves.read(nullptr, resolutionOf(3, 2));
  EXPECT_EQ(waves.rows(), 3u);
  EXPECT_EQ(waves.columns(), 2u);
  EXPECT_EQ(waves.positionAt(2, 1), math::Vector3());
}

TEST(WavesDraw, TheSurfaceShowsUnderTheCameraAndMovesBetweenFrames) {
  video::OpenGLCanvas &canvas = gltest::clearedScreen();
  canvas.clear(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH);
  water::Waves waves;
  watertest::makeBlueWaves(waves);
  Camera camera;
  place(camera, math::Vector3(0, 6, 10), -30);

  // A red floor at the water level under the surface: the troughs show it.
  auto frame = [&] {
    canvas.setClearColor(math::Color::black);
    canvas.clear(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH);
    camera.apply(canvas);
    const math::Color floor(1.0f, 0.0f, 0.0f, 1.0f);
    const math::Vector3 a(-100, -0.05f, -100), b(100, -0.05f, -100), c(100, -0.05f, 100),
        d(-100, -0.05f, 100);
    canvas.drawTriangle(a, b, c, floor);
    canvas.drawTriangle(a, c, d, floor);
    waves.render(canvas);
    canvas.flush();
    camera.release(canvas);
    std::vector<unsigned char> pixels(320 * 480 * 4);
    glReadPixels(0, 0, 320, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  };
  std::vector<unsigned char> first = frame();
  waves.update(0.4f);
  std::vector<unsigned char> second = frame();
  int blue = 0, red = 0, changed = 0;
  for (size_t k = 0; k < first.size(); k += 4) {
    blue += first[k + 2] > 150 && first[k] < 80 ? 1 : 0;
    red += first[k] > 150 && first[k + 2] < 80 ? 1 : 0;
    changed += first[k] != second[k] || first[k + 2] != second[k + 2] ? 1 : 0;
  }
  EXPECT_GT(blue, 1000);
  EXPECT_GT(red, 1000);
  EXPECT_GT(changed, 500);
}
