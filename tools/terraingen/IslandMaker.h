#pragma once
// Makes the data of an island terrain in a grid: noise heights falling into
// the water towards the edges, two layers (sand everywhere, grass fading in
// up the slopes), shore meshes that split the cells crossing the water
// level, a coastline band along the water line and the decoration mask
// (bit 0: high dry ground, bit 1: any dry ground).

#include "math/Color.h"
#include "math/Vector3.h"

#include <cstdint>

namespace terrain {
class Grid;
}

namespace terraingen {

struct IslandSettings {
  uint32_t size = 64;
  math::Vector3 scale{1.0f, 1.0f, 1.0f};
  // Highest height of the land above the water level (0).
  float peak = 2.5f;
  uint32_t seed = 1;
  math::Color sand{0.85f, 0.75f, 0.45f, 1.0f};
  math::Color grass{0.2f, 0.6f, 0.15f, 1.0f};
  math::Color coast{0.95f, 0.95f, 0.9f, 1.0f};
  // The grass is opaque from here up and clear below the sand line.
  float grassFrom = 0.9f;
  float sandLine = 0.4f;
};

// Replaces the grid's height map, layers, mask and coastline. The grid's
// water level is taken as it is.
void makeIsland(terrain::Grid &grid, const IslandSettings &settings);

} // namespace terraingen
