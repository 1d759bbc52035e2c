#pragma once
// Reading a widget's keys inside a reading scope that names it (its page,
// when it has one, its kind, when given, and its name), so that every
// warning about a key, its own reader's or a shared one's, says which widget
// the key was written for.

#include "quip/Dictionary.h"
#include "xstring/String.h"

namespace GUI {

class Widget;

void loadWidget(Widget &widget, const quip::Dictionary &dictionary, const wchar_t *kind = nullptr);
// The scope's name: "<page>: <kind> <name>".
String widgetScopeName(const Widget &widget, const quip::Dictionary &dictionary,
                       const wchar_t *kind);

} // namespace GUI
