/*
 * Wraps a wall set as a wall-category physics geometry: both tests pass only the sphere's centre
 * to the wall set's contact, and resolve moves the centre to contact's point or leaves it where it
 * is.
 */
#include "tumblix/engine/bodies/WallGeometry.h"

#include "tumblix/engine/bodies/GameCategories.h"
#include "tumblix/engine/bodies/WallSet.h"

WallGeometry::WallGeometry(WallSet &walls) : m_walls(walls) { category = CATEGORY_WALL; }

Symbol WallGeometry::getType() const { return SYM(L"walls"); }

bool WallGeometry::overlapsSphere(const math::Sphere &sphere) const {
  if (m_walls.cornerCount() < 3)
    return false;
  math::Vector3 resolved;
  WallEdge edge;
  return m_walls.contact(sphere.center, resolved, edge);
}

math::Vector3 WallGeometry::resolve(const math::Sphere &sphere, const math::Vector3 &) const {
  if (m_walls.cornerCount() < 3)
    return sphere.center;
  math::Vector3 resolved;
  WallEdge edge;
  return m_walls.contact(sphere.center, resolved, edge) ? resolved : sphere.center;
}
