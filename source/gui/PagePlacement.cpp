#include "gui/PagePlacement.h"

#include "gui/Widget.h"

namespace GUI {

PagePlacement::PagePlacement(const Widget &page) : m_pagePosition(page.position()) { take(page); }

void PagePlacement::take(const Widget &widget) {
  Entry entry;
  entry.widget = &widget;
  widget.writePlacement(entry.placement);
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
      PlacementReader reader(m_entries[next].placement);
      widget.readPlacement(reader);
    }
    ++next;
    for (Widget *child : widget.children())
      self(self, *child);
  };
  apply(apply, page);
  page.setPosition(own);
}

const Widget *PagePlacement::firstDifference(const PagePlacement &other) const {
  const uint32_t n =
      m_entries.size() < other.m_entries.size() ? m_entries.size() : other.m_entries.size();
  for (uint32_t i = 0; i < n; ++i) {
    const Entry &a = m_entries[i], &b = other.m_entries[i];
    if (a.widget != b.widget)
      return a.widget;
    // The page's own entry: its children first, its place last.
    if (i == 0)
      continue;
    if (a.placement != b.placement)
      return a.widget;
  }
  if (m_entries.size() != other.m_entries.size())
    return n < m_entries.size() ? m_entries[n].widget : other.m_entries[n].widget;
  if (!m_entries.isEmpty() && m_entries[0].placement != other.m_entries[0].placement)
    return m_entries[0].widget;
  return nullptr;
}

} // namespace GUI
