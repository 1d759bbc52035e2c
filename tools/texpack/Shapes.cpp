/*
 * Plane geometry for the drawers. segmentDistance underlies edgeDistance, which wraps back to the
 * first point, and pathDistance, which does not.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>

namespace texpack {

float segmentDistance(Point p, Point a, Point b) {
  const float ex = b.x - a.x, ey = b.y - a.y;
  const float length = ex * ex + ey * ey;
  // Clamping t keeps the nearest point on the segment. A zero-length segment gives the distance to
  // a.
  const float t =
      length > 0.0f ? std::clamp(((p.x - a.x) * ex + (p.y - a.y) * ey) / length, 0.0f, 1.0f) : 0.0f;
  return std::hypot(p.x - a.x - t * ex, p.y - a.y - t * ey);
}

float edgeDistance(const Point *points, uint32_t count, Point p) {
  // With no points the result stays 1e30.
  float nearest = 1e30f;
  for (uint32_t i = 0; i < count; ++i)
    nearest = std::min(nearest, segmentDistance(p, points[i], points[(i + 1) % count]));
  return nearest;
}

float pathDistance(const Point *points, uint32_t count, Point p) {
  // With fewer than two points no segment exists, and the result is 1e30.
  float nearest = 1e30f;
  for (uint32_t i = 0; i + 1 < count; ++i)
    nearest = std::min(nearest, segmentDistance(p, points[i], points[i + 1]));
  return nearest;
}

bool insidePolygon(const Point *points, uint32_t count, Point p) {
  bool inside = false;
  for (uint32_t i = 0, j = count - 1; i < count; j = i++) {
    const Point &a = points[i], &b = points[j];
    // The straddle test skips horizontal edges, so b.y - a.y is never zero in the division.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

} // namespace texpack
