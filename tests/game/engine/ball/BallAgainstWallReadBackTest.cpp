// The ball resting against a wall, drawn on a real GLES 1.1 context with the
// data tree's generated pictures and read back: its look stops where the
// wall's white border begins, whichever way it is turned. Needs the
// generated data (texpack, skeletonc) and the level writer's wall records.

#include "LevelText.h"
#include "LevelWriter.h"
#include "support/FrameworkTestSupport.h"

#include "file/BufferBinary.h"
#include "support/GLFixture.h"
#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/level/Level.h"

#include <cmath>
#include <string>

namespace {

class BallAgainstWallReadBack : public testing_support::FrameworkTest {
protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    gltest::resetWindow();
    testing_support::loadDataTree(CorvaneDatabase::LOAD_TEXTURES |
                                  CorvaneDatabase::LOAD_BILLBOARDS |
                                  CorvaneDatabase::LOAD_SKELETONS);
  }
};

bool isWhite(const gltest::Rgba &c) { return c.r > 235 && c.g > 235 && c.b > 235; }

} // namespace

// The ball in the room's right column touches the right wall. Far below it
// the wall's border shows alone; in every row the ball spans, the border's
// pixels stay white, for the plain look and the carried bomb, turned to
// each of eight headings.
TEST_F(BallAgainstWallReadBack, TheBallsLookStopsAtTheWallsBorder) {
  levelwriter::LevelPlan plan;
  std::string error;
  file::BufferBinary bytes;
  ASSERT_TRUE(levelwriter::readDescription(
      "interior interiorSand\nbackground backgroundBlack\nball 4 1\n"
      "map -4 4\nb........\n.........\n.........\n.........\n.........\n.........\n"
      ".........\n.........\n.........\nend\n",
      plan, error))
      << error;
  ASSERT_TRUE(levelwriter::levelFile(plan, bytes, error)) << error;
  for (unsigned power : {unsigned(Ball::NO_POWER), unsigned(Ball::BOMB)})
    for (int k = 0; k < 8; ++k) {
      SCOPED_TRACE(testing::Message() << (power == Ball::BOMB ? "the bomb" : "the plain look")
                                      << ", heading " << k * 45 << " degrees");
      video::OpenGLCanvas &canvas = gltest::clearedScreen();
      Level level(nullptr);
      bytes.seek(0);
      ASSERT_TRUE(level.load(bytes));
      Ball &ball = level.ball();
      ball.setState(Ball::PLAYING);
      if (power != Ball::NO_POWER)
        ball.setPower(power);
      // Rolled in from the heading's opposite side to its place.
      const math::Vector3 at(level.ballStart().x, level.ballStart().y, 0.0f);
      const float a = float(k) * float(M_PI) / 4.0f;
      ball.setPosition(at - math::Vector3(std::sin(a), std::cos(a), 0.0f) * 0.1f);
      ball.update(0.001f);
      ball.setPosition(at);
      ball.update(0.001f);

      canvas.clear(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH);
      canvas.pushVertexDimensionOverride(true);
      level.camera().apply(canvas);
      level.renderFloors(canvas);
      level.renderObjects(canvas);
      canvas.flush();
      const math::Vector2 centre = level.camera().projectToPixel(at);
      const float radius =
          level.camera().projectToPixel(at + math::Vector3(0.5f * ball.diameter(), 0, 0)).x -
          centre.x;
      ASSERT_GT(radius, 5.0f);
      // The border across the row three cells below the ball.
      const int below =
          int(std::lround(level.camera().projectToPixel(at - math::Vector3(0, 9.0f, 0)).y));
      int first = -1, last = -1;
      for (int x = int(centre.x); x < 320; ++x)
        if (isWhite(gltest::glPixel(x, below))) {
          first = first < 0 ? x : first;
          last = x;
        } else if (first >= 0) {
          break;
        }
      ASSERT_GE(first, 0) << "no border beside the ball";
      int covered = 0;
      for (int y = int(centre.y - radius) - 1; y <= int(centre.y + radius) + 1; ++y)
        for (int x = first; x <= last; ++x)
          covered += isWhite(gltest::glPixel(x, y)) ? 0 : 1;
      EXPECT_EQ(covered, 0) << "border pixels " << first << " to " << last
                            << " covered beside the ball, whose edge is at " << centre.x + radius;
      level.camera().release(canvas);
      canvas.popVertexDimensionOverride();
    }
}
