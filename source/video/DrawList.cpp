#include "video/DrawList.h"

namespace video {

namespace {

// Grows the pool by max(count, 2) fresh records when the next one would
// reach its end.
template <typename R> R &next(container::Vector<R *> &pool, uint32_t &count) {
  if (count + 1 >= pool.size()) {
    uint32_t fresh = count > 2 ? count : 2;
    for (uint32_t i = 0; i < fresh; ++i)
      pool.push(new R());
  }
  return *pool[count++];
}

template <typename R> void release(container::Vector<R *> &pool) {
  for (R *record : pool)
    delete record;
  pool.release();
}

} // namespace

DrawList::~DrawList() {
  release(m_lines);
  release(m_triangles);
}

DrawList::Line &DrawList::nextLine() { return next(m_lines, m_lineCount); }

DrawList::Triangle &DrawList::nextTriangle() { return next(m_triangles, m_triangleCount); }

} // namespace video
