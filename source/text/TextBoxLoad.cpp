/*
 * Loads a text box's settings from a dictionary: each key present overwrites its field, then the
 * text is broken into lines again and the cursor is clamped to the new lines.
 */
#include "math/ColorScript.h"
#include "math/KeyRead.h"
#include "quip/Dictionary.h"
#include "quip/Token.h"
#include "text/TextBox.h"

namespace text {

namespace {

// A truth value that asks for a one-off notice: absent is false.
bool isTrue(const quip::Dictionary &d, Symbol key) {
  bool value = false;
  return math::readKey(d, key, value) && value;
}

} // namespace

void TextBox::load(const quip::Dictionary &d) {
  using math::readKey;
  Symbol name;
  if (readKey(d, SYM(L"font"), name))
    setFont(name);
  readKey(d, SYM(L"scale"), scale);
  readKey(d, SYM(L"color"), color);
  readKey(d, SYM(L"showCursor"), showCursor);
  // A box size centres the box on the origin: size (200, 50) puts it at (-100, -25). A boxPosition
  // key, read next, overrides that.
  if (readKey(d, SYM(L"boxSize"), boxSize))
    boxPosition = boxSize * -0.5f;
  readKey(d, SYM(L"boxPosition"), boxPosition);
  String text;
  // The filter key is read only afterwards, so the text is filtered with the filter held before
  // this load.
  if (readKey(d, SYM(L"text"), text))
    setText(text);
  readKey(d, SYM(L"alignment"), alignment);
  readKey(d, SYM(L"maxChars"), maxChars);
  readKey(d, SYM(L"maxWidth"), maxWidth);
  readKey(d, SYM(L"maxLines"), maxLines);
  readKey(d, SYM(L"maxHeight"), maxHeight);
  readKey(d, SYM(L"filter"), filter);
  if (isTrue(d, SYM(L"changed")))
    notifyChanged();
  if (isTrue(d, SYM(L"entered")))
    notifyEntered();
  const Symbol styleKey = SYM(L"style");
  if (readKey(d, styleKey, name)) {
    // The names map by index to BOX, UNDERLINE and NO_DECORATION. An unknown name is warned about
    // and leaves style as it was.
    static const Symbol names[] = {SYM(L"box"), SYM(L"underline"), SYM(L"none")};
    int found = -1;
    for (int i = 0; i < 3; ++i)
      if (name == names[i])
        found = i;
    if (found >= 0)
      style = found;
    else
      math::warnName(styleKey, name, L"is not a text box style");
  }
  readKey(d, SYM(L"editable"), editable);
  relayout();
  clampCursor();
}

} // namespace text
