/*
 * Translates quip source text into tokens and checks the result and the messages printed along the
 * way. The parse helper runs translate with both output streams captured, and printedTokens turns
 * the token array back into text so expected spellings can be compared as strings. The tests cover
 * procedure bodies, token and number spellings, the warning for user-visible text without context,
 * the first and last line of each parse error, how enclosing procedures repeat an error with the
 * source line and a caret, and the nesting limit. A failed translation is expected to yield an
 * empty array.
 */
#include "support/QuipTestSupport.h"

#include "quip/Limits.h"

using namespace quip;
using quiptest::captureOutput;
using quiptest::utf8;

namespace {

// What the translation printed: its warnings (standard output), then its
// errors (standard error).
Array parse(const wchar_t *text, std::string *printed = nullptr) {
  Array result(0);
  std::string errors;
  // Errors are captured inside the output capture, so out holds only standard output and errors
  // only standard error around the single translate call.
  std::string out = captureOutput([&] {
    errors = quiptest::captureErrors([&] { result = translate(String(text), String(L"src")); });
  });
  // printed is optional; when it is null the captured text is dropped.
  if (printed)
    *printed = out + errors;
  return result;
}

// Single blanks go between tokens and none before the first, so an empty array gives "", which the
// empty-text case in TokensAndNumbers expects.
std::string printedTokens(const Array &tokens) {
  String out;
  for (uint32_t i = 0; i < tokens.count(); ++i) {
    if (i)
      out += L' ';
    out += tokens[i].toString();
  }
  return utf8(out);
}

TEST(Parser, Procedures) {
  Array tokens = parse(L"{ 1 [2 3] }");
  ASSERT_EQ(tokens.count(), 1u);
  ASSERT_TRUE(tokens[0].isProcedure());
  const Array &body = tokens[0].array();
  // Square brackets are not grouped inside a procedure: the body is 1, the literal symbol '[', 2,
  // 3 and the executable symbol ], five tokens in all.
  ASSERT_EQ(body.count(), 5u);
  EXPECT_EQ(body[0], Token(1.0f));
  EXPECT_TRUE(body[1].isSymbol() && !body[1].isExecutable());
  EXPECT_EQ(utf8(body[1].symbol().toString()), "[");
  EXPECT_EQ(body[3], Token(3.0f));
  EXPECT_TRUE(body[4].isSymbol() && body[4].isExecutable());
}

TEST(Parser, TokensAndNumbers) {
  // The expected spellings show that a lone "." or "-." reads as 0, leading zeros and a trailing
  // dot are dropped, "-0" prints as 0, a "-" followed by letters stays a name, closing ] and )
  // print bare while [ and ( print quoted, and % runs to the end of the line.
  struct Case {
    const wchar_t *text;
    const char *printed;
  } cases[] = {
      {L"x: 1.5 def", "'x' 1.5 def"},
      {L"-abc -.5 a-b - ", "-abc -0.5 a-b -"},
      {L"'two words' '' ''", "'two words' '' ''"},
      {L". -. 007 3. -0", "0 0 7 3 0"},
      {L"1]2)[(", "1 ] 2 ) '[' '('"},
      {L"\"tab\\there\" 'q\\'s'", "\"tab\\there\" 'q's'"},
      {L"a%comment\nb % end", "a b"},
      {L"`~!@#$^&*_=+\\|,<.>/?;", "`~!@#$^&*_=+\\|,<.>/?;"},
      {L"", ""},
  };
  // The streamed source text names the failing case in the test log.
  for (const Case &c : cases)
    EXPECT_EQ(printedTokens(parse(c.text)), c.printed) << utf8(c.text);
  // These check the stored values rather than the print: "-.5" must be exactly -0.5, and a
  // three-place fraction must survive the read to float.
  EXPECT_EQ(parse(L"-.5")[0].number(), -0.5f);
  EXPECT_FLOAT_EQ(parse(L"12.375")[0].number(), 12.375f);
}

TEST(Parser, UserVisibleText) {
  std::string out;
  // Without a context the ~ text still becomes a plain string token, and one warning goes to
  // standard output.
  Array plain = parse(L"~\"Play\"", &out);
  ASSERT_EQ(plain.count(), 1u);
  EXPECT_EQ(plain[0], Token(L"Play"));
  EXPECT_EQ(out, "parse warning: no context for user-visible text\n");
  // The &"menu" context is consumed by the parse, leaving only the text and 1, and no warning is
  // printed.
  Array withContext = parse(L"~\"Play\"&\"menu\" 1", &out);
  EXPECT_EQ(printedTokens(withContext), "\"Play\" 1");
  EXPECT_EQ(out, "");
}

// Every parse error fails the whole text with its message, then
// "translation failed".
TEST(Parser, ErrorTexts) {
  struct Case {
    const wchar_t *text;
    const char *message;
  } cases[] = {
      {L"   ", "end of file -- no more tokens"},
      {L"% only a comment", "end of file -- no more tokens"},
      {L"{ 1 2", "end of file in array literal"},
      {L"{ 1 \"open }", "end of file in string/symbol literal"},
      {L"}", "mismatched '}'"},
      {L"1 2 :", "unexpected character"},
      {L"1.2.3", "too many decimal points in number literal"},
      {L"12ab", "garbage after number literal"},
      {L"1e5", "garbage after number literal"},
      {L"5%", "garbage after number literal"},
      {L"\"abc", "end of file in string/symbol literal"},
      {L"\"ab\ncd\"", "end of line in string/symbol literal"},
      {L"'ab\\", "end of file in escape sequence"},
      {L"\"a\\qb\"", "illegal escape sequence"},
  };
  // Only the first line (the message) and the last line are checked; the source position lines in
  // between are left to NestedErrorsAndContext.
  for (const Case &c : cases) {
    std::string out;
    Array tokens = parse(c.text, &out);
    EXPECT_EQ(tokens.count(), 0u) << c.message;
    std::string first = std::string("parse error: ") + c.message + "\n";
    EXPECT_EQ(out.substr(0, first.size()), first) << utf8(c.text);
    const std::string tail = "parse error: translation failed\n";
    // Guards the substr below, which would throw if out were shorter than the tail.
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail) << utf8(c.text);
  }
}

// An error is said with the source's name and the line, then again by each
// procedure around it, innermost first; a procedure already closed says
// nothing.
TEST(Parser, NestedErrorsAndContext) {
  const struct {
    const wchar_t *text;
    const char *printed;
  } cases[] = {
      {L"{ 1.2.3 }", "parse error: too many decimal points in number literal\n"
                     "src line 1\n> { 1.2.3 }\n       ^\n"
                     "parse error: error in array literal\n"
                     "src line 1\n> { 1.2.3 }\n       ^\n"
                     "parse error: translation failed\n"},
      {L"1\n{ 2 { 3 \"x\n } }", "parse error: end of line in string/symbol literal\n"
                                "src line 2\n> { 2 { 3 \"x\n           ^\n"
                                "parse error: error in array literal\n"
                                "src line 2\n> { 2 { 3 \"x\n           ^\n"
                                "parse error: error in array literal\n"
                                "src line 2\n> { 2 { 3 \"x\n           ^\n"
                                "parse error: translation failed\n"},
      {L"{ { 1 } { 12ab } }", "parse error: garbage after number literal\n"
                              "src line 1\n> { { 1 } { 12ab } }\n              ^\n"
                              "parse error: error in array literal\n"
                              "src line 1\n> { { 1 } { 12ab } }\n              ^\n"
                              "parse error: error in array literal\n"
                              "src line 1\n> { { 1 } { 12ab } }\n              ^\n"
                              "parse error: translation failed\n"},
      // The innermost procedure's own error is its only one.
      {L"{ { 1", "parse error: end of file in array literal\n"
                 "src line 1\n> { { 1\n      ^\n"
                 "parse error: error in array literal\n"
                 "src line 1\n> { { 1\n      ^\n"
                 "parse error: translation failed\n"},
  };
  // The whole output is compared exactly, so every repeat must show the same line and caret column
  // as the innermost error, not where its enclosing procedure opened; in the third case the caret
  // sits under the "a" of "12ab".
  for (const auto &c : cases) {
    std::string out;
    parse(c.text, &out);
    EXPECT_EQ(out, c.printed) << utf8(c.text);
  }
}

// The procedure past the limit is refused, and each one around it says so.
TEST(Parser, DeepNestingIsRefused) {
  std::wstring text(5000, L'{');
  std::string out;
  EXPECT_EQ(parse(text.c_str(), &out).count(), 0u);
  // Each search starts one past the last match, so every report is counted once.
  size_t said = 0;
  for (size_t at = out.find("error in array literal"); at != std::string::npos;
       at = out.find("error in array literal", at + 1))
    ++said;
  // The expected count follows kMaxNesting, so the 5000 braces must stay above the limit for the
  // refusal, and not end of file, to be the error.
  EXPECT_EQ(said, size_t(kMaxNesting) + 1);
}

} // namespace
