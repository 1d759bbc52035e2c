// Script and binary forms of a spline's control points, shared by the 2-D and
// 3-D curves (only the point type differs).
#pragma once

#include "container/Vector.h"
#include "file/BinaryPrimitives.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "quip/Array.h"
#include "quip/Dictionary.h"
#include "quip/Token.h"
#include "xstring/String.h"
#include "xstring/Symbol.h"

#include <cmath>

namespace math {

enum class PointsRead { Absent, Refused, Read };

// Once its segments are cached a point costs about eight times its bytes, so a
// read takes at most this many.
constexpr unsigned maxSplinePoints = 1u << 16;

inline bool finitePoint(const Vector2 &p) { return std::isfinite(p.x) && std::isfinite(p.y); }
inline bool finitePoint(const Vector3 &p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The first element of a list of points that holds more than the point's
// dimensions, said under the owner ("\"<key>\" element <i> holds <n>
// values, not <dimensions>; the first of each point are read").
void warnLongPoints(const String &owner, Symbol key, const quip::Array &list, uint32_t dimensions);

// A list of points that cannot be taken, said under the owner: "\"points\"
// <what>; not read".
void warnSplinePoints(const String &owner, const String &what);

// Reads "points" into `points`; a list that is no array, with more than
// maxSplinePoints elements, or with any element that is not a point of
// finite numbers (its dimensions, read from an array of at least as many)
// is refused whole, said under the owner, and leaves `points` as it was.
template <typename V>
PointsRead loadSplinePoints(const quip::Dictionary &dict, container::Vector<V> &points,
                            const String &owner) {
  const quip::Token *token = dict.lookup(SYM(L"points"));
  if (!token)
    return PointsRead::Absent;
  if (!token->isArray()) {
    warnSplinePoints(owner, L"is not an array: " + token->toReportString());
    return PointsRead::Refused;
  }
  const quip::Array &list = token->array();
  if (list.count() > maxSplinePoints) {
    warnSplinePoints(
        owner, String::format(L"holds %u points, more than %u", list.count(), maxSplinePoints));
    return PointsRead::Refused;
  }
  container::Vector<V> read;
  read.reserve(list.count());
  for (unsigned i = 0; i < list.count(); ++i) {
    V p;
    if (!p.fromToken(list[i]) || !finitePoint(p)) {
      warnSplinePoints(owner, String::format(L"element %u is not a point of %u finite numbers: ", i,
                                             unsigned(sizeof(V) / sizeof(float))) +
                                  list[i].toReportString());
      return PointsRead::Refused;
    }
    read.push(p);
  }
  warnLongPoints(owner, SYM(L"points"), list, unsigned(sizeof(V) / sizeof(float)));
  points = std::move(read);
  return PointsRead::Read;
}

template <typename V>
void saveSplinePoints(quip::Dictionary &dict, const container::Vector<V> &points) {
  if (points.isEmpty())
    return;
  quip::Array *list = new quip::Array(points.size());
  for (unsigned i = 0; i < points.size(); ++i)
    list->set(points[i].toToken(), i);
  dict.set(SYM(L"points"), quip::Token(list, false));
}

// Reports a read refused for asking more points than maxSplinePoints.
void reportTooManySplinePoints(unsigned count);

// A count, then the points; a count the remaining bytes cannot hold, or above
// maxSplinePoints (reported), is refused.
template <typename V> bool readSplinePoints(file::ByteProducer &in, container::Vector<V> &points) {
  if (in.bytesRemaining() < 4)
    return false;
  unsigned count;
  file::read(count, in);
  if (count > maxSplinePoints) {
    reportTooManySplinePoints(count);
    return false;
  }
  if (in.bytesRemaining() / sizeof(V) < count)
    return false;
  points.clear();
  points.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    V p;
    file::read(p, in);
    points.push(p);
  }
  return true;
}

template <typename V>
void writeSplinePoints(file::ByteReceiver &out, const container::Vector<V> &points) {
  file::write(points.size(), out);
  for (const V &p : points)
    file::write(p, out);
}

} // namespace math
