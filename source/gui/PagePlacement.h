#pragma once
// What a page makes of every widget of its tree, apart from what play
// changes: its placement and its pictures (see Placement.h), its looks (see
// Looks.h) and whether it shows, taken as the tree stands and put back into
// it. A widget that play
// shows and hides (Widget::shownByPlay) keeps the visibility it has. The
// page's own place is apart: play may move a page (one dragged by its
// popup's title bar, one the game puts away from the ball), and a page says
// which saved places of its own it keeps (Page::keepsSavedPlace).

#include "container/Vector.h"
#include "gui/Looks.h"
#include "gui/Placement.h"
#include "math/Vector2.h"

namespace GUI {

class Widget;

// Every widget's placement, pictures and visibility, the page's own first,
// in tree order (each widget, then its children).
class PagePlacement {
public:
  explicit PagePlacement(const Widget &page);

  // Put back into the tree it was taken from, widget by widget (each one's
  // pictures, its looks, then its placement, then whether it shows, unless
  // play shows it); the page's own position is left as it is (the caller
  // decides it).
  void applyTo(Widget &page) const;
  // The page's own position as taken.
  math::Vector2 pagePosition() const { return m_pagePosition; }
  // The first widget of the tree, in tree order, placed otherwise in the
  // other (taken from the same tree); the page itself when only its own
  // position differs; null when they agree.
  const Widget *firstDifference(const PagePlacement &other) const;
  // The first widget, in tree order, that play does not show and hide and
  // that shows in one and not in the other, the page itself among them;
  // null when they agree.
  const Widget *firstShownOtherwise(const PagePlacement &other) const;
  // The first widget, in tree order, drawn with other pictures in the other;
  // null when they agree.
  const Widget *firstPicturedOtherwise(const PagePlacement &other) const;
  // The first widget, in tree order, that looks otherwise in the other, with
  // the first field that differs and its value here; null when they agree.
  const Widget *firstLookedOtherwise(const PagePlacement &other, const wchar_t *&field,
                                     String &value) const;

private:
  struct Entry {
    const Widget *widget = nullptr;
    Placement placement;
    Pictures pictures;
    Looks looks;
    bool shown = true;
    bool shownByPlay = false;
  };
  void take(const Widget &widget);
  // The first entry, in tree order, that differs from the other's at the
  // same place by the test, or stands for another widget; the first one
  // either has past the other's last.
  template <typename Differs>
  const Widget *firstWhere(const PagePlacement &other, Differs differs) const;

  math::Vector2 m_pagePosition;
  container::Vector<Entry> m_entries;
};

} // namespace GUI
