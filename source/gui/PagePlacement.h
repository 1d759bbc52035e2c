#pragma once
// The placements of every widget of a page's tree (see Placement.h), taken
// as the tree stands and put back into it. The page's own place is apart:
// play may move a page (one dragged by its popup's title bar, one the game
// puts away from the ball), and a page says which saved places of its own
// it keeps (Page::keepsSavedPlace).

#include "container/Vector.h"
#include "gui/Placement.h"
#include "math/Vector2.h"

namespace GUI {

class Widget;

// Every widget's placement, the page's own first, in tree order (each
// widget, then its children).
class PagePlacement {
public:
  explicit PagePlacement(const Widget &page);

  // Put back into the tree it was taken from, widget by widget; the page's
  // own position is left as it is (the caller decides it).
  void applyTo(Widget &page) const;
  // The page's own position as taken.
  math::Vector2 pagePosition() const { return m_pagePosition; }
  // The first widget of the tree, in tree order, placed otherwise in the
  // other (taken from the same tree); the page itself when only its own
  // position differs; null when they agree.
  const Widget *firstDifference(const PagePlacement &other) const;

private:
  struct Entry {
    const Widget *widget = nullptr;
    Placement placement;
  };
  void take(const Widget &widget);

  math::Vector2 m_pagePosition;
  container::Vector<Entry> m_entries;
};

} // namespace GUI
