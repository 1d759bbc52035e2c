/*
 * Checks the closest-point, barycentric and intersection helpers for 2D and 3D segments against
 * hand-worked cases: clamping at the ends, parallel and degenerate segments, and hits that lie
 * beyond the segment.
 */
#include "math/Circle.h"
#include "math/ClosestPoint.h"
#include "math/Plane.h"
#include "math/Sphere.h"
#include "support/VectorExpect.h"

#include <gtest/gtest.h>

using math::Segment2D;
using math::Segment3D;
using math::Vector2;
using math::Vector3;

TEST(Segment, ClosestPointOnSegment) {
  // For a 2-unit segment on x, points past either end clamp t to 0 or 1, and a point above the
  // middle gives t = 0.5.
  const Segment3D s(Vector3(0, 0, 0), Vector3(2, 0, 0));
  struct Case {
    Vector3 point, closest;
    float t;
  } cases[] = {
      {Vector3(5, 1, 0), Vector3(2, 0, 0), 1},
      {Vector3(-3, 1, 0), Vector3(0, 0, 0), 0},
      {Vector3(1, 7, 0), Vector3(1, 0, 0), 0.5f},
  };
  for (const Case &c : cases) {
    Vector3 closest;
    float t = -1;
    s.closestPoint(c.point, closest, t);
    EXPECT_EQ(closest, c.closest);
    EXPECT_EQ(t, c.t);
  }
  Vector3 closest;
  float t;
  // The expected t = 0 and closest point (1,1,1) fit only if (1,1,1) is the segment's start; as a
  // query point against 0..(5,5,5) it would give t = 0.2.
  math::closestPointOnSegment(Vector3(1, 1, 1), Vector3(), Vector3(5, 5, 5), closest, t);
  EXPECT_EQ(closest, Vector3(1, 1, 1));
  EXPECT_EQ(t, 0);

  Vector2 closest2;
  // (3,3) drops onto (3,0), three quarters of the way along the 4-unit segment.
  math::closestPointOnSegment2D(Segment2D(Vector2(0, 0), Vector2(4, 0)), Vector2(3, 3), closest2,
                                t);
  EXPECT_EQ(closest2.x, 3);
  EXPECT_EQ(t, 0.75f);
}

TEST(Segment, ClosestPointsOfTwoSegments) {
  struct Case {
    Segment3D a, b;
    Vector3 onA, onB;
  } cases[] = {
      // Crossing at right angles, one above the other.
      {{Vector3(-1, 0, 0), Vector3(1, 0, 0)},
       {Vector3(0, 1, -1), Vector3(0, 1, 1)},
       Vector3(0, 0, 0),
       Vector3(0, 1, 0)},
      // The nearest points are end points of both (a corner region).
      {{Vector3(0, 0, 0), Vector3(1, 0, 0)},
       {Vector3(2, 1, 0), Vector3(2, 3, 0)},
       Vector3(1, 0, 0),
       Vector3(2, 1, 0)},
      // An end point of one against the inside of the other.
      {{Vector3(0, 0, 0), Vector3(4, 0, 0)},
       {Vector3(1, 1, 0), Vector3(1, 5, 3)},
       Vector3(1, 0, 0),
       Vector3(1, 1, 0)},
      // Parallel, overlapping along x: a pair inside the overlap, one above
      // the other.
      {{Vector3(0, 0, 0), Vector3(2, 0, 0)},
       {Vector3(1, 1, 0), Vector3(5, 1, 0)},
       Vector3(5 / 3.0f, 0, 0),
       Vector3(5 / 3.0f, 1, 0)},
      // Two points.
      {{Vector3(1, 2, 3), Vector3(1, 2, 3)},
       {Vector3(4, 5, 6), Vector3(4, 5, 6)},
       Vector3(1, 2, 3),
       Vector3(4, 5, 6)},
      // A point against a segment.
      {{Vector3(1, 3, 0), Vector3(1, 3, 0)},
       {Vector3(0, 0, 0), Vector3(4, 0, 0)},
       Vector3(1, 3, 0),
       Vector3(1, 0, 0)},
  };
  // In the parallel case any x in 1..2 is equally near, so the expected 5/3 pins the pair this
  // function picks.
  for (const Case &c : cases) {
    Vector3 onA, onB;
    math::closestPointsOfSegments(c.a, c.b, onA, onB);
    expectNear(onA, c.onA);
    expectNear(onB, c.onB);
  }

  Vector2 onA, onB;
  // The diagonal's end (2,2) and the vertical's top (3,1) are √2 apart, nearer than any other
  // pair.
  math::closestPointsOfSegments2D(Segment2D(Vector2(0, 0), Vector2(2, 2)),
                                  Segment2D(Vector2(3, 0), Vector2(3, 1)), onA, onB);
  EXPECT_NEAR(onA.x, 2, 1e-5f);
  EXPECT_NEAR(onA.y, 2, 1e-5f);
  EXPECT_NEAR(onB.x, 3, 1e-5f);
  EXPECT_NEAR(onB.y, 1, 1e-5f);
}

TEST(Segment, Barycentric) {
  const Vector3 a(0, 0, 0), b(4, 0, 0), c(0, 0, 4);
  float u, v, w;
  // Passing b as the point gives weights (0,1,0), so u, v and w belong to a, b and c in that
  // order; the centroid gives a third each.
  math::barycentric(a, b, c, b, u, v, w);
  EXPECT_FLOAT_EQ(u, 0);
  EXPECT_FLOAT_EQ(v, 1);
  EXPECT_FLOAT_EQ(w, 0);
  math::barycentric(a, b, c, (a + b + c) / 3, u, v, w);
  EXPECT_NEAR(u, 1 / 3.0f, 1e-6f);
  EXPECT_NEAR(v, 1 / 3.0f, 1e-6f);
  EXPECT_NEAR(w, 1 / 3.0f, 1e-6f);
}

TEST(Segment, IntersectPlaneIsARay) {
  const math::Plane ground;
  Vector3 hit(9, 9, 9), direction;
  float distance = -1;
  // Pointing at the plane: the hit lies beyond the segment's end.
  ASSERT_TRUE(Segment3D(Vector3(1, 5, 0), Vector3(1, 4, 0))
                  .intersectPlane(ground, hit, direction, distance));
  // The segment acts as a ray from its first point through its second: the hit at distance 5 lies
  // past the end, and direction is the unit vector (0,-1,0).
  EXPECT_EQ(hit, Vector3(1, 0, 0));
  EXPECT_EQ(direction, Vector3(0, -1, 0));
  EXPECT_EQ(distance, 5);
  // Pointing away, parallel, or of no length: no hit, nothing written.
  hit = Vector3(9, 9, 9);
  EXPECT_FALSE(Segment3D(Vector3(1, 5, 0), Vector3(1, 6, 0))
                   .intersectPlane(ground, hit, direction, distance));
  EXPECT_FALSE(Segment3D(Vector3(1, 5, 0), Vector3(2, 5, 0))
                   .intersectPlane(ground, hit, direction, distance));
  EXPECT_FALSE(Segment3D(Vector3(1, 5, 0), Vector3(1, 5, 0))
                   .intersectPlane(ground, hit, direction, distance));
  EXPECT_EQ(hit, Vector3(9, 9, 9));
  EXPECT_EQ(distance, 5);
}

TEST(Segment, IntersectSphereTestsTheWholeLine) {
  const Segment3D s(Vector3(0, 0, 0), Vector3(1, 0, 0));
  Vector3 nearPoint, farPoint;
  // intersectSphere tests the whole line through the segment: the sphere at x = 5 is hit at 4 and
  // 6, well past the end at x = 1.
  ASSERT_EQ(s.intersectSphere(math::Sphere(Vector3(5, 0, 0), 1), nearPoint, farPoint), 2);
  EXPECT_EQ(nearPoint, Vector3(4, 0, 0));
  EXPECT_EQ(farPoint, Vector3(6, 0, 0));
  // A sphere that touches the line gives one point, the tangent point.
  ASSERT_EQ(s.intersectSphere(math::Sphere(Vector3(5, 1, 0), 1), nearPoint, farPoint), 1);
  EXPECT_EQ(nearPoint, Vector3(5, 0, 0));
  EXPECT_EQ(s.intersectSphere(math::Sphere(Vector3(5, 2, 0), 1), nearPoint, farPoint), 0);

  Vector3 point;
  // intersectsSphere reports the segment point nearest the centre, here (0.5,0,0), which is 0.5
  // away.
  EXPECT_TRUE(s.intersectsSphere(math::Sphere(Vector3(0.5f, 0.5f, 0), 1), point));
  EXPECT_EQ(point, Vector3(0.5f, 0, 0));
  // A centre exactly one radius away gives false, so touching does not count.
  EXPECT_FALSE(s.intersectsSphere(math::Sphere(Vector3(0.5f, 1, 0), 1), point));

  Vector2 point2;
  const Segment2D s2(Vector2(0, 0), Vector2(4, 0));
  // Circle takes the radius before the centre, unlike Sphere; it reports the nearest point (2,0),
  // and a centre exactly 1 away at (2,1) misses.
  EXPECT_TRUE(s2.intersectsCircle(math::Circle(1, Vector2(2, 0.5f)), point2));
  EXPECT_EQ(point2.x, 2);
  EXPECT_EQ(point2.y, 0);
  EXPECT_FALSE(s2.intersectsCircle(math::Circle(1, Vector2(2, 1)), point2));
}
