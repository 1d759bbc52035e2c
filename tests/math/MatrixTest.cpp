/*
 * Checks Matrix4's storage layout, products, rotations, projections and inverse, and MatrixStack's
 * push, pop and composition, by transforming sample points and comparing them with hand-worked
 * results. Matrix4 keeps m[16] row-major with the translation at m[3], m[7] and m[11], and a
 * product applies its right factor to a point first. MatrixStack calls act on top(): the plain
 * forms multiply on the right and the pre forms on the left.
 */
#include "math/Matrix4.h"
#include "math/MatrixStack.h"
#include "math/Quaternion.h"
#include "support/VectorExpect.h"

#include <gtest/gtest.h>

#include <cstring>

using math::Matrix4;
using math::MatrixStack;
using math::Vector2;
using math::Vector3;

namespace {

// A default-constructed Matrix4 is the identity, so it serves as the reference; failures name the
// element index.
void expectIdentity(const Matrix4 &m, float eps = 1e-5f) {
  Matrix4 id;
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(m.m[i], id.m[i], eps) << "element " << i;
}

// Compares raw bytes, not values, so any change at all fails it, even a zero whose sign flipped.
bool bitIdentical(const Matrix4 &a, const Matrix4 &b) {
  return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

} // namespace

TEST(Matrix4, TranslationLivesInTheLastColumn) {
  Matrix4 t;
  t.setTranslation(1, 2, 3);
  // In row-major order, indices 3, 7 and 11 are column 3 of rows 0, 1 and 2.
  EXPECT_EQ(t.m[3], 1);
  EXPECT_EQ(t.m[7], 2);
  EXPECT_EQ(t.m[11], 3);
  expectNear(t.transformPoint(Vector3()), 1, 2, 3);
  // Transposing moves the offsets into the bottom row, which supplies w; for the origin w stays 1
  // and the point stays at 0.
  t.transpose();
  expectNear(t.transformPoint(Vector3()), 0, 0, 0);
  Matrix4 u;
  u.setTranslation(Vector3(4, 5, 6));
  // The 2D overload adds only the x and y offsets: (1,1) + (4,5) = (5,6).
  Vector2 p = u.transformPoint(Vector2(1, 1));
  EXPECT_FLOAT_EQ(p.x, 5);
  EXPECT_FLOAT_EQ(p.y, 6);
}

TEST(Matrix4, ColumnMajorPutsTheTranslationLast) {
  Matrix4 t;
  t.setTranslation(1, 2, 3);
  t.m[1] = 9; // row 0, column 1
  float gl[16], raw[16];
  // toColumnMajor transposes, so the offsets land at 12 to 14 and row 0, column 1 lands at index
  // 4; toArray copies the row-major layout unchanged.
  Matrix4::toColumnMajor(t, gl);
  Matrix4::toArray(t, raw);
  EXPECT_EQ(gl[12], 1);
  EXPECT_EQ(gl[13], 2);
  EXPECT_EQ(gl[14], 3);
  EXPECT_EQ(gl[4], 9);
  EXPECT_EQ(std::memcmp(raw, t.m, sizeof raw), 0);
}

TEST(Matrix4, ProductAppliesTheRightFactorFirst) {
  Matrix4 t, s;
  t.setTranslation(1, 0, 0);
  s.setScale(2, 3, 4);
  // t*s scales (1,1,1) to (2,3,4) and then shifts it to (3,3,4); s*t shifts it to (2,1,1) and then
  // scales it to (4,3,4).
  expectNear((t * s).transformPoint(Vector3(1, 1, 1)), 3, 3, 4);
  expectNear((s * t).transformPoint(Vector3(1, 1, 1)), 4, 3, 4);
  EXPECT_TRUE(t * Matrix4() == t);
}

TEST(Matrix4, RotationsTurnCounterClockwiseAboutTheirAxis) {
  Matrix4 r;
  r.setRotationZ(90);
  expectNear(r.transformPoint(Vector3(1, 0, 0)), 0, 1, 0);
  r.setRotationX(90);
  expectNear(r.transformPoint(Vector3(0, 1, 0)), 0, 0, 1);
  r.setRotationY(90);
  expectNear(r.transformPoint(Vector3(0, 0, 1)), 1, 0, 0);
}

TEST(Matrix4, ShearsAndEulerAngles) {
  Matrix4 m;
  m.setShearX(2, 3);
  // setShearX adds 2y + 3z to x, giving 1 + 2 + 3 = 6; the Y and Z forms do the same for their own
  // coordinate.
  expectNear(m.transformPoint(Vector3(1, 1, 1)), 6, 1, 1);
  m.setShearY(2, 3);
  expectNear(m.transformPoint(Vector3(1, 1, 1)), 1, 6, 1);
  m.setShearZ(2, 3);
  expectNear(m.transformPoint(Vector3(1, 1, 1)), 1, 1, 6);
  // The transpose of Rz(c) Ry(b) Rx(a).
  Matrix4 e, rx, ry, rz;
  e.setEulerAngles(10, 20, 30);
  rx.setRotationX(10);
  ry.setRotationY(20);
  rz.setRotationZ(30);
  Matrix4 expected = rz * ry * rx;
  expected.transpose();
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(e.m[i], expected.m[i], 1e-6f) << i;
}

TEST(Matrix4, SetAxesTakesZYXOrder) {
  Matrix4 m;
  m.setTranslation(7, 7, 7);
  // The arguments fill the z, y and x axes in that order, and the earlier translation is dropped,
  // so the result equals scale (1,2,3).
  m.setAxes(Vector3(0, 0, 3), Vector3(0, 2, 0), Vector3(1, 0, 0));
  Matrix4 expected;
  expected.setScale(1, 2, 3);
  EXPECT_TRUE(m == expected);
}

TEST(Matrix4, LookAlong) {
  Matrix4 m;
  m.setLookAlong(Vector3(1, 0, 0), Vector3(0, 1, 0));
  // Looking along +x with +y up sends local +z onto the direction and local +x onto -z.
  expectNear(m.transformPoint(Vector3(0, 0, 1)), 1, 0, 0);
  expectNear(m.transformPoint(Vector3(0, 1, 0)), 0, 1, 0);
  expectNear(m.transformPoint(Vector3(1, 0, 0)), 0, 0, -1);
  m.setScale(2, 2, 2);
  // A direction parallel to up yields the identity, and the earlier scale does not survive.
  m.setLookAlong(Vector3(0, 3, 0), Vector3(0, 1, 0));
  EXPECT_TRUE(m == Matrix4());
}

TEST(Matrix4, Perspective) {
  Matrix4 m;
  // Depth maps to 0..1: m[10] = -f/(f-n) and m[11] = -fn/(f-n), both -100/99 here, and w = -z; so
  // z = -1 gives 0 and z = -100 gives (10000/99 - 100/99)/100 = 1.
  m.setPerspective(90, 90, 1, 100);
  EXPECT_NEAR(m.m[0], 1, 1e-6f);
  EXPECT_NEAR(m.m[5], 1, 1e-6f);
  EXPECT_FLOAT_EQ(m.m[10], -100.0f / 99.0f);
  EXPECT_FLOAT_EQ(m.m[11], -100.0f / 99.0f);
  EXPECT_EQ(m.m[14], -1);
  EXPECT_EQ(m.m[15], 0);
  EXPECT_NEAR(m.transformPoint(Vector3(0, 0, -1)).z, 0, 1e-6f);
  EXPECT_NEAR(m.transformPoint(Vector3(0, 0, -100)).z, 1, 1e-5f);
}

TEST(Matrix4, Orthographic) {
  Matrix4 m;
  // Width 4, height 2, near 1, far 11: x/2 and y/1 reach ±1 at the edges, and depth runs from 0 at
  // z = -1 to 1 at z = -11.
  m.setOrthographic(4, 2, 1, 11);
  expectNear(m.transformPoint(Vector3(2, -1, -1)), 1, -1, 0);
  expectNear(m.transformPoint(Vector3(-2, 1, -11)), -1, 1, 1);
  // A zero width or height gives zero scale terms, not a division by zero.
  m.setOrthographic(0, 0, 1, 2);
  EXPECT_EQ(m.m[0], 0);
  EXPECT_EQ(m.m[5], 0);
}

TEST(Matrix4, SmallWIsNotDividedBy) {
  Matrix4 m;
  // A w as small as 0.00005 leaves the point undivided, while w = 2 halves it.
  m.m[15] = 0.00005f;
  expectNear(m.transformPoint(Vector3(1, 2, 3)), 1, 2, 3);
  m.m[15] = 2;
  expectNear(m.transformPoint(Vector3(1, 2, 3)), 0.5f, 1, 1.5f);
}

TEST(Matrix4, InvertOfTranslatedAndRotatedGivesIdentity) {
  Matrix4 t, r, s;
  t.setTranslation(5, -2, 3);
  r.setEulerAngles(30, -45, 60);
  s.setScale(2, 0.5f, 3);
  // Because the scale is unequal, transposing the rotation part alone would not invert m.
  Matrix4 m = t * r * s;
  Matrix4 inv = m;
  ASSERT_TRUE(inv.invert());
  expectIdentity(inv * m);
  expectIdentity(m * inv);
  expectNear(inv.transformPoint(m.transformPoint(Vector3(1, 2, 3))), 1, 2, 3, 1e-4f);

  Matrix4 translated;
  translated.setTranslation(5, 0, 0);
  ASSERT_TRUE(translated.invert());
  expectNear(translated.transformPoint(Vector3()), -5, 0, 0);
}

TEST(Matrix4, InvertRefusesProjectiveAndSingularMatrices) {
  Matrix4 p;
  p.setPerspective(60, 60, 1, 10);
  Matrix4 before = p;
  // A failed invert leaves every bit of the matrix as it was.
  EXPECT_FALSE(p.invert());
  EXPECT_TRUE(bitIdentical(p, before));

  Matrix4 flat;
  flat.setScale(1, 0, 1);
  flat.m[3] = 4;
  before = flat;
  EXPECT_FALSE(flat.invert());
  EXPECT_TRUE(bitIdentical(flat, before));
}

TEST(MatrixStack, TranslateThenRotateRotatesFirst) {
  MatrixStack s;
  s.push();
  s.translate(1, 0, 0);
  // rotate multiplies on the right, so the turn acts first: (1,0,0) turns to (0,1,0) and then
  // moves to (1,1,0).
  s.rotate(Vector3(0, 0, 1), 90);
  expectNear(s.top().transformPoint(Vector3(1, 0, 0)), 1, 1, 0);

  // loadIdentity resets the top in place and does not pop.
  s.loadIdentity();
  s.translate(Vector3(1, 0, 0));
  // preRotate multiplies on the left, so the turn acts last: (1,0,0) moves to (2,0,0) and then
  // turns to (0,2,0).
  s.preRotate(Vector3(0, 0, 1), 90);
  expectNear(s.top().transformPoint(Vector3(1, 0, 0)), 0, 2, 0);
}

TEST(MatrixStack, ZeroAngleLeavesTheTopBitIdentical) {
  MatrixStack s;
  s.push();
  s.rotate(Vector3(1, 2, 3), 17);
  Matrix4 before = s.top();
  s.rotate(Vector3(0, 1, 0), 0);
  s.preRotate(Vector3(0, 1, 0), 0);
  EXPECT_TRUE(bitIdentical(s.top(), before));
}

TEST(MatrixStack, PushCopiesAndGrowsByDoubling) {
  MatrixStack s;
  // The first push seeds an identity and allocates two slots.
  EXPECT_EQ(s.size(), 0u);
  s.push();
  EXPECT_TRUE(s.top() == Matrix4());
  EXPECT_EQ(s.capacity(), 2u);
  s.scale(2, 2, 2);
  // Each push copies the top, so both new levels hold the scale; the third entry doubles capacity
  // from 2 to 4.
  s.push();
  s.push();
  EXPECT_EQ(s.size(), 3u);
  EXPECT_EQ(s.capacity(), 4u);
  Matrix4 two;
  two.setScale(2, 2, 2);
  EXPECT_TRUE(s.top() == two);
  // The shift applies after the scale: (1,1,1) becomes (2,2,2) and then (3,3,2), since the 2D form
  // leaves z alone.
  s.preTranslate(Vector2(1, 1));
  expectNear(s.top().transformPoint(Vector3(1, 1, 1)), 3, 3, 2);
  s.pop();
  EXPECT_TRUE(s.top() == two);
  s.preScale(0.5f, 0.5f, 0.5f);
  EXPECT_TRUE(s.top() == Matrix4());
  Matrix4 t;
  t.setTranslation(1, 2, 3);
  s.load(t);
  // top becomes t * two: (1,1,1) doubles to (2,2,2) and shifts to (3,4,5); preMultiply then
  // doubles that to (6,8,10).
  s.multiply(two);
  expectNear(s.top().transformPoint(Vector3(1, 1, 1)), 3, 4, 5);
  s.preMultiply(two);
  expectNear(s.top().transformPoint(Vector3(1, 1, 1)), 6, 8, 10);
  // reset empties the stack but keeps its storage.
  s.reset();
  EXPECT_EQ(s.size(), 0u);
  EXPECT_EQ(s.capacity(), 4u);
}

TEST(MatrixStackDeath, EmptyStackAsserts) {
  MatrixStack s;
  // EXPECT_EXIT runs each call in a child process; top and pop on an empty stack end that process
  // with code 255.
  EXPECT_EXIT(s.top(), testing::ExitedWithCode(255), "");
  EXPECT_EXIT(s.pop(), testing::ExitedWithCode(255), "");
}
