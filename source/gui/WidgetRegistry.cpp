/*
 * Keeps one lazily created registry that hands out unique symbol names for widgets and returns
 * each widget once through take, which removes it from the table. takeNamedWidget and
 * takeListedWidget read the name from script data and warn when it names no widget. Retired
 * widgets wait in a separate list until emptyRetired deletes them.
 */
#include "gui/WidgetRegistry.h"

#include "gui/DictionaryRead.h"
#include "gui/Widget.h"
#include "xstring/String.h"

namespace GUI {

namespace {
WidgetRegistry *theRegistry = nullptr;
}

WidgetRegistry *WidgetRegistry::instance() {
  if (!theRegistry)
    theRegistry = new WidgetRegistry;
  return theRegistry;
}

void WidgetRegistry::destroyInstance() {
  delete theRegistry;
  theRegistry = nullptr;
}

// With the counter at 0, the name is "#widget-0#" and the counter moves to 1.
Symbol WidgetRegistry::registerWidget(Widget *widget) {
  String text(L"#widget-");
  text += String::toString(m_counter++);
  text += L'#';
  Symbol name = Symbol::intern(text);
  m_widgets.put(name, widget);
  return name;
}

// Because take removes the entry, a name yields its widget only once; a second take returns null.
Widget *WidgetRegistry::take(Symbol name) {
  Widget *widget = m_widgets.get(name);
  if (widget)
    m_widgets.remove(name);
  return widget;
}

// Pointers are copied out and the table is emptied before any delete, so the table is not walked
// while widgets are destroyed.
void WidgetRegistry::clear() {
  container::Vector<Widget *> widgets;
  m_widgets.forEach([&](const Symbol &, Widget *const &w) { widgets.push(w); });
  m_widgets.clear();
  for (uint32_t i = 0; i < widgets.size(); ++i)
    delete widgets[i];
}

void WidgetRegistry::emptyRetired() {
  // Deleting one may retire more (a destructor never reloads, but be safe).
  while (!m_retired.isEmpty()) {
    Widget *widget = m_retired.last();
    m_retired.pop();
    delete widget;
  }
}

// Does not create a registry when none exists.
void WidgetRegistry::emptyRetiredWidgets() {
  if (theRegistry)
    theRegistry->emptyRetired();
}

Widget *takeNamedWidget(const quip::Dictionary &d, Symbol key) {
  const quip::Token *name = typedValue(d, key, quip::TYPE_SYMBOL);
  if (!name)
    return nullptr;
  Widget *widget = WidgetRegistry::instance()->take(name->symbol());
  if (!widget)
    warnValue(key, L"names no widget built for it: " + name->toReportString());
  return widget;
}

// An element that is not a symbol is treated like an unknown name: the result is null and a
// warning with its index.
Widget *takeListedWidget(const quip::Token &element, Symbol key, uint32_t index) {
  Widget *widget =
      element.isSymbol() ? WidgetRegistry::instance()->take(element.symbol()) : nullptr;
  if (!widget)
    warnValue(key, String::format(L"element %u names no widget built for it: ", index) +
                       element.toReportString());
  return widget;
}

} // namespace GUI
