// Every key of the particle definitions, the drops, the oscillators and the
// 3-D effects given every wrong value: each is said with its key and leaves
// what was read as it was. Before, a "billboard: 5" or "prototype: 12345"
// inside an emitter ended the program, and most other keys (a number read
// with its reader's get, a spout's extents, an oscillator's target) took a
// wrong value without a word. The definitions files name their file and
// their definition, and a name a definition refers to that is not there is
// said once under them.

#include "ParticleTestSupport.h"

#include "file/BufferBinary.h"
#include "framework/CorvaneDatabase.h"
#include "particle/DropDefinition.h"
#include "particle/DropFactory.h"
#include "particle/Effect3D.h"
#include "particle/MoverFactory.h"
#include "particle/OscillatorDefinition.h"
#include "particle/ParticleSystemFactory.h"
#include "particle/SpoutFactory.h"
#include "support/FrameworkTestSupport.h"
#include "support/QuipTestSupport.h"
#include "support/WrongValues.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace particletest;
using namespace wrongvalues;

namespace {

Symbol sym(const wchar_t *text) { return Symbol::intern(text); }

// The written binary record stands for the emitter's whole state, so two reads can be compared as
// strings. An emitter whose record cannot be written becomes the word "incomplete".
std::string binaryOf(const EmitterDefinition &emitter) {
  file::BufferBinary out;
  if (!emitter.writeBinary(out, nullptr))
    return "incomplete";
  return std::string(reinterpret_cast<const char *>(out.data()), out.size());
}

} // namespace

TEST(ParticleKeys, EveryKeyOfAnEmitterTakesOnlyItsType) {
  quip::Dictionary base =
      dictionary(L"(billboard: (size: [2 2]) spout: (type: box: extents: [1 2 3])"
                 L" mover: (type: linear: drag: 0.5) lifespan: 3"
                 L" initialColor: [1 0 0 1])");
  // Each listed key is given the wrong values for its type. The lambda reads each resulting
  // dictionary into a fresh emitter with no database and returns its binary form.
  sweepKeys(base,
            {{L"billboard", DICTIONARY},
             {L"spout", DICTIONARY},
             {L"mover", DICTIONARY},
             {L"lifespan", NUMBER},
             {L"particleLifespan", NUMBER},
             {L"align", CHOICE},
             {L"angleVariance", NUMBER},
             {L"angleIncrement", NUMBER},
             {L"scaleVariance", NUMBERS2},
             {L"velocityScalar", NUMBER},
             {L"initialVelocity", NUMBERS3},
             {L"randomInitialVelocity", NUMBER},
             {L"maxParticles", NUMBER},
             {L"initialParticles", NUMBER},
             {L"chargeThreshold", NUMBER},
             {L"particlesPerCharge", NUMBER},
             {L"initialColor", NUMBERS4},
             {L"initialScale", NUMBERS2},
             {L"initialRotation", NUMBER},
             {L"pointSpritesEnabled", TRUTH},
             {L"pointSpriteAttenuation", NUMBERS3},
             {L"pointSpritesIn2D", TRUTH},
             {L"channels", DICTIONARY}},
            [](const quip::Dictionary &d) {
              EmitterDefinition emitter;
              emitter.read(nullptr, d);
              return binaryOf(emitter);
            });
}

// The spout's and the mover's keys, "type" first: one of no known kind is
// said, and the emitter keeps the one it held.
TEST(ParticleKeys, SpoutAndMoverKeysTakeOnlyTheirTypes) {
  // The emitter first reads a full form with a point spout and a linear mover. It then reads a
  // second dictionary holding only the part under test, so a part that is rejected leaves the
  // earlier spout or mover in the record.
  auto emitterWith = [](const wchar_t *part, const quip::Dictionary &d) {
    EmitterDefinition emitter;
    emitter.read(nullptr,
                 dictionary(L"(billboard: () spout: (type: point:) mover: (type: linear:))"));
    quip::Dictionary outer;
    outer.set(sym(part), quip::Token(d));
    emitter.read(nullptr, outer);
    return binaryOf(emitter);
  };
  // Each kind's own keys: a key of another kind is not read by it.
  struct Reader {
    const wchar_t *part;
    const wchar_t *text;
    std::vector<KeyCase> keys;
  };
  // Each kind lists only its own keys; the circle's and the sphere's lists leave out scale,
  // although their texts set it.
  const std::vector<Reader> kinds = {
      {L"spout",
       L"(type: box: extents: [1 2 3] centered: false:)",
       {{L"type", CHOICE}, {L"extents", NUMBERS3}, {L"centered", TRUTH}}},
      {L"spout",
       L"(type: circle: radiusMin: 1 radiusMax: 2 scale: [1 2])",
       {{L"type", CHOICE}, {L"radiusMin", NUMBER}, {L"radiusMax", NUMBER}}},
      {L"spout",
       L"(type: sphere: radiusMin: 1 radiusMax: 2 scale: [1 2 3])",
       {{L"type", CHOICE}, {L"radiusMin", NUMBER}, {L"radiusMax", NUMBER}}},
      {L"mover",
       L"(type: linear: drag: 0.5 acceleration: [0 1 0])",
       {{L"type", CHOICE}, {L"drag", NUMBER}, {L"acceleration", NUMBERS3}}},
      {L"mover",
       L"(type: angular: rotation: 3 expansion: 2 acceleration: [1 0 0])",
       {{L"type", CHOICE},
        {L"rotation", NUMBER},
        {L"expansion", NUMBER},
        {L"acceleration", NUMBERS3}}}};
  for (const Reader &kind : kinds)
    sweepKeys(dictionary(kind.text), kind.keys,
              [&](const quip::Dictionary &d) { return emitterWith(kind.part, d); });
  // Without a type: said, and nothing made.
  std::string said = quiptest::captureErrors([] {
    EXPECT_EQ(createSpout(dictionary(L"(radiusMin: 1)")), nullptr);
    EXPECT_EQ(createMover(dictionary(L"(drag: 1)")), nullptr);
  });
  EXPECT_NE(said.find("a spout without a \"type\""), std::string::npos) << said;
  EXPECT_NE(said.find("a mover without a \"type\""), std::string::npos) << said;
}

TEST(ParticleKeys, OscillatorAndEffectKeysTakeOnlyTheirTypes) {
  // alpha is outside the target table, and target is not swept. The lambda writes every numeric
  // field into one string.
  sweepKeys(dictionary(L"(target: alpha: initialValue: 1 magnitude: 2 frequency: 3 lifespan: 4)"),
            {{L"initialValue", NUMBER},
             {L"magnitude", NUMBER},
             {L"magnitudeDecay", NUMBER},
             {L"frequency", NUMBER},
             {L"frequencyDecay", NUMBER},
             {L"offset", NUMBER},
             {L"lifespan", NUMBER}},
            [](const quip::Dictionary &d) {
              OscillatorDefinition o;
              o.read(d);
              return std::to_string(o.target) + " " + std::to_string(o.initialValue) + " " +
                     std::to_string(o.magnitude) + " " + std::to_string(o.magnitudeDecay) + " " +
                     std::to_string(o.frequency) + " " + std::to_string(o.frequencyDecay) + " " +
                     std::to_string(o.offset) + " " + std::to_string(o.lifespan);
            });
  // A target of no listed kind is said; the oscillator then does nothing.
  OscillatorDefinition o;
  std::string said = quiptest::captureErrors([&] { o.read(dictionary(L"(target: wobble:)")); });
  EXPECT_NE(said.find("\"target\" wobble is not an oscillator's target"), std::string::npos)
      << said;
  // After the rejected target, the oscillator reads as NONE.
  EXPECT_EQ(o.target, OscillatorDefinition::NONE);

  sweepKeys(dictionary(L"(position: [1 2 3] velocity: [0 1 0] scale: 2 alignment: xz:)"),
            {{L"position", NUMBERS3},
             {L"velocity", NUMBERS3},
             {L"scale", NUMBER},
             {L"angle", NUMBER},
             {L"color", NUMBERS4},
             {L"lifespan", NUMBER},
             {L"depthTest", TRUTH},
             {L"depthWrite", TRUTH},
             {L"alignment", CHOICE}},
            [](const quip::Dictionary &d) {
              // Each read starts from a fresh effect built with the name none and 1.0.
              Effect3D effect(sym(L"none"), 1.0f);
              effect.read(d);
              return quiptest::utf8(quip::Token(effect.location.toToken()).toReportString()) +
                     quiptest::utf8(effect.velocity.toToken().toReportString()) +
                     std::to_string(effect.scale) + std::to_string(effect.angle) +
                     quiptest::utf8(effect.color.toToken().toReportString()) +
                     std::to_string(effect.lifespan) + std::to_string(effect.depthTest) +
                     std::to_string(effect.depthWrite) + std::to_string(effect.alignment);
            });
}

struct ParticleFiles : testing_support::FrameworkTest {
  CorvaneDatabase *database = nullptr;
  std::string path(const char *file) {
    // Gives the file's path in the test folder's config directory as UTF-8, the same form the
    // reports use.
    return quiptest::utf8(String(folder.wide()) + L"/config/") + file;
  }
  std::string load(const char *file, const char *text, uint32_t mask) {
    // The text is written to the config folder before the database is fetched and told to load
    // with the mask; everything reported during loading is returned.
    folder.write(std::string("config/") + file, text);
    database = corvaneDatabase();
    return quiptest::captureErrors([&] { database->loadAll(mask); });
  }
};

// A definitions file of particle systems: what is wrong in one definition is
// said under the file and the definition (or the definition's place when it
// has no name), and every definition is kept.
TEST_F(ParticleFiles, ParticleSystemsNameTheFileAndTheDefinition) {
  // spark has a numeric billboard, an unknown spout type and a 7 among its emitters. The top-level
  // 42 is element 1, and element 2 has no name and a numeric prototype. Emitters and elements are
  // counted from 0.
  std::string said = load("particleSystems.!",
                          "[(name: spark: emitters: [(billboard: 5 spout: (type: hostile:)) 7])\n"
                          " 42\n"
                          " (emitters: [(billboard: (prototype: 12345) spout: (type: point:))])]\n",
                          CorvaneDatabase::LOAD_PARTICLE_SYSTEMS);
  const std::string file = path("particleSystems.!");
  EXPECT_NE(said.find(file + ": spark: emitter 0: billboard: 5."), std::string::npos) << said;
  EXPECT_NE(said.find(file + ": spark: emitter 0: \"type\" is not a kind of spout: hostile"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find(file + ": spark: \"emitters\" element 1 is not a dictionary: 7"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find(file + ": element 1 is not a dictionary: 42"), std::string::npos) << said;
  EXPECT_NE(said.find(file + ": element 2: emitter 0: prototype: 12345."), std::string::npos)
      << said;
  EXPECT_NE(said.find(file + ": element 2: a particle system without a \"name\""),
            std::string::npos)
      << said;
  // spark is kept despite its errors.
  EXPECT_TRUE(database->particleSystemFactory().contains(sym(L"spark")));
}

// A drop naming a particle system, a skeleton or a font that is not there:
// each is said once, with the file and the drop.
TEST_F(ParticleFiles, DropsNameTheFileTheDefinitionAndWhatIsMissing) {
  std::string said = load("drops.!",
                          "[(name: lost: particleSystem: nowhereSystem: skeleton: nowhereSkeleton:"
                          "  center: [1] lifespan: \"long\" alignToVelocity: maybe:"
                          "  billboard: (texture: 9 subRect: 7 flip: 3))]\n",
                          CorvaneDatabase::LOAD_PARTICLE_SYSTEMS | CorvaneDatabase::LOAD_DROPS);
  const std::string file = path("drops.!");
  for (const char *expected :
       {": lost: ParticleSystem nowhereSystem not found",
        ": lost: Skeleton 'nowhereSkeleton' not found",
        ": lost: \"center\" is not two numbers: [1]", ": lost: lifespan: \"long\".",
        ": lost: alignToVelocity: 'maybe' is neither true nor false", ": lost: texture: 9.",
        ": lost: \"subRect\" is not four numbers: 7", ": lost: flip: 3."})
    EXPECT_NE(said.find(file + expected), std::string::npos) << expected << "\n" << said;
  DropDefinition *drop = database->dropFactory().find(sym(L"lost"));
  ASSERT_NE(drop, nullptr);
  // The rejected center [1] and lifespan "long" leave the drop with 320 and 0.
  EXPECT_EQ(drop->center.x, 320.0f);
  EXPECT_EQ(drop->lifespan, 0.0f);
}

TEST(ParticleKeys, EveryKeyOfADropTakesOnlyItsType) {
  quip::Dictionary base =
      dictionary(L"(name: keyDrop: lifespan: 2 rotation: 90 delay: 0.5 center: [10 20])");
  // The lambda reads each dictionary into a fresh drop with no database. It joins every field, and
  // whether each part is present, into one string.
  sweepKeys(base,
            {{L"name", FREE_NAME},
             {L"lifespan", NUMBER},
             {L"rotation", NUMBER},
             {L"delay", NUMBER},
             {L"alignToVelocity", TRUTH},
             {L"center", NUMBERS2},
             {L"billboard", DICTIONARY},
             {L"oscillator", DICTIONARY},
             {L"formattedText", DICTIONARY},
             {L"animation", DICTIONARY},
             {L"scriptChannel", DICTIONARY}},
            [](const quip::Dictionary &d) {
              DropDefinition drop;
              drop.read(nullptr, d);
              return quiptest::utf8(drop.name.toString()) + std::to_string(drop.lifespan) +
                     std::to_string(drop.rotation) + std::to_string(drop.delay) +
                     std::to_string(drop.alignToVelocity) + std::to_string(drop.center.x) +
                     std::to_string(drop.center.y) + std::to_string(drop.billboard() != nullptr) +
                     std::to_string(drop.oscillators().size()) +
                     std::to_string(drop.formattedText() != nullptr) +
                     std::to_string(drop.animation() != nullptr) +
                     std::to_string(drop.scriptChannel() != nullptr);
            });
}
