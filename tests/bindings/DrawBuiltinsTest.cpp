// The drawing and coordinate builtins, called from scripts: what reaches a
// canvas that records each primitive, the pens the scripts see afterwards,
// and the conversions through a current game engine's view transform.

#include "bindings/Bindings.h"
#include "framework/GameEngine.h"
#include "support/BuiltinCases.h"
#include "support/FakeWindow.h"
#include "support/RecordingCanvas.h"
#include "video/Canvas.h"
#include "video/RenderKeywords.h"
#include "video/Window.h"

using quiptest::BuiltinCase;
using testing_support::DrawnPrimitive;

namespace {

class DrawTest : public quiptest::BuiltinTest {
protected:
  // The recording canvas replaces the current canvas with fresh matrices. The previous canvas is
  // kept so the destructor can restore it for later tests.
  DrawTest() {
    bindings::registerFrameworkBuiltins(manager.builtins(), false);
    previous = video::Canvas::instance();
    canvas.resetMatrices();
    video::Canvas::setInstance(&canvas);
  }
  ~DrawTest() override { video::Canvas::setInstance(previous); }

  // The top value that the script leaves.
  quip::Token result(const wchar_t *text) {
    // An empty stack yields a default Token, which the callers' isDictionary checks reject.
    quip::Interpreter *interpreter = start(text);
    quip::Token top;
    if (interpreter->stackSize() > 0)
      interpreter->pop(top);
    return top;
  }

  static void expectPoint(const math::Vector3 &p, float x, float y) {
    EXPECT_FLOAT_EQ(p.x, x);
    EXPECT_FLOAT_EQ(p.y, y);
  }

  // The canvas keeps each primitive drawn while it is current, in order.
  testing_support::RecordingCanvas canvas;
  video::Canvas *previous = nullptr;
};

TEST_F(DrawTest, ArgumentsAndPensThatFailDrawNothing) {
  static const std::string penOnTop =
      typeCheck("builtin_fillRect", "pen", "1", "number", "dictionary");
  static const std::string symbolUnder =
      typeCheck("builtin_fillRect", "height", "'s'", "symbol", "number");
  static const std::string angle =
      typeCheck("builtin_rotateMatrix", "angle", "'a'", "symbol", "number");
  static const std::string bb =
      typeCheck("builtin_drawBillboard", "bb", "2", "number", "dictionary");
  // For "9 (x: 0) strokeRect", the pen and then 9 are popped, and the third argument underflows.
  // In every case nothing is drawn, and the pen is checked for x, y, color and lineWidth in turn.
  static const BuiltinCase cases[] = {
      {L"1 fillRect", "", penOnTop.c_str()},
      // Both the pen and the symbol are consumed; the width stays.
      {L"5 s: (x: 0 y: 0 color: [1 1 1 1]) fillRect", "5", symbolUnder.c_str()},
      {L"9 (x: 0) strokeRect", "", "builtin_strokeRect: stack underflow"},
      {L"a: rotateMatrix", "", angle.c_str()},
      {L"2 (x: 0 y: 0) drawBillboard", "", bb.c_str()},
      {L"1 2 (y: 0 color: [1 1 1 1]) fillRect", "", "builtin_fillRect: the pen has no \"x\""},
      {L"1 2 (x: 0 y: \"0\" color: [1 1 1 1]) fillRect", "",
       "builtin_fillRect: the pen's \"y\" is not a number"},
      {L"1 2 (x: 0 y: 0) fillRect", "", "builtin_fillRect: the pen has no \"color\""},
      {L"1 2 (x: 0 y: 0 color: [1 1 1]) fillRect", "",
       "builtin_fillRect: the pen's \"color\" is not an array of four numbers"},
      {L"1 2 (x: 0 y: 0 color: red:) fillRect", "",
       "builtin_fillRect: the pen's \"color\" is not an array of four numbers"},
      {L"1 2 (x: 0 y: 0 color: [1 1 1 1]) strokeRect", "",
       "builtin_strokeRect: the pen has no \"lineWidth\""},
      {L"(y: 1) (x: 0) drawBillboard", "", "builtin_drawBillboard: the pen has no \"y\""},
  };
  CHECK_CASES(cases);
  // No failing call reached the canvas.
  EXPECT_TRUE(canvas.drawn.empty());

  // A pen that cannot draw is not moved.
  quip::Token pen =
      result(L"p: (x: 1 y: 2 color: [1 1 1 1] lineWidth: w:) def 5 6 p lineto 1 1 p rlineto p");
  ASSERT_TRUE(pen.isDictionary());
  EXPECT_EQ(pen.dictionary().lookup(Symbol::intern(L"x"))->number(), 1.0f);
  EXPECT_EQ(pen.dictionary().lookup(Symbol::intern(L"y"))->number(), 2.0f);
  EXPECT_TRUE(canvas.drawn.empty());
}

// A NaN or an infinity anywhere in a place, size, width or angle would
// spoil the frame: the call fails naming it, draws nothing and changes no
// matrix.
TEST_F(DrawTest, NumbersThatAreNotFiniteDrawNothing) {
  // 0 0 / gives NaN (printed -nan), 1 0 / gives inf and -1 0 / gives -inf. In "1 1 0 / ...
  // strokeRect" the width 1 is left on the stack.
  static const BuiltinCase cases[] = {
      {L"0 0 / 2 (x: 0 y: 0 color: [1 1 1 1]) fillRect", "",
       "builtin_fillRect: Argument 'width' (-nan) is not a finite number."},
      {L"1 1 0 / (x: 0 y: 0 color: [1 1 1 1] lineWidth: 1) strokeRect", "1",
       "builtin_strokeRect: Argument 'height' (inf) is not a finite number."},
      {L"1 2 (x: 0 0 / y: 0 color: [1 1 1 1]) fillRect", "",
       "builtin_fillRect: Argument 'x' (-nan) is not a finite number."},
      {L"1 2 (x: 0 y: 0 color: [1 1 1 1] lineWidth: 1 0 /) strokeRect", "",
       "builtin_strokeRect: Argument 'lineWidth' (inf) is not a finite number."},
      {L"5 -1 0 / (x: 0 y: 0 color: [1 1 1 1] lineWidth: 1) lineto", "5",
       "builtin_lineto: Argument 'newy' (-inf) is not a finite number."},
      // Finite steps that overflow from a finite place.
      {L"300000000000000000000000000000000000000 0"
       L" (x: 300000000000000000000000000000000000000 y: 0 color: [1 1 1 1] lineWidth: 1)"
       L" rlineto",
       "", "builtin_rlineto: Argument 'x + dx' (inf) is not a finite number."},
      {L"(texture: solid:) (x: 0 y: 1 0 /) drawBillboard", "",
       "builtin_drawBillboard: Argument 'y' (inf) is not a finite number."},
      {L"0 0 / 1 translateMatrix", "",
       "builtin_translateMatrix: Argument 'x' (-nan) is not a finite number."},
      {L"1 1 0 / scaleMatrix", "1",
       "builtin_scaleMatrix: Argument 'y' (inf) is not a finite number."},
      {L"-1 0 / rotateMatrix", "",
       "builtin_rotateMatrix: Argument 'angle' (-inf) is not a finite number."},
  };
  // The top matrix is saved so that no failing transform call can leave it changed.
  const math::Matrix4 before = canvas.currentMatrixStack().top();
  CHECK_CASES(cases);
  EXPECT_TRUE(canvas.drawn.empty());
  EXPECT_EQ(canvas.currentMatrixStack().top(), before);
}

TEST_F(DrawTest, RectanglesTakeThePensPlaceAndColour) {
  // A 30 x 40 fill at (10, 20) spans x 10..40 and y 20..60, so vertex 0 is (10, 60) and vertex 3
  // is (40, 20). An alpha of 0.5 gives 127.5 of 255, so 128 is allowed within 1.
  EXPECT_EQ(run(L"30 40 (x: 10 y: 20 color: [1 0 0 0.5]) fillRect").errors, "");
  ASSERT_EQ(canvas.drawn.size(), 1u);
  const DrawnPrimitive &fill = canvas.drawn[0];
  ASSERT_EQ(fill.vertexCount(), 4);
  expectPoint(fill.position(0), 10, 60);
  expectPoint(fill.position(3), 40, 20);
  EXPECT_EQ(fill.color(0).r, 255);
  EXPECT_EQ(fill.color(0).g, 0);
  EXPECT_NEAR(fill.color(0).a, 128, 1);
  EXPECT_EQ(fill.blendMode, video::BLEND_NORMAL);

  // The outline: four lines round the rectangle, lineWidth wide.
  canvas.drawn.clear();
  // Four separate primitives are drawn, one per side. Every vertex takes the green of the pen's
  // colour.
  EXPECT_EQ(run(L"30 40 (x: 10 y: 20 color: [0 1 0 1] lineWidth: 2) strokeRect").errors, "");
  ASSERT_EQ(canvas.drawn.size(), 4u);
  float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
  for (const DrawnPrimitive &line : canvas.drawn)
    for (int i = 0; i < line.vertexCount(); ++i) {
      left = std::min(left, line.position(i).x);
      right = std::max(right, line.position(i).x);
      bottom = std::min(bottom, line.position(i).y);
      top = std::max(top, line.position(i).y);
      EXPECT_EQ(line.color(i).g, 255);
    }
  // Line middles half a width outside the rectangle, each 2 x width across.
  EXPECT_FLOAT_EQ(left, 10 - 1 - 2);
  EXPECT_FLOAT_EQ(right, 40 + 1 + 2);
  EXPECT_FLOAT_EQ(bottom, 20 - 1 - 2);
  EXPECT_FLOAT_EQ(top, 60 + 1 + 2);
}

// The middle of a line's strip at one end: its first or last pair.
math::Vector3 lineEnd(const DrawnPrimitive &line, bool last) {
  // A line is drawn as a four-vertex strip whose pairs (0, 1) and (2, 3) lie across its ends. A
  // pair's midpoint is the centre of that end.
  int i = last ? 2 : 0;
  return (line.position(i) + line.position(i + 1)) * 0.5f;
}

TEST_F(DrawTest, LinesMoveThePenTheScriptSees) {
  // From (10, 10) the pen goes to (50, 10), then to (50, 80). Each lineto stores its end in p, so
  // the second line starts there.
  quip::Token pen = result(L"p: (x: 10 y: 10 color: [1 1 1 1] lineWidth: 1) def "
                           L"50 10 p lineto 50 80 p lineto p");
  ASSERT_EQ(canvas.drawn.size(), 2u);
  expectPoint(lineEnd(canvas.drawn[0], false), 10, 10);
  expectPoint(lineEnd(canvas.drawn[0], true), 50, 10);
  // The second line starts where the first ended.
  expectPoint(lineEnd(canvas.drawn[1], false), 50, 10);
  expectPoint(lineEnd(canvas.drawn[1], true), 50, 80);
  ASSERT_TRUE(pen.isDictionary());
  EXPECT_EQ(pen.dictionary().lookup(Symbol::intern(L"x"))->number(), 50.0f);
  EXPECT_EQ(pen.dictionary().lookup(Symbol::intern(L"y"))->number(), 80.0f);

  // Relative: sums stored; a move by nothing draws a point-long line in place.
  canvas.drawn.clear();
  // 1.5 + 2 = 3.5 and 2 - 1 = 1. The second rlineto by 0 0 draws a zero-length line at (3.5, 1).
  EXPECT_EQ(eval(L"p: (x: 1.5 y: 2 color: [1 1 1 1] lineWidth: 1) def "
                 L"2 -1 p rlineto 0 0 p rlineto p x: lookup p y: lookup"),
            "3.5 1");
  ASSERT_EQ(canvas.drawn.size(), 2u);
  expectPoint(lineEnd(canvas.drawn[0], true), 3.5f, 1);
  expectPoint(lineEnd(canvas.drawn[1], false), 3.5f, 1);
  expectPoint(lineEnd(canvas.drawn[1], true), 3.5f, 1);
}

TEST_F(DrawTest, TheMatrixStackAroundADrawing) {
  const math::Matrix4 before = canvas.matrix(video::Canvas::MODEL);
  // The last transform given acts on points first: rotate, then scale, then translate. popMatrix
  // restores the model matrix saved by pushMatrix.
  EXPECT_EQ(run(L"pushMatrix 100 50 translateMatrix 2 3 scaleMatrix 90 rotateMatrix "
                L"1 1 (x: 1 y: 0 color: [1 1 1 1]) fillRect popMatrix")
                .errors,
            "");
  ASSERT_EQ(canvas.drawn.size(), 1u);
  // (1, 0) turned 90 degrees about -z is (0, -1), scaled to (0, -3), moved.
  math::Vector3 corner = canvas.drawn[0].placed(1);
  EXPECT_NEAR(corner.x, 100.0f, 1e-4f);
  EXPECT_NEAR(corner.y, 47.0f, 1e-4f);
  EXPECT_EQ(canvas.matrix(video::Canvas::MODEL), before);

  // A pop of the last matrix is ignored, and drawing goes on.
  EXPECT_EQ(run(L"popMatrix popMatrix 7").stack, "7");
  EXPECT_EQ(canvas.currentMatrixStack().size(), 1u);
  EXPECT_EQ(canvas.matrix(video::Canvas::MODEL), before);
}

TEST_F(DrawTest, WithoutACanvasNothingBreaks) {
  // Without a canvas, push and pop quietly do nothing, while drawing and transforms report that
  // there is no canvas. The destructor restores the saved canvas.
  video::Canvas::setInstance(nullptr);
  static const BuiltinCase cases[] = {
      {L"pushMatrix popMatrix 1", "1", ""},
      {L"1 1 (x: 0 y: 0 color: [1 1 1 1]) fillRect", "", "builtin_fillRect: no canvas to draw on"},
      {L"1 2 translateMatrix", "", "builtin_translateMatrix: no canvas to draw on"},
  };
  CHECK_CASES(cases);
}

// Coordinates: a 320 x 480 window and, where needed, a current engine.
class CoordinateTest : public quiptest::BuiltinTest {
protected:
  // The fake window becomes current for the test. The destructor deletes any current engine, so
  // the next test starts with none.
  CoordinateTest() : window(320, 480) {
    bindings::registerFrameworkBuiltins(manager.builtins(), false);
    previous = video::Window::instance();
    video::Window::setInstance(&window);
  }
  ~CoordinateTest() override {
    framework::GameEngine::deleteCurrent();
    video::Window::setInstance(previous);
  }

  testing_support::FakeWindow window;
  video::Window *previous = nullptr;
};

TEST_F(CoordinateTest, OnScreenIncludesBothBounds) {
  // Both bounds count as on screen: 0 and 320 across, 0 and 480 down. Just past either bound is
  // off.
  static const BuiltinCase cases[] = {
      {L"0 0 isOnScreen", "'true'", ""},       {L"320 480 isOnScreen", "'true'", ""},
      {L"160.5 0 isOnScreen", "'true'", ""},   {L"-0.01 10 isOnScreen", "'false'", ""},
      {L"10 480.5 isOnScreen", "'false'", ""},
  };
  CHECK_CASES(cases);
}

TEST_F(CoordinateTest, CoordinatesThatAreNotFiniteFail) {
  // With an engine current, the finite check is the one that fails.
  framework::GameEngine::setCurrent(new framework::NullEngine);
  static const BuiltinCase cases[] = {
      {L"0 0 / 1 isOnScreen", "",
       "builtin_isOnScreen: Argument 'screenX' (-nan) is not a finite number."},
      {L"1 1 0 / toWorld", "1",
       "builtin_toWorld: Argument 'screenY' (inf) is not a finite number."},
      {L"-1 0 / 2 toScreen", "",
       "builtin_toScreen: Argument 'worldX' (-inf) is not a finite number."},
  };
  CHECK_CASES(cases);
}

TEST_F(CoordinateTest, ConversionsGoThroughTheEnginesTransform) {
  static const std::string worldY =
      typeCheck("builtin_toScreen", "worldY", "'y'", "symbol", "number");
  // "1 y: toScreen" reports the type error rather than the missing engine, so the arguments are
  // checked before the engine, and the 1 remains.
  static const BuiltinCase noEngine[] = {
      {L"10 20 toScreen", "", "builtin_toScreen: no game engine is current"},
      {L"10 20 toWorld", "", "builtin_toWorld: no game engine is current"},
      {L"1 y: toScreen", "1", worldY.c_str()},
  };
  CHECK_CASES(noEngine);

  framework::GameEngine::setCurrent(new framework::NullEngine);
  // Screen points are truncated toward zero before conversion: 10.9 becomes 10, and -0.5 becomes
  // 0, giving 0 -3. World points are not truncated.
  static const BuiltinCase cases[] = {
      // A new transform mirrors y about the screen origin.
      {L"10 20 toScreen", "10 -20", ""},
      {L"10 -20 toWorld", "10 20", ""},
      // The screen point is truncated to whole pixels first.
      {L"10.9 20.9 toWorld", "10 -20", ""},
      {L"-0.5 3 toWorld", "0 -3", ""},
      {L"1.25 2.5 toScreen", "1.25 -2.5", ""},
  };
  CHECK_CASES(cases);

  // With origin (160, 240) and 2 pixels per world unit, world (1, 1) maps to 160 + 2 = 162 and 240
  // - 2 = 238.
  ViewTransform &view = framework::GameEngine::current()->viewTransform();
  view.screenOrigin = math::Vector2(160, 240);
  view.worldPerPixel = math::Vector2(0.5f, 0.5f);
  view.pixelsPerWorld = math::Vector2(2, 2);
  static const BuiltinCase scaled[] = {
      {L"1 1 toScreen", "162 238", ""},
      // Back only up to the whole pixel.
      {L"1.3 1 toScreen toWorld", "1 1", ""},
  };
  CHECK_CASES(scaled);
}

} // namespace
