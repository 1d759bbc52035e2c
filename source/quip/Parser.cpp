/*
 * Turns source text into tokens. translate loops readToken over a TextCursor, and readToken
 * dispatches on the first character to the readers for numbers, symbols, quoted texts and symbols,
 * braced procedures and "~" user text. A failure prints a parse error to stderr and yields a
 * default Token, which each enclosing procedure and then translate report in turn. Shared state is
 * the translation mode, the recorder and translator pair, and a nesting count that bounds
 * procedure recursion.
 */
#include "quip/Parser.h"

#include "quip/Limits.h"
#include "xstring/Print.h"

#include <cmath>
#include <cwctype>

namespace quip {

namespace {
// Mode 1 records each user text through g_record; mode 2 replaces it through g_translate; any
// other mode does neither.
int g_translationMode = 0;
UserTextRecorder g_record = nullptr;
UserTextTranslator g_translate = nullptr;

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// A number ends only at whitespace or a bracket, so "12abc" reads on into the "a" and fails as
// garbage instead of splitting into two tokens.
bool endsNumber(wchar_t c) {
  return std::iswspace(wint_t(c)) || c == L'{' || c == L'}' || c == L'[' || c == L']' ||
         c == L'(' || c == L')';
}

// The default Token is the error value that callers detect with isError.
Token failed(const TextCursor &cursor, const wchar_t *message) {
  parseError(cursor, message, true);
  return Token();
}
} // namespace

void setTranslationMode(int mode) { g_translationMode = mode; }
int translationMode() { return g_translationMode; }
void setUserTextHandlers(UserTextRecorder record, UserTextTranslator translate) {
  g_record = record;
  g_translate = translate;
}

// ':' is not listed because it marks a literal symbol, '%' because it starts a comment, and quotes
// and brackets because they have their own readers. '~' is listed, but readToken takes a leading
// '~' as user text first.
bool isSymbolCharacter(wchar_t c) {
  if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || isDigit(c))
    return true;
  switch (c) {
  case L'`':
  case L'~':
  case L'!':
  case L'@':
  case L'#':
  case L'$':
  case L'^':
  case L'&':
  case L'*':
  case L'-':
  case L'_':
  case L'=':
  case L'+':
  case L'\\':
  case L'|':
  case L',':
  case L'<':
  case L'.':
  case L'>':
  case L'/':
  case L'?':
  case L';':
    return true;
  default:
    return false;
  }
}

void parseError(const TextCursor &cursor, const String &message, bool withContext) {
  String text = String(L"parse error: ") + message + L"\n";
  if (withContext)
    text += cursor.sourceName() + L" " + cursor.contextText();
  xstring::write(stderr, text);
  fflush(stderr);
}

// A '%' comment runs to the end of its line, and the newline is consumed with it.
void skipSpace(TextCursor &cursor) {
  while (!cursor.atEnd()) {
    wchar_t c = cursor.peek();
    if (c == L'\n' || c == L' ' || c == L'\r' || c == L'\t') {
      cursor.next();
    } else if (c == L'%') {
      while (!cursor.atEnd() && cursor.next() != L'\n') {
      }
    } else {
      return;
    }
  }
}

// One failing token discards everything read so far and yields an empty array; empty text yields
// an empty array with no error.
Array translate(const String &text, const String &sourceName) {
  TextCursor cursor(&text, sourceName);
  Array tokens(0);
  while (!cursor.atEnd()) {
    Token token = readToken(cursor);
    if (token.isError()) {
      parseError(cursor, L"translation failed", false);
      return Array(0);
    }
    tokens.append(token);
    // Skipping after each token keeps trailing spaces or a final comment from sending readToken to
    // the end, where it would fail.
    skipSpace(cursor);
  }
  return tokens;
}

// Digits accumulate as a whole number while point records how many came before the '.'. For
// "-12.5": value 125, digits 3, point 2, divided by 10^1 gives 12.5, then negated. "5." gives 5,
// and a lone "." gives 0.
Token readNumber(TextCursor &cursor) {
  bool negative = false;
  if (cursor.peek() == L'-') {
    cursor.next();
    negative = true;
  }
  double value = 0;
  int digits = 0;
  int point = -1;
  while (!cursor.atEnd() && !endsNumber(cursor.peek())) {
    wchar_t c = cursor.next();
    if (c == L'.') {
      if (point >= 0)
        return failed(cursor, L"too many decimal points in number literal");
      point = digits;
    } else if (isDigit(c)) {
      value = value * 10 + (c - L'0');
      ++digits;
    } else {
      return failed(cursor, L"garbage after number literal");
    }
  }
  if (point >= 0)
    value /= std::pow(10.0, double(digits - point));
  return Token(float(negative ? -value : value));
}

// A trailing ':' is consumed and makes the symbol literal; without it the symbol is executable.
Token readSymbol(TextCursor &cursor) {
  String name;
  while (!cursor.atEnd() && isSymbolCharacter(cursor.peek()))
    name.append(cursor.next());
  bool executable = true;
  if (cursor.peek() == L':' && !cursor.atEnd()) {
    cursor.next();
    executable = false;
  }
  Symbol symbol;
  if (!Symbol::tryIntern(name.c_str(), symbol))
    return failed(cursor, L"symbol table full");
  return Token(symbol, executable);
}

bool readQuoted(TextCursor &cursor, wchar_t close, String &out) {
  cursor.next();
  out = String();
  for (;;) {
    if (cursor.atEnd()) {
      parseError(cursor, L"end of file in string/symbol literal", true);
      return false;
    }
    wchar_t c = cursor.peek();
    if (c == L'\n') {
      parseError(cursor, L"end of line in string/symbol literal", true);
      return false;
    }
    cursor.next();
    if (c == close)
      return true;
    if (c == L'\\') {
      if (cursor.atEnd()) {
        parseError(cursor, L"end of file in escape sequence", true);
        return false;
      }
      wchar_t e = cursor.next();
      switch (e) {
      case L'n':
        c = L'\n';
        break;
      case L't':
        c = L'\t';
        break;
      case L'\'':
      case L'\\':
      case L'"':
        c = e;
        break;
      default:
        parseError(cursor, L"illegal escape sequence", true);
        return false;
      }
    }
    out.append(c);
  }
}

namespace {

// Procedures nest by recursion; a text nested deeper than kMaxNesting (the
// translated array being the outermost container) is refused rather than
// allowed to exhaust the stack.
int g_nesting = 0;

// The destructor undoes the count on every return path, failures included, so the count returns to
// its former value after each procedure.
struct NestingGuard {
  NestingGuard() { ++g_nesting; }
  ~NestingGuard() { --g_nesting; }
};

Token readProcedure(TextCursor &cursor) {
  cursor.next();
  // The guard is built before the depth test, so even the refusing return unwinds its increment.
  NestingGuard guard;
  if (g_nesting > kMaxNesting)
    return failed(cursor, L"error in array literal");
  Array tokens(0);
  for (;;) {
    skipSpace(cursor);
    if (cursor.atEnd())
      return failed(cursor, L"end of file in array literal");
    if (cursor.peek() == L'}') {
      cursor.next();
      // A completed procedure is an executable array.
      return Token(tokens, true);
    }
    // A token that fails has said why and where; each procedure around it
    // says it failed too, innermost first, so the report shows how deep in
    // procedures the fault lies. A context shows at most a window of its
    // line, so even a fault at the nesting limit gives a bounded report.
    Token token = readToken(cursor);
    if (token.isError())
      return failed(cursor, L"error in array literal");
    tokens.append(token);
  }
}

Token readUserText(TextCursor &cursor) {
  // The location is taken before the '~' is consumed, so a recorded text points at its tilde.
  String location = cursor.locationText();
  String text;
  cursor.next();
  if (!readQuoted(cursor, L'"', text))
    return Token();
  String context(L"no context");
  // An optional &"context" follows the text; without it the context is "no context" and a warning
  // goes to stdout.
  if (cursor.peek() == L'&' && !cursor.atEnd()) {
    cursor.next();
    if (!readQuoted(cursor, L'"', context))
      return Token();
  } else {
    xstring::print(stdout, L"parse warning: %S\n", L"no context for user-visible text");
    fflush(stdout);
  }
  if (g_translationMode == 1 && g_record)
    g_record(text, context, location);
  if (g_translationMode == 2 && g_translate)
    text = g_translate(text, context);
  return Token(text);
}

} // namespace

Token readToken(TextCursor &cursor) {
  skipSpace(cursor);
  if (cursor.atEnd())
    return failed(cursor, L"end of file -- no more tokens");
  wchar_t c = cursor.peek();
  switch (c) {
  case L'[':
    cursor.next();
    // Openers become literal symbols and closers executable ones, so a closer acts when it runs
    // while an opener is only pushed.
    return Token(SYM(L"["), false);
  case L']':
    cursor.next();
    return Token(SYM(L"]"), true);
  case L'(':
    cursor.next();
    return Token(SYM(L"("), false);
  case L')':
    cursor.next();
    return Token(SYM(L")"), true);
  case L'{':
    return readProcedure(cursor);
  case L'}':
    cursor.next();
    // Inside a procedure readProcedure consumes '}' itself, so a '}' that reaches here has no
    // opener.
    return failed(cursor, L"mismatched '}'");
  case L'"': {
    String text;
    if (!readQuoted(cursor, L'"', text))
      return Token();
    return Token(text);
  }
  case L'\'': {
    String text;
    if (!readQuoted(cursor, L'\'', text))
      return Token();
    Symbol symbol;
    if (!Symbol::tryIntern(text.c_str(), symbol))
      return failed(cursor, L"symbol table full");
    return Token(symbol, false);
  }
  case L'~':
    return readUserText(cursor);
  default:
    break;
  }
  if (isDigit(c) || c == L'.')
    return readNumber(cursor);
  // '-' starts a number only before a digit or '.', so "-5" and "-.5" are numbers while "-" and
  // "-x" are symbols.
  if (c == L'-') {
    wchar_t n = cursor.peek(1);
    if (n == L'.' || isDigit(n))
      return readNumber(cursor);
    return readSymbol(cursor);
  }
  if (isSymbolCharacter(c))
    return readSymbol(cursor);
  return failed(cursor, L"unexpected character");
}

} // namespace quip
