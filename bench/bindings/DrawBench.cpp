// A draw area's "onDraw" code of 100 fillRect calls, run as a frame draws
// it, on a canvas that drops what it is given: the time per fillRect call
// (the code's run and the canvas's work) and the heap allocations of a frame
// (the code makes a pen and a colour array for each call). Beside it the
// builtin alone, called with a pen made once: it should allocate nothing.

#include "bindings/Bindings.h"
#include "file/Database.h"
#include "gui/DrawWidget.h"
#include "math/Color.h"
#include "quip/Dictionary.h"
#include "quip/Parser.h"
#include "quip/ScriptManager.h"
#include "support/AllocationCounter.h"
#include "support/NullCanvas.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const int kCalls = 100;

void BM_FillRectFromOnDraw(benchmark::State &state) {
  auto *database = new Database(Symbol::intern(L"drawBench"), String(L"."));
  Database::registerDatabase(database);
  Symbol previous = Database::currentName();
  Database::setCurrent(database->name());
  auto *scripts = new quip::ScriptManager(database->scriptManagers(), Symbol::intern(L"framework"));
  bindings::registerFrameworkBuiltins(scripts->builtins(), false);
  testing_support::NullCanvas canvas;
  canvas.resetMatrices();
  video::Canvas *before = video::Canvas::instance();
  video::Canvas::setInstance(&canvas);

  std::wstring text;
  for (int i = 0; i < kCalls; ++i)
    text += L"20 10 (x: " + std::to_wstring(i) + L" y: 5 color: [1 0.5 0 1]) fillRect\n";
  GUI::DrawWidget widget;
  widget.setOnDraw(quip::translate(String(text.c_str()), String(L"drawBench")));
  // The first frame makes what later frames reuse.
  widget.draw(canvas);

  allocationCount = 0;
  allocationCounting = true;
  for (auto _ : state)
    widget.draw(canvas);
  allocationCounting = false;
  state.counters["per_fillRect"] = benchmark::Counter(
      kCalls, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(double(allocationCount) / double(state.iterations()));

  video::Canvas::setInstance(before);
  delete scripts;
  Database::setCurrent(previous);
  Database::unregisterDatabase(database);
  delete database;
}
BENCHMARK(BM_FillRectFromOnDraw)->Unit(benchmark::kMicrosecond);

void BM_FillRectCall(benchmark::State &state) {
  quip::ScriptManager manager{Symbol::intern(L"drawBench")};
  bindings::registerFrameworkBuiltins(manager.builtins(), false);
  quip::Interpreter *interpreter = manager.spawn(Symbol::intern(L"drawBench"), quip::Array(0));
  quip::Builtin fillRect = manager.builtins().lookup(Symbol::intern(L"fillRect"))->builtin();
  testing_support::NullCanvas canvas;
  canvas.resetMatrices();
  video::Canvas *before = video::Canvas::instance();
  video::Canvas::setInstance(&canvas);
  quip::Dictionary pen;
  pen.set(Symbol::intern(L"x"), quip::Token(10.0f));
  pen.set(Symbol::intern(L"y"), quip::Token(20.0f));
  pen.set(Symbol::intern(L"color"), math::Color(1.0f, 0.5f, 0.0f, 1.0f).toToken());
  const quip::Token penToken(pen), width(30.0f), height(40.0f);
  int error = 0;
  // The first call makes what every later one reuses.
  interpreter->push(width);
  interpreter->push(height);
  interpreter->push(penToken);
  fillRect(interpreter, &error);

  allocationCount = 0;
  allocationCounting = true;
  for (auto _ : state) {
    interpreter->push(width);
    interpreter->push(height);
    interpreter->push(penToken);
    fillRect(interpreter, &error);
  }
  allocationCounting = false;
  state.counters["allocs_per_call"] =
      benchmark::Counter(double(allocationCount) / double(state.iterations()));
  video::Canvas::setInstance(before);
}
BENCHMARK(BM_FillRectCall);

} // namespace
