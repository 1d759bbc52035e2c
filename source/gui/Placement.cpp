/*
 * Implements equality and the sequential readers for Placement and Pictures, plus a text format's
 * share of each. Writers add values in one fixed order, and readers take them back in that same
 * order. Each reader keeps a cursor that only moves forward. A take past the end returns false and
 * leaves its target untouched. Pictures store fonts by name and turn the names back into fonts
 * when read.
 */
#include "gui/Placement.h"

#include "text/Font.h"
#include "text/FontFactory.h"
#include "text/TextFormat.h"

namespace GUI {

bool Placement::operator==(const Placement &other) const {
  if (m_values.size() != other.m_values.size())
    return false;
  for (uint32_t i = 0; i < m_values.size(); ++i)
    if (!(m_values[i] == other.m_values[i]))
      return false;
  return true;
}

bool PlacementReader::take(float &value) {
  if (m_next >= m_placement.size())
    return false;
  value = m_placement[m_next++];
  return true;
}

bool PlacementReader::take(math::Vector2 &value) {
  // A vector needs two values left, or neither is taken and the cursor stays put: with a size of 5
  // and m_next at 4, 6 > 5 gives false.
  if (m_next + 2 > m_placement.size())
    return false;
  value.x = m_placement[m_next++];
  value.y = m_placement[m_next++];
  return true;
}

bool PlacementReader::take(bool &value) {
  float taken = 0.0f;
  if (!take(taken))
    return false;
  value = taken != 0.0f;
  return true;
}

bool PlacementReader::take(int &value) {
  float taken = 0.0f;
  if (!take(taken))
    return false;
  // The cast truncates toward zero. Ints written by add(int) come back unchanged, because small
  // ints are exact as floats.
  value = int(taken);
  return true;
}

void addTextPlacement(Placement &out, const text::TextFormat &format) {
  out.add(format.scale);
  out.add(format.alignment);
  out.add(format.backgroundPosition);
  out.add(format.dropShadowPosition);
}

void takeTextPlacement(PlacementReader &in, text::TextFormat &format) {
  in.take(format.scale);
  in.take(format.alignment);
  in.take(format.backgroundPosition);
  in.take(format.dropShadowPosition);
}

bool Pictures::operator==(const Pictures &other) const {
  // The values are compared as a whole through Placement's operator!=, and the names are compared
  // one by one.
  if (m_names.size() != other.m_names.size() || m_values != other.m_values)
    return false;
  for (uint32_t i = 0; i < m_names.size(); ++i)
    if (m_names[i] != other.m_names[i])
      return false;
  return true;
}

bool PicturesReader::take(Symbol &name) {
  if (m_nextName >= m_pictures.names().size())
    return false;
  name = m_pictures.names()[m_nextName++];
  return true;
}

namespace {

Symbol fontName(const Font *font) { return font ? font->name() : Symbol::emptySymbol(); }

// The font of the name, or none for the empty name; the one held when it
// already bears the name.
Font *fontNamed(Symbol name, Font *held) {
  // When the name is unchanged the held font is kept as the same object, with no lookup.
  if (name == fontName(held))
    return held;
  return name.isEmpty() ? nullptr : findFont(name);
}

} // namespace

void addTextPictures(Pictures &out, const text::TextFormat &format) {
  out.add(fontName(format.font()));
  out.add(fontName(format.background()));
  out.add(format.visible);
  out.add(format.renderText);
}

void takeTextPictures(PicturesReader &in, text::TextFormat &format) {
  // The names start as the current fonts' names. If the reader has run out of names, fontNamed
  // therefore hands back the fonts already held.
  Symbol font = fontName(format.font()), background = fontName(format.background());
  in.take(font);
  in.take(background);
  format.setFont(fontNamed(font, format.font()));
  format.setBackground(fontNamed(background, format.background()));
  in.take(format.visible);
  in.take(format.renderText);
}

} // namespace GUI
