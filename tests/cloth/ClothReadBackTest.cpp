// A flag drawn lit under a real GLES 1.1 context and read back.

#include "camera/Camera.h"
#include "cloth/Cloth.h"
#include "support/GLFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct ClothReadBack : gltest::CanvasFixture {
  void TearDown() override {
    if (canvas->camera())
      canvas->clearCamera();
    canvas->resetMatrices();
    gltest::CanvasFixture::TearDown();
  }
  void draw(cloth::Cloth &flag, Camera &camera) {
    canvas->clear(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH);
    camera.apply(*canvas);
    flag.render(*canvas);
    canvas->flush();
  }
  // The sum of the colours along the window's middle row.
  static long rowSum() {
    long sum = 0;
    for (int x = 0; x < 320; x += 2) {
      gltest::Rgba p = gltest::glPixel(x, 240);
      sum += p.r + 3 * p.g + 7 * p.b;
    }
    return sum;
  }
};

TEST_F(ClothReadBack, TheFlagShowsItsLitColourAndMovesAsItBlows) {
  // 8 x 6 from the pole at the origin, facing +z once stepped; the light
  // stands in front of it, so it is lit fully.
  cloth::Cloth flag(8, 6, math::Vector3(1, 1, 1));
  flag.setColor(math::Color(0.4f, 0.2f, 0.1f, 1.0f));
  flag.lightVector = math::Vector3(0, 0, 10);
  flag.windForceX = flag.windForceY = flag.windForceZ = quip::Range(0, 0);
  // A gust every update, from the first on.
  flag.windDelayRange = quip::Range(0, 0);
  flag.update(1.0f / 30.0f);
  Camera camera;
  camera.setPosition(math::Vector3(3.5f, -2.5f, 12));
  draw(flag, camera);
  // The colour times GL's scene ambient (0.2), the light's ambient (0.6)
  // and its full diffuse (1): 1.8 times the colour.
  gltest::Rgba p = gltest::glPixel(160, 240);
  EXPECT_NEAR(p.r, 184, 4);
  EXPECT_NEAR(p.g, 92, 4);
  EXPECT_NEAR(p.b, 46, 4);
  long still = rowSum();

  // With a light behind it only the ambient parts are left.
  flag.lightVector = math::Vector3(0, 0, -10);
  draw(flag, camera);
  p = gltest::glPixel(160, 240);
  EXPECT_NEAR(p.r, 82, 4);

  // A steady wind along z: the next frames differ.
  flag.lightVector = math::Vector3(0, 0, 10);
  flag.windForceZ = quip::Range(-30, -30);
  flag.windLifespan = quip::Range(5, 5);
  for (int i = 0; i < 10; ++i)
    flag.update(1.0f / 30.0f);
  draw(flag, camera);
  long blown = rowSum();
  EXPECT_NE(blown, still);
  for (int i = 0; i < 10; ++i)
    flag.update(1.0f / 30.0f);
  draw(flag, camera);
  EXPECT_NE(rowSum(), blown);
}

} // namespace
