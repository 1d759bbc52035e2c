/*
 * Reads numbers from a script's dictionary and refuses any value that holds a non-finite number.
 * refuseNonFinite looks two array levels deep and warns, naming the owner and the key.
 * lookupFinite and the owner form of readNumber build on that check. readNumberWithin also checks
 * an open or half-open range and names the failed bound in its warning.
 */
#include "quip/DictionaryRead.h"

#include "error/Report.h"
#include "quip/Array.h"

#include <cmath>

namespace quip {

namespace {

// Numbers and arrays of them two levels down: deeper values are no number
// or point that a reader takes.
bool holdsNonFinite(const Token &token, int levels) {
  // The number test comes before the level test, so a number at levels 0 is still checked. For
  // [[1, NaN]] at 2, the inner array is reached at 1 and NaN at 0.
  if (token.isNumber())
    return !std::isfinite(token.number());
  // Only arrays are walked. Dictionaries and anything below the last level count as finite.
  if (!token.isArray() || levels == 0)
    return false;
  const Array &list = token.array();
  for (uint32_t i = 0; i < list.count(); ++i)
    if (holdsNonFinite(list[i], levels - 1))
      return true;
  return false;
}

} // namespace

bool refuseNonFinite(const Dictionary &d, Symbol key, const Owner &owner) {
  const Token *token = d.lookup(key);
  // An absent key is no refusal: false, with no warning.
  if (!token || !holdsNonFinite(*token, 2))
    return false;
  framework::reportWarning(__FILE__, __LINE__, __func__,
                           owner.text() + L": \"" + key.text() +
                               L"\" holds a number that is not finite; not read");
  return true;
}

const Token *lookupFinite(const Dictionary &d, Symbol key, const Owner &owner) {
  return refuseNonFinite(d, key, owner) ? nullptr : d.lookup(key);
}

bool readNumber(const Dictionary &d, Symbol key, float &out, const Owner &owner) {
  const Token *token = lookupFinite(d, key, owner);
  if (!token || !token->isNumber())
    return false;
  out = token->number();
  return true;
}

bool readNumberWithin(const Dictionary &d, Symbol key, float &out, const Owner &owner, float low,
                      float high, bool lowTaken) {
  float n = 0.0f;
  if (!readNumber(d, key, n, owner))
    return false;
  // For low 0 and high infinity, 0 is refused unless lowTaken is set, and 0.5 is taken. A NaN
  // never gets here, since readNumber refuses it.
  if ((n > low || (lowTaken && n == low)) && n < high) {
    out = n;
    return true;
  }
  // The warning's wording follows the bounds: a finite high gives "between", and otherwise
  // lowTaken chooses "or above" or "above".
  String bound = !std::isinf(high) ? String::format(L"between %g and %g", double(low), double(high))
                 : lowTaken        ? String::format(L"%g or above", double(low))
                                   : String::format(L"above %g", double(low));
  framework::reportWarning(__FILE__, __LINE__, __func__,
                           owner.text() + L": a \"" + key.text() +
                               String::format(L"\" of %g is not ", double(n)) + bound +
                               L"; not read");
  return false;
}

} // namespace quip
