#pragma once
// Plane geometry of the drawn pictures: distances to segments and polygons,
// and whether a point lies inside a polygon.

#include <cstdint>

namespace texpack {

struct Point {
  float x = 0.0f, y = 0.0f;
};

// Distance from p to the segment from a to b.
float segmentDistance(Point p, Point a, Point b);
// Distance from p to the nearest edge of the closed polygon.
float edgeDistance(const Point *points, uint32_t count, Point p);
// Distance from p to the open path through the points.
float pathDistance(const Point *points, uint32_t count, Point p);
// Even-odd rule over the closed polygon.
bool insidePolygon(const Point *points, uint32_t count, Point p);

} // namespace texpack
