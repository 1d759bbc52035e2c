// A pool's record in the level file and the snapshot: the outline, the
// triangles into it and the bounds.

#include "tumblix/engine/hazards/Lava.h"

#include "tumblix/engine/objects/LevelContext.h"
#include "tumblix/engine/objects/LevelReach.h"
#include "tumblix/engine/records/SavedBounds.h"

#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"

namespace {

// An outline point, two f32.
constexpr uint32_t pointBytes = 2 * 4;

} // namespace

bool Lava::read(file::ByteProducer &in) {
  m_outline.clear();
  m_triangles.clear();
  m_bubblePositions.clear();
  m_bubbleSizes.clear();
  m_bubbleMaxSizes.clear();
  m_bubbleAges.clear();
  m_bubbleLifetimes.clear();
  m_bubbleColours.clear();
  m_bubbleTimer = 0.0;
  m_meshDirty = true;
  m_bounds = math::Rectangle();
  // The count is held against the bytes that follow, so a damaged record can
  // neither ask for a huge outline nor run the stream dry.
  uint32_t points = 0;
  static const wchar_t *const pointCount = L"a lava pool's point count";
  bool ok = file::readSavedInteger(in, points, pointCount);
  // The points, then the count of indices.
  if (ok && uint64_t(points) * pointBytes + 2 > in.bytesRemaining())
    ok = file::refuseCount(in, pointCount, points, pointBytes, 2);
  if (ok) {
    m_outline.reserve(points);
    for (uint32_t i = 0; i < points; ++i) {
      math::Vector2 p;
      savedbounds::readPoint(in, p, L"a lava pool's outline point");
      m_outline.push(p);
    }
  }
  uint16_t count = 0;
  static const wchar_t *const indexCount = L"a lava pool's index count";
  ok = ok && file::readSavedInteger(in, count, indexCount);
  // The pool is drawn as a list of whole triangles.
  if (ok && count % 3 != 0)
    ok = file::refuseSaved(in, String(indexCount) + String::format(L" is %u, not three for each "
                                                                   L"triangle",
                                                                   unsigned(count)));
  // The indices, then the bounds.
  if (ok && in.bytesRemaining() < uint64_t(count) * 2 + 4 * 4)
    ok = file::refuseCount(in, indexCount, count, 2, 4 * 4);
  if (ok) {
    m_triangles.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
      uint16_t index = 0;
      file::read(index, in);
      // A triangle must stay within the outline.
      if (ok && index >= m_outline.size())
        ok = file::refuseSaved(in, String::format(L"a lava pool's triangle corner is %u, past its "
                                                  L"outline of %u points",
                                                  unsigned(index), unsigned(m_outline.size())));
      m_triangles.push(index);
    }
    file::readSaved(in, m_bounds.x, savedbounds::coordinate, L"a lava pool's bounds");
    file::readSaved(in, m_bounds.y, savedbounds::coordinate, L"a lava pool's bounds");
    file::readSaved(in, m_bounds.width, savedbounds::distance, L"a lava pool's bounds");
    file::readSaved(in, m_bounds.height, savedbounds::distance, L"a lava pool's bounds");
    ok = ok && !in.overrun();
    // The outline and its box lie within the level.
    const math::Vector2 corner(m_bounds.x + m_bounds.width, m_bounds.y + m_bounds.height);
    for (const math::Vector2 &p : {math::Vector2(m_bounds.x, m_bounds.y), corner})
      ok = ok && levelreach::holdPoint(*m_owner, in, p, L"a lava pool's bounds");
    for (uint32_t i = 0; ok && i < m_outline.size(); ++i)
      ok = levelreach::holdPoint(*m_owner, in, m_outline[i], L"a lava pool's outline point");
  }
  if (!ok) {
    m_outline.clear();
    m_triangles.clear();
    m_bounds = math::Rectangle();
  }
  reserveBubbles();
  return ok;
}

void Lava::write(file::ByteReceiver &out) const {
  math::write(m_outline, out);
  file::write(uint16_t(m_triangles.size()), out);
  for (uint16_t index : m_triangles)
    file::write(index, out);
  file::write(m_bounds.x, out);
  file::write(m_bounds.y, out);
  file::write(m_bounds.width, out);
  file::write(m_bounds.height, out);
}
