// Calls of engine builtins straight through their registered functions, as
// the interpreter makes them: a page-existence test and a no-argument
// builtin (10^6 calls each), and the construction of a box from a small
// attribute dictionary (10,000 calls).

#include "bindings/Bindings.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "gui/WidgetRegistry.h"
#include "quip/Dictionary.h"
#include "quip/Interpreter.h"
#include "quip/ScriptManager.h"
#include "video/Layer.h"
#include "video/LayerManager.h"

#include <benchmark/benchmark.h>

namespace {

// A script manager with the framework builtins registered and one spawned interpreter, shared by a
// benchmark's calls; manager is constructed first, as the constructor body needs it.
struct Bound {
  quip::ScriptManager manager{Symbol::intern(L"bench")};
  quip::Interpreter *interpreter = nullptr;
  Bound() {
    // Builtins are registered before the spawn, so the interpreter and the lookups in function see
    // them.
    bindings::registerFrameworkBuiltins(manager.builtins(), false);
    interpreter = manager.spawn(Symbol::intern(L"bench"), quip::Array(0));
  }
  quip::Builtin function(const wchar_t *name) {
    // The name must be one registered by registerFrameworkBuiltins, since the lookup's result is
    // dereferenced directly.
    return manager.builtins().lookup(Symbol::intern(name))->builtin();
  }
};

void BM_PageExists(benchmark::State &state) {
  // The "gui" layer and the named page are set up before the bindings, so pageExists has a page to
  // find.
  video::LayerManager::instance().addLayer(new video::Layer(Symbol::intern(L"gui")));
  auto *page = new GUI::Page;
  page->setName(Symbol::intern(L"benchPage"));
  GUI::PageFactory::instance()->addPage(page);
  Bound bound;
  quip::Builtin pageExists = bound.function(L"pageExists");
  const quip::Token name(Symbol::intern(L"benchPage"), false);
  quip::Token answer;
  int error = 0;
  for (auto _ : state) {
    bound.interpreter->push(name);
    pageExists(bound.interpreter, &error);
    bound.interpreter->pop(answer);
  }
  // Using the last answer keeps the loop's results from being discarded by the optimiser.
  benchmark::DoNotOptimize(answer);
  // The page factory and layer manager are destroyed here, so later benchmarks start without this
  // page and layer.
  GUI::PageFactory::destroyInstance();
  video::LayerManager::destroyInstance();
}
BENCHMARK(BM_PageExists)->Iterations(1000000);

void BM_NoArgumentBuiltin(benchmark::State &state) {
  Bound bound;
  quip::Builtin color = bound.function(L"defaultBodyColor");
  quip::Token answer;
  int error = 0;
  for (auto _ : state) {
    // Nothing is pushed first: the builtin takes no arguments, and the single pop takes its
    // result.
    color(bound.interpreter, &error);
    bound.interpreter->pop(answer);
  }
  benchmark::DoNotOptimize(answer);
}
BENCHMARK(BM_NoArgumentBuiltin)->Iterations(1000000);

void BM_BoxConstruction(benchmark::State &state) {
  Bound bound;
  quip::Builtin box = bound.function(L"box");
  quip::Dictionary attributes;
  // The attributes are an empty size array and a false "centered" flag.
  attributes.set(Symbol::intern(L"size"), quip::Token(quip::Array(0), false));
  attributes.set(Symbol::intern(L"centered"), quip::Token(quip::falseSymbol(), false));
  // The dictionary is wrapped in a token once, outside the loop, so each iteration only pushes it.
  const quip::Token attrs(attributes);
  quip::Token answer;
  int error = 0;
  for (auto _ : state) {
    bound.interpreter->push(attrs);
    box(bound.interpreter, &error);
    bound.interpreter->pop(answer);
  }
  benchmark::DoNotOptimize(answer);
  // The widget registry is destroyed only after all 10,000 box calls are done.
  GUI::WidgetRegistry::destroyInstance();
}
BENCHMARK(BM_BoxConstruction)->Iterations(10000)->Unit(benchmark::kMicrosecond);

} // namespace
