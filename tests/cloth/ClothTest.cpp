// The cloth's build, wind, step, normals, reading and writing.

#include "cloth/Cloth.h"
#include "physics/PointConstraints.h"
#include "support/FakeTextures.h"
#include "support/RecordingGLCanvas.h"
#include "support/SceneTestSupport.h"
#include "video/Light.h"

#include <cmath>

using namespace scene_doubles;

namespace {

// Steps each cloth by the framework's frame time, so checks that compare a gust's age or a
// position with step() use that same duration.
class Cloths : public SceneTest {
protected:
  // The framework's previous step is its frame time.
  float step() const { return framework->frameTime(); }
};

// Keeps the lights it is given.
struct LightRecordingCanvas : gltest::RecordingGLCanvas {
  // Copies each light before passing it on, so its direction can be read after render returns.
  void enableLight(video::Light &light) override {
    lights.push_back(light);
    gltest::RecordingGLCanvas::enableLight(light);
  }
  // In the order enabled; back() is the last light a render set.
  std::vector<video::Light> lights;
};

// Compares component by component, so a failure names the one that differs.
void expectVector(const math::Vector3 &v, float x, float y, float z, float tolerance = 1e-5f) {
  EXPECT_NEAR(v.x, x, tolerance);
  EXPECT_NEAR(v.y, y, tolerance);
  EXPECT_NEAR(v.z, z, tolerance);
}

// A default cloth has no atoms and no constraints; update and render still run, and any draw it
// records carries no positions.
TEST_F(Cloths, AnEmptyClothHasNothingAndDrawsNothing) {
  cloth::Cloth empty;
  empty.update(step());
  EXPECT_EQ(empty.structure().getAtomCount(), 0u);
  EXPECT_EQ(empty.structure().constraints.size(), 0u);
  gltest::RecordingGLCanvas canvas;
  empty.render(canvas);
  for (const auto &draw : canvas.draws)
    EXPECT_TRUE(draw.positions.empty());
}

// Scale [2 0.5 1] with resolution [3 4] gives 3 columns by 4 rows, 12 atoms, and 2·4 + 3·3 + 4 =
// 21 constraints.
TEST_F(Cloths, ABuildJoinsNeighboursWithSticksAndPinsThePole) {
  cloth::Cloth flag;
  flag.read(dictionaryOf(L"(scale: [2 0.5 1] resolution: [3 4] position: [1 5 2])"));
  ASSERT_EQ(flag.structure().getAtomCount(), 12u);
  // (columns - 1) x rows across, columns x (rows - 1) down, a pin a row.
  EXPECT_EQ(flag.structure().constraints.size(), 2u * 4u + 3u * 3u + 4u);
  ASSERT_EQ(flag.pinCount(), 4u);
  for (uint32_t j = 0; j < 4; ++j) {
    // Pin j holds atom j, the first column numbered by row; row j hangs 0.5·j below the pole at y
    // = 5.
    EXPECT_EQ(flag.pin(j).atom, j);
    expectVector(flag.pin(j).position, 1, 5 - 0.5f * float(j), 2);
  }
  // Row first, then column: row 3, column 2 sits at x = 1 + 2·2 = 5, y = 5 − 0.5·3 = 3.5, z = 2.
  expectVector(flag.positionAt(3, 2), 5, 3.5f, 2);
  // Texture coordinates run from 0 to 1 across the grid: column 2 of 3 gives 2/2 = 1, and row 2 of
  // 4 gives 2/3.
  EXPECT_FLOAT_EQ(flag.texCoordAt(3, 2).x, 1.0f);
  EXPECT_FLOAT_EQ(flag.texCoordAt(2, 1).y, 2.0f / 3.0f);
  // The pins follow the pole, and the step takes the pole's atoms there.
  flag.setPosition(math::Vector3(-1, 0, 0));
  // The pins move with the pole at once, before any update: pin 2 is at y = 0 − 0.5·2 = −1.
  expectVector(flag.pin(2).position, -1, -1, 0);
  // One step takes the pinned first column onto its pins.
  flag.update(step());
  expectVector(flag.positionAt(2, 0), -1, -1, 0);
  expectVector(flag.positionAt(0, 0), -1, 0, 0);
}

TEST_F(Cloths, WithNoDelayAGustStartsEveryUpdate) {
  cloth::Cloth flag(2, 2, math::Vector3(1, 1, 1));
  // With no delay each update starts a gust, and a 10 s life keeps them all, so update i leaves i
  // gusts.
  flag.windDelayRange = quip::Range(0, 0);
  flag.windLifespan = quip::Range(10, 10);
  for (uint32_t i = 1; i <= 4; ++i) {
    flag.update(step());
    EXPECT_EQ(flag.gustCount(), i);
  }
  // A finished gust gives its place to the last one.
  cloth::Cloth brief(2, 2, math::Vector3(1, 1, 1));
  brief.windDelayRange = quip::Range(0, 0);
  // The gusts last 0.05 s.
  brief.windLifespan = quip::Range(0.05f, 0.05f);
  brief.update(step());
  brief.update(step());
  // The test expects the first gust gone after the second update, leaving only the newest, one
  // step old.
  EXPECT_EQ(brief.gustCount(), 1u);
  EXPECT_NEAR(brief.gust(0).age, step(), 1e-6f);
}

TEST_F(Cloths, ALoneGustPushesOutAndBackAgain) {
  // One column free beside the pole; the gust blows along z for one second.
  cloth::Cloth flag(2, 1, math::Vector3(1, 1, 1));
  flag.windForceX = quip::Range(0, 0);
  flag.windForceY = quip::Range(0, 0);
  flag.windForceZ = quip::Range(1, 1);
  flag.windLifespan = quip::Range(1, 1);
  flag.windDelayRange = quip::Range(100, 100);
  const float dt = step();
  std::vector<float> speeds;
  // Stops just under a second, so every sample falls inside the gust's life.
  for (float t = 0; t < 1.0f - dt; t += dt) {
    flag.update(dt);
    const physics::Atom &atom = flag.structure().getAtom(1);
    // The z distance between the last two positions stands for the atom's speed along the wind.
    speeds.push_back(atom.position.z - atom.previousPosition.z);
  }
  EXPECT_EQ(flag.gustCount(), 1u);
  // The speed grows while the push is outward and falls once it turns.
  size_t half = speeds.size() / 2;
  EXPECT_GT(speeds[half / 2], 0.0f);
  EXPECT_GT(speeds[half], speeds[half / 2]);
  EXPECT_LT(speeds.back(), speeds[half] * 0.5f);
}

TEST_F(Cloths, NormalsFaceAwayFromTheRowsAndALoneLineStaysFinite) {
  cloth::Cloth flat(3, 3, math::Vector3(1, 1, 1));
  // Without wind a flat 3×3 cloth keeps every normal along +z.
  flat.windForceX = flat.windForceY = flat.windForceZ = quip::Range(0, 0);
  flat.update(step());
  for (uint32_t i = 0; i < 3; ++i)
    for (uint32_t j = 0; j < 3; ++j)
      expectVector(flat.normalAt(j, i), 0, 0, 1);
  // One column or one row: no difference along the missing side.
  for (math::Vector2 size : {math::Vector2(1, 4), math::Vector2(4, 1), math::Vector2(1, 1)}) {
    // Sizes of 1×4, 4×1 and 1×1 leave a side with no neighbour to take a difference from; the
    // normals must still be finite.
    cloth::Cloth line(uint32_t(size.x), uint32_t(size.y), math::Vector3(1, 1, 1));
    // Gravity moves the atoms off their build positions before the normals are read.
    line.setGravity(math::Vector3(0, -10, 0));
    for (int k = 0; k < 5; ++k)
      line.update(step());
    for (uint32_t i = 0; i < line.columns(); ++i)
      for (uint32_t j = 0; j < line.rows(); ++j) {
        // normalAt takes the row first, then the column.
        const math::Vector3 &n = line.normalAt(j, i);
        EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
      }
  }
}

TEST_F(Cloths, WritingAndReadingKeepTheLookTheWindAndTheSize) {
  gltest::TextureScope textures;
  gltest::FakeTexture cloth{0, true, sym(L"flagCloth")}, shine{0, true, sym(L"shine")};
  // Makes the two fake textures findable by the symbols flagCloth and shine.
  textures.access.known = {&cloth, &shine};
  cloth::Cloth flag;
  flag.read(dictionaryOf(L"(resolution: [4 3] color: [1 0 0 1] texture: flagCloth: "
                         L"environmentMap: shine: gravity: [0 -2 0] windForceX: [0 3] "
                         L"windLifespan: [1 2] scale: [0.5 0.5 1])"));
  quip::Dictionary d;
  flag.write(d);
  EXPECT_EQ(narrow(d.lookup(sym(L"resolution"))->toReportString()), "[4 3]");
  EXPECT_EQ(d.lookup(sym(L"texture"))->symbol(), sym(L"flagCloth"));
  EXPECT_EQ(d.lookup(sym(L"environmentMap"))->symbol(), sym(L"shine"));
  EXPECT_EQ(narrow(d.lookup(sym(L"windForceX"))->toReportString()), "[0 3]");
  // windForceY was not read, so it is written at its default of [-1 1].
  EXPECT_EQ(narrow(d.lookup(sym(L"windForceY"))->toReportString()), "[-1 1]");
  EXPECT_EQ(narrow(d.lookup(sym(L"gravity"))->toReportString()), "[0 -2 0]");
  // No position was read, and the written dictionary holds none.
  EXPECT_EQ(d.lookup(sym(L"position")), nullptr);
  cloth::Cloth back;
  back.read(d);
  EXPECT_EQ(back.texture(), gltest::asTexture(&cloth));
  EXPECT_EQ(back.environmentMap(), gltest::asTexture(&shine));
  EXPECT_EQ(back.columns(), 4u);
  // The gravity read back is held as one acceleration of the structure.
  EXPECT_EQ(back.structure().accelerations.size(), 1u);
  EXPECT_FLOAT_EQ(back.windLifespan.high, 2.0f);
  // A plain cloth writes its size and the wind only.
  quip::Dictionary plain;
  cloth::Cloth().write(plain);
  // A default cloth writes six keys in all.
  EXPECT_EQ(plain.count(), 6u);
}

TEST_F(Cloths, AReadWithoutAUsableResolutionKeepsTheSize) {
  struct Case {
    const wchar_t *source;
    uint32_t columns, rows;
    bool warned;
  };
  // Up to 256×256 is taken; 300×300, a negative count, 2^32 and a single number are refused with a
  // warning; no resolution keeps the size silently.
  const Case cases[] = {
      {L"(color: [1 0 0 1])", 4, 3, false},          {L"(resolution: [256 256])", 256, 256, false},
      {L"(resolution: [-1 4])", 4, 3, true},         {L"(resolution: [300 300])", 4, 3, true},
      {L"(resolution: [4294967296 2])", 4, 3, true}, {L"(resolution: [5])", 4, 3, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(narrow(String(c.source)));
    cloth::Cloth flag(4, 3, math::Vector3(1, 1, 1));
    // Moves atom 5 away; finding row 1, column 1 back at (1, −1, 0) shows the read rebuilds the
    // grid even when the size is kept.
    flag.structure().getAtom(5).position = math::Vector3(9, 9, 9);
    testing::internal::CaptureStderr();
    flag.read(dictionaryOf(c.source));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("is refused") != std::string::npos, c.warned) << log;
    EXPECT_EQ(flag.columns(), c.columns);
    EXPECT_EQ(flag.rows(), c.rows);
    // Rebuilt all the same.
    EXPECT_EQ(flag.structure().getAtomCount(), c.columns * c.rows);
    expectVector(flag.positionAt(1, 1), 1, -1, 0);
  }
}

TEST_F(Cloths, ACountThatIsNotANumberOrZeroAloneIsRefusedAndTheClothStillDraws) {
  struct Case {
    const wchar_t *source;
    uint32_t columns, rows;
  };
  // "0 0 /" is NaN, "1 0 /" an infinity.
  const Case cases[] = {
      {L"(resolution: [0 0 / 4])", 4, 3},     {L"(resolution: [4 0 0 /])", 4, 3},
      {L"(resolution: [1 0 / 0])", 4, 3},     {L"(resolution: [0 5])", 4, 3},
      {L"(resolution: [70000 0])", 4, 3},     {L"(resolution: [5 0])", 4, 3},
      {L"(resolution: [65536 1])", 65536, 1}, {L"(resolution: [0 0])", 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(narrow(String(c.source)));
    cloth::Cloth flag(4, 3, math::Vector3(1, 1, 1));
    testing::internal::CaptureStderr();
    flag.read(dictionaryOf(c.source));
    std::string log = testing::internal::GetCapturedStderr();
    // A result of 4×3 means the read was refused and warned; all other cases, 65536×1 and the
    // empty 0×0 among them, pass silently.
    bool kept = c.columns == 4 && c.rows == 3;
    EXPECT_EQ(log.find("is refused") != std::string::npos, kept) << log;
    EXPECT_EQ(flag.columns(), c.columns);
    EXPECT_EQ(flag.rows(), c.rows);
    EXPECT_EQ(flag.structure().getAtomCount(), c.columns * c.rows);
    // The drawing walks exactly the atoms there are.
    gltest::RecordingGLCanvas canvas;
    // Update and render must walk only the atoms there are, including none at 0×0.
    flag.update(step());
    flag.render(canvas);
  }
}

TEST_F(Cloths, NumbersThatAreNotFiniteAreRefusedAndTheFieldsKept) {
  cloth::Cloth flag(4, 3, math::Vector3(1, 1, 1));
  testing::internal::CaptureStderr();
  // Each key holds a NaN or an infinity in the "0 0 /" and "1 0 /" notation; each gets its own
  // warning.
  flag.read(dictionaryOf(L"(scale: [0 0 / 1 1] position: [1 0 / 0 0] gravity: [0 0 0 0 /] "
                         L"windLifespan: [0 0 0 /] windForceX: [1 0 / 1])"));
  std::string log = testing::internal::GetCapturedStderr();
  for (const char *key : {"scale", "position", "gravity", "windLifespan", "windForceX"})
    EXPECT_NE(log.find(std::string("Cloth: \"") + key + "\" holds a number that is not finite"),
              std::string::npos)
        << key << log;
  // The fields keep their values: scale 1, position and gravity at zero, windLifespan high 1,
  // windForceX low −1.
  expectVector(flag.scale(), 1, 1, 1);
  expectVector(flag.position(), 0, 0, 0);
  expectVector(flag.gravity(), 0, 0, 0);
  EXPECT_EQ(flag.windLifespan.high, 1.0f);
  EXPECT_EQ(flag.windForceX.low, -1.0f);
  // The grid is left as built.
  expectVector(flag.positionAt(1, 1), 1, -1, 0);
}

TEST_F(Cloths, TheLightStandsAtTheLightVector) {
  LightRecordingCanvas canvas;
  cloth::Cloth flag(2, 2, math::Vector3(1, 1, 1));
  // The direction must come out as the vector's negation, (−1, −2, −3).
  flag.lightVector = math::Vector3(1, 2, 3);
  flag.render(canvas);
  ASSERT_FALSE(canvas.lights.empty());
  // The light shines along its direction: from the light to the cloth.
  expectVector(canvas.lights.back().direction, -1, -2, -3);
}

} // namespace

// Values of the wrong type or shape, and a spacing that folds the cloth, are
// refused with a warning naming the owner and the key; the fields are kept.
TEST_F(Cloths, ValuesOfTheWrongShapeAreRefusedAndTheFieldsKept) {
  cloth::Cloth flag(4, 3, math::Vector3(1, 1, 1));
  testing::internal::CaptureStderr();
  // Six keys of the wrong shape or type; the second argument names the owner that opens each
  // warning.
  flag.read(dictionaryOf(L"(scale: [-1 1 1] position: [1 2] gravity: 5 texture: \"flag\" "
                         L"windForceY: up: color: [1 1 1])"),
            String(L"flag.!: Cloth"));
  std::string log = testing::internal::GetCapturedStderr();
  // Each warning gives the owner, the key and the refused value, and ends "not read".
  for (const char *warning :
       {"flag.!: Cloth: \"scale\" of -1 1 1 is not above 0 across and down; not read",
        "flag.!: Cloth: \"position\" is not three numbers: [1 2]; not read",
        "flag.!: Cloth: \"gravity\" is not three numbers: 5; not read",
        "flag.!: Cloth: \"texture\" is not a symbol: \"flag\"; not read",
        "flag.!: Cloth: \"windForceY\" is not two numbers: 'up'; not read",
        "flag.!: Cloth: \"color\" is not four numbers: [1 1 1]; not read"})
    EXPECT_NE(log.find(warning), std::string::npos) << warning << "\n" << log;
  // The refused fields keep their values.
  expectVector(flag.scale(), 1, 1, 1);
  expectVector(flag.position(), 0, 0, 0);
  expectVector(flag.gravity(), 0, 0, 0);
  EXPECT_EQ(flag.windForceY.low, -1.0f);
}
