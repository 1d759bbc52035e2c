/*
 * Circles read from a dictionary, with their bounding rectangle and area, and a factory that turns
 * a dictionary whose "type" is circle or rectangle into a loaded shape, or null with a warning.
 */
#include "math/Circle.h"

#include "math/KeyRead.h"
#include "math/Scalar.h"
#include "quip/Token.h"

namespace math {

// A key that is absent or refused leaves its field as it was.
void Circle::load(const quip::Dictionary &dictionary) {
  readKey(dictionary, SYM(L"radius"), radius);
  readKey(dictionary, SYM(L"position"), position);
}

Rectangle Circle::boundingRectangle() const {
  Rectangle r;
  // Passed the lowest x and y, then the diameter twice: centre (3, 4) with radius 2 gives 1, 2, 4,
  // 4.
  r.set(position.x - radius, position.y - radius, radius + radius, radius + radius);
  return r;
}

float Circle::area(float r) { return float(pi * double(r) * double(r)); }

Bounds2D *createBounds2D(const quip::Dictionary &dictionary) {
  const Symbol typeKey = SYM(L"type");
  Symbol type;
  if (!readKey(dictionary, typeKey, type)) {
    if (!dictionary.lookup(typeKey))
      warnRead(L"a shape without a \"type\"; not read");
    return nullptr;
  }
  Bounds2D *shape = nullptr;
  if (type == SYM(L"circle"))
    shape = new Circle();
  else if (type == SYM(L"rectangle"))
    shape = new Rectangle();
  else {
    warnName(typeKey, type, L"is not a kind of shape");
    return nullptr;
  }
  shape->load(dictionary);
  return shape;
}

} // namespace math
