/*
 * Records a widget's looks as one flat run of floats, with each field's name, first index and
 * count beside it. Two records can then be compared whole, or searched for the first field that
 * differs so it can be named in the log. LooksReader takes the values back in the order they were
 * added. addTextLooks and takeTextLooks must therefore list a text format's fields in the same
 * order and skip the same ones, or a value lands in the wrong field.
 */
#include "gui/Looks.h"

#include "text/TextFormat.h"

namespace GUI {

void Looks::addField(const wchar_t *field, uint32_t count) {
  // The field's first index is taken before its values are added, so it points at the first of
  // them.
  m_fields.push(Field{field, m_values.size(), count});
}

void Looks::add(const wchar_t *field, float value) {
  addField(field, 1);
  m_values.add(value);
}

void Looks::add(const wchar_t *field, math::Vector2 value) {
  addField(field, 2);
  m_values.add(value);
}

void Looks::add(const wchar_t *field, const math::Color &value) {
  addField(field, 4);
  for (float channel : {value.r, value.g, value.b, value.a})
    m_values.add(channel);
}

const wchar_t *Looks::firstDifference(const Looks &other, String &value) const {
  for (uint32_t i = 0; i < m_fields.size(); ++i) {
    const Field &f = m_fields[i];
    const Field *o = i < other.m_fields.size() ? &other.m_fields[i] : nullptr;
    // A field the other lacks, or holds with another count, differs without its values being
    // compared, which also keeps o from being read when null.
    bool differs = !o || o->count != f.count;
    for (uint32_t k = 0; !differs && k < f.count; ++k)
      differs = !(m_values[f.first + k] == other.m_values[o->first + k]);
    if (!differs)
      continue;
    // Several values go in parentheses: a colour shows as "(1, 0, 0, 1)", a single 64 as "64".
    value = f.count > 1 ? String(L"(") : String();
    for (uint32_t k = 0; k < f.count; ++k)
      value += String::format(k > 0 ? L", %g" : L"%g", double(m_values[f.first + k]));
    if (f.count > 1)
      value += L")";
    return f.name;
  }
  return nullptr;
}

bool LooksReader::take(math::Color &value) {
  // Taken into a copy, so the colour keeps its old value when fewer than four values remain.
  math::Color taken = value;
  if (!m_values.take(taken.r) || !m_values.take(taken.g) || !m_values.take(taken.b) ||
      !m_values.take(taken.a))
    return false;
  value = taken;
  return true;
}

bool LooksReader::take(uint32_t &value) {
  // The words a look holds (a texture style) are below 2^24, whole in a
  // float.
  float taken = 0.0f;
  if (!m_values.take(taken))
    return false;
  value = uint32_t(taken);
  return true;
}

void addTextLooks(Looks &out, const text::TextFormat &format, bool coloredByPlay) {
  // The colour play gives is neither recorded here nor taken back in takeTextLooks, so the two
  // lists stay aligned.
  if (!coloredByPlay)
    out.add(L"text's colour", format.color);
  out.add(L"text's halo colour", format.backgroundColor);
  out.add(L"text's drop shadow", format.dropShadow);
  out.add(L"text's drop shadow colour", format.dropShadowColor);
  out.add(L"text's underline", format.underline);
  out.add(L"text's underline colour", format.underlineColor);
  out.add(L"text's strikeout", format.strikeout);
  out.add(L"text's pixel snapping", format.snapToPixel);
  out.add(L"text's blend", format.blend);
  // Stored as a float and read back through take(uint32_t).
  out.add(L"text's texture style", float(format.textureStyle));
  out.add(L"text's fixed advance", format.fixedAdvance);
  out.add(L"text's fixed width", format.fixedWidth);
}

void takeTextLooks(LooksReader &in, text::TextFormat &format, bool coloredByPlay) {
  if (!coloredByPlay)
    in.take(format.color);
  in.take(format.backgroundColor);
  in.take(format.dropShadow);
  in.take(format.dropShadowColor);
  in.take(format.underline);
  in.take(format.underlineColor);
  in.take(format.strikeout);
  in.take(format.snapToPixel);
  in.take(format.blend);
  in.take(format.textureStyle);
  in.take(format.fixedAdvance);
  in.take(format.fixedWidth);
}

} // namespace GUI
