// Ribbon passes and the canvas's ribbon drawings, as the vertex renderer
// receives them.

#include "camera/Camera.h"
#include "file/Database.h"
#include "math/CatmullRomSpline2D.h"
#include "math/CatmullRomSpline3D.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"
#include "support/RecordingCanvas.h"
#include "video/DisplayHost.h"
#include "video/RibbonRenderPass.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

using testing_support::DrawnPrimitive;
using testing_support::RecordingCanvas;
using video::RibbonRenderPass;

namespace {

Symbol sym(const wchar_t *text) { return Symbol::intern(text); }

// A distinct non-null pointer that gives the pass a texture and can be compared by value.
Texture *fakeTexture() { return reinterpret_cast<Texture *>(uintptr_t(0x1000)); }

// Copies the list, in order, into a container::Vector.
template <typename V> container::Vector<V> points(std::initializer_list<V> list) {
  container::Vector<V> out;
  for (const V &v : list)
    out.push(v);
  return out;
}

quip::Token pointList(std::initializer_list<math::Vector3> list) {
  quip::Array *array = new quip::Array(0);
  for (const math::Vector3 &p : list)
    array->append(p.toToken());
  return quip::Token(array, false);
}

// The distance between the two vertices of pair k.
float pairWidth(const DrawnPrimitive &d, int k) {
  // Strip vertices come in pairs across the ribbon: 2k and 2k+1 belong to point k.
  return (d.position(2 * k) - d.position(2 * k + 1)).length();
}

// Doubles world points and lengths on their way to the screen.
struct DoublingHost : video::DisplayHost {
  // Set as the global display host for mapped 2D ribbons; it doubles both points and lengths, so
  // mapped output is exactly twice the unmapped output.
  math::Vector2 worldToScreen(const math::Vector2 &p) override { return p * 2.0f; }
  float worldLengthToScreen(float length) override { return 2.0f * length; }
};

} // namespace

TEST(RibbonRenderPass, DefaultsReadingAndWriting) {
  RibbonRenderPass pass;
  // An empty dictionary leaves every field at the defaults checked below.
  pass.read(Database(sym(L"none"), String(L".")), quip::Dictionary());
  EXPECT_EQ(pass.tOffset, 0.0f);
  EXPECT_EQ(pass.tScale, 1.0f);
  EXPECT_EQ(pass.sLeft, 0.0f);
  EXPECT_EQ(pass.sRight, 1.0f);
  EXPECT_EQ(pass.lineWidthStart, 1.0f);
  EXPECT_EQ(pass.lineWidthEnd, 1.0f);
  EXPECT_EQ(pass.steps, 4u);
  EXPECT_EQ(pass.fadeInStart, 0.0f);
  EXPECT_EQ(pass.fadeInEnd, 0.0f);
  EXPECT_EQ(pass.fadeOutStart, 1.0f);
  EXPECT_EQ(pass.fadeOutEnd, 1.0f);
  EXPECT_EQ(pass.alignment, video::RIBBON_XZ);
  EXPECT_FALSE(pass.lit);
  // With every fade bound at 0 or 1, the fade is 1 throughout.
  for (float f : {0.0f, 0.3f, 1.0f})
    EXPECT_EQ(pass.fade(f), 1.0f);

  quip::Dictionary d;
  quip::Dictionary inner;
  inner.set(sym(L"blend"), quip::Token(sym(L"additive"), false));
  // Render-pass fields come from a dictionary nested under "renderPass".
  d.set(sym(L"renderPass"), quip::Token(inner));
  d.set(sym(L"tScale"), quip::Token(2.0f));
  d.set(sym(L"lineWidthEnd"), quip::Token(5.0f));
  // Given as a number token; steps is held as an unsigned count.
  d.set(sym(L"steps"), quip::Token(7.0f));
  d.set(sym(L"alignment"), quip::Token(sym(L"faceCamera"), false));
  Database database(sym(L"ribbons"), String(L"."));
  pass.read(database, d);
  EXPECT_EQ(pass.blend, video::BLEND_ADDITIVE);
  EXPECT_EQ(pass.tScale, 2.0f);
  EXPECT_EQ(pass.lineWidthEnd, 5.0f);
  EXPECT_EQ(pass.steps, 7u);
  EXPECT_EQ(pass.alignment, video::RIBBON_FACE_CAMERA);
  // An alignment of no known name leaves it; so many steps are held back.
  d.set(sym(L"alignment"), quip::Token(sym(L"sideways"), false));
  // 1e9 is clamped to 1024 steps.
  d.set(sym(L"steps"), quip::Token(1e9f));
  pass.read(database, d);
  EXPECT_EQ(pass.alignment, video::RIBBON_FACE_CAMERA);
  EXPECT_EQ(pass.steps, 1024u);

  quip::Dictionary written;
  // Writing and then reading restores every field set above, including the clamped step count.
  pass.write(written);
  RibbonRenderPass back;
  back.read(database, written);
  EXPECT_EQ(back.blend, video::BLEND_ADDITIVE);
  EXPECT_EQ(back.tScale, 2.0f);
  EXPECT_EQ(back.lineWidthEnd, 5.0f);
  EXPECT_EQ(back.steps, 1024u);
  EXPECT_EQ(back.alignment, video::RIBBON_FACE_CAMERA);
  // Alignment is written by its name.
  EXPECT_EQ(written.lookup(sym(L"alignment"))->symbol(), sym(L"faceCamera"));
  ASSERT_NE(written.lookup(sym(L"fadeOutEnd")), nullptr);
  // Outside the table no alignment is written.
  back.alignment = 9;
  quip::Dictionary none;
  back.write(none);
  EXPECT_EQ(none.lookup(sym(L"alignment")), nullptr);
}

// The warnings of a ribbon and of its render pass name the owner given;
// without one, the reading scopes open and "ribbon", or "ribbon" alone.
TEST(RibbonRenderPass, WarningsNameTheOwnerOrTheScopes) {
  quip::Dictionary inner;
  // An executable keyword outside the blend table, which gives the render-pass warning.
  inner.set(sym(L"blend"), quip::Token(sym(L"screen"), true));
  quip::Dictionary d;
  d.set(sym(L"renderPass"), quip::Token(inner));
  d.set(sym(L"steps"), quip::Token(1e9f));
  d.set(sym(L"alignment"), quip::Token(sym(L"sideways"), false));
  Database database(sym(L"ribbons"), String(L"."));
  // The file name for the reading scope; the warning quotes it before ": ribbon".
  const String file(L"track.!");
  struct Case {
    const wchar_t *owner;
    bool scoped;
    const char *who;
  };
  // A given owner wins with or without a scope; with no owner the scope's file is used, and with
  // neither only "ribbon" remains.
  const Case cases[] = {
      {L"Path p format", false, "Path p format"},
      {L"Path p format", true, "Path p format"},
      {L"", true, "track.!: ribbon"},
      {L"", false, "ribbon"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.who);
    RibbonRenderPass pass;
    // Warnings go to stderr and are captured separately for each case.
    testing::internal::CaptureStderr();
    {
      // The scope lives only for this read, so it is closed before the next case begins.
      std::optional<quip::ReadContext> scope;
      if (c.scoped)
        scope.emplace(file);
      // An empty String means no owner.
      pass.read(database, d, String(c.owner));
    }
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string who = c.who;
    // The render-pass warning puts " render pass" after the owner's name.
    EXPECT_NE(said.find(who + " render pass: \"blend\" is not a blend mode: screen"),
              std::string::npos)
        << said;
    // The clamp warning quotes the requested value as the reader prints it.
    EXPECT_NE(said.find(who + ": \"steps\" of 1e+09 is more than 1024 points a segment"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find(who + ": \"alignment\" is not \"xy\", \"xz\" or \"faceCamera\""),
              std::string::npos)
        << said;
    // The clamp still applies even though a warning was given.
    EXPECT_EQ(pass.steps, 1024u);
  }
}

TEST(RibbonRenderPass, WidthAndFadeAlongTheRibbon) {
  RibbonRenderPass pass;
  pass.fadeInEnd = 0.2f;
  pass.fadeOutStart = 0.8f;
  pass.lineWidthStart = 2.0f;
  pass.lineWidthEnd = 4.0f;
  struct Case {
    float f, fade, width;
  } cases[] = {{0.5f, 1.0f, 3.0f}, {0.1f, 0.5f, 2.2f},  {0.9f, 0.5f, 3.8f}, {1.0f, 0.0f, 4.0f},
               {0.0f, 0.0f, 2.0f}, {-1.0f, 0.0f, 2.0f}, {2.0f, 0.0f, 4.0f}};
  // Worked: at f 0.1 the fade-in from 0 to 0.2 is half done, so fade 0.5 and width 2 + 0.1 × (4 −
  // 2) = 2.2; f 0.9 is halfway through the fade-out, with width 3.8; f outside 0..1 is clamped, so
  // -1 acts as 0 (fade 0, width 2) and 2 acts as 1 (fade 0, width 4).
  for (const Case &c : cases) {
    EXPECT_NEAR(pass.fade(c.f), c.fade, 1e-6f) << c.f;
    EXPECT_NEAR(pass.width(c.f), c.width, 1e-6f) << c.f;
  }
}

TEST(Ribbons, APolylineOfOnePointDrawsNothingAndOfTwoOneStrip) {
  RecordingCanvas canvas;
  RibbonRenderPass pass;
  // A single point and an empty list both make no segment, so nothing is drawn.
  canvas.drawPolylineRibbon(points({math::Vector3(1, 2, 3)}), pass);
  canvas.drawPolylineRibbon(container::Vector<math::Vector3>(), pass);
  EXPECT_TRUE(canvas.drawn.empty());
  // The colour stack stays balanced even when nothing is drawn.
  EXPECT_EQ(canvas.colorStackSize(), 0u);
  canvas.drawPolylineRibbon(points({math::Vector3(0, 0, 0), math::Vector3(0, 0, 4)}), pass);
  ASSERT_EQ(canvas.drawn.size(), 1u);
  EXPECT_EQ(canvas.drawn[0].primitive, video::PRIMITIVE_TRIANGLE_STRIP);
  // Two points give two pairs: one strip of 4 vertices.
  EXPECT_EQ(canvas.drawn[0].vertexCount(), 4);
  EXPECT_EQ(canvas.drawn[0].shadeModel, video::SHADE_SMOOTH);
  EXPECT_EQ(canvas.colorStackSize(), 0u);
}

TEST(Ribbons, AlignmentsLayTheRibbonExactlyItsWidthAcross) {
  struct Case {
    int alignment;
    math::Vector3 a, b;
  } cases[] = {
      {video::RIBBON_XY, {0, 0, 0}, {10, 0, 0}},
      {video::RIBBON_XY, {1, 1, 5}, {4, -3, 5}},
      {video::RIBBON_XZ, {0, 2, 0}, {0, 2, 10}},
      {video::RIBBON_XZ, {1, 2, 1}, {-5, 2, 7}},
  };
  for (const Case &c : cases) {
    RecordingCanvas canvas;
    RibbonRenderPass pass;
    pass.alignment = c.alignment;
    // Both ends have width 3, so every pair should lie 3 apart.
    pass.lineWidthStart = pass.lineWidthEnd = 3.0f;
    canvas.drawPolylineRibbon(points({c.a, c.b}), pass);
    ASSERT_EQ(canvas.drawn.size(), 1u);
    const DrawnPrimitive &d = canvas.drawn[0];
    math::Vector3 along = c.b - c.a;
    for (int k = 0; k < 2; ++k) {
      // Pair k sits at point k.
      math::Vector3 across = d.position(2 * k) - d.position(2 * k + 1);
      EXPECT_NEAR(across.length(), 3.0f, 1e-4f);
      // The crossing is perpendicular to the segment.
      EXPECT_NEAR(across.dot(along), 0.0f, 1e-3f);
      // Centred on the point, in the alignment's plane.
      math::Vector3 middle = (d.position(2 * k) + d.position(2 * k + 1)) * 0.5f;
      math::Vector3 point = k == 0 ? c.a : c.b;
      EXPECT_NEAR((middle - point).length(), 0.0f, 1e-4f);
      // XY ribbons stay flat in z, and XZ ribbons stay flat in y.
      EXPECT_EQ(c.alignment == video::RIBBON_XY ? across.z : across.y, 0.0f);
    }
  }
}

TEST(Ribbons, WidthsFadesAndTextureCoordinatesAlongAPolyline) {
  RecordingCanvas canvas;
  RibbonRenderPass pass;
  pass.alignment = video::RIBBON_XY;
  pass.lineWidthStart = 1.0f;
  pass.lineWidthEnd = 3.0f;
  pass.fadeOutStart = 0.5f;
  pass.tOffset = 0.25f;
  pass.sLeft = 0.1f;
  pass.sRight = 0.9f;
  // Points at y 0, 4 and 10, giving segments of 4 and 6.
  auto line = points({math::Vector3(0, 0, 0), math::Vector3(0, 4, 0), math::Vector3(0, 10, 0)});
  canvas.drawPolylineRibbon(line, pass);
  ASSERT_EQ(canvas.drawn.size(), 1u);
  const DrawnPrimitive &plain = canvas.drawn[0];
  ASSERT_EQ(plain.vertexCount(), 6);
  EXPECT_NEAR(pairWidth(plain, 0), 1.0f, 1e-5f);
  // Width grows by point index, not by distance: point 1 is halfway by index (1 of 2), so 1 + 0.5
  // × 2 = 2, although it lies 4 of 10 units along.
  EXPECT_NEAR(pairWidth(plain, 1), 2.0f, 1e-5f);
  EXPECT_NEAR(pairWidth(plain, 2), 3.0f, 1e-5f);
  EXPECT_EQ(plain.color(1).a, 255);
  EXPECT_EQ(plain.color(5).a, 0); // faded out at the end
  // Without a texture every pair is at tOffset.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(plain.texCoord(i).y, 0.25f);
    // Even vertices take sLeft, odd ones sRight.
    EXPECT_EQ(plain.texCoord(i).x, i % 2 ? 0.9f : 0.1f);
  }
  // With one, t grows with the distance (a texture of unknown size counts 1).
  pass.texture = fakeTexture();
  pass.tScale = 0.5f;
  canvas.drawPolylineRibbon(line, pass);
  ASSERT_EQ(canvas.drawn.size(), 2u);
  const DrawnPrimitive &textured = canvas.drawn[1];
  EXPECT_EQ(textured.texCoord(0).y, 0.25f);
  // Point 1 lies at distance 4: 0.25 + 4 × 0.5.
  EXPECT_NEAR(textured.texCoord(2).y, 0.25f + 2.0f, 1e-5f);
  // Point 2 lies at distance 10: 0.25 + 10 × 0.5.
  EXPECT_NEAR(textured.texCoord(5).y, 0.25f + 5.0f, 1e-5f);
  EXPECT_EQ(textured.texture, fakeTexture());
}

TEST(Ribbons, LinesCarryTheirColourOnce) {
  RecordingCanvas canvas;
  const math::Color grey(0.5f, 0.5f, 0.5f, 1.0f);
  // The bool argument becomes the draw's depthTest: false here, true in the camera test.
  canvas.drawLine3D(math::Vector3(0, 0, 0), math::Vector3(10, 0, 0), grey, 2.0f, false,
                    video::BLEND_NORMAL);
  ASSERT_EQ(canvas.drawn.size(), 1u);
  // 0.5 × 255 truncates to 127; applying the colour twice would give 0.25, which is 63.
  const DrawnPrimitive &d = canvas.drawn[0];
  // 0.5, not 0.25: the pass colour applies once.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(d.color(i).r, 127);
  // Without a camera it lies in the x-y plane, exactly its width across.
  EXPECT_NEAR(pairWidth(d, 0), 2.0f, 1e-5f);
  EXPECT_EQ(d.position(0).z, 0.0f);
  EXPECT_TRUE(d.alphaTest);
  EXPECT_FALSE(d.depthTest);
  EXPECT_FALSE(d.culling);
  EXPECT_FALSE(d.lighting);
  // The alpha test is on only for the line's draw and is off again in the canvas state afterwards.
  EXPECT_FALSE(canvas.renderState().alphaTest());
  EXPECT_EQ(canvas.colorStackSize(), 0u);

  // A polyline in a pass of that colour, inside a pushed colour: both once.
  RibbonRenderPass pass;
  pass.color = grey;
  canvas.pushColor();
  // Halves green only.
  canvas.multiplyColor(math::Color(1.0f, 0.5f, 1.0f, 1.0f));
  canvas.drawPolylineRibbon(points({math::Vector3(), math::Vector3(0, 0, 1)}), pass);
  canvas.popColor();
  // Red 0.5 comes from the pass alone and gives 127.
  EXPECT_EQ(canvas.drawn[1].color(0).r, 127);
  // Green 0.5 × 0.5 = 0.25 gives 63, with the pass colour and the pushed colour each applied once.
  EXPECT_EQ(canvas.drawn[1].color(0).g, 63);
}

TEST(Ribbons, LinesUnderACameraFaceIt) {
  RecordingCanvas canvas;
  Camera camera;
  // The camera is applied before both lines and released after them, so both are drawn under it.
  camera.setPosition(math::Vector3(0, 0, 10));
  camera.apply(canvas);
  canvas.drawLine3D(math::Vector3(0, 0, 0), math::Vector3(0, 5, 0), math::Color::white, 1.0f, true,
                    video::BLEND_NORMAL);
  canvas.drawLine3D(math::Vector3(0, 0, 0), math::Vector3(5, 0, 0), math::Color::white, 1.0f, true,
                    video::BLEND_NORMAL);
  camera.release(canvas);
  ASSERT_EQ(canvas.drawn.size(), 2u);
  // Across the line in the screen's plane, exactly the width wide.
  math::Vector3 upright = canvas.drawn[0].position(0) - canvas.drawn[0].position(1);
  math::Vector3 level = canvas.drawn[1].position(0) - canvas.drawn[1].position(1);
  // A vertical line gets a horizontal crossing of width 1 in the screen plane.
  EXPECT_NEAR(std::fabs(upright.x), 1.0f, 1e-4f);
  EXPECT_NEAR(upright.y, 0.0f, 1e-4f);
  EXPECT_NEAR(upright.z, 0.0f, 1e-4f);
  // A horizontal line gets a vertical crossing.
  EXPECT_NEAR(std::fabs(level.y), 1.0f, 1e-4f);
  EXPECT_NEAR(level.x, 0.0f, 1e-4f);
  EXPECT_NEAR(level.z, 0.0f, 1e-4f);
  // The depth test was asked for with true, and the draw writes depth as well.
  EXPECT_TRUE(canvas.drawn[0].depthTest);
  EXPECT_TRUE(canvas.drawn[0].depthWrite);
}

TEST(Ribbons, PathsWalkTheirSegmentsInSteps) {
  RecordingCanvas canvas;
  math::CatmullRomSpline3D path;
  quip::Dictionary d;
  // Five points along z, from 0 to 4.
  d.set(sym(L"points"), pointList({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}}));
  ASSERT_TRUE(path.load(d));
  RibbonRenderPass pass;
  pass.lineWidthEnd = 3.0f;
  canvas.drawPathRibbon(path, pass);
  ASSERT_EQ(canvas.drawn.size(), 1u);
  const DrawnPrimitive &strip = canvas.drawn[0];
  // Two segments of four steps: nine pairs, from z 1 to z 3.
  ASSERT_EQ(strip.vertexCount(), 18);
  // The first and last points only steer the curve, so it runs from point 1 (z 1) to point 3 (z
  // 3); two segments of 4 steps make 8 intervals and 9 pairs, 18 vertices.
  EXPECT_NEAR(strip.position(0).z, 1.0f, 1e-4f);
  EXPECT_NEAR(strip.position(17).z, 3.0f, 1e-4f);
  EXPECT_NEAR(pairWidth(strip, 0), 1.0f, 1e-4f);
  // Pair 4 is halfway: width 1 + 0.5 × (3 − 1) = 2.
  EXPECT_NEAR(pairWidth(strip, 4), 2.0f, 1e-3f);
  EXPECT_NEAR(pairWidth(strip, 8), 3.0f, 1e-4f);

  // Three points or none: nothing.
  math::CatmullRomSpline3D short3;
  // Three points give no drawable segment.
  d.set(sym(L"points"), pointList({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}));
  short3.load(d);
  canvas.drawPathRibbon(short3, pass);
  // The count is unchanged, so nothing was drawn.
  EXPECT_EQ(canvas.drawn.size(), 1u);
}

TEST(Ribbons, FlatSplinesAndPolylinesMapThroughTheView) {
  RecordingCanvas canvas;
  RibbonRenderPass pass;
  pass.lineWidthStart = pass.lineWidthEnd = 2.0f;
  auto line = points({math::Vector2(0, 0), math::Vector2(0, 3), math::Vector2(0, 5)});
  // false keeps the points in world units.
  canvas.drawPolylineRibbon2D(line, pass, false);
  DoublingHost host;
  // The global host must be set for a mapped draw, and is reset before host goes out of scope.
  video::DisplayHost::setInstance(&host);
  canvas.drawPolylineRibbon2D(line, pass, true);
  video::DisplayHost::setInstance(nullptr);
  ASSERT_EQ(canvas.drawn.size(), 2u);
  const DrawnPrimitive &plain = canvas.drawn[0], &mapped = canvas.drawn[1];
  ASSERT_EQ(plain.vertexCount(), 6);
  EXPECT_NEAR(plain.position(0).x, 1.0f, 1e-5f); // the first of a pair: +x of an upward line
  // Pair 1 sits at the point (0, 3).
  EXPECT_NEAR(plain.position(3).y, 3.0f, 1e-5f);
  EXPECT_NEAR(pairWidth(plain, 2), 2.0f, 1e-5f);
  for (int i = 0; i < 6; ++i) {
    // Mapped positions are the unmapped ones doubled by DoublingHost.
    EXPECT_NEAR(mapped.position(i).x, 2.0f * plain.position(i).x, 1e-5f);
    EXPECT_NEAR(mapped.position(i).y, 2.0f * plain.position(i).y, 1e-5f);
    // The lengths are mapped too (t advances by them even without texture).
    EXPECT_NEAR(mapped.texCoord(i).y, 2.0f * plain.texCoord(i).y, 1e-5f);
  }
  // In 2D, t advances by distance even without a texture: the polyline is 5 long, so the last pair
  // has t 5.
  EXPECT_NEAR(plain.texCoord(5).y, 5.0f, 1e-5f);

  math::CatmullRomSpline2D spline;
  quip::Dictionary d;
  // Four points at x 0 to 3 along y 1.
  quip::Array *array = new quip::Array(0);
  for (float x : {0.0f, 1.0f, 2.0f, 3.0f})
    array->append(math::Vector2(x, 1.0f).toToken());
  d.set(sym(L"points"), quip::Token(array, false));
  ASSERT_TRUE(spline.load(d));
  // Two steps per segment.
  pass.steps = 2;
  canvas.drawSpline(spline, pass, false);
  ASSERT_EQ(canvas.drawn.size(), 3u);
  const DrawnPrimitive &curve = canvas.drawn[2];
  // One segment in two steps: three pairs, from x 1 to x 2 along y 1.
  ASSERT_EQ(curve.vertexCount(), 6);
  // Four points give one segment, from x 1 to x 2, sampled at x 1, 1.5 and 2.
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(pairWidth(curve, k), 2.0f, 1e-4f);
    EXPECT_NEAR(curve.position(2 * k).x, 1.0f + 0.5f * float(k), 1e-4f);
  }
  EXPECT_NEAR(curve.position(0).y, 0.0f, 1e-4f); // the first of a pair: below a rightward line
  // Flat splines lie at z 0.
  EXPECT_EQ(curve.position(0).z, 0.0f);
  // A spline with no points draws nothing.
  canvas.drawSpline(math::CatmullRomSpline2D(), pass, false);
  EXPECT_EQ(canvas.drawn.size(), 3u);
}
