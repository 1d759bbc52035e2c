/*
 * Exercises math::Transform, which holds a translation and a rotation kept both as axis-angle and
 * as a quaternion, with flags that tell which form is current. Each setter makes its own form
 * current, and the other form is rebuilt when it is read. The tests also cover saving to and
 * loading from quip dictionaries, the fixed-size binary form in a file::BufferBinary, and
 * TransformDefinition. That is a plain record of translation, axis, angle, scale and per-axis
 * flips, whose apply and applyInverse map points both ways. The last test opens read contexts,
 * loads bad values and reads the captured standard error to check each report.
 */
#include "math/Transform.h"
#include "file/BufferBinary.h"
#include "math/Quaternion.h"
#include "math/TransformDefinition.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"
#include "support/VectorExpect.h"

#include <gtest/gtest.h>

#include <cmath>

using math::Quaternion;
using math::Transform;
using math::TransformDefinition;
using math::Vector3;

// A default transform has only the axis-angle form current, and saving it writes no entries at
// all.
TEST(Transform, NewIsIdentityAndSavesNothing) {
  Transform t;
  EXPECT_TRUE(t.isIdentity());
  EXPECT_EQ(t.flags(), Transform::AXIS_ANGLE_CURRENT);
  quip::Dictionary d;
  t.save(d);
  EXPECT_TRUE(d.isEmpty());

  // An angle of 0 about another axis is not the identity, but places like it.
  t.translation = Vector3(1, 2, 3);
  // The translation is set before this call and cleared after it, so isIdentity judges the
  // rotation alone. The axis (1,0,0) differs from the default axis (0,1,0), so the transform is
  // not identity even though it turns by nothing.
  t.setAxisAngle(Vector3(1, 0, 0), 0);
  t.translation = Vector3(0, 0, 0);
  EXPECT_FALSE(t.isIdentity());
  t.translation = Vector3(1, 2, 3);
  // With a zero angle only the translation acts: (4,5,6) + (1,2,3) = (5,7,9), compared exactly.
  EXPECT_EQ(t.transformPoint(Vector3(4, 5, 6)), Vector3(5, 7, 9));
}

TEST(Transform, RotationFormsAreRebuiltOnDemand) {
  Transform t;
  t.setRotation(turn(Vector3(0, 0, 1), 90));
  // setRotation stores the quaternion, so only its flag is set until the axis-angle form is asked
  // for.
  EXPECT_EQ(t.flags(), Transform::QUATERNION_CURRENT);
  // Reading angle() rebuilds the axis-angle form from the quaternion, hence the tolerance;
  // afterwards both flags are set.
  EXPECT_NEAR(t.angle(), 90, 1e-4f);
  expectNear(t.axis(), Vector3(0, 0, 1));
  EXPECT_EQ(t.flags(), Transform::AXIS_ANGLE_CURRENT | Transform::QUATERNION_CURRENT);

  t.setAxisAngle(Vector3(0, 1, 0), 90);
  // Setting axis-angle drops the quaternion flag; rotateVector then rebuilds the quaternion, which
  // sets it again.
  EXPECT_EQ(t.flags(), Transform::AXIS_ANGLE_CURRENT);
  // A right-handed 90-degree turn about +y carries +x to -z.
  expectNear(t.rotateVector(Vector3(1, 0, 0)), Vector3(0, 0, -1));
  EXPECT_EQ(t.flags(), Transform::AXIS_ANGLE_CURRENT | Transform::QUATERNION_CURRENT);
  expectNear(t.inverseRotateVector(Vector3(0, 0, -1)), Vector3(1, 0, 0));
  // The expected values are the images of (0,0,-1) and (0,1,0) under this rotation; a turn about y
  // leaves up in place.
  expectNear(t.forward(), Vector3(-1, 0, 0));
  expectNear(t.up(), Vector3(0, 1, 0));

  t.translation = Vector3(5, 0, 0);
  const Vector3 p(1, 2, 3);
  // With both translation and rotation acting, inverseTransformPoint must undo transformPoint
  // exactly up to float error.
  expectNear(t.inverseTransformPoint(t.transformPoint(p)), p);
}

TEST(Transform, EulerAnglesAndAxes) {
  Transform t;
  t.setEulerAngles(0, 0, 90);
  // A third Euler angle of 90 sends +x to -y, which is a turn of -90 degrees about +z.
  expectNear(t.rotateVector(Vector3(1, 0, 0)), Vector3(0, -1, 0));

  // x axis b, y axis c, z axis a.
  Transform axes;
  axes.setRotationFromAxes(Vector3(1, 0, 0), Vector3(0, 0, -1), Vector3(0, 1, 0));
  // Per the mapping above, (1,0,0) lands on b = (0,0,-1) and (0,0,1) lands on a = (1,0,0).
  expectNear(axes.rotateVector(Vector3(1, 0, 0)), Vector3(0, 0, -1));
  expectNear(axes.rotateVector(Vector3(0, 0, 1)), Vector3(1, 0, 0));

  Vector3 axis;
  float angle;
  Transform::directionToAxisAngle(Vector3(1, 0, 0), Vector3(0, 1, 0), axis, angle);
  Transform facing;
  facing.setAxisAngle(axis, angle);
  // The angle and axis found turn local +z onto the requested direction (1,0,0), with (0,1,0)
  // given as up.
  expectNear(facing.rotateVector(Vector3(0, 0, 1)), Vector3(1, 0, 0));
  // Up along the direction: the identity.
  Transform::directionToAxisAngle(Vector3(0, 2, 0), Vector3(0, 1, 0), axis, angle);
  // A direction along up gives an angle of exactly zero, even at length 2.
  EXPECT_EQ(angle, 0);
}

TEST(Transform, ComposePlacesTheChild) {
  Transform parent;
  parent.translation = Vector3(1, 0, 0);
  parent.setAxisAngle(Vector3(0, 0, 1), 90);
  Transform child;
  child.translation = Vector3(1, 0, 0);
  child.setAxisAngle(Vector3(0, 0, 1), 90);
  // The child's offset (1,0,0), turned 90 degrees about z, becomes (0,1,0). Added to the parent's
  // (1,0,0) it gives (1,1,0), and the two 90-degree turns add to 180.
  parent.compose(child);
  expectNear(parent.translation, Vector3(1, 1, 0));
  // After compose only the quaternion form is current, so angle() has to rebuild the axis-angle
  // form.
  EXPECT_EQ(parent.flags(), Transform::QUATERNION_CURRENT);
  EXPECT_NEAR(parent.angle(), 180, 1e-3f);
}

TEST(Transform, LoadAndSave) {
  Transform t;
  quip::Dictionary angleOnly;
  angleOnly.set(SYM(L"angle"), quip::Token(45.0f));
  // Only the angle is given, so the default axis (0,1,0) is kept.
  t.load(angleOnly);
  EXPECT_EQ(t.angle(), 45);
  EXPECT_EQ(t.axis(), Vector3(0, 1, 0));

  quip::Dictionary axisOnly;
  axisOnly.set(SYM(L"axis"), Vector3(0, 0, 2).toToken());
  // Only the axis is given: the angle 45 from the previous load survives, and (0,0,2) is
  // normalised to (0,0,1) exactly.
  t.load(axisOnly);
  EXPECT_EQ(t.angle(), 45);
  EXPECT_EQ(t.axis(), Vector3(0, 0, 1));

  // A wrong-typed value is ignored rather than misread.
  quip::Dictionary bad;
  bad.set(SYM(L"angle"), quip::Token(L"ninety"));
  bad.set(SYM(L"axis"), quip::Token(1.0f));
  // Both keys are present but mistyped, so the 45 and (0,0,1) from before must remain.
  t.load(bad);
  EXPECT_EQ(t.angle(), 45);
  EXPECT_EQ(t.axis(), Vector3(0, 0, 1));

  t.translation = Vector3(1, 2, 3);
  quip::Dictionary saved;
  t.save(saved);
  // Three entries for a transform with translation, axis and angle set. Loading them into a fresh
  // transform gives every value back exactly.
  EXPECT_EQ(saved.count(), 3u);
  Transform back;
  back.load(saved);
  EXPECT_EQ(back.translation, Vector3(1, 2, 3));
  EXPECT_EQ(back.axis(), Vector3(0, 0, 1));
  EXPECT_EQ(back.angle(), 45);
}

TEST(Transform, BinaryFormRoundTripsAndRefusesShortInput) {
  Transform t;
  t.translation = Vector3(1, 2, 3);
  // Only the quaternion form is current when the transform is written.
  t.setRotation(turn(Vector3(0, 1, 0), 30));
  file::BufferBinary buffer;
  t.write(buffer);
  // The exact size is pinned, so any change to the binary layout must change this count.
  EXPECT_EQ(buffer.size(), 44u);

  buffer.seek(0);
  Transform back;
  ASSERT_TRUE(back.read(buffer));
  // After reading, both rotation forms are current and each compares exactly with the original.
  EXPECT_EQ(back.flags(), Transform::AXIS_ANGLE_CURRENT | Transform::QUATERNION_CURRENT);
  EXPECT_EQ(back.translation, t.translation);
  EXPECT_EQ(back.angle(), t.angle());
  EXPECT_EQ(back.axis(), t.axis());
  EXPECT_EQ(back.rotation(), t.rotation());

  // Starting at byte 4 leaves 40 bytes, fewer than the 44 written, so read must fail and leave the
  // target still identity.
  buffer.seek(4);
  Transform untouched;
  EXPECT_FALSE(untouched.read(buffer));
  EXPECT_TRUE(untouched.isIdentity());
}

TEST(TransformDefinition, DefaultsAndSave) {
  TransformDefinition d;
  EXPECT_TRUE(d.isIdentity());
  quip::Dictionary empty;
  d.save(empty);
  EXPECT_TRUE(empty.isEmpty());

  d.flipY = true;
  EXPECT_FALSE(d.isIdentity());
  quip::Dictionary one;
  d.save(one);
  // Setting only flipY makes a non-identity definition whose save holds that single key, with the
  // true symbol as its value.
  EXPECT_EQ(one.count(), 1u);
  ASSERT_NE(one.lookup(SYM(L"flipY")), nullptr);
  EXPECT_EQ(one.lookup(SYM(L"flipY"))->symbol(), quip::trueSymbol());
}

TEST(TransformDefinition, LoadRoundTrip) {
  TransformDefinition d;
  d.translation = Vector3(1, 2, 3);
  d.axis = Vector3(1, 0, 0);
  d.angle = 30;
  d.scale = 2;
  d.flipX = d.flipZ = true;
  quip::Dictionary saved;
  d.save(saved);
  // Six entries: translation, axis, angle, scale, flipX and flipZ. flipY is still false and is not
  // written.
  EXPECT_EQ(saved.count(), 6u);

  TransformDefinition back;
  back.load(saved);
  EXPECT_EQ(back.translation, d.translation);
  EXPECT_EQ(back.axis, d.axis);
  EXPECT_EQ(back.angle, 30);
  EXPECT_EQ(back.scale, 2);
  EXPECT_TRUE(back.flipX);
  EXPECT_FALSE(back.flipY);
  EXPECT_TRUE(back.flipZ);

  // Only the symbol false is false; the axis is normalised.
  quip::Dictionary more;
  more.set(SYM(L"flipX"), quip::Token(quip::falseSymbol(), false));
  // The number 0 is not the symbol false, so it reads as true.
  more.set(SYM(L"flipY"), quip::Token(0.0f));
  // (0,3,4) has length 5, so the stored axis becomes (0,0.6,0.8).
  more.set(SYM(L"axis"), Vector3(0, 3, 4).toToken());
  back.load(more);
  EXPECT_FALSE(back.flipX);
  EXPECT_TRUE(back.flipY);
  expectNear(back.axis, Vector3(0, 0.6f, 0.8f));

  Transform t;
  t.translation = Vector3(4, 5, 6);
  t.setAxisAngle(Vector3(0, 0, 1), 10);
  // set copies translation, axis and angle from the transform and clears every flip, while the
  // scale 2 set earlier is kept.
  back.set(t);
  EXPECT_EQ(back.translation, Vector3(4, 5, 6));
  EXPECT_EQ(back.axis, Vector3(0, 0, 1));
  EXPECT_EQ(back.angle, 10);
  EXPECT_EQ(back.scale, 2);
  EXPECT_FALSE(back.flipX || back.flipY || back.flipZ);
}

TEST(TransformDefinition, ApplyInverseUndoesApply) {
  TransformDefinition d;
  d.scale = 2;
  d.flipX = true;
  d.translation = Vector3(10, 0, 0);
  // (1,0,0) flipped on x gives (-1,0,0), doubled gives (-2,0,0), and moved by 10 gives (8,0,0).
  // applyInverse takes those steps back.
  EXPECT_EQ(d.apply(Vector3(1, 0, 0)), Vector3(8, 0, 0));
  EXPECT_EQ(d.applyInverse(Vector3(8, 0, 0)), Vector3(1, 0, 0));

  d.axis = Vector3(0, 1, 0);
  d.angle = 90;
  d.flipZ = true;
  // (1,0,0) becomes (-2,0,0) after the flip and scale, (0,0,2) after the 90-degree turn about y,
  // and (10,0,2) after the move. flipZ has no effect because z is 0 before the turn.
  for (const Vector3 &p : {Vector3(1, 2, 3), Vector3(-4, 0.5f, 7), Vector3()})
    expectNear(d.applyInverse(d.apply(p)), p);
  // The rotation acts after the flips and the scale.
  expectNear(d.apply(Vector3(1, 0, 0)), Vector3(10, 0, 2));

  // Lengths only scale: 3 × 2 = 6 and 3 / 2 = 1.5. Flips, rotation and translation do not touch
  // them.
  EXPECT_EQ(d.scaleLength(3), 6);
  EXPECT_EQ(d.unscaleLength(3), 1.5f);

  // Changing the fields between uses turns by the new rotation.
  d.flipX = d.flipZ = false;
  d.scale = 1;
  d.translation = Vector3();
  d.axis = Vector3(0, 0, 1);
  // The angle is still 90, now about z, so (1,0,0) goes to (0,1,0). With the angle then set to 180
  // it goes to (-1,0,0).
  expectNear(d.apply(Vector3(1, 0, 0)), Vector3(0, 1, 0));
  d.angle = 180;
  expectNear(d.apply(Vector3(1, 0, 0)), Vector3(-1, 0, 0));
  expectNear(d.applyInverse(Vector3(-1, 0, 0)), Vector3(1, 0, 0));
}

// A value of another type or shape, a number that is not finite or an axis
// of no direction is said with the reading scopes open and the key, and
// leaves the field as it was; a flip of any type is read as the language
// reads truth, and a symbol that is no truth word is said.
TEST(TransformDefinition, AValueThatCannotBeTakenIsSaidAndTheFieldKept) {
  quip::Array *shortArray = new quip::Array(0);
  shortArray->append(quip::Token(1.0f));
  quip::Array *manyNumbers = new quip::Array(0);
  for (int i = 0; i < 5; ++i)
    manyNumbers->append(quip::Token(1.0f));
  const quip::Token aShortArray(shortArray, false);
  const quip::Token fiveNumbers(manyNumbers, false);
  // Each case loads one key into a fresh definition. said is a fragment the captured log must
  // contain, and read tells what the check after saving expects.
  struct Case {
    const wchar_t *key;
    quip::Token value;
    const char *said;
    // The flip read as true, or the vector's first three numbers read.
    bool read = false;
  };
  // The first case for each key expects the whole prefix (file, object, then "transform"), so both
  // open read contexts must reach the message. The five-number translation is read from its first
  // three numbers but still reported.
  const Case cases[] = {
      {L"translation", quip::Token(L"hostile"), "w.!: box b: transform: \"translation\" is not"},
      {L"translation", aShortArray, "w.!: box b: transform: \"translation\" is not three numbers"},
      {L"translation", quip::Token(5.0f), "\"translation\" is not three numbers"},
      {L"translation", fiveNumbers, "\"translation\" holds 5 values, not 3", true},
      {L"axis", quip::Token(SYM(L"up"), false), "w.!: box b: transform: \"axis\" is not"},
      {L"axis", Vector3(0, 0, 0).toToken(), "\"axis\" has no direction"},
      {L"axis", Vector3(1e30f, 1e30f, 0).toToken(), "\"axis\" has no direction"},
      {L"angle", quip::Token(L"90"), "w.!: box b: transform: \"angle\" is not a number"},
      {L"angle", quip::Token(NAN), "\"angle\""},
      {L"scale", quip::Token(INFINITY), "\"scale\""},
      {L"scale", quip::Token(quip::Dictionary()), "\"scale\" is not a number"},
      // Any value but the symbol false is a truth value: taken without a word.
      {L"flipX", quip::Token(0.0f), "", true},
      {L"flipZ", quip::Token(SYM(L"yes"), false), "\"flipZ\" is neither true nor false", true},
  };
  const String file(L"w.!");
  const String object(L"box b");
  // Both contexts stay open across the whole loop, and their names appear in the log in this
  // order, file before object.
  quip::ReadContext reading(file);
  quip::ReadContext named(object);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.said);
    TransformDefinition d;
    quip::Dictionary keys;
    keys.set(Symbol::intern(c.key), c.value);
    testing::internal::CaptureStderr();
    d.load(keys);
    const std::string log = testing::internal::GetCapturedStderr();
    // An empty fragment means the value is taken silently, so the whole log must be empty; find of
    // an empty string then matches at 0.
    if (!*c.said) {
      EXPECT_EQ(log, "");
    }
    EXPECT_NE(log.find(c.said), std::string::npos) << log;
    // Searching again past the first WARNING must find nothing, so each bad value is reported
    // once.
    EXPECT_EQ(log.find("WARNING", log.find("WARNING") + 1), std::string::npos) << log;
    quip::Dictionary saved;
    d.save(saved);
    // A value that is not read leaves the definition identity, so nothing is saved. The
    // five-number array must give (1,1,1), and a flip case must have set flipX or flipZ.
    if (!c.read)
      EXPECT_EQ(saved.count(), 0u) << log;
    else if (String(c.key) == String(L"translation"))
      EXPECT_EQ(d.translation, Vector3(1, 1, 1));
    else
      EXPECT_TRUE(d.flipX || d.flipZ);
  }
}
