/*
 * Holds one asset manager per kind and loads them in ten steps, one step per loadDatabase call,
 * following a fixed step table. Subsystems install a manager maker and, for kinds that are not
 * read from a script, a loader; both go into file-wide tables shared by every database. Managers
 * themselves belong to each database and are made on first use. A script step reads
 * path/config/NAME.! (or its .bin form) into its kind's manager, and any other step calls the
 * installed loader. beginLoad must come before the steps, and load messages go to the installed
 * sink when there is one.
 */
#include "framework/CorvaneDatabase.h"

#include "error/Log.h"
#include "file/DataFaults.h"
#include "file/FileStatus.h"
#include "math/KeyRead.h"
#include "quip/FrameworkManager.h"
#include "quip/ReadContext.h"
#include "quip/ScriptManager.h"
#include "quip/ScriptManagerRegistry.h"

namespace {

// Indexed by Kind. A null maker makes manager() fall back to an EmptyAssetManager; a null loader
// counts as not loaded.
CorvaneDatabase::ManagerMaker g_makers[CorvaneDatabase::KIND_COUNT] = {};
CorvaneDatabase::KindLoader g_loaders[CorvaneDatabase::KIND_COUNT] = {};

// The kind each load step fills, its script's name (null: not a script)
// and what the program does without that script.
struct LoadStep {
  CorvaneDatabase::Kind kind;
  const wchar_t *script;
  const wchar_t *without;
};

// Indexed by step number, which is also the step's bit position in the load mask; for example,
// step 3 (AUDIO_LIBRARY) runs only when bit 0x008 is set, matching LOAD_SOUNDS. Reordering this
// table shifts which bit selects which kind.
const LoadStep g_steps[CorvaneDatabase::LoadStepCount] = {
    {CorvaneDatabase::TEXTURES, nullptr, nullptr},
    {CorvaneDatabase::BILLBOARDS, L"billboards", L"the pictures it defines show as placeholders"},
    {CorvaneDatabase::FONTS, L"fonts", L"no text shows"},
    {CorvaneDatabase::AUDIO_LIBRARY, nullptr, nullptr},
    {CorvaneDatabase::SHAPES, L"shapes", L"the shapes it defines do not show"},
    {CorvaneDatabase::PARTICLE_SYSTEMS, L"particleSystems",
     L"the particle effects it defines do not show"},
    {CorvaneDatabase::SKELETONS, nullptr, nullptr},
    {CorvaneDatabase::OBSTACLES, L"obstacles", L"the obstacles it defines are not made"},
    {CorvaneDatabase::DROPS, L"drops", L"the drops it defines do not show"},
    {CorvaneDatabase::WORLDS, L"worlds", L"the worlds it lists cannot be shown"},
};

CorvaneDatabase::LogSink g_logSink = nullptr;

// Through the installed sink when there is one.
void loadMessage(const String &text, bool enabled) {
  if (g_logSink)
    g_logSink(text, enabled);
  else if (enabled)
    logProgress(text);
}

} // namespace

void CorvaneDatabase::setManagerMaker(Kind kind, ManagerMaker maker) { g_makers[kind] = maker; }

void CorvaneDatabase::setKindLoader(Kind kind, KindLoader loader) { g_loaders[kind] = loader; }

void CorvaneDatabase::setLogSink(LogSink sink) { g_logSink = sink; }

CorvaneDatabase::CorvaneDatabase(Symbol name, const String &path) : Database(name, path) {}

CorvaneDatabase::~CorvaneDatabase() {
  // Taken by reference so that each slot is nulled after its delete.
  for (AssetManager *&manager : m_managers) {
    delete manager;
    manager = nullptr;
  }
}

AssetManager &CorvaneDatabase::manager(Kind kind) {
  if (!m_managers[kind])
    m_managers[kind] = g_makers[kind] ? g_makers[kind](*this) : new EmptyAssetManager;
  return *m_managers[kind];
}

void CorvaneDatabase::beginLoad() {
  m_loadStep = 0;
  m_loadDone = false;
  logProgress(L"Loading database...");
  // Before the skeleton step, which reads the flag that "/database.!" sets.
  loadSettings();
}

void CorvaneDatabase::loadDatabase(uint32_t mask) {
  // The call after the last step only sets the done flag, so a full load takes LoadStepCount + 1
  // calls. A step whose mask bit is clear still advances the counter.
  if (m_loadStep >= LoadStepCount) {
    m_loadDone = true;
    loadMessage(String(L"Loaded database"), false);
    return;
  }
  if (mask & (1u << m_loadStep))
    loadStepOf(m_loadStep);
  ++m_loadStep;
}

void CorvaneDatabase::loadStepOf(uint32_t step) {
  const LoadStep &what = g_steps[step];
  if (!what.script) {
    KindLoader loader = g_loaders[what.kind];
    // Kinds without a script are loaded only through the installed loader; a missing loader counts
    // as a failure.
    bool loaded = loader && loader(*this);
    if (what.kind == AUDIO_LIBRARY && !loaded)
      logLine(L"Not loading sounds because audio player is not initialized");
    return;
  }
  String source = path() + L"/config/" + what.script + L".!";
  // Either the text or the .bin form is enough. The ReadContext lives until loadSource returns, so
  // warnings name this file.
  if (file::exists(source) || file::exists(source + L".bin")) {
    // A definition's warnings name the file it was written in.
    quip::ReadContext reading(source);
    manager(what.kind).loadSource(source);
    loadMessage(String(L"Loaded quip: ") + source, true);
  } else {
    loadMessage(String(L"No assets: ") + what.script, true);
    // A missing file is not an error: it is recorded together with what the program goes without.
    file::noteUnopenedDataFile(source, what.without);
  }
}

void CorvaneDatabase::loadAll(uint32_t mask) {
  beginLoad();
  while (!m_loadDone)
    loadDatabase(mask);
}

void CorvaneDatabase::unload(uint32_t mask) {
  // Selects by step bit, not by Kind, so MESHES, which has no step, is never deleted here, and
  // mask bits above 9 are ignored.
  for (uint32_t step = 0; step < LoadStepCount; ++step) {
    if (!(mask & (1u << step)))
      continue;
    AssetManager *&manager = m_managers[g_steps[step].kind];
    delete manager;
    manager = nullptr;
  }
}

void CorvaneDatabase::reload(uint32_t mask) {
  unload(mask);
  loadAll(mask);
}

void CorvaneDatabase::loadSettings() {
  String settings = path() + L"/database.!";
  if (!file::exists(settings))
    return;
  static const Symbol flagKey = Symbol::intern(L"loadMonolithicSkeletonFile");
  quip::ReadContext reading(settings);
  static const wchar_t *const without = L"the database's settings keep their defaults";
  quip::Token result = quip::evaluateDataFile(this, settings, without);
  // A settings file that gives no dictionary leaves every setting, including the
  // monolithic-skeleton flag, as it was.
  if (!result.isDictionary()) {
    math::warnRead(L"gives no dictionary: " + result.toReportString() +
                   L"; the settings are not read");
    file::noteDamagedDataFile(settings, L"it gives no dictionary of settings", without);
    return;
  }
  math::readKey(result.dictionary(), flagKey, m_loadMonolithicSkeletonFile);
}

CorvaneDatabase *corvaneDatabase() {
  Database *current = Database::current();
  // The static_cast relies on the current database's assetDatabase() being a CorvaneDatabase.
  return current ? static_cast<CorvaneDatabase *>(current->assetDatabase()) : nullptr;
}
