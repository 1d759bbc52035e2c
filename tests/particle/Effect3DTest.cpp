// 3-D effects: their drift, lifespan and finishing, their orientation and
// pass, their records and the registry's round trip.

#include "ParticleTestSupport.h"

#include "camera/Camera.h"
#include "file/BinaryPrimitives.h"
#include "file/BufferBinary.h"
#include "framework/CorvaneDatabase.h"
#include "particle/Effect3D.h"
#include "particle/Effect3DList.h"
#include "particle/Effect3DRegistry.h"
#include "particle/ParticleSystemFactory.h"
#include "support/FrameworkTestSupport.h"
#include "support/GLFixture.h"
#include "support/SavedFieldPlaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace particletest;

namespace {

// Interns the text, so two calls with the same wide string give symbols that compare equal; the
// tests rely on this when they check system names and list names.
Symbol sym(const wchar_t *text) { return Symbol::intern(text); }

// A framework whose database's factory holds "puff": three point sprites
// that live a second, and "stream": point sprites for ever.
class Effects : public testing_support::FrameworkTest {
protected:
  // The framework's own SetUp runs first, because the factory is reached through the database it
  // sets up; every test in this fixture can then find both definitions by name.
  void SetUp() override {
    FrameworkTest::SetUp();
    ParticleSystemFactory &factory = corvaneDatabase()->particleSystemFactory();
    factory.reportMissing = false;
    // With initialParticles and maxParticles both 3, all three particles come at once and no more
    // are emitted, so a "puff" system finishes once they die.
    define(factory, L"puff",
           L"(emitters: [(billboard: (size: [4 4]) spout: (type: point:) initialParticles: 3 "
           L"maxParticles: 3 pointSpritesEnabled: true:)])");
    // Without a maximum or an initial count, this system keeps emitting, so an effect on "stream"
    // ends only through its own lifespan.
    define(factory, L"stream",
           L"(emitters: [(billboard: (size: [4 4]) spout: (type: point:) "
           L"pointSpritesEnabled: true:)])");
  }
  // Reads the definition from the dictionary text, then sets the name after the read so the given
  // name is the one that counts, and hands the pointer to the factory; this code never deletes it.
  static void define(ParticleSystemFactory &factory, const wchar_t *name, const wchar_t *text) {
    auto *definition = new ParticleSystemDefinition;
    definition->read(nullptr, dictionary(text));
    definition->name = sym(name);
    factory.add(definition);
  }
};

} // namespace

// Traced: the effect starts at x = 3 with velocity 1 and a lifespan of 2 s, and the registry
// passes each step on to its list.
TEST_F(Effects, ALifespanEndsTheDriftAndTheListDropsIt) {
  Effect3DRegistry registry;
  Effect3DList *list = registry.addList(sym(L"sparks"));
  auto *effect = new Effect3D(sym(L"stream"), 2.0f);
  effect->location = math::Vector3(3, 0, 0);
  effect->velocity = math::Vector3(1, 0, 0);
  list->add(effect);
  // Nineteen steps of 0.1 s bring the age to 1.9 s, still short of the 2 s lifespan.
  for (int i = 0; i < 19; ++i)
    registry.update(0.1f);
  ASSERT_EQ(list->count(), 1u);
  // 3 + 19 × 0.1 × 1 = 4.9, with a tolerance because 0.1 has no exact float value.
  EXPECT_NEAR(effect->location.x, 4.9f, 1e-4f);
  // The twentieth step reaches 2.0 s, and the list drops the effect; the raw pointer is not read
  // after this.
  registry.update(0.1f);
  EXPECT_EQ(list->count(), 0u);
}

// A lifespan of -1 means none; ten steps of 0.25 s make 2.5 s, which outlasts the one-second
// "puff" particles, so only the never-ending "stream" remains.
TEST_F(Effects, WithoutALifespanAnEffectLastsAsLongAsItsSystem) {
  Effect3DList list;
  list.add(new Effect3D(sym(L"puff"), -1.0f));
  list.add(new Effect3D(sym(L"stream"), -1.0f));
  for (int i = 0; i < 10; ++i)
    list.update(0.25f);
  ASSERT_EQ(list.count(), 1u);
  EXPECT_EQ(list.at(0)->systemName(), sym(L"stream"));
}

TEST_F(Effects, DrawingFollowsThePassTheAlignmentAndTheCamera) {
  Effect3D effect(sym(L"puff"), -1.0f);
  effect.location = math::Vector3(1, 2, 3);
  effect.angle = 90.0f;
  RecordingCanvas canvas;
  // This effect draws nothing in the "shadow" pass; the empty symbol used below is a pass in which
  // it does draw.
  effect.render3D(canvas, sym(L"shadow"));
  EXPECT_TRUE(canvas.draws.empty());

  // Facing the camera with no camera: drawn as in the x-y plane.
  effect.render3D(canvas, Symbol());
  effect.alignment = Effect3D::ALIGN_XY;
  effect.render3D(canvas, Symbol());
  // The default alignment, facing the camera, with no camera set gives the same sixteen model
  // entries as ALIGN_XY.
  ASSERT_EQ(canvas.draws.size(), 2u);
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(canvas.draws[0].model.m[i], canvas.draws[1].model.m[i]) << i;
  // Traced: at angle 90 the local up (0, 1) turns to (1, 0); added to the location (1, 2, 3), this
  // gives x = 2 and y = 2.
  math::Vector3 right = canvas.draws[1].model.transformPoint(math::Vector3(0, 1, 0));
  EXPECT_NEAR(right.x, 2.0f, 1e-5f); // turned clockwise: up becomes right
  EXPECT_NEAR(right.y, 2.0f, 1e-5f);

  // With a camera turned about y, facing it turns the effect alike.
  Camera camera;
  // The camera and the view it hands the canvas are both turned 30 degrees about y, so an effect
  // facing the camera turns by the same amount.
  camera.setRotation(math::Vector3(0, 1, 0), 30.0f);
  video::CameraView view;
  view.angle = 30.0f;
  view.axis = math::Vector3(0, 1, 0);
  canvas.setCamera(&camera, view);
  effect.alignment = Effect3D::ALIGN_FACE_CAMERA;
  effect.angle = 0.0f;
  effect.render3D(canvas, Symbol());
  // Traced: the local point (0, 0, 1), turned 30 degrees about y, moves sin 30 = 0.5 along x from
  // the effect's x of 1.
  math::Vector3 out = canvas.draws[2].model.transformPoint(math::Vector3(0, 0, 1));
  EXPECT_NEAR(out.x - 1.0f, 0.5f, 1e-5f);
  canvas.clearCamera();
  // Rendering must leave the canvas's colour stack as it found it, so every push is matched by a
  // pop.
  EXPECT_EQ(canvas.colorStackSize(), 0u);
}

// Through a camera moved off the origin and turned, an effect is drawn
// where the camera projects its position, at the size the perspective gives
// its particles there.
TEST_F(Effects, ThroughATurnedCameraAnEffectLandsAtItsProjectedPixel) {
  // The window is reset and cleared to black so that a lit pixel can come only from this draw;
  // plainState at the end restores GL state for later tests.
  gltest::resetWindow();
  video::OpenGLCanvas &canvas = gltest::clearedScreen();
  Camera camera;
  camera.setPosition(math::Vector3(10, 5, 40));
  camera.setRotation(math::Vector3(0, 0, 1), 20.0f);
  // The apply here and the release at the end are paired, and the effect is drawn between them
  // under the moved and turned camera.
  camera.apply(canvas);
  Effect3D effect(sym(L"puff"), -1.0f);
  effect.location = math::Vector3(14, 2, 0);
  effect.alignment = Effect3D::ALIGN_XY;
  effect.update(0.01f);
  effect.render3D(canvas, Symbol());
  // Queued draws must reach GL before glPixel reads the screen back.
  canvas.flush();
  const math::Vector2 at = camera.projectToPixel(effect.location);
  const math::Vector2 away = camera.projectToPixel(effect.location + math::Vector3(6, 0, 0));
  // Checks that the projected point falls within the window's width before any pixel there is
  // read.
  ASSERT_GT(at.x, 0.0f);
  ASSERT_LT(at.x, 320.0f);
  EXPECT_GT(gltest::glPixel(int(at.x), int(at.y)).r, 200);
  // The particles are 4 units wide: 2 units off the middle is the edge.
  const math::Vector2 inside = camera.projectToPixel(effect.location + math::Vector3(1.5f, 0, 0));
  EXPECT_GT(gltest::glPixel(int(inside.x), int(inside.y)).r, 200);
  // Six units off is well past the 2-unit half-width, so that pixel keeps the cleared black.
  EXPECT_EQ(gltest::glPixel(int(away.x), int(away.y)).r, 0);
  camera.release(canvas);
  gltest::plainState();
}

// The single-effect record ends in the mask byte; an ALIGN_XZ effect with nothing else changed
// writes a zero there, so alignment is not among the stored values.
TEST_F(Effects, RecordsStoreOnlyWhatDiffersAndReadBackFacingTheCamera) {
  Effect3D plain(sym(L"puff"), -1.0f);
  plain.alignment = Effect3D::ALIGN_XZ;
  file::BufferBinary buffer;
  plain.write(buffer);
  // Name record, position, age, then the mask: nothing differs.
  EXPECT_EQ(buffer.data()[buffer.size() - 1], 0);

  Effect3DRegistry registry;
  Effect3DList *first = registry.addList(sym(L"first"));
  // The "empty" list has no effects, but the round trip must still keep it and its place in the
  // order.
  registry.addList(sym(L"empty"));
  auto *effect = new Effect3D(sym(L"stream"), 5.0f);
  effect->location = math::Vector3(1, 2, 3);
  effect->velocity = math::Vector3(0, 1, 0);
  effect->scale = 2.0f;
  effect->angle = 45.0f;
  effect->color = math::Color(1.0f, 0.5f, 0.25f, 1.0f);
  effect->depthWrite = true;
  effect->alignment = Effect3D::ALIGN_XY;
  // The half-second update ages the effect to 0.5 s and drifts it to y = 2.5, and both must
  // survive the round trip.
  effect->update(0.5f);
  first->add(effect);
  file::BufferBinary saved;
  registry.serialize(saved);

  saved.seek(0);
  Effect3DRegistry back;
  // A list already in the target registry is replaced, not merged: after the read it holds exactly
  // the two saved lists.
  back.addList(sym(L"stale"));
  ASSERT_TRUE(back.deserialize(saved));
  // The reader must consume exactly the bytes the writer produced.
  EXPECT_EQ(saved.bytesRemaining(), 0u);
  ASSERT_EQ(back.listCount(), 2u);
  EXPECT_FALSE(back.contains(sym(L"stale")));
  EXPECT_EQ(back.listName(1), sym(L"empty"));
  ASSERT_EQ(back.list(sym(L"first"))->count(), 1u);
  const Effect3D &read = *back.list(sym(L"first"))->at(0);
  EXPECT_EQ(read.systemName(), sym(L"stream"));
  EXPECT_EQ(read.location, effect->location);
  EXPECT_EQ(read.velocity, math::Vector3(0, 1, 0));
  EXPECT_EQ(read.age, 0.5f);
  EXPECT_EQ(read.lifespan, 5.0f);
  EXPECT_EQ(read.scale, 2.0f);
  EXPECT_EQ(read.angle, 45.0f);
  EXPECT_TRUE(read.color == effect->color);
  EXPECT_FALSE(read.depthTest);
  EXPECT_TRUE(read.depthWrite);
  // The stored ALIGN_XY does not come back; records always read back facing the camera, and
  // depthTest reads back false.
  EXPECT_EQ(read.alignment, Effect3D::ALIGN_FACE_CAMERA);

  // No truncation crashes; each is refused.
  for (uint32_t cut = 0; cut < saved.size(); ++cut) {
    file::BufferBinary part;
    part.receiveBytes(saved.data(), cut);
    part.seek(0);
    Effect3DRegistry partial;
    testing::internal::CaptureStderr();
    bool whole = partial.deserialize(part);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(whole) << cut;
  }
}

// A record no effect in play writes is refused, naming the value, rather
// than taken to live or drift for ever; a value within its range is taken,
// plays and is written back (an angle modulo a turn).
TEST_F(Effects, ARecordOfAValueNoPlayHoldsIsRefusedNamingIt) {
  const float nan = std::nanf("");
  // One case overwrites one float in an otherwise valid record; nth picks the component within the
  // named field, so 1 is velocity y or colour green.
  struct Case {
    const char *what;
    bool lasts; // with a lifespan of 5 s
    const wchar_t *field;
    uint32_t nth;
    float value;
    bool taken;
    double (*read)(const Effect3D &); // the field as taken
    double expected;
  };
  auto age = [](const Effect3D &e) { return e.age; };
  auto x = [](const Effect3D &e) { return double(e.location.x); };
  auto drift = [](const Effect3D &e) { return double(e.velocity.y); };
  auto scale = [](const Effect3D &e) { return double(e.scale); };
  auto angle = [](const Effect3D &e) { return double(e.angle); };
  auto green = [](const Effect3D &e) { return double(e.color.g); };
  auto life = [](const Effect3D &e) { return double(e.lifespan); };
  const wchar_t *const ageField = L"a 3-D effect's age";
  // Ages up to 2^32 s are taken; the next float above that limit, a negative age, NaN, or an age
  // more than a frame past a set lifespan are refused. Positions are taken up to ±65536, speeds to
  // 65536, scales to 1024, colour channels from 0 to 1, and lifespans down to -1. Angles are
  // reduced modulo 360: 450 becomes 90 and -90 becomes 270.
  const Case cases[] = {
      {"a day-old effect", false, ageField, 0, 86400.0f, true, age, 86400.0},
      {"the clock's limit", false, ageField, 0, 4294967296.0f, true, age, 4294967296.0},
      {"the largest age", false, ageField, 0, 3.4028235e38f, false, nullptr, 0},
      {"past the clock's limit", false, ageField, 0, 4294967808.0f, false, nullptr, 0},
      {"an age below zero", false, ageField, 0, -1.0f, false, nullptr, 0},
      {"an age not a number", false, ageField, 0, nan, false, nullptr, 0},
      {"a frame past its lifespan", true, ageField, 0, 5.0f + 1.0f / 30, true, age,
       double(5.0f + 1.0f / 30)},
      {"a second past its lifespan", true, ageField, 0, 6.0f, false, nullptr, 0},
      {"at the world's edge", true, L"a 3-D effect's position", 0, -65536.0f, true, x, -65536.0},
      {"beyond the world's edge", true, L"a 3-D effect's position", 0, 65537.0f, false, nullptr, 0},
      {"across the world in a second", true, L"a 3-D effect's velocity", 1, 65536.0f, true, drift,
       65536.0},
      {"faster still", true, L"a 3-D effect's velocity", 1, 1e6f, false, nullptr, 0},
      {"the largest scale", true, L"a 3-D effect's scale", 0, 1024.0f, true, scale, 1024.0},
      {"a larger scale", true, L"a 3-D effect's scale", 0, 2048.0f, false, nullptr, 0},
      {"an angle past a turn", true, L"a 3-D effect's angle", 0, 450.0f, true, angle, 90.0},
      {"an angle below zero", true, L"a 3-D effect's angle", 0, -90.0f, true, angle, 270.0},
      {"an angle not a number", true, L"a 3-D effect's angle", 0, nan, false, nullptr, 0},
      {"no green", true, L"a 3-D effect's colour", 1, 0.0f, true, green, 0.0},
      {"a channel past 1", true, L"a 3-D effect's colour", 1, 1.5f, false, nullptr, 0},
      {"no lifespan", true, L"a 3-D effect's lifespan", 0, -1.0f, true, life, -1.0},
      {"a lifespan below none", true, L"a 3-D effect's lifespan", 0, -2.0f, false, nullptr, 0},
  };
  // Every value the mask names is there.
  auto record = [](bool lasts) {
    // Every member is set away from its default so that the mask names every value, and each
    // field's place can be found in the written bytes.
    Effect3D effect(sym(L"stream"), lasts ? 5.0f : -1.0f);
    effect.location = math::Vector3(1, 2, 3);
    effect.velocity = math::Vector3(0, 1, 0);
    effect.scale = 2.0f;
    effect.angle = 45.0f;
    effect.color = math::Color(1.0f, 0.5f, 0.25f, 1.0f);
    effect.age = 0.5;
    file::BufferBinary saved;
    effect.write(saved);
    return savedtest::bytesOf(saved);
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string written = record(c.lasts);
    savedtest::NotingBuffer places;
    savedtest::fill(places, written);
    // The first read goes through a NotingBuffer only to learn the byte offset of each named
    // field; the bytes themselves are not altered.
    std::unique_ptr<Effect3D> noted(Effect3D::readNew(places));
    ASSERT_NE(noted, nullptr);
    uint32_t at = 0;
    ASSERT_TRUE(places.placeOf(c.field, c.nth, at));
    file::BufferBinary saved;
    // Four bytes at that offset are replaced by the case's float, and the rest of the record stays
    // as written.
    savedtest::fill(saved, savedtest::withFloat(written, at, c.value));
    // Refusal state is cleared before each read, so an earlier case's refusal cannot affect this
    // one.
    file::clearSavedRefusal();
    testing::internal::CaptureStderr();
    std::unique_ptr<Effect3D> read(Effect3D::readNew(saved));
    const std::string said = testing::internal::GetCapturedStderr();
    if (!c.taken) {
      EXPECT_EQ(read, nullptr);
      // A refused record marks the buffer as overrun and writes a message that names the field.
      EXPECT_TRUE(saved.overrun());
      EXPECT_NE(said.find("3-D effect record: " + savedtest::utf8(String(c.field))),
                std::string::npos)
          << said;
      continue;
    }
    ASSERT_NE(read, nullptr) << said;
    EXPECT_EQ(c.read(*read), c.expected);
    // It plays, every value a number, and is written back and taken again.
    for (int i = 0; i < 90; ++i) {
      read->update(1.0f / 30);
      EXPECT_TRUE(std::isfinite(read->age));
      EXPECT_TRUE(std::isfinite(read->location.x) && std::isfinite(read->location.y));
    }
    file::BufferBinary back;
    read->write(back);
    back.seek(0);
    std::unique_ptr<Effect3D> again(Effect3D::readNew(back));
    // The accepted effect, once played, must write a record that is itself accepted.
    EXPECT_NE(again, nullptr);
  }
}

TEST_F(Effects, DictionariesSetWhatTheyName) {
  Effect3D effect(sym(L"puff"), -1.0f);
  // Each key present sets its member; color is read too but not checked here.
  effect.read(dictionary(L"(position: [1 2 3] velocity: [0 0 1] scale: 3 angle: 10 color: [1 0 "
                         L"0 1] lifespan: 4 depthTest: true: alignment: xz:)"));
  EXPECT_EQ(effect.location, math::Vector3(1, 2, 3));
  EXPECT_EQ(effect.velocity, math::Vector3(0, 0, 1));
  EXPECT_EQ(effect.scale, 3.0f);
  EXPECT_EQ(effect.angle, 10.0f);
  EXPECT_EQ(effect.lifespan, 4.0f);
  EXPECT_TRUE(effect.depthTest);
  EXPECT_EQ(effect.alignment, Effect3D::ALIGN_XZ);
  // An unknown alignment name and a non-numeric scale are ignored, so the values from the earlier
  // read stay.
  effect.read(dictionary(L"(alignment: sideways: scale: wide:)"));
  EXPECT_EQ(effect.alignment, Effect3D::ALIGN_XZ);
  EXPECT_EQ(effect.scale, 3.0f);
}
