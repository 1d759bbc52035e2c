#pragma once
// Reading what an author wrote under a key of a definition, a setting or a
// builtin's argument dictionary, each value by its type.
//
// Every reader here has one contract: a key that is absent is false without
// a word and leaves out as it was; a value that cannot be taken (of another
// type, a number that is not finite, an array of another shape) is warned
// about and leaves out as it was too. The warnings name the reading scopes
// open (quip::ReadContext: the file, the definition), the key and the value,
// so the line to mend can be found.
//
// Fixed-shape values (a vector, a colour, a rectangle, a range) read their
// leading numbers: an array shorter than the shape is refused, one longer is
// read with a warning that says how many values it held.

#include "math/Color.h"
#include "math/Rectangle.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "quip/Range.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"
#include "xstring/String.h"
#include "xstring/Symbol.h"

namespace math {

// "<scopes>: \"<key>\" <what>: <value>; not read", as a warning.
void warnValue(Symbol key, const quip::Token &value, const String &what);
// "<scopes>: \"<key>\" element <index> <what>: <value>; not read".
void warnElement(Symbol key, uint32_t index, const quip::Token &value, const String &what);
// "<scopes>: \"<key>\" <what>: <name>; not read": a name the reader does
// not know (a blend mode, a kind), the name cut as quip::shownName does.
void warnName(Symbol key, Symbol name, const String &what);
// "<scopes>: <what>", as a warning: a fault that is no one key's.
void warnRead(const String &what);

// A finite number.
bool readKey(const quip::Dictionary &d, Symbol key, float &out);
// A finite number above low (or low itself with lowTaken) and below high.
bool readKeyWithin(const quip::Dictionary &d, Symbol key, float &out, float low, float high,
                   bool lowTaken = false);
// A finite number that an int holds, truncated towards zero.
bool readKey(const quip::Dictionary &d, Symbol key, int &out);
// A number that is a whole count from 0 to most, truncated towards zero.
bool readCount(const quip::Dictionary &d, Symbol key, uint32_t &out, uint32_t most);
bool readKey(const quip::Dictionary &d, Symbol key, Symbol &out);
bool readKey(const quip::Dictionary &d, Symbol key, String &out);
// A truth value, of any type: only the symbol "false" is false, as the
// language reads truth. A symbol that is neither true nor false is said.
bool readKey(const quip::Dictionary &d, Symbol key, bool &out);
bool readKey(const quip::Dictionary &d, Symbol key, Vector2 &out);
bool readKey(const quip::Dictionary &d, Symbol key, Vector3 &out);
bool readKey(const quip::Dictionary &d, Symbol key, Color &out);
bool readKey(const quip::Dictionary &d, Symbol key, Rectangle &out);
bool readKey(const quip::Dictionary &d, Symbol key, quip::Range &out);
// count finite numbers, the leading ones of an array (see above).
bool readNumbersKey(const quip::Dictionary &d, Symbol key, float *out, uint32_t count);
// The same for a token read from the key some other way.
bool readNumbers(Symbol key, const quip::Token &token, float *out, uint32_t count);
// The same for element index of a list read from the key (a list of points,
// of colours).
bool readElementNumbers(Symbol key, uint32_t index, const quip::Token &token, float *out,
                        uint32_t count);

// The array, the dictionary under the key; null when absent or of another
// type (warned about).
const quip::Array *arrayKey(const quip::Dictionary &d, Symbol key);
const quip::Dictionary *dictionaryKey(const quip::Dictionary &d, Symbol key);
// Element index of a list read from the key, when it is of the type; null,
// with a warning, when it is not.
const quip::Token *elementOfType(const quip::Array &list, uint32_t index, quip::Type type,
                                 Symbol key);

// The name a definition's warnings are said under (a quip::ReadContext
// scope): its name under nameKey when that is a symbol, else its place in
// the file ("element <index>"). Reads without a word: the definition's own
// reader says a name of the wrong type.
String definitionName(const quip::Dictionary &d, Symbol nameKey, uint32_t index);

// text, after the reading scopes open ("<scopes>: <text>"), for a report
// made elsewhere than through the warnings above.
String inScopes(const String &text);

} // namespace math
