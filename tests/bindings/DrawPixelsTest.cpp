// What a script's drawing builtins put on a real OpenGL ES 1.1 screen, read
// back pixel by pixel: two rectangles, an outline, a polyline of two lines
// and a billboard of the data tree's "solid" texture. Needs the generated
// texture file (tools/texpack data/textures.! data).

#include "bindings/Bindings.h"
#include "support/BuiltinCases.h"
#include "support/FrameworkTestSupport.h"
#include "support/GLFixture.h"

#include <cstdlib>
#include <unistd.h>

namespace {

class DrawPixelsTest : public quiptest::BuiltinTest {
protected:
  DrawPixelsTest() {
    framework = new testing_support::TestFramework;
    Framework::setInstance(framework);
    gltest::resetWindow();
    log = testing_support::loadDataTree(CorvaneDatabase::LOAD_TEXTURES |
                                        CorvaneDatabase::LOAD_BILLBOARDS);
    bindings::registerFrameworkBuiltins(manager.builtins(), false);
  }
  ~DrawPixelsTest() override {
    gltest::plainState();
    testing_support::tearDownFramework();
  }

  static void expectPixel(int x, int y, int r, int g, int b) {
    gltest::Rgba p = gltest::glPixel(x, y);
    const int tolerance = 40;
    EXPECT_TRUE(std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
                std::abs(p.b - b) <= tolerance)
        << "at " << x << "," << y << ": " << p.r << " " << p.g << " " << p.b;
  }

  testing_support::TestFramework *framework = nullptr;
  std::string log;
};

TEST_F(DrawPixelsTest, TheScriptsDrawingShowsOnTheScreen) {
  ASSERT_EQ(access(CORVANE_SOURCE_DIR "/data/ship/mediaPalm/textures.dat", R_OK), 0)
      << "made by tools/texpack (./test.sh runs it)";
  video::OpenGLCanvas &canvas = gltest::clearedScreen();
  EXPECT_EQ(run(L"40 30 (x: 20 y: 400 color: [1 0 0 1]) fillRect "
                L"50 40 (x: 200 y: 380 color: [0 0 1 1]) fillRect "
                L"80 60 (x: 40 y: 200 color: [1 1 0 1] lineWidth: 2) strokeRect "
                L"p: (x: 200 y: 100 color: [0 1 1 1] lineWidth: 2) def "
                L"280 100 p lineto 280 180 p lineto "
                L"(texture: solid: size: [32 32] position: [100 80]) (x: 10 y: 10) drawBillboard")
                .errors,
            "");
  canvas.flush();

  // The rectangles, inside and just outside.
  expectPixel(40, 415, 255, 0, 0);
  expectPixel(40, 435, 0, 0, 0);
  expectPixel(225, 400, 0, 0, 255);
  expectPixel(255, 400, 0, 0, 0);
  // The outline's four sides, half a line width outside; its inside empty.
  expectPixel(39, 230, 255, 255, 0);
  expectPixel(121, 230, 255, 255, 0);
  expectPixel(80, 199, 255, 255, 0);
  expectPixel(80, 261, 255, 255, 0);
  expectPixel(80, 230, 0, 0, 0);
  // The second line starts where the first ended, not back at the start.
  expectPixel(240, 100, 0, 255, 255);
  expectPixel(280, 140, 0, 255, 255);
  expectPixel(240, 140, 0, 0, 0);
  // The billboard at bb's position, not at the pen.
  expectPixel(100, 80, 40, 200, 90);
  expectPixel(10, 10, 0, 0, 0);
}

} // namespace
