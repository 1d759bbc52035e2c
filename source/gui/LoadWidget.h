#pragma once
// Reading a widget's keys inside a reading scope that names it (its page,
// when it has one, its kind, when given, and its name), so that every
// warning about a key, its own reader's or a shared one's, says which widget
// the key was written for.

#include "quip/Dictionary.h"
#include "quip/ReadContext.h"
#include "xstring/String.h"

#include <optional>

namespace GUI {

class Widget;

void loadWidget(Widget &widget, const quip::Dictionary &dictionary, const wchar_t *kind = nullptr);
// The scope's name: "<page>: <kind> <name>".
String widgetScopeName(const Widget &widget, const quip::Dictionary &dictionary,
                       const wchar_t *kind);

// Opened by a widget's own load: when the widget is loaded directly, not
// through loadWidget, it names the widget as loadWidget would; inside
// loadWidget's scope for the same widget it opens nothing.
class OwnWidgetScope {
public:
  OwnWidgetScope(const Widget &widget, const quip::Dictionary &dictionary, const wchar_t *kind);
  OwnWidgetScope(const OwnWidgetScope &) = delete;
  OwnWidgetScope &operator=(const OwnWidgetScope &) = delete;

private:
  String m_name;
  std::optional<quip::ReadContext> m_scope;
};

} // namespace GUI
