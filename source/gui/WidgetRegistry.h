#pragma once
// Widgets that scripts built, by the names handed back to the scripts, until
// a parent (or the page factory) takes them.

#include "container/HashTable.h"
#include "container/Vector.h"
#include "xstring/Symbol.h"

#include <cstdint>

namespace quip {
class Dictionary;
class Token;
} // namespace quip

namespace GUI {

class Widget;

class WidgetRegistry {
public:
  static WidgetRegistry *instance();
  static void destroyInstance();

  WidgetRegistry(const WidgetRegistry &) = delete;
  WidgetRegistry &operator=(const WidgetRegistry &) = delete;
  ~WidgetRegistry() {
    clear();
    emptyRetired();
  }

  // "#widget-" + the counter + "#"; the counter never goes back.
  Symbol registerWidget(Widget *widget);
  bool contains(Symbol name) const { return m_widgets.contains(name); }
  // The widget, removed from the table; null when absent.
  Widget *take(Symbol name);
  // Deletes every widget still registered.
  void clear();
  uint32_t size() const { return m_widgets.count(); }

  // Widgets taken out of their tree while code of theirs may still be
  // running (a child whose own click code reloads its parent's children):
  // deleted at the start of the next page update, as retired pages are.
  void retire(Widget *widget) { m_retired.push(widget); }
  void emptyRetired();
  uint32_t retiredCount() const { return m_retired.size(); }
  // The registry's retired widgets, when there is a registry.
  static void emptyRetiredWidgets();

private:
  WidgetRegistry() = default;

  container::HashTable<Symbol, Widget *> m_widgets;
  container::Vector<Widget *> m_retired;
  uint32_t m_counter = 0;
};

// The registered widget that a symbol key names, taken out of the registry;
// null when the key is absent, or (said) not a symbol or names none.
Widget *takeNamedWidget(const quip::Dictionary &dictionary, Symbol key);
// The same for an element of a list of them under key; null, said with the
// element's index, for one that is not a symbol or names no widget.
Widget *takeListedWidget(const quip::Token &element, Symbol key, uint32_t index);

} // namespace GUI
