// A shape from its script dictionary.

#include "error/Report.h"
#include "math/KeyRead.h"
#include "quip/Token.h"
#include "shape/Shape.h"
#include "video/ColorValues.h"
#include "video/TextureAccess.h"
#include "video/VertexRenderer.h"

namespace shape {

namespace {

// Interned once, on the first call to keys().
struct Keys {
  Symbol name = Symbol::intern(L"name");
  Symbol vertexPositions = Symbol::intern(L"vertexPositions");
  Symbol vertexColors = Symbol::intern(L"vertexColors");
  Symbol uvs = Symbol::intern(L"uvs");
  Symbol strips = Symbol::intern(L"strips");
  Symbol fans = Symbol::intern(L"fans");
  Symbol corners = Symbol::intern(L"corners");
  Symbol texture = Symbol::intern(L"texture");
  Symbol position = Symbol::intern(L"position");
  Symbol scale = Symbol::intern(L"scale");
  Symbol rotation = Symbol::intern(L"rotation");
  Symbol color = Symbol::intern(L"color");
  Symbol blend = Symbol::intern(L"blend");
  Symbol textureStyle = Symbol::intern(L"textureStyle");
};

const Keys &keys() {
  static const Keys k;
  return k;
}

// The elements of the array, no more than the vertices: more colours or
// coordinates than vertices would write past them. A count other than the
// vertices' is said.
uint32_t perVertex(Symbol key, const quip::Array &array, uint32_t vertexCount) {
  // Warns only when the counts differ, and reads the smaller: 5 colours for 3 vertices read 3 with
  // "the first are read", while 2 colours read 2 and vertex 2 keeps its colour.
  if (array.count() != vertexCount)
    math::warnRead(
        String(L"\"") + quip::shownName(key.text()) +
        String::format(L"\" holds %u values for %u vertices", array.count(), vertexCount) +
        (array.count() > vertexCount ? L"; the first are read" : L"; the rest keep theirs"));
  return array.count() < vertexCount ? array.count() : vertexCount;
}

// The corners as an index list, or null (with a warning) when one of them
// is no vertex of the shape.
mesh::IndexList *cornerList(const quip::Array &corners, uint32_t primitive, uint32_t vertexCount,
                            Symbol shapeName) {
  for (uint32_t i = 0; i < corners.count(); ++i) {
    const quip::Token &corner = corners[i];
    // A non-number becomes -1 so that the range check below rejects it.
    float value = corner.isNumber() ? corner.number() : -1.0f;
    // Indices are stored as unsigned short, hence the 65536 bound, and the negated form also
    // rejects NaN. A fraction passes and is truncated by the cast below, so 2.7 names vertex 2;
    // with 4 vertices, corner 4 drops the list.
    if (!(value >= 0.0f && value < float(vertexCount) && value < 65536.0f)) {
      math::warnRead(String(L"Shape ") + quip::shownName(shapeName.text()) + L": corner " +
                     corner.toReportString() + L" is not one of its " +
                     String::toString(vertexCount) + L" vertices; the list is dropped");
      // One bad corner drops only this list; the key's other lists are still read.
      return nullptr;
    }
  }
  auto *list = new mesh::IndexList(primitive);
  list->resize(corners.count());
  for (uint32_t i = 0; i < corners.count(); ++i)
    (*list)[i] = static_cast<unsigned short>(corners[i].number());
  return list;
}

} // namespace

void Shape::readLists(const quip::Dictionary &d, Symbol key, uint32_t primitive,
                      container::Vector<mesh::IndexList *> &lists) {
  const quip::Array *array = math::arrayKey(d, key);
  if (!array)
    return;
  // A present key replaces all old lists, even when none of its elements gives a list; a missing
  // key leaves them as they were.
  deleteIndexLists(lists);
  for (uint32_t i = 0; i < array->count(); ++i) {
    const quip::Token *element = math::elementOfType(*array, i, quip::TYPE_DICTIONARY, key);
    if (!element)
      continue;
    const quip::Array *corners = math::arrayKey(element->dictionary(), keys().corners);
    if (!corners)
      continue;
    // Corners are checked against the vertex count as it stands, so read() must set the vertices
    // before reading lists.
    if (mesh::IndexList *list = cornerList(*corners, primitive, m_vertexCount, name))
      lists.push(list);
  }
}

void Shape::read(const Database &database, const quip::Dictionary &d) {
  using math::readKey;
  const Keys &k = keys();
  readKey(d, k.name, name);
  if (const quip::Array *positions = math::arrayKey(d, k.vertexPositions)) {
    // The positions' count sets the vertex count, and without this key the previous count stays
    // for colours, coordinates and lists. An element that fails to read keeps whatever position
    // setVertexCount left.
    setVertexCount(positions->count());
    for (uint32_t i = 0; i < m_vertexCount; ++i) {
      float v[3];
      if (math::readElementNumbers(k.vertexPositions, i, (*positions)[i], v, 3))
        m_positions[i].set(v[0], v[1], v[2]);
    }
  }
  if (const quip::Array *colors = math::arrayKey(d, k.vertexColors))
    for (uint32_t i = 0; i < perVertex(k.vertexColors, *colors, m_vertexCount); ++i) {
      float v[4];
      if (math::readElementNumbers(k.vertexColors, i, (*colors)[i], v, 4))
        m_colors[i] = math::Color(v[0], v[1], v[2], v[3]);
    }
  if (const quip::Array *uvs = math::arrayKey(d, k.uvs))
    for (uint32_t i = 0; i < perVertex(k.uvs, *uvs, m_vertexCount); ++i) {
      float v[2];
      if (math::readElementNumbers(k.uvs, i, (*uvs)[i], v, 2))
        m_uvs[i].set(v[0], v[1]);
    }
  readLists(d, k.strips, video::PRIMITIVE_TRIANGLE_STRIP, m_strips);
  readLists(d, k.fans, video::PRIMITIVE_TRIANGLE_FAN, m_fans);
  Symbol keyword;
  // The texture changes only when the key is present.
  if (readKey(d, k.texture, keyword))
    texture = video::findTexture(database, keyword);
  readKey(d, k.position, position);
  readKey(d, k.scale, scale);
  readKey(d, k.rotation, rotation);
  readKey(d, k.color, color);
  // A keyword of no known mode leaves the mode as it was, and is said.
  if (readKey(d, k.blend, keyword)) {
    int mode = video::blendFromSymbol(keyword);
    if (mode < video::BLEND_COUNT)
      blend = mode;
    else
      math::warnName(k.blend, keyword, L"is not a blend mode");
  }
  if (readKey(d, k.textureStyle, keyword)) {
    uint32_t style = video::textureStyleFromSymbol(keyword);
    // A keyword is accepted only when the style's own keyword is the one given, which rejects any
    // keyword that does not name a style.
    if (video::textureStyleSymbol(style) == keyword)
      textureStyle = style;
    else
      math::warnName(k.textureStyle, keyword, L"is not a texture style");
  }
}

} // namespace shape
