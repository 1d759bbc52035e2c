#include "gui/PagePlacement.h"

#include "gui/Widget.h"

namespace GUI {

PagePlacement::PagePlacement(const Widget &page) : m_pagePosition(page.position()) { take(page); }

void PagePlacement::take(const Widget &widget) {
  Entry entry;
  entry.widget = &widget;
  widget.writePlacement(entry.placement);
  widget.writePictures(entry.pictures);
  widget.writeLooks(entry.looks);
  entry.shown = widget.visible();
  entry.shownByPlay = widget.shownByPlay();
  m_entries.push(std::move(entry));
  for (const Widget *child : widget.children())
    take(*child);
}

void PagePlacement::applyTo(Widget &page) const {
  // The tree as it stands is walked beside the entries: a widget that is
  // not the one taken at its place (the tree changed) takes nothing.
  uint32_t next = 0;
  const math::Vector2 own = page.position();
  auto apply = [&](auto &&self, Widget &widget) -> void {
    if (next < m_entries.size() && m_entries[next].widget == &widget) {
      const Entry &entry = m_entries[next];
      // The pictures and the looks first: a text laid out by its
      // placement is laid out in its font and with its advance.
      PicturesReader pictures(entry.pictures);
      widget.readPictures(pictures);
      LooksReader looks(entry.looks);
      widget.readLooks(looks);
      PlacementReader reader(entry.placement);
      widget.readPlacement(reader);
      if (!entry.shownByPlay && widget.visible() != entry.shown)
        widget.setVisible(entry.shown);
    }
    ++next;
    for (Widget *child : widget.children())
      self(self, *child);
  };
  apply(apply, page);
  page.setPosition(own);
}

template <typename Differs>
const Widget *PagePlacement::firstWhere(const PagePlacement &other, Differs differs) const {
  const uint32_t n =
      m_entries.size() < other.m_entries.size() ? m_entries.size() : other.m_entries.size();
  for (uint32_t i = 0; i < n; ++i) {
    const Entry &a = m_entries[i], &b = other.m_entries[i];
    if (a.widget != b.widget || differs(i, a, b))
      return a.widget;
  }
  if (m_entries.size() != other.m_entries.size())
    return n < m_entries.size() ? m_entries[n].widget : other.m_entries[n].widget;
  return nullptr;
}

const Widget *PagePlacement::firstDifference(const PagePlacement &other) const {
  // The page's own entry: its children first, its place last.
  const Widget *first = firstWhere(other, [](uint32_t i, const Entry &a, const Entry &b) {
    return i != 0 && a.placement != b.placement;
  });
  if (first)
    return first;
  if (!m_entries.isEmpty() && m_entries[0].placement != other.m_entries[0].placement)
    return m_entries[0].widget;
  return nullptr;
}

const Widget *PagePlacement::firstShownOtherwise(const PagePlacement &other) const {
  return firstWhere(other, [](uint32_t, const Entry &a, const Entry &b) {
    return !a.shownByPlay && !b.shownByPlay && a.shown != b.shown;
  });
}

const Widget *PagePlacement::firstPicturedOtherwise(const PagePlacement &other) const {
  return firstWhere(
      other, [](uint32_t, const Entry &a, const Entry &b) { return a.pictures != b.pictures; });
}

const Widget *PagePlacement::firstLookedOtherwise(const PagePlacement &other, const wchar_t *&field,
                                                  String &value) const {
  // Null for a widget found only in one of them.
  field = nullptr;
  return firstWhere(other, [&](uint32_t, const Entry &a, const Entry &b) {
    field = a.looks.firstDifference(b.looks, value);
    return field != nullptr;
  });
}

} // namespace GUI
