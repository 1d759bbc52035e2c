// The benchmark program of libraries that run a framework: the language's and
// the engine's builtins are installed before any benchmark makes a script
// manager or a framework, as the programs' mains do.

#include "bindings/Bindings.h"
#include "quipbuiltins/BuiltinTable.h"

#include <benchmark/benchmark.h>

int main(int argc, char **argv) {
  quip::installBuiltins();
  bindings::installBuiltins();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
