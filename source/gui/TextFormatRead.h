#pragma once
// The text keys that widgets showing one formatted text share: "font" (in
// the current database), "scale" and "color".

#include "gui/DictionaryRead.h"
#include "math/Color.h"
#include "math/Vector2.h"
#include "text/TextFormat.h"

namespace GUI {

// A font the database does not hold is said by the font factory.
inline void readFontScaleColor(const quip::Dictionary &d, text::TextFormat &format) {
  Symbol font;
  if (readSymbol(d, SYM(L"font"), font))
    format.setFont(font);
  readShape(d, SYM(L"scale"), format.scale);
  readShape(d, SYM(L"color"), format.color);
}

} // namespace GUI
