/*
 * Checks math::Vector3: normalising returns the old length and leaves a zero vector at zero, the
 * cross product is right-handed, equality compares components exactly, and the arithmetic, dot,
 * lerp and projection helpers give the expected results. Angles come in degrees, reflection
 * mirrors across a direction, seeded random directions are unit length and repeatable, and the
 * text form uses two decimals.
 */
#include "math/Vector3.h"
#include "math/Random.h"
#include "support/VectorExpect.h"

#include <gtest/gtest.h>

using math::Vector3;

TEST(Vector3, NormalizeReturnsTheOldLength) {
  Vector3 v(3, 0, 4);
  EXPECT_FLOAT_EQ(v.normalize(), 5);
  expectNear(v, 0.6f, 0, 0.8f);
  Vector3 z;
  // A zero vector reports length 0 and stays zero.
  EXPECT_EQ(z.normalize(), 0);
  EXPECT_TRUE(z == Vector3(0, 0, 0));
}

TEST(Vector3, NormalizeFast) {
  Vector3 v(0, 0, 2);
  v.normalizeFast();
  // normalizeFast is approximate, hence the 0.002 tolerance on a result of 1.
  EXPECT_NEAR(v.z, 1, 0.002f);
  Vector3 z;
  z.normalizeFast();
  EXPECT_TRUE(z == Vector3());
}

TEST(Vector3, CrossIsRightHanded) {
  EXPECT_TRUE(Vector3(1, 0, 0).cross(Vector3(0, 1, 0)) == Vector3(0, 0, 1));
  EXPECT_TRUE(Vector3(0, 1, 0).cross(Vector3(0, 0, 1)) == Vector3(1, 0, 0));
  EXPECT_TRUE(Vector3(0, 0, 1).cross(Vector3(1, 0, 0)) == Vector3(0, 1, 0));
}

TEST(Vector3, EqualityIsExact) {
  // 3.0000002f is the next float above 3, yet the vectors still compare unequal; -0 and 0 compare
  // equal as floats do.
  EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1, 2, 3.0000002f));
  EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2, 3.0000002f));
  EXPECT_TRUE(Vector3(-0.0f, 0, 0) == Vector3(0, 0, 0));
  EXPECT_TRUE(Vector3(1, 2, 3).equals(Vector3(1, 2, 3)));
}

TEST(Vector3, ArithmeticAndProjection) {
  Vector3 a(1, 2, 3), b(2, -1, 0.5f);
  expectNear(a + b, 3, 1, 3.5f);
  expectNear(a - b, -1, 3, 2.5f);
  expectNear(a * 2, 2, 4, 6);
  expectNear(a / 2, 0.5f, 1, 1.5f);
  Vector3 c = a;
  c.scale(2, 3, 4);
  expectNear(c, 2, 6, 12);
  c *= b;
  expectNear(c, 4, -6, 6);
  // 1×2 + 2×(-1) + 3×0.5 = 1.5.
  EXPECT_FLOAT_EQ(a.dot(b), 1.5f);
  expectNear(a.lerp(b, 0.5f), 1.5f, 0.5f, 1.75f);
  // Projecting onto the zero vector gives zero. Onto (0,4,0) only the y part, 2, is left.
  expectNear(a.projectOnto(Vector3()), 0, 0, 0);
  expectNear(a.projectOnto(Vector3(0, 4, 0)), 0, 2, 0);
}

TEST(Vector3, AngleBetweenUnitVectors) {
  EXPECT_FLOAT_EQ(Vector3(0, 1, 0).angleTo(Vector3(0, 1, 0)), 0);
  EXPECT_FLOAT_EQ(Vector3(0, 1, 0).angleTo(Vector3(0, -1, 0)), 180);
  EXPECT_NEAR(Vector3(1, 0, 0).angleTo(Vector3(0, 0, 1)), 90, 1e-4);
  // Vectors a little longer than unit still give exactly 0 degrees between equal ones.
  EXPECT_EQ(Vector3(1.0000001f, 0, 0).angleTo(Vector3(1.0000001f, 0, 0)), 0);
}

TEST(Vector3, ReflectMirrorsAcrossTheDirection) {
  Vector3 v(1, 1, 0);
  // The part of (1,1,0) along (2,0,0) is kept and the rest is negated, giving (1,-1,0). The
  // returned 0.5 equals v·d / d·d = 2/4.
  float d = v.reflect(Vector3(2, 0, 0));
  expectNear(v, 1, -1, 0);
  EXPECT_NEAR(d, 0.5f, 1e-5f);
}

TEST(Vector3, RandomDirectionsAreUnitAndReproducible) {
  // Two generators with the same seed give the same sequence, so the directions must match
  // exactly.
  Random a(42), b(42);
  for (int i = 0; i < 50; ++i) {
    Vector3 u, v;
    u.setRandomDirection(a);
    v.setRandomDirection(b);
    EXPECT_TRUE(u == v);
    EXPECT_NEAR(u.length(), 1, 1e-5);
  }
  Vector3 g;
  // The form without a generator is checked only for unit length.
  g.setRandomDirection();
  EXPECT_NEAR(g.length(), 1, 1e-5);
}

// Two decimals per component, separated by commas with no spaces.
TEST(Vector3, TextForm) { EXPECT_TRUE(Vector3(1, 2.5f, -0.25f).toString() == L"1.00,2.50,-0.25"); }
