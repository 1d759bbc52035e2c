/*
 * Reads keys of a dictionary and warns, under an owner's name, when a key holds a value of the
 * wrong type. typedKey does the type check and the warning. The number readers call it first and
 * then pass the key to quip's own readers. An absent key stays silent, and in every case that
 * reads nothing the output is left as it was.
 */
#include "game/KeyWarnings.h"

#include "error/Report.h"
#include "quip/Dictionary.h"

#include <limits>

namespace game {

void warnKey(const String &owner, Symbol key, const String &what) {
  framework::reportWarning(__FILE__, __LINE__, __func__,
                           owner + L": \"" + key.text() + L"\" " + what + L"; not read");
}

const quip::Token *typedKey(const quip::Dictionary &d, Symbol key, quip::Type type,
                            const String &owner) {
  const quip::Token *token = d.lookup(key);
  if (!token || token->type() == type)
    return token;
  // The article is "an" when the type's name starts with 'a' or 'e', and "a" otherwise.
  const wchar_t *name = quip::typeName(type);
  const bool vowel = name[0] == L'a' || name[0] == L'e';
  warnKey(owner, key,
          String(vowel ? L"is not an " : L"is not a ") + name + L": " + token->toReportString());
  return nullptr;
}

bool readNumberKey(const quip::Dictionary &d, Symbol key, float &out, const String &owner) {
  if (!typedKey(d, key, quip::TYPE_NUMBER, owner))
    return false;
  return quip::readNumber(d, key, out, owner);
}

bool readNumberAbove(const quip::Dictionary &d, Symbol key, float &out, const String &owner,
                     float low, bool lowTaken) {
  if (!typedKey(d, key, quip::TYPE_NUMBER, owner))
    return false;
  // With infinity as the upper bound, only low, and whether low itself counts, is checked.
  return quip::readNumberWithin(d, key, out, owner, low, std::numeric_limits<float>::infinity(),
                                lowTaken);
}

} // namespace game
