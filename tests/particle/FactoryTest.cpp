// The particle system factory: placeholders for unlisted names, replaced
// definitions that live on, the binary form, and the data tree's systems
// through the asset database.

#include "ParticleTestSupport.h"

#include "file/BufferBinary.h"
#include "file/Database.h"
#include "framework/CorvaneDatabase.h"
#include "particle/ParticleSystemFactory.h"
#include "support/FrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace particletest;

namespace {

// Interns the text, so the same text always yields the same Symbol and the comparisons below can
// check lookups by name.
Symbol sym(const wchar_t *text) { return Symbol::intern(text); }

// The definition is read with no database, and the name is set after the read so it holds whatever
// the text contained. Every use here hands the result straight to factory.add and never deletes
// it.
ParticleSystemDefinition *named(const wchar_t *name, const wchar_t *text) {
  auto *definition = new ParticleSystemDefinition;
  definition->read(nullptr, dictionary(text));
  definition->name = sym(name);
  return definition;
}

// One emitter with a point spout: three particles at the start, never more than three, and each
// lives one second.
const wchar_t *OneSpark =
    L"(emitters: [(billboard: () spout: (type: point:) initialParticles: 3 maxParticles: 3 "
    L"particleLifespan: 1)])";

} // namespace

// Two lookups of an unlisted name must give the same pointer and only one line on stderr. The
// system made from that placeholder must be finished from the start.
TEST(ParticleFactory, AMissingNameIsReportedOnceAndItsPlaceholderIsFinished) {
  // The database's name, particleTestDatabase, appears in the message checked below.
  Database database(sym(L"particleTestDatabase"), String(L"."));
  ParticleSystemFactory factory(&database);
  // Capturing starts before the first lookup so its report is caught; the second lookup must add
  // nothing to the log.
  testing::internal::CaptureStderr();
  ParticleSystemDefinition *first = factory.definition(sym(L"nowhere"));
  ParticleSystemDefinition *second = factory.definition(sym(L"nowhere"));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(first, second);
  EXPECT_EQ(log, "ParticleSystem nowhere not found in database particleTestDatabase.  Using "
                 "placeholder.\n");
  // The unique_ptr owns only the system; the definition stays with the factory.
  std::unique_ptr<ParticleSystem> system(first->instantiate());
  EXPECT_TRUE(system->isFinished());
}

TEST(ParticleFactory, NamesAreFoundSortedAndFiltered) {
  // With a null database, the factory holds only what is added to it.
  ParticleSystemFactory factory(nullptr);
  for (const wchar_t *name : {L"smokeTrail", L"sparkRing", L"bigSpark"})
    factory.add(named(name, L"()"));
  std::vector<Symbol> all;
  // An empty filter returns every name, in alphabetical order: bigSpark, smokeTrail, sparkRing.
  for (Symbol s : factory.findNames(String()))
    all.push_back(s);
  EXPECT_EQ(all, (std::vector<Symbol>{sym(L"bigSpark"), sym(L"smokeTrail"), sym(L"sparkRing")}));
  // "SPARK" matches sparkRing and bigSpark but not smokeTrail, so the filter ignores case and
  // matches anywhere in the name.
  EXPECT_EQ(factory.findNames(String(L"SPARK")).size(), 2u);
  factory.removeDefinition(sym(L"bigSpark"));
  EXPECT_FALSE(factory.contains(sym(L"bigSpark")));
}

TEST(ParticleFactory, AReplacedDefinitionLivesOnForTheSystemsMadeFromIt) {
  ParticleSystemFactory factory(nullptr);
  factory.add(named(L"spark", OneSpark));
  // This system is made from the first definition, before that definition is replaced.
  std::unique_ptr<ParticleSystem> old(factory.definition(sym(L"spark"))->instantiate());
  // Adding under a name already held replaces the entry, so the lookup below returns the empty
  // definition.
  factory.add(named(L"spark", L"()"));
  EXPECT_TRUE(factory.definition(sym(L"spark"))->emitters.isEmpty());
  // This removes the replacement; the first definition must still exist for old to use.
  factory.removeDefinition(sym(L"spark"));
  // The system still reads its own definition (the sanitizer sees any use
  // of a deleted one).
  old->update(0.5f);
  // Rendering makes the system read its definition's billboard, in addition to the emitter data
  // used by update.
  RecordingCanvas canvas;
  old->render(canvas);
  // After 0.5 s of a 1 s lifespan, all three initial particles are still alive.
  EXPECT_EQ(old->emitter(0).liveCount(), 3u);
  EXPECT_EQ(old->definition()->emitters[0]->initialParticles, 3u);
}

TEST(ParticleFactory, TheBinaryFormLoadsRecordByRecord) {
  // b is never read, so it is written as a definition that holds only its name.
  ParticleSystemDefinition a(sym(L"first")), b(sym(L"second"));
  a.read(nullptr, dictionary(OneSpark));
  file::BufferBinary buffer;
  ASSERT_TRUE(a.writeBinary(buffer, nullptr));
  ASSERT_TRUE(b.writeBinary(buffer, nullptr));
  // The size of both records together, taken before the seek, so the truncated copy can be exactly
  // one byte shorter.
  uint32_t whole = buffer.size();
  buffer.seek(0);
  ParticleSystemFactory factory(nullptr);
  // Loading from offset 0 reads both records, one after the other.
  ASSERT_TRUE(factory.loadBinary(buffer));
  EXPECT_EQ(factory.count(), 2u);
  EXPECT_EQ(factory.definition(sym(L"first"))->emitters.size(), 1u);

  // A broken last record keeps those before it.
  file::BufferBinary cut;
  // Dropping the last byte cuts off the end of the second record and leaves the first whole.
  cut.receiveBytes(buffer.data(), whole - 1);
  cut.seek(0);
  // The failure report is captured only to keep it out of the test output; its text is not
  // checked.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(factory.loadBinary(cut));
  testing::internal::GetCapturedStderr();
  // The first load had added second, yet after the failed reload it is absent, while first
  // remains.
  EXPECT_TRUE(factory.contains(sym(L"first")));
  EXPECT_FALSE(factory.contains(sym(L"second")));
}

using DataParticleSystems = testing_support::FrameworkTest;

TEST_F(DataParticleSystems, TheDataTreesSystemsLoadAndRun) {
  // Only textures, billboards and particle systems are loaded, and the log of the load is returned
  // for the checks below.
  std::string log = testing_support::loadDataTree(CorvaneDatabase::LOAD_TEXTURES |
                                                  CorvaneDatabase::LOAD_BILLBOARDS |
                                                  CorvaneDatabase::LOAD_PARTICLE_SYSTEMS);
  CorvaneDatabase *database = corvaneDatabase();
  // The log must show particleSystems.! being loaded from the data/config folder of the source
  // tree.
  EXPECT_NE(log.find("Loaded quip: " + std::string(CORVANE_SOURCE_DIR) +
                     "/data/config/particleSystems.!"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;
  // The placeholder message contains "not found", so this also catches any definition that names a
  // system the data lacks.
  EXPECT_EQ(log.find("not found"), std::string::npos) << log;
  ParticleSystemFactory &factory = database->particleSystemFactory();
  // After the load, current() must return the database's own factory.
  EXPECT_EQ(ParticleSystemFactory::current(), &factory);
  // The engine's three examples beside the game's own effects.
  ASSERT_GE(factory.count(), 3u);
  for (const wchar_t *name : {L"sparkRing", L"emberSwirl", L"pointPuff"}) {
    ParticleSystemDefinition *definition = factory.definition(sym(name));
    ASSERT_EQ(definition->emitters.size(), 1u) << name;
    EXPECT_TRUE(definition->emitters[0]->isComplete()) << name;
    EXPECT_NE(definition->emitters[0]->billboard->texture(), nullptr) << name;
    std::unique_ptr<ParticleSystem> system(definition->instantiate());
    // Fifteen steps of 1/30 s make half a second of running.
    for (int i = 0; i < 15; ++i)
      system->update(1.0f / 30.0f);
    // Each system still has live particles after half a second.
    EXPECT_GT(system->emitter(0).liveCount(), 0u) << name;
  }
  EXPECT_TRUE(factory.definition(sym(L"pointPuff"))->emitters[0]->pointSpritesEnabled);
  EXPECT_NE(factory.definition(sym(L"sparkRing"))->emitters[0]->mover, nullptr);
  EXPECT_NE(factory.definition(sym(L"emberSwirl"))->emitters[0]->mover, nullptr);
}
