#pragma once
// Billboards scattered over a terrain's dry ground near the camera (grass
// and the like): the billboard, how far out and how densely, jittered by
// noise, at a fixed height or the ground's, tinted by the ground or not.

#include "video/TerrainSurface.h"
#include "xstring/String.h"

class Billboard3D;
class Database;
namespace quip {
class Dictionary;
}
namespace video {
class Canvas;
}

namespace terrain {

class Grid;

// Its settings are the canvas's record, which it fills with its grid, its
// index and its billboard's look when it draws.
class Decoration : public video::TerrainDecoration {
public:
  explicit Decoration(Grid &grid) : grid(&grid) {}
  Decoration(const Decoration &) = delete;
  Decoration &operator=(const Decoration &) = delete;
  ~Decoration();

  // "billboard" (a new one read with the database, its texture loaded) and
  // the placement settings; a missing key leaves its field, and so does one
  // holding a number that is not finite. A "cutoffRadius" and "step" that
  // would place more than video::MaxDecorationSteps candidates along an axis
  // are refused together, both kept. Warnings name the owner; the
  // billboard's name its label ("decoration 0") under the reading scopes
  // open (the file, the terrain).
  void read(Database *database, const quip::Dictionary &dictionary,
            const String &owner = L"Decoration", const String &label = L"decoration");
  void write(quip::Dictionary &dictionary) const;

  Billboard3D *billboard() const { return m_billboard; }
  // Takes the billboard; the previous one is deleted.
  void setBillboard(Billboard3D *billboard);
  // Hands this decoration, number index of its grid, to the canvas; nothing
  // without a billboard or past the eighth (no cell allows it).
  void draw(video::Canvas &canvas, int index);

  Grid *grid;

private:
  Billboard3D *m_billboard = nullptr;
};

} // namespace terrain
