// Script and binary forms of the splines of either dimension.
#include "math/Spline.h"
#include "math/SplinePoints.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"

namespace math {

// The given owner wins; otherwise the open reading scopes are prefixed, giving for example "level:
// spline", or just "spline" when none are open.
String splineOwner(const String &owner) {
  if (!owner.isEmpty())
    return owner;
  String scopes = quip::ReadContext::owner();
  return scopes.isEmpty() ? String(L"spline") : scopes + L": spline";
}

template <typename P, typename B> bool Spline<P, B>::load(const quip::Dictionary &dict) {
  return load(dict, String());
}

template <typename P, typename B>
bool Spline<P, B>::load(const quip::Dictionary &dict, const String &owner) {
  // Absent keeps the old points and counts as success; Refused also keeps them but fails; only
  // Read remakes the segments.
  switch (loadSplinePoints(dict, m_points, splineOwner(owner))) {
  case PointsRead::Absent:
    return true;
  case PointsRead::Refused:
    return false;
  case PointsRead::Read:
    break;
  }
  rebuild();
  return true;
}

template <typename P, typename B> void Spline<P, B>::save(quip::Dictionary &dict) const {
  dict.set(SYM(L"type"), quip::Token(getType(), false));
  saveSplinePoints(dict, m_points);
}

// The points are replaced only once the count checks pass, and the segments are rebuilt only after
// a full read.
template <typename P, typename B> bool Spline<P, B>::read(file::ByteProducer &in) {
  if (!readSplinePoints(in, m_points))
    return false;
  rebuild();
  return true;
}

template <typename P, typename B> void Spline<P, B>::write(file::ByteReceiver &out) const {
  writeSplinePoints(out, m_points);
}

// Explicit instantiations that match the extern declarations in the header, so both kinds are
// compiled here once.
template class Spline<Vector2, Rectangle>;
template class Spline<Vector3, Box3D>;

} // namespace math
