/*
 * Translates Primitive values to and from their keyword symbols, and checks whether a vertex count
 * can form the given primitive.
 */
#include "video/VertexRenderer.h"

namespace video {

namespace {

// The table is built on first use and indexed by the Primitive value, so its order must follow the
// enum.
const Symbol *primitiveTable() {
  static const Symbol table[PRIMITIVE_COUNT] = {Symbol::intern(L"triangleList"),
                                                Symbol::intern(L"triangleStrip"),
                                                Symbol::intern(L"triangleFan")};
  return table;
}

} // namespace

Symbol primitiveSymbol(int primitive) {
  return primitive >= 0 && primitive < PRIMITIVE_COUNT ? primitiveTable()[primitive]
                                                       : Symbol::emptySymbol();
}

int primitiveFromSymbol(Symbol keyword) {
  for (int i = 0; i < PRIMITIVE_COUNT; ++i)
    if (primitiveTable()[i] == keyword)
      return i;
  return PRIMITIVE_COUNT;
}

// For example, a strip of 3 is valid and a list of 4 is not, while a list of 6 is. Any unknown
// primitive gives false.
bool isValidVertexCount(int primitive, int count) {
  switch (primitive) {
  case PRIMITIVE_TRIANGLE_STRIP:
  case PRIMITIVE_TRIANGLE_FAN:
    return count > 2;
  case PRIMITIVE_TRIANGLE_LIST:
    return count > 0 && count % 3 == 0;
  default:
    return false;
  }
}

} // namespace video
