#pragma once
// How a widget draws, beyond its place and its pictures (see Placement.h),
// as its page gives it when it makes it: a text's colours, the lines under
// and through it, its fixed advance, its shadow, pixel snapping, blending
// and texture style; an image's tint and pixel snapping; a skeleton
// widget's tint, time offset and whether it plays; a ball meter's mode.
// Play never changes these on a page the game builds in code, but for the
// colours of the widgets play colours (Widget::coloredByPlay): a value a saved game holds
// otherwise, even within the range its reader takes, would draw the page as no page draws it (a
// title's letters 64 pixels apart, or barred by a line 64 pixels thick). So the reader of a saved
// game takes a page's looks before it reads the page's record and puts them back after, as it does
// the places and the pictures (see PagePlacement.h). Each value goes by the name of its field, so
// that the log can say which one was saved otherwise.

#include "gui/Placement.h"
#include "math/Color.h"
#include "math/Vector2.h"
#include "xstring/String.h"

#include <cstdint>

namespace text {
class TextFormat;
}

namespace GUI {

class Looks {
public:
  // Each field by a name that lives as long as the program ("text's
  // underline").
  void add(const wchar_t *field, float value);
  void add(const wchar_t *field, math::Vector2 value);
  void add(const wchar_t *field, const math::Color &value);
  void add(const wchar_t *field, bool value) { add(field, value ? 1.0f : 0.0f); }
  void add(const wchar_t *field, int value) { add(field, float(value)); }
  const Placement &values() const { return m_values; }
  bool operator==(const Looks &other) const { return m_values == other.m_values; }
  bool operator!=(const Looks &other) const { return !(*this == other); }
  // The first field whose value differs in the other (taken from the same
  // widget), with its value here as the log shows it ("64", "(1, 0, 0,
  // 1)"); null when they agree.
  const wchar_t *firstDifference(const Looks &other, String &value) const;

private:
  struct Field {
    const wchar_t *name;
    uint32_t first;
    uint32_t count;
  };
  void addField(const wchar_t *field, uint32_t count);

  container::Vector<Field> m_fields;
  Placement m_values;
};

// Takes the values back in the order they were added; past the last,
// nothing is taken (see PlacementReader).
class LooksReader {
public:
  explicit LooksReader(const Looks &looks) : m_values(looks.values()) {}
  bool take(float &value) { return m_values.take(value); }
  bool take(math::Vector2 &value) { return m_values.take(value); }
  bool take(math::Color &value);
  bool take(bool &value) { return m_values.take(value); }
  bool take(int &value) { return m_values.take(value); }
  bool take(uint32_t &value);

private:
  PlacementReader m_values;
};

// A text's part of its widget's looks: its colours (its own colour only when
// play does not give it), its shadow, the lines under and through it, its
// pixel snapping, blending, texture style and fixed advance.
void addTextLooks(Looks &out, const text::TextFormat &format, bool coloredByPlay);
void takeTextLooks(LooksReader &in, text::TextFormat &format, bool coloredByPlay);

} // namespace GUI
