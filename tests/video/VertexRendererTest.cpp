/*
 * Tests of the OpenGL vertex renderer on a live canvas: begin opens a primitive, texCoord and
 * normal set the values that the next position-only vertex takes, vertex appends to the position,
 * colour, normal and coordinate arrays, and end draws and resets the renderer. Results are checked
 * both in the collected arrays and in pixels read back with glPixel. The last test covers the free
 * functions that check a vertex count for a primitive and map primitives to and from symbols.
 */
#include "support/GLFixture.h"

#include "video/OpenGLVertexRenderer.h"

using VertexRendererTest = gltest::CanvasFixture;

// The override in force when the first vertex arrives sets the layout for the whole primitive, so
// a vertex given z = 5 is still stored as x and y only.
TEST_F(VertexRendererTest, TheFirstVertexFixesTheDimension) {
  video::VertexRenderer &base = canvas->vertexRenderer();
  video::OpenGLVertexRenderer &vr = *base.asOpenGLVertexRenderer();
  vr.begin(video::FORMAT_COLORED, video::PRIMITIVE_TRIANGLE_LIST);
  canvas->pushVertexDimensionOverride(true);
  canvas->setColor(math::Color::green);
  vr.vertex(0, 0, 5);
  canvas->popVertexDimensionOverride(); // too late: still 2 floats each
  vr.vertex(0, 100, 5);
  vr.vertex(100, 0, 5);
  EXPECT_TRUE(vr.twoD());
  EXPECT_EQ(vr.positions().size(), 6u);
  EXPECT_EQ(vr.vertexCount(), 3);
  // Four colour bytes per vertex: 3 x 4 = 12, and index 1 is the first vertex's second channel,
  // 255 for green.
  EXPECT_EQ(vr.colors().size(), 12u); // colours are always collected
  EXPECT_EQ(vr.colors()[1], 255);
  vr.end();
  // After end, a vertex count of 0, PRIMITIVE_COUNT and FORMAT_NONE mark that no primitive is
  // open.
  EXPECT_EQ(vr.vertexCount(), 0);
  EXPECT_EQ(vr.primitive(), video::PRIMITIVE_COUNT);
  EXPECT_EQ(vr.format(), video::FORMAT_NONE);
  // The triangle (0,0), (0,100), (100,0) covers (20,20) but not (80,80), since 80 + 80 > 100.
  EXPECT_EQ(gltest::glPixel(20, 20).g, 255);
  EXPECT_EQ(gltest::glPixel(80, 80).g, 0);
}

TEST_F(VertexRendererTest, NormalsAndCoordinatesComeBeforeTheirVertex) {
  video::OpenGLVertexRenderer &vr = *canvas->vertexRenderer().asOpenGLVertexRenderer();
  vr.begin(video::FORMAT_LIT, video::PRIMITIVE_TRIANGLE_FAN);
  vr.vertex(math::Vector3(0, 0, 0), math::Vector3(0, 0, 1), math::Vector2(0, 0));
  vr.texCoord(1, 0);
  vr.normal(0, 0, 1);
  // This position-only vertex takes the coordinate (1,0) and normal set just before it, so
  // texCoords()[2] is its u; three vertices give 3 x 3 normal floats and 3 x 2 coordinate floats.
  vr.vertex(50, 0, 0);
  vr.vertex(math::Vector3(50, 50, 0), math::Vector3(0, 0, 1), math::Vector2(1, 1));
  EXPECT_EQ(vr.normals().size(), 9u);
  EXPECT_EQ(vr.texCoords().size(), 6u);
  EXPECT_EQ(vr.texCoords()[2], 1.0f);
  vr.end();
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(VertexRendererTest, EmptyAndShortPrimitivesAreSafe) {
  video::OpenGLVertexRenderer &vr = *canvas->vertexRenderer().asOpenGLVertexRenderer();
  // Nothing collected: nothing drawn, the colour left as it was.
  canvas->setColor(math::Color::red);
  vr.begin(video::FORMAT_COLORED, video::PRIMITIVE_TRIANGLE_STRIP);
  vr.end();
  EXPECT_TRUE(canvas->color() == math::Color::red);
  // One coordinate and one normal for three vertices: those arrays stay off.
  vr.begin(video::FORMAT_LIT, video::PRIMITIVE_TRIANGLE_LIST);
  vr.texCoord(0, 0);
  vr.normal(0, 0, 1);
  vr.vertex(0, 0, 0);
  vr.vertex(0, 30, 0);
  vr.vertex(30, 0, 0);
  vr.end();
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  // The point (5,5) lies inside the triangle (0,0), (0,30), (30,0), so it shows the colour the
  // triangle was drawn in.
  EXPECT_EQ(gltest::glPixel(5, 5).r, 255); // white: the colour array is off
  EXPECT_EQ(gltest::glPixel(5, 5).g, 255);
}

// A triangle list needs a non-zero multiple of 3, a strip at least 3, and PRIMITIVE_COUNT is never
// valid.
TEST(VertexRenderer, ValidCountsAndPrimitiveNames) {
  struct Case {
    int primitive, count;
    bool valid;
  } cases[] = {
      {video::PRIMITIVE_TRIANGLE_LIST, 0, false},  {video::PRIMITIVE_TRIANGLE_LIST, 3, true},
      {video::PRIMITIVE_TRIANGLE_LIST, 4, false},  {video::PRIMITIVE_TRIANGLE_LIST, 6, true},
      {video::PRIMITIVE_TRIANGLE_STRIP, 2, false}, {video::PRIMITIVE_TRIANGLE_STRIP, 3, true},
      {video::PRIMITIVE_TRIANGLE_FAN, 4, true},    {video::PRIMITIVE_COUNT, 3, false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(video::isValidVertexCount(c.primitive, c.count), c.valid)
        << c.primitive << " " << c.count;
  EXPECT_EQ(video::primitiveSymbol(1), Symbol::intern(L"triangleStrip"));
  EXPECT_EQ(video::primitiveFromSymbol(Symbol::intern(L"triangleFan")), 2);
  // The name "quads" maps to 3, for which primitiveSymbol gives an empty symbol.
  EXPECT_EQ(video::primitiveFromSymbol(Symbol::intern(L"quads")), 3);
  EXPECT_TRUE(video::primitiveSymbol(3).isEmpty());
}
