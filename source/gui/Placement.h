#pragma once
// Where a page puts its widgets for the window it is shown in, apart from
// what play changes: each widget's position and what its kind is drawn by
// that a page sets from the window (a skeleton widget's scale and turn, an
// image's billboard's place, size, origin, scale and centring, a text's
// scale, anchor and offsets, a rich text's wrap width, line spacing,
// justification and alignment). A page built in code places its widgets for
// the window it is made for, and play leaves them there: the reader of a
// saved game takes such a page's placement before it reads the page's
// record and puts it back after, so that a game saved on another window, or
// a place no play gives, resumes as the page lays itself out here (see
// PagePlacement.h). Each kind adds its values to a widget's Placement and
// takes them back in the same order (Widget::writePlacement,
// Widget::readPlacement).

#include "container/Vector.h"
#include "math/Vector2.h"
#include "xstring/Symbol.h"

#include <cstdint>

namespace text {
class TextFormat;
}

namespace GUI {

// The values that place one widget, in the order its kind adds them.
class Placement {
public:
  void add(float value) { m_values.push(value); }
  void add(math::Vector2 value) {
    add(value.x);
    add(value.y);
  }
  void add(bool value) { add(value ? 1.0f : 0.0f); }
  void add(int value) { add(float(value)); }
  uint32_t size() const { return m_values.size(); }
  float operator[](uint32_t i) const { return m_values[i]; }
  bool operator==(const Placement &other) const;
  bool operator!=(const Placement &other) const { return !(*this == other); }

private:
  container::Vector<float> m_values;
};

// Takes a placement's values back in the order they were added. Past the
// last, a value is not taken and its field keeps what it holds: a widget
// that lacks a part it had (an image whose billboard is gone) takes none
// for it.
class PlacementReader {
public:
  explicit PlacementReader(const Placement &placement) : m_placement(placement) {}
  bool take(float &value);
  bool take(math::Vector2 &value);
  bool take(bool &value);
  bool take(int &value);

private:
  const Placement &m_placement;
  uint32_t m_next = 0;
};

// A text's part of its widget's placement: its scale, its anchor and the
// offsets of its background and its shadow.
void addTextPlacement(Placement &out, const text::TextFormat &format);
void takeTextPlacement(PlacementReader &in, text::TextFormat &format);

// What a widget is drawn with that its page picks when it makes it: the
// names of the assets it shows (a skeleton, a billboard's prototype and
// texture, a text's font and halo) and which part of a picture it shows (a
// billboard's texture corners and flips) or whether a text is drawn at all.
// A saved game names these by themselves, and a name swapped for another
// asset's would show a picture no page shows; play never changes them on a
// page the game builds in code, or derives them again (the level loading
// page's preview, from the level), so the reader of a saved game puts them
// back as made, like the places above.
class Pictures {
public:
  void add(Symbol name) { m_names.push(name); }
  void add(float value) { m_values.add(value); }
  void add(math::Vector2 value) { m_values.add(value); }
  void add(bool value) { m_values.add(value); }
  void add(int value) { m_values.add(value); }
  const container::Vector<Symbol> &names() const { return m_names; }
  const Placement &values() const { return m_values; }
  bool operator==(const Pictures &other) const;
  bool operator!=(const Pictures &other) const { return !(*this == other); }

private:
  container::Vector<Symbol> m_names;
  Placement m_values;
};

// Takes the names and the values back, each in the order added; past the
// last, nothing is taken (see PlacementReader).
class PicturesReader {
public:
  explicit PicturesReader(const Pictures &pictures)
      : m_pictures(pictures), m_values(pictures.values()) {}
  bool take(Symbol &name);
  bool take(float &value) { return m_values.take(value); }
  bool take(math::Vector2 &value) { return m_values.take(value); }
  bool take(bool &value) { return m_values.take(value); }
  bool take(int &value) { return m_values.take(value); }

private:
  const Pictures &m_pictures;
  PlacementReader m_values;
  uint32_t m_nextName = 0;
};

// A text's part of its widget's pictures: its font, its halo's font, and
// whether it is drawn.
void addTextPictures(Pictures &out, const text::TextFormat &format);
void takeTextPictures(PicturesReader &in, text::TextFormat &format);

} // namespace GUI
