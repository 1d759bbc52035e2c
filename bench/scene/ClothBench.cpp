// One update of a 32 x 24 cloth blowing in the wind under gravity: the
// gusts, one structure step with its sticks and pins, and the normals.

#include "cloth/Cloth.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ClothUpdate32x24(benchmark::State &state) {
  cloth::Cloth flag(32, 24, math::Vector3(0.1f, 0.1f, 0.1f));
  flag.setGravity(math::Vector3(0.0f, -9.8f, 0.0f));
  flag.windForceX = quip::Range(0.0f, 4.0f);
  flag.windLifespan = quip::Range(0.5f, 2.0f);
  flag.windDelayRange = quip::Range(0.1f, 0.5f);
  for (auto _ : state)
    flag.update(1.0f / 30.0f);
  state.SetLabel("us per update");
}
BENCHMARK(BM_ClothUpdate32x24)->Unit(benchmark::kMicrosecond);

} // namespace
