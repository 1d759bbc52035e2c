/*
 * Drops a "children" key from a widget dictionary with a warning, and returns the dictionary
 * unchanged when it has none.
 */
#include "gui/KeptParts.h"

#include "gui/DictionaryRead.h"

namespace GUI {

quip::Dictionary keptParts(const quip::Dictionary &d) {
  if (!d.lookup(SYM(L"children")))
    return d;
  warnValue(SYM(L"children"), L"ignored", L"the widget's parts are its own");
  quip::Dictionary copy;
  // A copy is made because the given dictionary is const.
  copy.merge(d);
  copy.remove(SYM(L"children"));
  return copy;
}

} // namespace GUI
