#pragma once
// Breaking surf along the shore of a terrain: closed loops of water-side
// (inner) and land-side (outer) points drawn as ribbons with one pass.

#include "video/TerrainSurface.h"
#include "xstring/String.h"

class Database;
namespace quip {
class Dictionary;
}

namespace terrain {

// A loop's segment i runs from inner point i to the next, the last back to
// the first.
struct SurfLoop : video::TerrainRibbon {
  // "inner" and "outer" (arrays of points), each replacing its list when
  // present; the segment lengths follow. A list holding a number that is not
  // finite is refused with a warning naming the owner.
  void read(const quip::Dictionary &dictionary, const String &owner = L"Surf loop");
  void write(quip::Dictionary &dictionary) const;
  void computeSegmentLengths();
};

struct SurfLine : video::TerrainRibbons {
  // "renderPass" (with the database; skipped without one) and "loop", which
  // replaces the loops when present. Warnings name the owner.
  void read(const Database *database, const quip::Dictionary &dictionary,
            const String &owner = L"Surf line");
  void write(quip::Dictionary &dictionary) const;
  // Appends a loop of these points and computes its segment lengths.
  void addLoop(const container::Vector<math::Vector3> &inner,
               const container::Vector<math::Vector3> &outer);
  void update(float dt) { renderPass.advanceTime(dt); }
};

} // namespace terrain
