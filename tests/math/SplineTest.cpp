/*
 * Checks the 2D and 3D Catmull-Rom and B-spline curves, built by createSpline2D and createSpline3D
 * from quip dictionaries or loaded directly. The tests cover evaluation by parameter and by
 * distance, bounds, closest points, save and reload, and the binary form. The helpers build a
 * dictionary with an optional "type" symbol and a "points" array of point tokens. Bad input must
 * leave a curve unchanged, return false or null, and log exactly one warning that names the
 * enclosing read scopes.
 */
#include "file/BufferBinary.h"
#include "math/BSpline2D.h"
#include "math/BSpline3D.h"
#include "math/CatmullRomSpline2D.h"
#include "math/CatmullRomSpline3D.h"
#include "math/SplineFactory.h"
#include "math/SplinePoints.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"

#include <gtest/gtest.h>

#include <memory>

using namespace math;

namespace {

// A null type omits the "type" key, for direct load calls and for the missing-type case.
quip::Dictionary splineDict(const wchar_t *type, std::initializer_list<Vector2> points) {
  quip::Dictionary dict;
  if (type)
    dict.set(SYM(L"type"), quip::Token(Symbol::intern(type), false));
  quip::Array *list = new quip::Array(0);
  for (const Vector2 &p : points)
    list->append(p.toToken());
  dict.set(SYM(L"points"), quip::Token(list, false));
  return dict;
}

quip::Dictionary splineDict3(const wchar_t *type, std::initializer_list<Vector3> points) {
  quip::Dictionary dict;
  dict.set(SYM(L"type"), quip::Token(Symbol::intern(type), false));
  quip::Array *list = new quip::Array(0);
  for (const Vector3 &p : points)
    list->append(p.toToken());
  dict.set(SYM(L"points"), quip::Token(list, false));
  return dict;
}

void expectPoint(const Vector2 &p, float x, float y) {
  EXPECT_NEAR(p.x, x, 1e-4f);
  EXPECT_NEAR(p.y, y, 1e-4f);
}

// Five evenly spaced collinear points from x = 0 to 4; the curves run only from the second point
// to the fourth, so they span x = 1 to 3.
const std::initializer_list<Vector2> line = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};

} // namespace

TEST(Spline, CatmullRomOnAStraightLine) {
  std::unique_ptr<Spline2D> s(createSpline2D(splineDict(L"catmullRom2D", line)));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->getType(), SYM(L"catmullRom2D"));
  // Parameter 0..1 covers only the inner points: 0 gives (1,0) and 1 gives (3,0), so the length is
  // 2.
  expectPoint(s->pointAt(0.0f), 1, 0);
  expectPoint(s->pointAt(1.0f), 3, 0);
  expectPoint(s->pointAt(0.5f), 2, 0);
  expectPoint(s->startPoint(), 1, 0);
  expectPoint(s->endPoint(), 3, 0);
  EXPECT_NEAR(s->length(), 2.0f, 1e-5f);
  expectPoint(s->pointAtDistance(0.5f), 1.5f, 0);
  expectPoint(s->pointAtDistance(1.25f), 2.25f, 0);
  // Distances below 0 or past the length clamp to the ends.
  expectPoint(s->pointAtDistance(-1), 1, 0);
  expectPoint(s->pointAtDistance(10), 3, 0);
  // Outside 0..1 the parameter is held to the ends.
  expectPoint(s->pointAt(1.5f), 3, 0);
  expectPoint(s->pointAt(-2.0f), 1, 0);
}

TEST(Spline, BSplineStartPoint) {
  std::unique_ptr<Spline2D> onLine(createSpline2D(splineDict(L"bSpline2D", line)));
  expectPoint(onLine->pointAt(0.0f), 1, 0);
  BSpline2D square;
  EXPECT_TRUE(square.load(splineDict(nullptr, {{0, 0}, {0, 6}, {6, 6}, {6, 0}})));
  // The B-spline starts at the blend (p0 + 4 p1 + p2) / 6 = ((0+0+6)/6, (0+24+6)/6) = (1,5), not
  // at a control point.
  expectPoint(square.startPoint(), 1, 5);
  expectPoint(square.pointAt(2, 0.0f), 1, 5);
  EXPECT_EQ(square.segments().size(), 3u);
}

TEST(Spline, TooFewPoints) {
  for (unsigned n = 0; n < 4; ++n) {
    CatmullRomSpline2D s;
    quip::Dictionary dict = splineDict(nullptr, {});
    for (unsigned i = 0; i < n; ++i)
      dict.lookup(SYM(L"points"))->array().append(Vector2(float(i), 1).toToken());
    s.load(dict);
    // With fewer than four points every query gives the origin and the length is 0, yet the
    // segment table still has two entries, the second of length 0.
    expectPoint(s.pointAt(0.5f), 0, 0);
    expectPoint(s.pointAtDistance(0.5f), 0, 0);
    expectPoint(s.closestPoint(Vector2(1, 1)), 0, 0);
    EXPECT_EQ(s.length(), 0);
    ASSERT_EQ(s.segments().size(), 2u);
    EXPECT_EQ(s.segments()[1].length, 0);
  }
}

TEST(Spline, BoundsAndClosestPoint) {
  CatmullRomSpline2D s;
  s.load(splineDict(nullptr, {{100, 100}, {101, 100}, {102, 101}, {103, 100}, {104, 100}}));
  // The bounds stay near the points around (100,100), exclude the origin and contain sampled curve
  // points.
  Rectangle r = s.boundingRectangle();
  EXPECT_GE(r.x, 100.0f);
  EXPECT_GE(r.y, 99.0f);
  EXPECT_FALSE(r.contains(Vector2(0, 0)));
  EXPECT_TRUE(r.contains(s.pointAt(0.3f)));

  CatmullRomSpline2D straight;
  straight.load(splineDict(nullptr, line));
  expectPoint(straight.closestPoint(Vector2(2.5f, 3)), 2.5f, 0);
  // A query before the start clamps to (1,0), the first curve point, not to the first control
  // point.
  expectPoint(straight.closestPoint(Vector2(-5, -1)), 1, 0);
  expectPoint(straight.closestPoint(Vector2(1.25f, 0)), 1.25f, 0);
}

TEST(Spline, DictionaryForm) {
  std::unique_ptr<Spline2D> s(createSpline2D(splineDict(L"bSpline2D", line)));
  quip::Dictionary saved;
  s->save(saved);
  // save writes the type symbol, so the saved dictionary rebuilds the same kind of curve with the
  // same five points and length.
  EXPECT_EQ(saved.lookup(SYM(L"type"))->symbol(), SYM(L"bSpline2D"));
  std::unique_ptr<Spline2D> back(createSpline2D(saved));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->controlPointCount(), 5u);
  EXPECT_EQ(back->length(), s->length());

  // An unknown type, or no type at all, makes no curve.
  EXPECT_EQ(createSpline2D(splineDict(L"bezier2D", line)), nullptr);
  EXPECT_EQ(createSpline2D(splineDict(nullptr, line)), nullptr);

  // A bad element leaves the curve as it was.
  quip::Dictionary bad = splineDict(nullptr, line);
  bad.lookup(SYM(L"points"))->array().append(quip::Token(3.0f));
  EXPECT_FALSE(back->load(bad));
  EXPECT_EQ(back->controlPointCount(), 5u);
  // An empty dictionary loads successfully and keeps the existing points.
  EXPECT_TRUE(back->load(quip::Dictionary()));
  EXPECT_EQ(back->controlPointCount(), 5u);
  // An index past the last point gives x = 0.
  EXPECT_EQ(back->controlPoint(7).x, 0);
}

TEST(Spline, ThreeDimensions) {
  quip::Dictionary dict =
      splineDict3(L"catmullRom3D", {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}});
  std::unique_ptr<Spline3D> s(createSpline3D(dict));
  ASSERT_TRUE(s);
  Vector3 mid = s->pointAt(0.5f);
  // Four points along z give one span from z = 1 to 2, so the midpoint is 1.5 and the length is 1.
  EXPECT_NEAR(mid.z, 1.5f, 1e-5f);
  EXPECT_NEAR(s->length(), 1.0f, 1e-5f);
  Vector3 at = s->pointAtDistance(0.25f);
  EXPECT_NEAR(at.z, 1.25f, 1e-4f);
  Vector3 near = static_cast<BSpline3D *>(s.get())->closestPoint(Vector3(1, 0, 1.5f));
  EXPECT_NEAR(near.x, 0, 1e-5f);
  EXPECT_NEAR(near.z, 1.5f, 1e-4f);
  // The 3D factory refuses a 2D type name.
  EXPECT_EQ(createSpline3D(splineDict3(L"catmullRom2D", {})), nullptr);
}

TEST(Spline, BinaryForms) {
  BSpline3D two;
  quip::Dictionary dict = splineDict3(L"bSpline3D", {{1, 2, 3}, {4, 5, 6}});
  two.load(dict);
  file::BufferBinary buffer;
  two.write(buffer);
  // A 4-byte count, whose first byte is 2, is followed by two 3D points of three floats each: 4 +
  // 24 bytes.
  EXPECT_EQ(buffer.size(), 4u + 24u);
  EXPECT_EQ(buffer.data()[0], 2);

  CatmullRomSpline2D s;
  s.load(splineDict(nullptr, line));
  buffer.clear();
  s.write(buffer);
  // Five 2D points: 4 + 5 * 8 = 44 bytes.
  EXPECT_EQ(buffer.size(), 4u + 5 * 8u);
  buffer.seek(0);
  CatmullRomSpline2D back;
  ASSERT_TRUE(back.read(buffer));
  EXPECT_EQ(back.controlPointCount(), 5u);
  EXPECT_NEAR(back.length(), 2.0f, 1e-5f);

  // A count past the end of the stream: refused, nothing changed.
  buffer.resize(4 + 3 * 8);
  buffer.seek(0);
  CatmullRomSpline2D cut;
  // The count 5 needs 40 bytes but only 24 follow; read refuses without reading past the end, so
  // overrun stays false.
  EXPECT_FALSE(cut.read(buffer));
  EXPECT_EQ(cut.controlPointCount(), 0u);
  EXPECT_FALSE(buffer.overrun());
}

// More points than the limit are refused, even when the stream holds them all.
TEST(Spline, BinaryReadRefusesCountsAboveTheLimit) {
  struct Case {
    unsigned count;
    bool accepted;
  } cases[] = {{math::maxSplinePoints, true}, {math::maxSplinePoints + 1, false}};
  for (const Case &c : cases) {
    file::BufferBinary buffer;
    file::write(c.count, buffer);
    // The buffer is sized to hold every point, so only the count limit can refuse.
    buffer.resize(4 + c.count * 8);
    buffer.seek(0);
    CatmullRomSpline2D spline;
    // stderr is captured so the test can see that only the refused count logs "too large".
    testing::internal::CaptureStderr();
    bool read = spline.read(buffer);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(read, c.accepted) << c.count;
    EXPECT_EQ(spline.controlPointCount(), c.accepted ? c.count : 0u);
    EXPECT_EQ(err.find("too large") != std::string::npos, !c.accepted) << err;
  }
}

// A curve's "type" or "points" that cannot be taken is said once, naming the
// reading scopes and the key, and makes no curve; a point of more numbers
// than its dimensions reads the first of each and says so.
TEST(Spline, AWrongTypeOrPointsIsSaidOnceAndMakesNoCurve) {
  // The appended element becomes index 5, after the five points of line.
  auto withPoints = [](quip::Token element) {
    quip::Dictionary dict = splineDict(L"bSpline2D", line);
    dict.lookup(SYM(L"points"))->array().append(element);
    return dict;
  };
  // Replaces one key's value in an otherwise valid B-spline dictionary.
  auto withKey = [](const wchar_t *key, quip::Token value) {
    quip::Dictionary dict = splineDict(L"bSpline2D", line);
    dict.set(Symbol::intern(key), value);
    return dict;
  };
  quip::Array *single = new quip::Array(0);
  single->append(quip::Token(1.0f));
  quip::Array *three = new quip::Array(0);
  for (int i = 0; i < 3; ++i)
    three->append(quip::Token(1.0f));
  struct Case {
    quip::Dictionary dict;
    const char *said;
    // Only the three-value point still makes a curve, reading its first two values.
    bool made = false;
  };
  const Case cases[] = {
      {withKey(L"type", quip::Token(5.0f)), "w.!: path p: spline: \"type\" is not a symbol: 5"},
      {withKey(L"type", quip::Token(L"bSpline2D")),
       "w.!: path p: spline: \"type\" is not a symbol"},
      {withKey(L"type", quip::Token(SYM(L"bezier2D"), false)),
       "\"type\" is not \"bSpline2D\" or \"catmullRom2D\": 'bezier2D'"},
      {splineDict(nullptr, line), "w.!: path p: spline: \"type\" is missing"},
      {withKey(L"points", quip::Token(5.0f)), "w.!: path p: spline: \"points\" is not an array"},
      {withPoints(quip::Token(single, false)), "\"points\" element 5 is not a point of 2"},
      {withPoints(quip::Token(L"x")), "\"points\" element 5 is not a point"},
      {withPoints(Vector2(NAN, 0).toToken()), "\"points\" element 5 is not a point of 2 finite"},
      {withPoints(quip::Token(three, false)), "\"points\" element 5 holds 3 values, not 2", true},
  };
  const String file(L"w.!");
  const String object(L"path p");
  // Both ReadContext objects live through the whole loop, which gives every warning the "w.!: path
  // p:" prefix ahead of "spline:".
  quip::ReadContext reading(file);
  quip::ReadContext named(object);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.said);
    testing::internal::CaptureStderr();
    std::unique_ptr<Spline2D> made(createSpline2D(c.dict));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(made != nullptr, c.made);
    EXPECT_NE(log.find(c.said), std::string::npos) << log;
    // A second WARNING after the first fails the case, so each fault must be reported only once.
    EXPECT_EQ(log.find("WARNING", log.find("WARNING") + 1), std::string::npos) << log;
  }
}
