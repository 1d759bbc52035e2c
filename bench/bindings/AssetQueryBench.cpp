// The name list of a database's 2,000 textures under a two-word filter, as
// a tool asks for it through listAllTextures (1,000 calls).

#include "bindings/Bindings.h"
#include "file/Database.h"
#include "framework/CorvaneDatabase.h"
#include "quip/Interpreter.h"
#include "quip/ScriptManager.h"
#include "surface/PixelBuffer.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ListAllTexturesTwoWords(benchmark::State &state) {
  static const wchar_t *const colors[] = {L"Red", L"Teal", L"Gold", L"Grey"};
  static const wchar_t *const kinds[] = {L"block", L"ball", L"glow", L"pin", L"tube"};
  auto *database = new CorvaneDatabase(Symbol::intern(L"benchAssets"), String(L"."));
  Database::registerDatabase(database);
  for (uint32_t i = 0; i < 2000; ++i) {
    // Names pair a kind and a colour with the index: for i = 7 it is kinds[2] and colors[1],
    // giving "glowTeal7"; for i = 20 it is kinds[0] and colors[0], giving "blockRed20", so the
    // block-and-Red pairing recurs at every multiple of 20.
    String name = String(kinds[i % 5]) + colors[(i / 5) % 4] + String::format(L"%u", i);
    auto *pixels = new PixelBuffer;
    // Every texture holds a single 1 x 1 RGB888 pixel buffer, so the textures add little data
    // beyond their names.
    pixels->create(1, 1, PixelBuffer::RGB888);
    database->textureManager().addTexture(
        new TextureSimple(database, Symbol::intern(name.c_str()), pixels));
  }

  quip::ScriptManager manager{Symbol::intern(L"bench")};
  bindings::registerFrameworkBuiltins(manager.builtins(), false);
  quip::Interpreter *interpreter = manager.spawn(Symbol::intern(L"bench"), quip::Array(0));
  quip::Builtin list = manager.builtins().lookup(Symbol::intern(L"listAllTextures"))->builtin();
  const quip::Token dbName(Symbol::intern(L"benchAssets"), false);
  const quip::Token filter(String(L"RED block"));
  quip::Token answer;
  int error = 0;
  // Arguments go on in order, database name first and filter second, and the answer is popped each
  // time so the interpreter's stack does not grow over the 1,000 calls.
  for (auto _ : state) {
    interpreter->push(dbName);
    interpreter->push(filter);
    list(interpreter, &error);
    interpreter->pop(answer);
  }
  // answer still holds the last call's array, so this counter is how many names that filter
  // returned.
  state.counters["names"] = double(answer.array().count());
  // The database is unregistered before it is deleted.
  Database::unregisterDatabase(database);
  delete database;
}
BENCHMARK(BM_ListAllTexturesTwoWords)->Iterations(1000)->Unit(benchmark::kMicrosecond);

} // namespace
