/*
 * Reads typed values from a dictionary under a key, and warns when a value has the wrong type, the
 * wrong shape or an unknown truth word. Each warning names the owner, the key and the offending
 * value. typedKey is the gate that readNumberKey and readNumberAbove pass before readNumber or
 * readNumberWithin make their own checks. readTruthKey accepts a value of any type. Every warning
 * finds its place through whereOf.
 */
#include "quip/KeyWarnings.h"

#include "error/Report.h"
#include "quip/Dictionary.h"
#include "quip/ReadContext.h"

#include <limits>

namespace quip {

namespace {

// A reader that names no owner is inside the scopes of what it reads.
String whereOf(const Owner &owner) {
  // The owner's text is built here, only when a warning is about to be said.
  String where = owner.text();
  return where.isEmpty() ? ReadContext::owner() : where;
}

} // namespace

void warnKey(const Owner &owner, Symbol key, const String &what) {
  const String where = whereOf(owner);
  framework::reportWarning(__FILE__, __LINE__, __func__,
                           where + L": \"" + shownName(key.text()) + L"\" " + what + L"; not read");
}

const Token *typedKey(const Dictionary &d, Symbol key, Type type, const Owner &owner) {
  const Token *token = d.lookup(key);
  // An absent key returns null with no warning, so a missing optional key stays silent; a value of
  // the asked type is returned as it is.
  if (!token || token->type() == type)
    return token;
  const wchar_t *name = typeName(type);
  // The article depends only on the first letter: a name starting with 'a' or 'e' takes "an", and
  // any other letter takes "a".
  const bool vowel = name[0] == L'a' || name[0] == L'e';
  warnKey(owner, key,
          String(vowel ? L"is not an " : L"is not a ") + name + L": " + token->toReportString());
  return nullptr;
}

bool readNumberKey(const Dictionary &d, Symbol key, float &out, const Owner &owner) {
  // A wrong type has already been warned about by typedKey; readNumber then applies its own checks
  // to a value that is a number.
  if (!typedKey(d, key, TYPE_NUMBER, owner))
    return false;
  return readNumber(d, key, out, owner);
}

bool readNumberAbove(const Dictionary &d, Symbol key, float &out, const Owner &owner, float low,
                     bool lowTaken) {
  if (!typedKey(d, key, TYPE_NUMBER, owner))
    return false;
  // An infinite upper bound leaves only the lower bound, and lowTaken, to refuse a value.
  return readNumberWithin(d, key, out, owner, low, std::numeric_limits<float>::infinity(),
                          lowTaken);
}

String numbersText(uint32_t count) {
  static const wchar_t *const words[] = {L"no numbers", L"one number", L"two numbers",
                                         L"three numbers", L"four numbers"};
  // Counts 0 to 4 are spelled out; larger counts use digits, so 3 gives "three numbers" and 7
  // gives "7 numbers".
  return count < 5 ? String(words[count]) : String::format(L"%u numbers", count);
}

void warnSurplus(const Owner &owner, Symbol key, uint32_t held, uint32_t count) {
  const String where = whereOf(owner);
  framework::reportWarning(
      __FILE__, __LINE__, __func__,
      where + L": \"" + shownName(key.text()) +
          String::format(L"\" holds %u values, not %u; the first %u are read", held, count, count));
}

bool readTruthKey(const Dictionary &d, Symbol key, bool &out, const Owner &owner) {
  const Token *token = d.lookup(key);
  if (!token)
    return false;
  // out is set before the symbol test, so any present value is read, even one that is warned
  // about.
  out = token->toBool();
  // Numbers, texts and lists are taken with no warning; only symbols are checked against "true"
  // and "false".
  if (!token->isSymbol())
    return true;
  const Symbol word = token->symbol();
  if (word != trueSymbol() && word != falseSymbol()) {
    const String where = whereOf(owner);
    framework::reportWarning(__FILE__, __LINE__, __func__,
                             where + L": \"" + shownName(key.text()) +
                                 L"\" is neither true nor "
                                 L"false: " +
                                 token->toReportString() + L"; read as true");
  }
  return true;
}

} // namespace quip
