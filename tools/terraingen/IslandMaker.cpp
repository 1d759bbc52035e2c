/*
 * Builds an island in a grid in a fixed order. First it sets heights from a dome plus fractal
 * noise and hands them to the grid, and every later step reads the grid's own map and water level.
 * It then writes per-vertex colours for sand and grass. For each cell it sets the decoration mask
 * bits, and for cells straddling the water it clips every layer's two triangles into dry and wet
 * shore meshes. It also adds a coastline band as joined strip triangles.
 */
#include "IslandMaker.h"

#include "math/HeightMap.h"
#include "math/Noise.h"
#include "terrain/Grid.h"

#include <algorithm>
#include <cmath>

namespace terraingen {

namespace {

using terrain::MeshVertex;

// Every field is interpolated, so a corner cut at the water line keeps its colour and texture
// coordinate continuous with its neighbours.
MeshVertex lerp(const MeshVertex &a, const MeshVertex &b, float t) {
  MeshVertex v;
  v.position = a.position + (b.position - a.position) * t;
  v.textureCoordinate = a.textureCoordinate + (b.textureCoordinate - a.textureCoordinate) * t;
  v.color =
      math::Color(a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
                  a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t);
  return v;
}

// The part of the triangle on one side of the water plane, as a polygon of
// at most four corners.
int clip(const MeshVertex (&tri)[3], float level, bool dry, MeshVertex (&out)[4]) {
  // Clips the triangle against one plane, corner by corner. One corner kept gives 3 corners and
  // two kept give 4. For example, heights 1, -1, -1 at level 0, dry side: keep a, cut a-b at t
  // 0.5, drop b and c, cut c-a, giving 3 corners.
  int n = 0;
  for (int k = 0; k < 3; ++k) {
    const MeshVertex &a = tri[k], &b = tri[(k + 1) % 3];
    float da = a.position.y - level, db = b.position.y - level;
    bool inA = dry ? da >= 0 : da <= 0, inB = dry ? db >= 0 : db <= 0;
    if (inA)
      out[n++] = a;
    // The da != db test avoids a division by zero. A corner exactly on the level counts as inside
    // for both sides.
    if (inA != inB && da != db)
      out[n++] = lerp(a, b, da / (da - db));
  }
  return n;
}

// Fans the polygon out from its first corner; fewer than 3 corners add nothing.
void addPolygon(terrain::LayerMesh &mesh, const MeshVertex (&polygon)[4], int n) {
  for (int k = 1; k + 1 < n; ++k)
    mesh.addTriangle(polygon[0], polygon[k], polygon[k + 1]);
}

// Separate triangles in one strip: each joined to the next by repeating the
// last corner of one and the first of the next.
void addStripTriangle(terrain::Coastline &coast, const MeshVertex &a, const MeshVertex &b,
                      const MeshVertex &c) {
  // The repeated last vertex and `a` make degenerate triangles that bridge to the new triangle.
  // The first triangle has nothing to join.
  if (coast.mesh.vertexCount() > 0) {
    MeshVertex last;
    last.position = coast.mesh.positions.last();
    last.textureCoordinate = coast.mesh.textureCoordinates.last();
    last.color = math::Color(coast.mesh.colors.last());
    coast.addVertex(last);
    coast.addVertex(a);
  }
  coast.addVertex(a);
  coast.addVertex(b);
  coast.addVertex(c);
}

} // namespace

void makeIsland(terrain::Grid &grid, const IslandSettings &s) {
  const int n = int(s.size);
  HeightMap source(math::Size2i(n, n), math::Vector3(1.0f, 1.0f, 1.0f));
  const float half = float(n - 1) / 2.0f;
  // The seed shifts where the noise is sampled, so each seed reads a different region.
  const math::Vector3 seedShift(float(s.seed) * 17.31f, 0.5f, float(s.seed) * 5.77f);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      // x and z run over [-1, 1], so r is 1 at the middle of each edge and sqrt 2 at the corners.
      float x = (float(i) - half) / half, z = (float(j) - half) / half;
      float r = std::sqrt(x * x + z * z);
      float noise =
          math::fractalNoise(math::Vector3(x * 3.0f, 0.0f, z * 3.0f) + seedShift, 4, 0.5f);
      // A dome that sinks below the water well inside the edges.
      float dome = 1.0f - r * 1.3f;
      // The dome term reaches 0 at r of about 0.77. At the centre the height is peak x (1 + 0.35 x
      // noise).
      source.setHeight(i, j, s.peak * (dome + 0.35f * noise));
    }
  // The diagonal that follows the slope better in every cell.
  source.rebuildVertices();
  source.rebuildAll();
  source.chooseDiagonals();
  grid.setHeightMap(source, s.scale);
  // Heights are read back from the grid's copy, which setHeightMap built with s.scale, so they
  // match what the grid holds.
  HeightMap &map = *grid.heightMap();
  const float level = grid.waterLevel();

  terrain::Layer &sand = grid.layer(0);
  sand.name = Symbol::intern(L"sand");
  terrain::Layer &grass = grid.addLayer();
  grass.name = Symbol::intern(L"grass");
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      float h = map.vertex(i, j).y - level;
      sand.colors[uint32_t(i * n + j)] = s.sand;
      // Grass alpha by height above the water: with sandLine 0.4 and grassFrom 0.9, a height of
      // 0.65 gives 0.5.
      float t = std::clamp((h - s.sandLine) / (s.grassFrom - s.sandLine), 0.0f, 1.0f);
      math::Color g = s.grass;
      g.a = t;
      grass.colors[uint32_t(i * n + j)] = g;
    }

  terrain::Coastline &coast = grid.createCoastline();
  coast.renderPass.lit = false;
  coast.renderPass.cull = false;
  for (int i = 0; i + 1 < n; ++i)
    for (int j = 0; j + 1 < n; ++j) {
      const int corners[4][2] = {{i, j}, {i + 1, j}, {i, j + 1}, {i + 1, j + 1}};
      bool allDry = true, allWet = true, high = true;
      for (const int *c : corners) {
        float h = map.vertex(c[0], c[1]).y;
        allDry = allDry && h >= level;
        allWet = allWet && h <= level;
        high = high && h >= level + s.sandLine;
      }
      // Bit 0 is set when all four corners stand at least sandLine above the water; bit 1 when all
      // are at or above it. Cells are indexed row by row, n - 1 per row.
      uint8_t mask = uint8_t((high ? 1 : 0) | (allDry ? 2 : 0));
      grid.decorationMask[uint32_t(i * (n - 1) + j)] = mask;
      // Only cells whose corners lie on both sides of the water get shore meshes and a band.
      if (allDry || allWet)
        continue;
      // The cell's two triangles by its diagonal.
      const int(*tris)[3][2];
      static const int along[2][3][2] = {{{0, 0}, {1, 1}, {1, 0}}, {{0, 0}, {0, 1}, {1, 1}}};
      static const int across[2][3][2] = {{{1, 0}, {0, 0}, {0, 1}}, {{1, 0}, {0, 1}, {1, 1}}};
      // `along` splits the cell on its (0,0)-(1,1) diagonal and `across` on its (1,0)-(0,1)
      // diagonal, so the triangles follow the map's chosen diagonal.
      tris = map.diagonal(i, j) ? across : along;
      for (int t = 0; t < 2; ++t) {
        for (uint32_t l = 0; l < grid.layerCount(); ++l) {
          terrain::Layer &layer = grid.layer(l);
          MeshVertex tri[3];
          for (int k = 0; k < 3; ++k) {
            int r = i + tris[t][k][0], c = j + tris[t][k][1];
            tri[k].position = map.vertex(r, c);
            tri[k].color = layer.colors[uint32_t(r * n + c)];
            // Texture coordinates span 0 to textureScale over the whole grid, so they match from
            // cell to cell.
            tri[k].textureCoordinate =
                math::Vector2(layer.textureScale.x * float(r) / float(n - 1),
                              layer.textureScale.y * float(c) / float(n - 1));
          }
          MeshVertex part[4];
          // The dry part goes to shoreMeshes[0] and the wet part to [1]. clip fills `part` before
          // addPolygon's body reads it.
          addPolygon(layer.shoreMeshes[0], part, clip(tri, level, true, part));
          addPolygon(layer.shoreMeshes[1], part, clip(tri, level, false, part));
        }
        // Where this triangle meets the water: a thin band on the water.
        MeshVertex tri[3];
        for (int k = 0; k < 3; ++k)
          tri[k].position = map.vertex(i + tris[t][k][0], j + tris[t][k][1]);
        MeshVertex crossing[2];
        int found = 0;
        math::Vector3 land;
        int landCount = 0;
        // Land corners are those strictly above the water. Crossings are edges whose ends fall on
        // opposite sides of it, at most two per triangle.
        for (int k = 0; k < 3; ++k) {
          const MeshVertex &a = tri[k], &b = tri[(k + 1) % 3];
          float da = a.position.y - level, db = b.position.y - level;
          if (da > 0) {
            land += a.position;
            ++landCount;
          }
          if ((da > 0) != (db > 0) && found < 2)
            crossing[found++] = lerp(a, b, da / (da - db));
        }
        // The triangle is skipped when the water line only touches it rather than crossing it.
        if (found < 2 || landCount == 0)
          continue;
        land *= 1.0f / float(landCount);
        MeshVertex band[4] = {crossing[0], crossing[1], crossing[1], crossing[0]};
        for (int k = 0; k < 4; ++k) {
          band[k].color = s.coast;
          // The band is lifted 0.02 above the water level.
          band[k].position.y = level + 0.02f;
        }
        // The far pair moves 30% of the flat way towards the mean of the land corners, so the band
        // lies over the shore. Its inner edge gets a v of 1.
        for (int k = 2; k < 4; ++k) {
          math::Vector3 toLand = land - band[k].position;
          toLand.y = 0;
          band[k].position += toLand * 0.3f;
          band[k].textureCoordinate = math::Vector2(0.0f, 1.0f);
        }
        // Two strip triangles make up the band's quad.
        addStripTriangle(coast, band[0], band[1], band[2]);
        addStripTriangle(coast, band[0], band[2], band[3]);
      }
    }
}

} // namespace terraingen
