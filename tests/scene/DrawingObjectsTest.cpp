// Lights, fog, clip planes, grids, paths and sky boxes: their keys read and
// written, and what they hand the canvas.

#include "support/SceneTestSupport.h"

#include "math/Spline3D.h"
#include "scene/ClipPlane.h"
#include "scene/Fog.h"
#include "scene/Grid.h"
#include "scene/LightObject.h"
#include "scene/Path.h"
#include "scene/SkyBoxObject.h"
#include "support/RecordingCanvas.h"
#include "texture/Texture.h"

#include <cmath>
#include <utility>
#include <vector>

using namespace scene_doubles;

namespace {

// Each test reads an object from quip text with dictionaryOf, and then checks either what it
// writes back or what it leaves on a RecordingCanvas; world, sym and narrow come from SceneTest.
class DrawingObjects : public SceneTest {
protected:
  // The object read from the text, written again.
  template <typename Kind> quip::Dictionary roundTrip(Kind &object, const wchar_t *source) {
    // Reading and then writing into a fresh dictionary leaves only the keys the object's write
    // emits, which is what the tests below count to see that unchanged defaults are left out.
    object.read(dictionaryOf(source));
    quip::Dictionary d;
    object.write(d);
    return d;
  }
  // Only checks whether the key is present; its value is not looked at.
  bool has(const quip::Dictionary &d, const wchar_t *key) { return d.lookup(sym(key)) != nullptr; }
};

// One call of the grid's line sink, kept so that its ends and width can be compared once drawing
// is done.
struct RecordedLine {
  math::Vector3 from, to;
  float width;
};

// Lines are stored in the order the grid emits them, and the tests depend on that order: front and
// back, and vertical lines counted from the start.
struct LineRecorder : scene::Grid::LineSink {
  std::vector<RecordedLine> lines;
  void line(const math::Vector3 &from, const math::Vector3 &to, float width) override {
    lines.push_back({from, to, width});
  }
};

// Exact float equality on purpose, since the grid's coordinates are products of small whole
// numbers and should come out exactly.
bool same(const math::Vector3 &a, const math::Vector3 &b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

} // namespace

TEST_F(DrawingObjects, ALightWritesOnlyTheColoursThatDifferFromItsDefaults) {
  struct Case {
    const wchar_t *source;
    std::vector<const wchar_t *> colours; // under "light"; none: no "light" at all
  };
  // The default light is ambient grey 0.2 with alpha 1 and white diffuse, so the second case
  // writes no "light" key. Specular [0 0 0 1] differs from the white default, and an ambient that
  // differs only in alpha still counts as changed.
  const Case cases[] = {
      {L"()", {}},
      {L"(light: (ambient: [0.2 0.2 0.2 1] diffuse: [1 1 1 1]))", {}},
      {L"(light: (specular: [0 0 0 1]))", {L"specular"}},
      {L"(light: (ambient: [0.2 0.2 0.2 0.5] diffuse: [1 0 0 1]))", {L"ambient", L"diffuse"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(narrow(String(c.source)));
    LightObject light(&world);
    quip::Dictionary d = roundTrip(light, c.source);
    const quip::Token *colours = d.lookup(sym(L"light"));
    // Besides "light" there is one key that every case writes, so the count is 1 when no colour
    // differs and 2 when some do.
    EXPECT_EQ(d.count(), c.colours.empty() ? 1u : 2u);
    if (c.colours.empty()) {
      EXPECT_EQ(colours, nullptr);
      continue;
    }
    ASSERT_TRUE(colours && colours->isDictionary());
    EXPECT_EQ(colours->dictionary().count(), c.colours.size());
    for (const wchar_t *key : c.colours)
      EXPECT_TRUE(has(colours->dictionary(), key)) << narrow(String(key));
  }
  // A partial "light" changes only the colours it names: diffuse g becomes 0 from the text, while
  // ambient r stays 0.2 and specular b stays 1.
  LightObject light(&world);
  light.read(dictionaryOf(L"(light: (diffuse: [1 0 0 1]))"));
  EXPECT_EQ(light.light().diffuse.g, 0.0f);
  EXPECT_EQ(light.light().ambient.r, 0.2f);
  EXPECT_EQ(light.light().specular.b, 1.0f);
}

// The direction is the world position negated and normalised. For (3, 0, 4), of length 5, that is
// (-0.6, 0, -0.8), and the 90° turn about y leaves it unchanged. Rendering pushes nothing onto the
// MODEL matrix, either during render or after finishRender.
TEST_F(DrawingObjects, ALightShinesFromItsWorldPositionTowardsTheOriginWithoutItsTransform) {
  struct Case {
    const wchar_t *source;
    math::Vector3 direction;
  };
  const Case cases[] = {
      {L"()", {0, 0, 0}}, // at the origin: a zero direction, not a NaN
      {L"(transform: (translation: [0 10 0]))", {0, -1, 0}},
      {L"(transform: (translation: [3 0 4] axis: [0 1 0] angle: 90))", {-0.6f, 0, -0.8f}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(narrow(String(c.source)));
    LightObject light(&world);
    light.read(dictionaryOf(c.source));
    testing_support::RecordingCanvas canvas;
    light.render(canvas);
    const math::Vector3 &d = light.light().direction;
    EXPECT_FALSE(std::isnan(d.x) || std::isnan(d.y) || std::isnan(d.z));
    EXPECT_NEAR(d.x, c.direction.x, 1e-6);
    EXPECT_NEAR(d.y, c.direction.y, 1e-6);
    EXPECT_NEAR(d.z, c.direction.z, 1e-6);
    EXPECT_TRUE(canvas.matrix(video::Canvas::MODEL) == math::Matrix4());
    light.finishRender(canvas);
    EXPECT_TRUE(canvas.matrix(video::Canvas::MODEL) == math::Matrix4());
  }
  // Under a parent the world position counts.
  auto *parent = new LightObject(&world);
  // The child has no translation of its own, so its world position is the parent's (0, 0, 5), and
  // the direction towards the origin is (0, 0, -1).
  parent->transform().translation = math::Vector3(0, 0, 5);
  auto *child = new LightObject(&world);
  parent->addChild(child);
  testing_support::RecordingCanvas canvas;
  child->render(canvas);
  EXPECT_EQ(child->light().direction.z, -1.0f);
  delete parent;
}

TEST_F(DrawingObjects, FogStartsAtItsDefaultsAndWritesOnlyWhatDiffers) {
  // These are the values a Fog starts with before any read; the round trip that follows repeats
  // them in the text.
  Fog fog(&world);
  EXPECT_EQ(fog.color.r, 1.0f);
  EXPECT_EQ(fog.color.a, 1.0f);
  EXPECT_EQ(fog.density, 0.1f);
  EXPECT_EQ(fog.start, 1.0f);
  EXPECT_EQ(fog.end, 1000.0f);
  // Text that matches every default leaves only the one key that is written in every case.
  quip::Dictionary d = roundTrip(fog, L"(density: 0.1 start: 1 end: 1000 color: [1 1 1 1])");
  EXPECT_EQ(d.count(), 1u);

  Fog changed(&world);
  // Density is left out of the text, so it keeps its default and is not written.
  d = roundTrip(changed, L"(name: mist: color: [0 0 1 1] start: 10 end: 60)");
  EXPECT_EQ(changed.color.b, 1.0f);
  EXPECT_EQ(changed.color.r, 0.0f);
  EXPECT_EQ(changed.start, 10.0f);
  EXPECT_EQ(changed.end, 60.0f);
  EXPECT_EQ(changed.density, 0.1f);
  EXPECT_EQ(d.count(), 5u); // class, name, color, start, end
  EXPECT_FALSE(has(d, L"density"));
}

// The default plane is (0, 0, 1, 0) with index 0. Plane and index are written even at these
// defaults, which together with the one common key makes three.
TEST_F(DrawingObjects, AClipPlaneAlwaysWritesItsPlaneAndIndex) {
  scene::ClipPlane plane(&world);
  quip::Dictionary d = roundTrip(plane, L"()");
  EXPECT_EQ(d.count(), 3u);
  ASSERT_TRUE(has(d, L"plane") && has(d, L"index"));
  float abcd[4];
  plane.getPlane(abcd);
  EXPECT_EQ(abcd[2], 1.0f);
  EXPECT_EQ(abcd[0] + abcd[1] + abcd[3], 0.0f);
  EXPECT_EQ(d.lookup(sym(L"index"))->number(), 0.0f);
  const quip::Array &written = d.lookup(sym(L"plane"))->array();
  ASSERT_EQ(written.count(), 4u);
  EXPECT_EQ(written[2].number(), 1.0f);

  scene::ClipPlane read(&world);
  // A fifth number is ignored, and the index 2.7 is read as 2.
  read.read(dictionaryOf(L"(plane: [1 0 0 -5 9] index: 2.7)"));
  read.getPlane(abcd);
  EXPECT_EQ(abcd[0], 1.0f);
  EXPECT_EQ(abcd[3], -5.0f);
  EXPECT_EQ(read.index(), 2);
}

TEST_F(DrawingObjects, AClipPlaneOfFewerThanFourNumbersIsIgnoredWithAWarning) {
  scene::ClipPlane plane(&world);
  testing::internal::CaptureStderr();
  // The plane has only three numbers, so it is rejected with a warning that names the object
  // ("cut"). The plane keeps its default, but the index in the same text is still read.
  plane.read(dictionaryOf(L"(name: cut: plane: [1 2 3] index: 1)"));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("WARNING"), std::string::npos) << err;
  EXPECT_NE(err.find("cut"), std::string::npos) << err;
  float abcd[4];
  plane.getPlane(abcd);
  EXPECT_EQ(abcd[0], 0.0f);
  EXPECT_EQ(abcd[2], 1.0f);
  EXPECT_EQ(plane.index(), 1);
}

TEST_F(DrawingObjects, AClipPlaneIsGivenInItsOwnFrameAndTakesItOffAfterwards) {
  scene::ClipPlane plane(&world);
  // Translated by 5 on x, the plane's origin is at x = 5 on the MODEL matrix between render and
  // finishRender, and back at 0 afterwards.
  plane.read(dictionaryOf(L"(transform: (translation: [5 0 0]))"));
  testing_support::RecordingCanvas canvas;
  plane.render(canvas);
  EXPECT_EQ(canvas.matrix(video::Canvas::MODEL).transformPoint(math::Vector3()).x, 5.0f);
  plane.finishRender(canvas);
  EXPECT_EQ(canvas.matrix(video::Canvas::MODEL).transformPoint(math::Vector3()).x, 0.0f);
}

TEST_F(DrawingObjects, AGridDrawsMirroredLinesInItsPlane) {
  struct Case {
    const wchar_t *source;
    size_t count;
    RecordedLine first, last;
  };
  // Each case yields 4 × (extents + 1) lines. For every i from 0 to extents there is a mirrored
  // pair of vertical lines and a mirrored pair of horizontal ones, with the pair at 0 drawn twice.
  // In the [1 2 3] case the vertical lines span y ±2·2 = ±4, and the last row sits at y = −2·3 =
  // −6 with a span of x ±2·1.
  const Case cases[] = {
      // Extents 0: two zero-length lines at x = 0, then two at y = 0.
      {L"(extents: 0)", 4, {{0, 0, 0}, {0, 0, 0}, 1}, {{0, 0, 0}, {0, 0, 0}, 1}},
      {L"()", 44, {{0, 100, 0}, {0, -100, 0}, 1}, {{100, -100, 0}, {-100, -100, 0}, 1}},
      // The rows are spaced by the third component.
      {L"(unitSize: [1 2 3] extents: 2)",
       12,
       {{0, 4, 0}, {0, -4, 0}, 1},
       {{2, -6, 0}, {-2, -6, 0}, 1}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(narrow(String(c.source)));
    scene::Grid grid(&world);
    grid.read(dictionaryOf(c.source));
    LineRecorder lines;
    grid.lines(lines);
    ASSERT_EQ(lines.lines.size(), c.count);
    for (const RecordedLine &l : lines.lines)
      EXPECT_EQ(l.from.z + l.to.z, 0.0f);
    EXPECT_TRUE(same(lines.lines.front().from, c.first.from));
    EXPECT_TRUE(same(lines.lines.front().to, c.first.to));
    EXPECT_TRUE(same(lines.lines.back().from, c.last.from));
    EXPECT_TRUE(same(lines.lines.back().to, c.last.to));
    // With extents 0 every span is zero, so all four lines collapse to points.
    if (c.count == 4) {
      for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(same(lines.lines[i].from, lines.lines[i].to)) << i;
    }
  }
}

TEST_F(DrawingObjects, AGridRoundsItsExtentsWithHalvesDownAndWritesNoKeysOfItsOwn) {
  // Halves round down (2.5 gives 2), anything above a half rounds up (2.51 gives 3), and a
  // negative value is rejected, so the default of 10 stays.
  const std::pair<const wchar_t *, int> rounding[] = {{L"(extents: 2.5)", 2},
                                                      {L"(extents: 2.51)", 3},
                                                      {L"(extents: 3.4)", 3},
                                                      // Below 0 no line would be drawn: kept.
                                                      {L"(extents: -0.5)", 10},
                                                      {L"(extents: 7)", 7}};
  for (const auto &c : rounding) {
    scene::Grid grid(&world);
    grid.read(dictionaryOf(c.first));
    EXPECT_EQ(grid.extents(), c.second) << narrow(String(c.first));
  }
  scene::Grid grid(&world);
  quip::Dictionary d = roundTrip(grid, L"(unitSize: [1 2 3] extents: 4 color: [1 0 0 1])");
  EXPECT_EQ(grid.extents(), 4);
  // Unit size, extents and colour are all left out of what is written, leaving only the one common
  // key.
  EXPECT_EQ(d.count(), 1u);
  scene::Grid again(&world);
  again.read(d);
  // Reading the written dictionary gives the defaults back: extents 10, unit size y 10 and green
  // colour. This shows that none of the three values survived the write.
  EXPECT_EQ(again.extents(), 10);
  EXPECT_EQ(again.unitSize().y, 10.0f);
  EXPECT_EQ(again.color().g, 1.0f);
}

TEST_F(DrawingObjects, TheScreenGridStepsWithItsWidthFromTheRoundedDownCorner) {
  struct Case {
    const char *what;
    math::Vector2 centre, size;
    size_t vertical; // 0: nothing drawn
    float firstX, firstY;
    int step;
  };
  // The vertical lines run from firstX up to firstX + size.x + 2 in steps of the step size. For 70
  // by 1 that is −35 to 37, which is 73 lines; for 600 by 10 it is −300 to 300 within 302, which
  // is 61. The steps shown are 1 at a width of 70, 5 at 70.5 and 10 at 600, and anything wider
  // than 600 draws nothing.
  const Case cases[] = {
      {"600 is still drawn", {0, 0}, {600, 600}, 61, -300, -300, 10},
      {"above 600 nothing", {0, 0}, {600.5f, 10}, 0, 0, 0, 0},
      {"70 steps by 1", {0, 0}, {70, 10}, 73, -35, -5, 1},
      {"70.5 steps by 5", {0, 0}, {70.5f, 10}, 15, -35, -5, 5},
      // floor(-43.2) = -44, whose remainder by 5 is -4: the grid starts at -40.
      {"a negative centre", {-3.2f, 0}, {80, 10}, 17, -40, -5, 5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    LineRecorder lines;
    scene::Grid::screenGridLines(c.centre, c.size, lines);
    if (!c.vertical) {
      EXPECT_TRUE(lines.lines.empty());
      continue;
    }
    size_t vertical = 0;
    // Every vertical line is emitted before the horizontal ones, so counting the leading lines
    // whose ends share an x gives the number of verticals.
    while (vertical < lines.lines.size() &&
           lines.lines[vertical].from.x == lines.lines[vertical].to.x)
      ++vertical;
    EXPECT_EQ(vertical, c.vertical);
    const RecordedLine &first = lines.lines[0];
    EXPECT_EQ(first.from.x, c.firstX);
    EXPECT_EQ(first.from.y, c.firstY);
    EXPECT_EQ(lines.lines[1].from.x - first.from.x, float(c.step));
    // From the corner past the far side by two.
    EXPECT_EQ(first.to.y, c.firstY + float(int(c.size.y)) + 2.0f);
    // The horizontal lines start from the same rounded-down corner as the verticals.
    EXPECT_EQ(lines.lines[vertical].from.y, c.firstY);
  }
  // Widths follow the coordinate: 1.5 at 0, 1 at tens, 0.5 at fives, else 0.25.
  LineRecorder lines;
  // A step of 1 across a width of 30 reaches every coordinate class: 0, the tens, the fives and
  // the rest.
  scene::Grid::screenGridLines(math::Vector2(0, 0), math::Vector2(30, 4), lines);
  for (const RecordedLine &l : lines.lines) {
    if (l.from.x != l.to.x)
      continue;
    int x = int(l.from.x);
    float width = x == 0 ? 1.5f : x % 10 == 0 ? 1.0f : x % 5 == 0 ? 0.5f : 0.25f;
    EXPECT_EQ(l.width, width) << x;
  }
}

TEST_F(DrawingObjects, APathMakesItsSplineByTypeAndWritesOnlyWhatItHas) {
  scene::Path bare(&world);
  // Without a "spline" key the path has no spline, and it writes none back.
  quip::Dictionary d = roundTrip(bare, L"(name: route:)");
  EXPECT_EQ(bare.spline(), nullptr);
  EXPECT_FALSE(has(d, L"spline"));

  scene::Path path(&world);
  d = roundTrip(path, L"(spline: (type: catmullRom3D: points: [[0 0 0] [1 0 0] [2 0 0] [3 0 0] "
                      L"[4 0 0]]) format: (lineWidthStart: 2))");
  ASSERT_NE(path.spline(), nullptr);
  // The spline's kind is chosen from the symbol under "type", and the written "spline" dictionary
  // carries that symbol back.
  EXPECT_EQ(path.spline()->getType(), sym(L"catmullRom3D"));
  EXPECT_EQ(path.format().lineWidthStart, 2.0f);
  const quip::Token *spline = d.lookup(sym(L"spline"));
  ASSERT_TRUE(spline && spline->isDictionary());
  EXPECT_EQ(spline->dictionary().lookup(sym(L"type"))->symbol(), sym(L"catmullRom3D"));
  ASSERT_TRUE(has(d, L"format"));

  // A spline of no known type replaces the old one with none.
  testing::internal::CaptureStderr();
  path.read(dictionaryOf(L"(spline: (type: wobbly: points: [[0 0 0]]))"));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(path.spline(), nullptr);
  EXPECT_NE(err.find("WARNING"), std::string::npos) << err;
}

TEST_F(DrawingObjects, AHiddenPathDrawsNothingAndLeavesTheCanvasAsItWas) {
  scene::Path path(&world);
  path.read(dictionaryOf(L"(transform: (translation: [0 0 7]) spline: (type: catmullRom3D: "
                         L"points: [[0 0 0] [10 0 0] [20 0 0] [30 0 0] [40 0 0]]))"));
  // Hidden or shown, render and finishRender must leave the MODEL matrix at identity, even though
  // a hidden path records no drawing and its translation of 7 is in play.
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    path.setVisible(shown);
    testing_support::RecordingCanvas canvas;
    path.render(canvas);
    EXPECT_EQ(canvas.drawn.empty(), !shown);
    path.finishRender(canvas);
    EXPECT_TRUE(canvas.matrix(video::Canvas::MODEL) == math::Matrix4());
  }
}

TEST_F(DrawingObjects, ASkyBoxTakesItsFacesByTextureNameAndAlwaysWritesThem) {
  SkyBoxObject box(&world);
  // The "skyBox" dictionary is written even when it has no faces.
  quip::Dictionary d = roundTrip(box, L"()");
  const quip::Token *faces = d.lookup(sym(L"skyBox"));
  ASSERT_TRUE(faces && faces->isDictionary());
  EXPECT_EQ(faces->dictionary().count(), 0u);

  // A name the textures lack gives their placeholder, under that name.
  testing::internal::CaptureStderr();
  d = roundTrip(box, L"(skyBox: (top: skyTestTop:))");
  // The warning about the missing texture is captured but not checked; it is only kept out of the
  // test's output.
  testing::internal::GetCapturedStderr();
  // Re-reading the same box with only "top" leaves every other face unset.
  for (unsigned f = 0; f < video::SkyBoxFaces::FACE_COUNT; ++f)
    if (f != video::SkyBoxFaces::TOP) {
      EXPECT_EQ(box.face(f), nullptr) << f;
    }
  ASSERT_NE(box.face(video::SkyBoxFaces::TOP), nullptr);
  EXPECT_EQ(box.face(video::SkyBoxFaces::TOP)->name(), sym(L"skyTestTop"));
  faces = d.lookup(sym(L"skyBox"));
  ASSERT_TRUE(faces && faces->isDictionary());
  EXPECT_EQ(faces->dictionary().count(), 1u);
  EXPECT_EQ(faces->dictionary().lookup(sym(L"top"))->symbol(), sym(L"skyTestTop"));
}
