// Procedures entered more than once run by their compiled form, whose records
// take several tokens at a time and fall back to single tokens when the
// budget or the values do not allow the whole record. Whatever runs, every
// budgeted run must give what runs of single steps give: the same counts, one
// run after another, the same stack and the same reports.

#include "support/QuipTestSupport.h"

#include "quip/ProcedureCode.h"
#include "quip/ValueMemory.h"

#include <algorithm>
#include <bitset>
#include <map>
#include <span>
#include <vector>

namespace {

using namespace quip;
using namespace quiptest;

Array code(const wchar_t *text) { return translate(String(text), String(L"test")); }

// Where two texts part, with a little of each from there (whole texts of
// counts would be too long to read).
std::string difference(const std::string &a, const std::string &b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i])
    ++i;
  if (i == a.size() && i == b.size())
    return "";
  size_t from = i > 20 ? i - 20 : 0;
  return "at " + std::to_string(i) + ": '" + a.substr(from, 60) + "' against '" +
         b.substr(from, 60) + "'";
}

struct Outcome {
  std::string counts;
  std::string stack;
  std::string printed;
};

// Twice the steps of the longest script here: one that takes more has been
// made endless by a fault.
constexpr uint64_t kMostSteps = uint64_t(1) << 23;

// Runs a script by runs of the budget, or by single steps, to its end or
// through its first 100000 runs; false, after a failure, for a script that
// has not ended within kMostSteps.
template <typename Run> Outcome runAll(Interpreter *interpreter, Run run, bool *ended = nullptr) {
  Outcome outcome;
  Diagnostics on;
  uint64_t spent = 0;
  outcome.printed = captureOutput([&] {
    for (int runs = 0; !interpreter->isFinished() && runs < 100000; ++runs) {
      if (spent >= kMostSteps) {
        testing_support::failEndless(interpreter, kMostSteps);
        break;
      }
      const unsigned int count = run(interpreter);
      spent += count;
      outcome.counts += std::to_string(count) + ' ';
    }
  });
  if (ended && spent >= kMostSteps)
    *ended = false;
  String out;
  Array &operands = interpreter->operands();
  for (uint32_t i = 0; i < operands.count(); ++i)
    out += operands[i].toString() + L" ";
  outcome.stack = utf8(out);
  return outcome;
}

// Budgets that end inside records and bodies.
constexpr unsigned int kBudgets[] = {1, 2, 3, 4, 5, 7, 11, 20, 1000};

// A script run by budgeted runs gives what runs of single steps give, for
// each of those budgets.
// Once a test has failed, its other scripts are not run: a fault in an op
// makes every script slow with reports, so the whole table would take
// minutes to say what its first case said.
void expectSameAsSingleSteps(ScriptManager &manager, const wchar_t *text) {
  if (testing::Test::HasFailure())
    return;
  for (unsigned int budget : kBudgets) {
    bool ended = true;
    Outcome stepped = runAll(
        manager.spawn(code(text)), [&](Interpreter *in) { return runBySteps(in, budget); }, &ended);
    Outcome budgeted = runAll(
        manager.spawn(code(text)), [&](Interpreter *in) { return in->run(budget, 0); }, &ended);
    std::string where = "budget " + std::to_string(budget) + ": " + utf8(text);
    EXPECT_EQ(difference(budgeted.counts, stepped.counts), "") << where;
    EXPECT_EQ(difference(budgeted.stack, stepped.stack), "") << where;
    EXPECT_EQ(difference(budgeted.printed, stepped.printed), "") << where;
    if (!ended || testing::Test::HasFailure())
      break;
  }
  manager.removeFinished();
}

const wchar_t *const kCompiledProcedures[] = {
    // Names with literals and ops, compare and branch, assignment.
    L"i: 0 def s: 0 def l: { i 10 < { s: s i + 3 * 7 modulus def s 2 - s 1 / "
    L"s 4 <= 9 i >= i 3 == i 3 != i: 1 += l } if } def l s i",
    // The common case fails: wrong types, a zero divisor, NaN.
    L"x: \"a\" def i: 0 def l: { i 4 < { x 1 + pop x 1 < pop i x + pop 5 x - pop "
    L"'q' 2 modulus pop i 0 modulus pop x 0 modulus pop 0 0 / 3 modulus pop "
    L"i: 1 += x: 1 += l } if } def l x",
    // Names bound anew while the loop runs: to a procedure, a string, a
    // builtin, and out of the top dictionary.
    L"f: 1 def i: 0 def l: { i 7 < { f i 2 == { f: { 7 } def } if "
    L"i 3 == { f: \"s\" def } if i 4 == { f: 'dup' load def } if "
    L"i 5 == { f: 2 def } if i: 1 += l } if } def l",
    // A loop that defines new names and opens dictionaries at every turn.
    L"i: 0 def l: { i 6 < { begin x: i def x 2 * y: 1 def end i: 1 += "
    L"i toString stringToSymbol i def l } if } def l",
    // Stack slots, copies and exchanges.
    L"0 0 i: 0 def l: { i 8 < { -1 index i + -1 swap putIndex 1 index 2 index * pop "
    L"dup swap pop 0 index pop i: 1 += l } if } def l 9 index 1 -9 putIndex",
    // Array elements read and written by names and literals.
    L"a: 5 array def i: 0 def l: { i 6 < { a i i 2 * put a i at pop a i 1 - at pop "
    L"a 0 at a 1.6 at + pop i: 1 += l } if } def l a",
    // Elements written at every kind of index, whole or not, in range or
    // not, by a literal and by a name.
    L"a: [ 0 0 0 ] def ix: [ 0 -0 0.4 0.5 0.6 2.4999 -0.4 -0.5 2.6 3 0 0 0 ] def "
    L"ix 10 0 0 / put ix 11 99999999999 99999999999 * put ix 12 4294967296 put i: 0 def "
    L"l: { i 13 < { a ix i at 7 put j: ix i at def a j i put a j i 1 + put i: 1 += l } if } "
    L"def l a",
    // Conditionals of every shape, a body that is no array, "return".
    L"i: 0 def l: { i 6 < { i 2 modulus 0 == { 'even' } { 'odd' } ifelse pop "
    L"i 3 > 5 if i 4 == { 'four' } if i: 1 += l } if } def l "
    L"r: { j 5 < { j: 1 += 1 return 2 } if } def j: 0 def m: { j 5 < { r m } if } def m",
    // A procedure that writes into itself, and one rewritten by "bind".
    L"n: 0 def b: { 1 2 pop pop b: load 0 99 put } def l: { n 4 < { b n: 1 += l } if } def l "
    L"x: 1 def f: { x } def i: 0 def g: { i 6 < { f pop i 3 == { f: load [ x: ] bind pop "
    L"x: 5 def } if i: 1 += g } if } def g f",
    // Undefined names, error tokens and atomic sections inside loops.
    L"i: 0 def l: { i 4 < { nowhere beginAtomic 1 2 + pop endAtomic i: 1 += l } if } def l",
    // Recursion deeper than the procedure stack allows.
    L"r: { 1 pop r 0 pop } def r",
    // One "def" storing under names that change from turn to turn, into a
    // dictionary opened and closed meanwhile, a new name, and a builtin.
    L"a: 0 def b: 0 def i: 0 def l: { i 6 < { i 2 modulus 0 == { a: } { b: } ifelse i def "
    L"i 3 == { begin } if c: i def i 4 == { end } if i 5 == { a: 'dup' load def } if "
    L"i 1 == { 7 9 def } if i: 1 += l } if } def l a b c",
    // The same for "+=" and "-=" of computed amounts, with names bound to
    // no number or to nothing.
    L"a: 0 def b: 0 def c: 0 def s: \"t\" def i: 0 def l: { i 6 < { i 2 modulus 0 == { a: } { b: "
    L"} "
    L"ifelse i 2 * += b: i -= c: i 3 * -= s: i += i 4 == { none: 1 1 + -= a: \"x\" def } if "
    L"i: 1 += l } if } def l a b c s",
    // Truths of every kind meeting a conditional, and met by none; operands
    // of other types.
    L"i: 0 def l: { i 5 < { i 2 modulus i 3 modulus == { 'e' } { 'n' } ifelse "
    L"\"a\" i toString != { 'd' } if i 2 > not { 's' } if i 1 > i 3 < and { 'm' } "
    L"{ 'o' } ifelse i 1 == 5 or { 'x' } if 1 i 2 * < { 'l' } if \"s\" 1 < "
    L"i 1 == not i i == i 'q' == and i: 1 += l } if } def l",
    // Ops of two names: numbers, comparisons meeting a conditional, a
    // procedure and a string among them.
    L"a: 3 def b: 4 def p: { 2 } def i: 0 def l: { i 6 < { a b + a b < { 'lt' } "
    L"{ 'ge' } ifelse a b >= { 'x' } if i b * a p - i 3 == { b: \"s\" def } if "
    L"a b / i b modulus b a > i: 1 += l } if } def l",
    // Every comparison of two names, and of a name and a literal, alone and
    // met by "if" and "ifelse": numbers below, equal and above, NaN, zeros
    // of both signs, infinity and a string.
    L"a: 3 def b: 4 def i: 0 def l: { i 7 < { a b == a b != a b < a b > "
    L"a b <= a b >= a b == { 'e' } if a b != { 'n' } if a b < { 'l' } if "
    L"a b > { 'g' } if a b <= { 'le' } if a b >= { 'ge' } if "
    L"a b == { 'e' } { 'E' } ifelse a b != { 'n' } { 'N' } ifelse "
    L"a b < { 'l' } { 'L' } ifelse a b > { 'g' } { 'G' } ifelse "
    L"a b <= { 'le' } { 'LE' } ifelse a b >= { 'ge' } { 'GE' } ifelse "
    L"a 3 == { 'e' } if a 3 != { 'n' } if a 3 < { 'l' } if a 3 > { 'g' } if "
    L"a 3 <= { 'le' } if a 3 >= { 'ge' } if a 3 == { 'e' } { 'E' } ifelse "
    L"a 3 != { 'n' } { 'N' } ifelse a 3 < { 'l' } { 'L' } ifelse "
    L"a 3 > { 'g' } { 'G' } ifelse a 3 <= { 'le' } { 'LE' } ifelse "
    L"a 3 >= { 'ge' } { 'GE' } ifelse i 0 == { a: 4 def } if i 1 == { a: 5 def } if "
    L"i 2 == { a: 0 0 / def } if i 3 == { a: -0 def b: 0 def } if "
    L"i 4 == { b: \"s\" def } if i 5 == { a: 1 0 / def b: 2 def } if i: 1 += l } if } def l",
    // A fallback looked up, found, and the wrong types.
    L"d: ( ) def i: 0 def l: { i 4 < { d k: d k: 0 lookupElse 1 + insert "
    L"d j: 'none' lookupElse 5 k: 1 lookupElse d 3 9 lookupElse "
    L"i: 1 += l } if } def l d k: lookup",
    // An element at a name's index: in range, past the end, a fraction, a
    // procedure or a string where the array was.
    L"a: [1 2 3] def p: { 7 } def x: 1.5 def i: 0 def l: { i 5 < { a i at a x at "
    L"p i at i 3 == { a: \"str\" def } if a i at i: 1 += l } if } def l",
    // A number computed just before "def": stored straight into the top
    // dictionary, or not, when the name is elsewhere, holds a builtin or an
    // array, is no name, or is missing.
    L"a: 0 def p: { 1 } def q: 'dup' load def i: 0 def l: { i 6 < { a: a i + def "
    L"b: i 3 modulus def c: a i 2 * + 5 modulus def i 2 == { begin } if a: i 1 + def "
    L"i 3 == { end } if p: i 1 - def q: i 5 + def 7 i 1 + def i 5 == { clearstack i 1 + def } if "
    L"d: a 4 / def i: 1 += l } if } def l a b c d p q",
    // The same into a scope of locals: a new local, one taken again, one
    // hiding a global, one bound to a builtin; into a dictionary on top.
    L"g: 5 def d: ( ) def f: { begin x: swap def y: x 2 * def g: x 1 + def y: y 3 + def "
    L"'dup' load h: swap def h: x 1 - def x y g h end } def i: 0 def "
    L"l: { i 5 < { i f d begin z: i 2 * def end i: 1 += l } if } def l "
    L"g d z: lookup",
    // Operations chained on one computed number: literals, names, the value
    // below, remainders, comparisons and equality meeting a conditional or
    // not, "def", the body's end; every result stays on the stack.
    L"m: 4 def a: 0 def i: 0 def e: { i 2 * 1 + } def "
    L"l: { i 7 < { a: i 3 * 1 + 2 / def b: 10 i 2 * - 3 modulus def c: i 1 + m * 5 - def "
    L"i 2 * 3 + 7 < i 2 * 5 > { 'big' } if i 3 * 2 modulus 0 == { 'e' } { 'o' } ifelse "
    L"i 3 * 4 modulus 1 != i 3 * 4 modulus 2 == i 1 + m modulus m / 0 0 / i + 1 - "
    L"i 5 + 2 modulus 1 == { 'odd' } if i 5 + 2 modulus 1 != { 'even' } if e 9 i 1 + m - dup "
    L"i: 1 += l } if } def l a b c",
    // Remainders by literals of every kind, alone and in chains.
    L"i: 0 def l: { i 2 < { 7 3 modulus -7 3 modulus 7 -3 modulus 7.9 3 modulus "
    L"-2147483648 -1 modulus 99999999999 7 modulus 5 99999999999 modulus 0 0 / 3 modulus "
    L"i 7 - -3 modulus i 9 + 2.5 modulus i 1 - 1000000000 modulus i 5 - -1 modulus "
    L"i 3000000000 * 7 modulus i: 1 += l } if } def l",
    // Chains broken by a string, a zero divisor, a symbol below and a truth.
    L"z: 0 def s: \"t\" def i: 0 def l: { i 3 < { i 1 + s + 'q' i 1 + - "
    L"i 2 * z modulus i 1 + 0 modulus i 2 * 3 < 1 + i 1 + 0.5 modulus "
    L"i: 1 += l } if } def l",
    // A name's number, then a second number computed, taken together by
    // an op (arithmetic, a comparison alone or meeting a conditional), by
    // "def", or by neither; broken by a name that is not a number.
    L"s: 0 def a: 2 def b: 3 def z: 0 def i: 0 def l: { i 6 < { d: i 7 * def "
    L"s: s d 10 modulus + def t: s d 10 modulus - 10 / def u: a b i * + def "
    L"a i b * - 3 < { 'lt' } { 'ge' } ifelse a b i * < a d 3 + pop b i 4 - * "
    L"a b i * pop a d 3 < a d 3 modulus dup a i 1 + z * / a b i + + + "
    L"e: d def i 3 == { d: 'x' def } if s d 10 modulus + s d 3 * pop "
    L"s a d * - a b i - + a i b / - b i: 1 += l } if } def l s t u e",
    // The same at every depth of the stack, up to and past where it grows,
    // with both numbers going on it (the op after them takes neither).
    L"a: 2 def b: 3 def i: 0 def l: { i 50 < { a b i * pop a i 3 * pop a i 7 modulus pop "
    L"a b i * + pop i: 1 += l } if } def l",
    // Copies by "dup" and "index" going along a chain, or not (a string, a
    // symbol; a remainder of a string, by zero).
    L"i: 0 def l: { i 6 < { i dup 0 == { 'z' } if i dup 2 * + 5 1 index modulus "
    L"7 i 1 index 1 + modulus \"s\" dup pop 'q' 2 index pop 3 0 1 index modulus pop "
    L"5 'w' 1 index modulus pop 'v' 0 index pop i 1 - 0 index 3 modulus dup 4 < "
    L"{ 'small' } { 'big' } ifelse i 2 + 3 1 index modulus modulus i 7 1 index max i 2 1 index "
    L"min "
    L"i: 1 += l } if } def l",
    // A name bound to another procedure at every turn, called in the
    // middle of a body and at its end, and conditionals taking their two
    // bodies in turn: each entry remembers the form its body had last
    // time, which is then another body's.
    L"p: { 1 } def q: { 2 3 pop } def f: p: load def i: 0 def l: { i 8 < { f i: 1 += "
    L"i 2 modulus 0 == { f: p: load def } { f: q: load def } ifelse i 3 modulus 0 == "
    L"{ i 4 < { 'a' } { 'b' } ifelse } { 'c' } ifelse pop i 5 == { q: { 4 } def } if "
    L"i 6 < { l } { f } ifelse } if } def l",
    // A conditional's body in last position runs in its procedure's frame:
    // it writes itself out of its procedure, or the body holding it out of
    // the outer one (two levels down), rebinds the loop's name, meets an
    // undefined name and a builtin call, and writes into the stack.
    L"i: 0 def l: { i 5 < { box i at 3 { 'new' i: 1 += l } put 'old' i: 1 += nowhere l } if } "
    L"def box: [ [ 0 0 0 0 ] [ 0 0 0 0 ] [ 0 0 0 0 ] 0 ] def box 3 l: load put l",
    L"i: 0 def m: { i 7 < { i 2 modulus 0 == { box i at 3 { 'x' i: 1 += m } put 'y' "
    L"i: 1 += m } { i: 1 += i toString pop m } ifelse } if } def box: [ [ 0 0 0 0 ] 0 "
    L"[ 0 0 0 0 ] 0 0 0 [ 0 0 0 0 ] ] def box 4 m: load put m",
    L"i: 0 def n: { i 4 < { i 3 == { n: { 'done' } def } if i: 1 += n } if } def n "
    L"0 j: 0 def k: { j 5 < { j -1 swap putIndex j: 1 += k } if } def k "
    L"o: { j 8 < { j: 1 += j 7 == { o: { 'new' } def } if o } if } def o "
    L"m: 0 def q: { m 11 < { m: 1 += q: table m at def q } if } def "
    L"table: [ q: load dup dup dup dup dup dup dup dup dup { 'newer' } ] def q",
    // "N swap putIndex" of a value on top or of a number on its way: from
    // the top, from the bottom, a fraction, past either end, a stack too
    // short, over an array.
    L"0 0 [ 1 ] i: 0 def l: { i 12 < { i 3 * 1 index 1 swap putIndex -1 index i + 7 modulus "
    L"-1 swap putIndex 'x' 0.6 swap putIndex i 2 * 3 swap putIndex i 9 swap putIndex "
    L"i 1 + -9 swap putIndex i 4 == { clearstack 5 0 swap putIndex 0 swap putIndex 0 0 "
    L"[ 2 ] } if i: 1 += l } if } def l",
    L"gcd: { dup 0 == { pop } { swap 1 index modulus gcd } ifelse } def "
    L"inner: { j 9 <= { i j gcd dup 1 == { swap 1 + swap } if -1 index + 7 modulus -1 swap "
    L"putIndex j: 1 += inner } if } def outer: { i 9 <= { j: 1 def inner i: 1 += outer } if } "
    L"def 0 0 i: 1 def outer",
    // Procedures taking their locals as they start: names told apart or
    // taken twice, one hiding a builtin that a record below keeps, a
    // stack too short for them; names read before any binds them, or
    // bound nowhere.
    L"g: 1 def k: { g dup } def p: { begin b: swap def a: swap def a b - a b < { a } { b } "
    L"ifelse g k pop pop end } def q: { begin g: swap def dup: swap def x: swap def x: swap def "
    L"g k x dup end } def r: { u begin u: swap def u 1 + u v + u w: lookup end } def "
    L"i: 0 def l: { i 6 < { i 2 i 3 p pop pop pop 4 i 5 6 q pop pop pop pop i r pop pop "
    L"i: 1 += l } if } def l clearstack 7 p 8 q",
    // Scopes of locals nested deeper than the dictionary stack first holds
    // room for, each holding the last reference to a string and an array,
    // one local taken by defDictArgs and hiding a global a record keeps;
    // then scopes left open by a recursion past the procedure stack's
    // depth, which ends the script.
    L"g: 5 def k: { g } def k k k pop pop pop "
    L"deep: { begin n: swap def s: n toString def a: n 1 + array def "
    L"( g: n ) [ g: ] defDictArgs n 0 > { n 1 - deep } { k } ifelse "
    L"s a size g k end } def 12 deep k clearstack 3 deep k "
    L"r: { begin x: swap def s: x toString def x 1 + r end } def 0 r",
    // Tail calls through names, deep recursion and strings.
    L"fib: { dup 2 < { } { dup 1 - fib swap 2 - fib + } ifelse } def 12 fib "
    L"s: \"\" def i: 0 def l: { i 5 < { s: s i toString concat def i: 1 += l } if } def l s",
};

TEST_F(ScriptTest, CompiledProceduresMatchSingleSteps) {
  for (const wchar_t *text : kCompiledProcedures)
    expectSameAsSingleSteps(manager, text);
}

// Bodies entered from a record that is not their caller's last (a call by
// name, a procedure held in a local, a comparison meeting a conditional) and
// left again: budgets ending right after the return, inside a caller longer
// than any other body; comparisons of NaN, zeros of both signs and
// infinity; recursion past where the procedure stack grows; a callee that
// rebinds its own name while it runs; a dictionary pushed by the callee.
const wchar_t *const kBodiesEnteredAboveTheirCaller[] = {
    L"p: { 1 + } def q: { 2 * } def n: 0 0 / def z: -0 def f: 1 0 / def "
    L"long: { begin x: swap def x p x q + x 3 > { 'big' } { 'small' } ifelse "
    L"x 2 == { 'two' 2 } if x n < { 'nan' 3 } if x z == { 'zero' 4 } if "
    L"x f < { 'fin' } { 'inf' } ifelse x x == { x p } { x q } ifelse + "
    L"x 1 + x 2 + x 3 + x 4 + + + + + x q p q p end } def "
    L"i: 0 def l: { i 9 < { i long pop i: 1 += l } if } def l",
    L"p: { 1 + } def c: { 0 p p 1 p p 2 p p 3 p p 4 p p 5 p p 6 p p 7 p p 8 p p 9 p p "
    L"+ + + + + + + + + } def i: 0 def l: { i 40 < { c pop i: 1 += l } if } def l",
    L"d: { begin m: swap def m 0 > { m 1 - d 1 + } { 0 } ifelse end } def 300 d "
    L"e: { begin m: swap def m 0 0 / != { m 0 <= { 0 } { m 1 - e 2 + } ifelse } if end } def "
    L"99 e",
    L"r: { r: { 2 } def 1 2 + } def j: 0 def s: { j 3 < { r pop j: 1 += s } if } def s r "
    L"c: { 7 } def h: c: load def w: { begin g: swap def g 1 + g end } def 5 h w c: load w",
    L"v: 10 def e: { begin v: 1 def v 1 + v: 5 += end v } def k: 0 def "
    L"t: { k 4 < { e pop pop k: 1 += t } if } def t v",
};

TEST_F(ScriptTest, BodiesEnteredAboveTheirCallerMatchSingleSteps) {
  for (const wchar_t *text : kBodiesEnteredAboveTheirCaller)
    expectSameAsSingleSteps(manager, text);
}

// Two names looked up as they run compared and met by a conditional whose
// chosen body is not its caller's last (a merge's step): that body ending in
// another such comparison, whose chosen body calls a procedure held in a
// local; NaN, zeros of both signs, infinity and values that are no numbers
// on either side; a name bound nowhere at first, then bound, then hidden by
// a dictionary the script pushes and pops; and recursion through such a
// body up to the procedure stack's limit.
const wchar_t *const kNamesComparedBeforeABodyAboveTheirCaller[] = {
    L"nan: 0 0 / def inf: 1 0 / def "
    L"xs: [ 1 -0 0 nan inf 2 inf neg 4 'q' \"s\" 5 ] def "
    L"ys: [ 0 0 -0 nan 1 inf 3 nan 'q' [ 1 ] 5 ] def "
    L"m: { begin less: swap def h: swap def i: 0 def j: 0 def k: 0 def o: 0 def "
    L"s: { k h < { x: xs k at def y: ys k at def "
    L"x y < { x y >= { true: } { x y less not } ifelse } { false: } ifelse "
    L"{ o: 1 += } { o: 2 += } ifelse i j <= { i: 1 += } { j: 1 += } ifelse "
    L"k: 1 += s } if } def s o i j k end } def "
    L"11 { == } m 11 { pop pop true: } m 11 { < } m",
    L"d: ( b: 100 ) def f: { begin a: swap def a b < { 'lt' } { 'ge' } ifelse "
    L"a b >= { a 1 + } if a b <= { a b > { 'gt' } { 'le' } ifelse } { 'no' } ifelse end } def "
    L"i: 0 def l: { i 7 < { i f i 1 == { b: 3 def } if i 3 == { d begin } if "
    L"i 5 == { end } if i: 1 += l } if } def l b",
    L"r: { begin n: swap def z: 0 def n z < { 'x' } { n 1 + r } ifelse end } def 0 r",
};

TEST_F(ScriptTest, NamesComparedBeforeABodyAboveTheirCallerMatchSingleSteps) {
  for (const wchar_t *text : kNamesComparedBeforeABodyAboveTheirCaller)
    expectSameAsSingleSteps(manager, text);
}

// "not" as the last record of a body entered above its caller (a procedure
// called by name, a procedure held in a local, a conditional's body), its
// truth met by the conditional its caller goes on at: "if" and "ifelse"
// with either truth, "if" with none to enter, a caller going on at
// anything else; operands of every kind (truths, NaN, zeros of both signs,
// strings, symbols, an empty stack); the callee redefining itself; budgets
// ending around the return inside a caller longer than any other body; and
// recursion through such returns up to the procedure stack's limit.
const wchar_t *const kTruthsReturnedToAConditional[] = {
    L"vals: [ true: false: 1 0 -0 \"s\" 'q' { 1 } ] def vals 5 0 0 / put i: 0 def "
    L"t: { vals i at not } def "
    L"l: { i 8 < { t { 'a' } { 'b' } ifelse t { 'c' } if t 5 pop pop "
    L"i 4 < { vals i at not } { true: } ifelse { 'd' } { 'e' } ifelse "
    L"vals i at { not } { 'f' } ifelse pop { t } { 'g' } ifelse "
    L"i: 1 += l } if } def l",
    L"p: { 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 "
    L"+ + + + + + + + + + + + + + + + + + + + + + + + + + + + pop } def "
    L"w: { begin less: swap def j: 0 def "
    L"k: { j 6 < { j 3 < { j 2 less not } { false: } ifelse { 'x' } { 'y' } ifelse "
    L"j 1 less not { 'z' } if j: 1 += k } if } def k end } def "
    L"{ < } w { pop pop true: } w { == } w p",
    L"u: { u: { false: } def true: not } def u { 1 } { 2 } ifelse u { 3 } { 4 } ifelse "
    L"n: { not } def n { 5 } if clearstack",
    L"r: { dup 0 > { 1 - s { true: } { false: } ifelse } { pop false: } ifelse } def "
    L"s: { r not } def 5 r 40 r 1 0 / r",
    // The chosen body entered above the caller in turn, taking the frame
    // just done: bodies of many records, of one (run in the caller's
    // frame), empty; the callee redefining itself before its "not";
    // recursion through such bodies, deep and then past the procedure
    // stack's limit.
    L"i: 0 def t: { t: { i 2 modulus 0 == not } def i 3 modulus 0 == not } def "
    L"l: { i 9 < { t { 'a' 'b' pop } { 'c' } ifelse 'd' pop t { } { 1 2 + pop } ifelse "
    L"t { 3 } { 4 5 pop } ifelse pop 'e' pop i: 1 += l } if } def l "
    L"r: { dup 0 > { 1 - dup s { r } { pop } ifelse 'z' pop } { pop } ifelse } def "
    L"s: { 0 < not } def clearstack 300 r -1 r 1 0 / r",
};

TEST_F(ScriptTest, TruthsReturnedToAConditionalMatchSingleSteps) {
  for (const wchar_t *text : kTruthsReturnedToAConditional)
    expectSameAsSingleSteps(manager, text);
}

// Bodies of one record chosen by a conditional (a literal, a name and a
// literal or two names and an op of two numbers), which run in their
// caller's frame: after every kind of record that chooses them, in the
// middle of a body and at its end; locals and kept names holding NaN, zeros
// of both signs, infinity and values that are no numbers (a procedure among
// them, which runs); names rebound, a dictionary pushed and popped, and the
// bodies written into while their caller runs; the operand stack growing
// under them; the procedure stack's limit met at one of them; and budgets
// ending around them among forms all shorter than the budget.
const wchar_t *const kBodiesOfOneRecord[] = {
    L"big: 99999999999 99999999999 * def "
    L"vals: [ 1 -0 0 big big neg 'q' \"s\" { 1 } [ 1 ] 2.5 ] def vals 3 0 0 / put "
    L"c: { begin b: swap def a: swap def "
    L"a b < { a b + } { a b - } ifelse a b >= { a b * } { a b / } ifelse "
    L"a b == { a b <= } { a b > } ifelse a 1 < { a 1 + } { a 1 - } ifelse "
    L"a 2 > { a 2 * } { a 2 / } ifelse a 0 != { true: } { false: } ifelse "
    L"b 0 <= { b 1 >= } { b 1 <= } ifelse end } def "
    L"i: 0 def m: { j 11 < { vals i at vals j at c j: 1 += m } if } def "
    L"l: { i 11 < { j: 0 def m i: 1 += l } if } def l",
    L"x: 1 def y: 2 def i: 0 def even: { 2 modulus 0 == } def "
    L"t: { x 0 < { 1 } { x y - } ifelse } def "
    L"l: { i 9 < { x y < { x y + } { x 1 - } ifelse x 3 > { x 2 * } if y 0 == { 'z' } if "
    L"x y < not { y 1 + } { y x > } ifelse i even { x 5 + } { 0 } ifelse t "
    L"i 2 == { x: 'q' def } if i 3 == { x: { 5 } def } if i 4 == { x: 0 0 / def } if "
    L"i 5 == { y: -0 def x: 3 def } if i 6 == { ( x: 7 y: 8 ) begin } if i 7 == { end } if "
    L"i: 1 += l } if } def l x y t",
    L"p: { i 2 modulus 0 == { 7 } { 8 } ifelse } def i: 0 def "
    L"l: { i 8 < { p i 3 == { p: load 5 at 0 9 put } if i 5 == { p: load 6 at 0 \"s\" put } if "
    L"i 6 == { p: load 5 at 0 'w' put } if i: 1 += l } if } def l p: load",
    L"r: { 1 2 < { true: } { false: } ifelse pop r 0 pop } def r",
    L"i: 0 def t: { i 3 < { 1 } { i 2 + } ifelse } def l: { i 9 < { t t + pop i: 1 += l } if } "
    L"def l",
};

TEST_F(ScriptTest, BodiesOfOneRecordMatchSingleSteps) {
  for (const wchar_t *text : kBodiesOfOneRecord)
    expectSameAsSingleSteps(manager, text);
}

// A swap meeting the op after it: "1 index" with a number swapped down,
// which goes along a chain to the op after it (a remainder, or none), and
// with other values; "pop"; "putIndex" in and out of range, of a name; near
// and past where the stack grows.
const wchar_t *const kSwapsMeetingTheOpAfterThem[] = {
    L"gcd: { dup 0 == { pop } { swap 1 index modulus gcd } ifelse } def i: 1 def "
    L"l: { i 9 < { i 12 gcd i 'a' swap 1 index \"s\" i swap 1 index [1] i swap 1 index "
    L"i: 1 += l } if } def l",
    L"i: 0 def l: { i 40 < { i i 1 + swap 1 index pop i 2 swap 1 index modulus pop "
    L"[i] 0 swap pop \"s\" i swap pop i 1 swap putIndex i: 1 += l } if } def l",
    L"tak: { 1 index 3 index < { 2 index 1 - 2 index 2 index tak 2 index 1 - 2 index 5 index "
    L"tak 2 index 1 - 5 index 5 index tak 2 swap putIndex 2 swap putIndex 2 swap putIndex tak "
    L"} { swap pop swap pop } ifelse } def 7 4 2 tak",
    L"p: { 1 2 [3] 1 swap putIndex 'a' 'b' swap putIndex } def p p",
    L"p: { 1 2 3 9 swap putIndex } def p p",
};

TEST_F(ScriptTest, SwapsMeetingTheOpAfterThemMatchSingleSteps) {
  for (const wchar_t *text : kSwapsMeetingTheOpAfterThem)
    expectSameAsSingleSteps(manager, text);
}

// Each comparison in every shape its records take, over a left side below,
// equal to and above the right and NaN, every truth kept (on the stack, or
// by the body it chooses): "<" and "<=", or "==" and "!=", part only on
// some of them, so the code of one op run for another's shows. The shapes:
// a name and a literal; a literal, then a name and the op; two names; a
// number on its way and a literal, or a name; two numbers on their way;
// an element on the stack and a literal, or two elements; the first and
// third met by "if" and "ifelse".
std::vector<std::wstring> comparisonsOfEveryShape() {
  std::vector<std::wstring> cases;
  for (const wchar_t *op : {L"<", L">", L"<=", L">=", L"==", L"!="}) {
    std::wstring text =
        L"nan: 0 0 / def vs: [ 1 2 3 nan ] def y: 2 def i: 0 def "
        L"l: { i 4 < { x: vs i at def "
        L"x 2 # 2 x # x y # x 1 * 2 # x 1 * y # 2 1 * x 1 * # "
        L"vs i at 2 # vs i at vs 1 at # x 2 # { 'a' } if x 2 # { 'b' } { 'c' } ifelse "
        L"x y # { 'd' } if x y # { 'e' } { 'f' } ifelse i: 1 += l } if } def l";
    for (size_t at = text.find(L'#'); at != std::wstring::npos; at = text.find(L'#', at))
      text.replace(at, 1, op);
    cases.push_back(text);
  }
  return cases;
}

TEST_F(ScriptTest, ComparisonsOfEveryShapeMatchSingleSteps) {
  for (const std::wstring &text : comparisonsOfEveryShape())
    expectSameAsSingleSteps(manager, text.c_str());
}

// Truths of equality that never reach the stack: a name or two numbers not
// yet on the stack against a literal or each other, or two names, meeting
// "and", "or" and conditionals, with every kind of value on the other side
// of "and" and "or", and none at all.
const wchar_t *const kTruthsOnTheirWay[] = {
    L"d: 0 def i: 0 def l: { i 6 < { d: i 3 modulus def d 0 == { 'z' } { 'n' } ifelse "
    L"d 1 != { 'a' } if i d - 2 == d i 1 + - -1 != and { 'b' } if d 0 == d 2 == or "
    L"i: 1 += l } if } def l",
    L"i: 0 def x: \"s\" def l: { i 4 < { x 0 == x 1 != i 0 == x or "
    L"x i 2 modulus 0 == and false: i 1 == or 'true' i 9 != and "
    L"i 2 - 3 i - == { 'm' } if i: 1 += l } if } def l",
    L"i: 0 def l: { i 3 < { i 1 == or i 2 != and i: 1 += l } if } def l",
    L"k: 0 def l: { k 5 < { k 2 3 - == k 1 + 4 - 0 != or k: 1 += l } if } def l",
    L"j: 0 def l: { j 4 < { j 0 == j: 1 += l } if } def l j 3 == j 4 == or",
    // Two names: numbers (NaN, zeros of both signs), strings, symbols, a
    // procedure and mixed types; globals and locals, at a body's end.
    L"a: 1 def n: 0 0 / def z: -0 def s: \"s\" def t: \"s\" def q: 'q' def p: { 1 } def "
    L"i: 0 def l: { i 4 < { i a == { 'one' } { 'other' } ifelse i a != { 'd' } if "
    L"n n == { 'x' } if n n != z i == s t == q q != i s == p p == "
    L"i a == i z != or a i != a i == and { 'y' } if i: 1 += l } if } def l "
    L"e: { begin y: swap def x: swap def x y == { 'eq' } if x y != end } def "
    L"1 1 e 1 2 e z 0 e n n e \"s\" s e q 'q' e x: 3 def y: 3 def p: { x y == } def p p p",
    // A local before "not": a procedure giving a truth (entered by the
    // name's own record, its truth then met by "not" and what follows), a
    // truth, a number, a string, and a name bound nowhere yet.
    L"f: { begin less: swap def less not { 'y' } { 'n' } ifelse less not "
    L"less not less not and end } def { 1 2 < } f { 2 1 < } f { true: } f false: f 5 f "
    L"\"s\" f g: { nothing not } def g g nothing: { false: } def g g",
};

TEST_F(ScriptTest, TruthsOnTheirWayMatchSingleSteps) {
  for (const wchar_t *text : kTruthsOnTheirWay)
    expectSameAsSingleSteps(manager, text);
}

// A comparison of two names looked up as they run that chooses a body
// ("a b < { ... } if", "... ifelse"): locals of every kind on either side
// (NaN, zeros of both signs, infinity, a string, a symbol, an array and a
// procedure, which runs when it is the first), in the middle of a body and
// at its end; names bound nowhere yet, then bound; a name a dictionary
// pushed by the script holds over a global; recursion through the chosen
// bodies, deep and past the procedure stack's limit.
const wchar_t *const kComparisonsOfNamesChoosingABody[] = {
    L"big: 99999999999 99999999999 * def "
    L"vals: [ 1 -0 0 big big neg 'q' \"s\" { 2 } [ 1 ] 2.5 ] def vals 3 0 0 / put "
    L"c: { begin b: swap def a: swap def a b < { 'l' } if a b < { 'y' } { 'n' } ifelse "
    L"a 0 == { a b < { 'z' } { 'p' } ifelse } if a b < { a } { b } ifelse end } def "
    L"i: 0 def m: { j 11 < { vals i at vals j at c j: 1 += m } if } def "
    L"l: { i 11 < { j: 0 def m i: 1 += l } if } def l",
    L"u: { p q < { 'a' } { 'b' } ifelse p q < { 'c' } if } def u u p: 1 def u q: 2 def u u "
    L"p: \"s\" def u q: 'w' def u",
    L"a: 1 def b: 2 def d: ( a: 3 ) def t: { a b < { 'a' } { 'b' } ifelse } def "
    L"i: 0 def l: { i 6 < { i 1 == { d begin } if i 3 == { d a: 0 0 / insert } if "
    L"i 4 == { end } if t i: 1 += l } if } def l",
    L"r: { begin n: swap def z: 0 def z n < { n 1 - r } { 'x' } ifelse end } def 200 r "
    L"s: { begin n: swap def z: 0 def z n < { n 1 - s } if end } def 100000 s",
    // A tie first, then the order of the same pair ("a b == { ... } { a
    // b < } ifelse"): pairs of every kind; the else body written over
    // while its caller runs (another name, a literal, another op); names
    // looked up as they run, bound later and hidden by a dictionary the
    // script pushes; recursion through it, deep.
    L"big: 99999999999 99999999999 * def "
    L"vals: [ 1 -0 0 big big neg 'q' \"s\" { 2 } [ 1 ] 1 ] def vals 3 0 0 / put "
    L"c: { begin b: swap def a: swap def a b == { 'e' } { a b < } ifelse end } def "
    L"i: 0 def m: { j 11 < { vals i at vals j at c j: 1 += m } if } def "
    L"l: { i 11 < { j: 0 def m i: 1 += l } if } def l "
    L"c: load 11 at 1 c: load 7 at put 2 3 c 3 2 c c: load 11 at 1 5 put 2 3 c 7 6 c "
    L"c: load 11 at 2 c: load 9 at put 2 3 c 3 3 c",
    L"t: { p q == { 'e' } { p q < } ifelse } def t p: 1 def t q: 2 def t t "
    L"d: ( q: 0 ) def d begin t t end t q: 0 0 / def t p: q def t",
    L"r: { begin n: swap def z: 0 def n z == { 'x' } { n z < } ifelse { } { n 1 - r } ifelse "
    L"end } def 300 r",
};

TEST_F(ScriptTest, ComparisonsOfNamesChoosingABodyMatchSingleSteps) {
  for (const wchar_t *text : kComparisonsOfNamesChoosingABody)
    expectSameAsSingleSteps(manager, text);
}

// Names looked up as they run (locals, names a dictionary pushed by the
// script holds, names bound later): counters moved by a literal ("i: 1 +=",
// "n: 2.5 -=") over numbers of every kind (NaN, zeros of both signs,
// infinity) and over other values or none; a name hidden, rebound and
// uncovered again while the loop runs, the name table growing under it, and
// recursion past the procedure stack's limit.
const wchar_t *const kNamesLookedUpAsTheyRun[] = {
    L"c: { begin x: swap def x: 1 += x: 2.5 -= x: -0 += x: -0 -= x: 0.5 += x end } def "
    L"big: 99999999999 99999999999 * def i: 0 def vals: [ 1 -0 0 big big neg 'q' \"s\" { 1 } "
    L"[ 1 ] ] def vals 3 0 0 / put l: { i 10 < { vals i at c i: 1 += l } if } def l",
    L"f: { begin n: swap def i: 0 def l: { i n < { i: 1 += n: 0.5 -= l } if } def l i n end } "
    L"def 3 f 7 f 0 f -1 f 0 0 / f",
    L"y: 0 def d: ( y: 10 ) def e: ( ) def i: 0 def "
    L"l: { i 8 < { y: 1 += i 2 == { d begin } if i 4 == { end } if i 5 == { e begin } if "
    L"i 6 == { e y: 'w' insert } if i 7 == { end } if y: 2 -= i: 1 += l } if } def l y d e",
    L"i: 0 def l: { i 6 < { z: 1 += i 1 == { z: 5 def } if i 3 == { z: \"t\" def } if "
    L"i 4 == { z: 1 def } if z: 3 -= i: 1 += l } if } def l z",
    L"i: 0 def l: { i 40 < { begin k: 0 def k: 1 += i toString stringToSymbol i def k: 2 += "
    L"k end i: 1 += l } if } def l",
    L"r: { begin n: swap def n: 1 -= n r end } def 5 r",
    // Number literals stored by "def" into a scope of locals: a new local,
    // one taken again, one hiding a global or a builtin, into a dictionary
    // on top; at every depth of the stack, up to and past where it grows.
    L"g: 5 def d: ( ) def f: { begin x: 0 def y: -0 def x: 2.5 def g: 1 def dup: 3 def "
    L"x y g dup end } def i: 0 def l: { i 4 < { f d begin z: 7 def end i: 1 += l } if } def "
    L"l g d",
    L"f: { begin x: 0 def y: 1 def x y 7 end } def i: 0 def l: { i 60 < { f i: 1 += l } if } "
    L"def l",
    // Computed numbers stored by "def" into a scope of locals, the record
    // finding its name where it last did: names that change from one run
    // of the record to the next, one taken again, one hiding a global or a
    // builtin, NaN and -0, a dictionary pushed on top, and the name table
    // growing (hundreds of new names) between runs.
    L"nan: 0 0 / def g: 5 def d: ( ) def c: 0 def "
    L"mk: { toString \"fresh\" swap concat stringToSymbol } def "
    L"fresh: { 1 index 0 > { swap 1 - swap 1 index 1 index + mk 0 def fresh } { pop pop } "
    L"ifelse } def "
    L"s: { begin n: swap def nm: swap def nm n 1 + def nm load nm n 2 * def nm load "
    L"nm n nan + def nm load end } def "
    L"t: { begin n: swap def nm: swap def d begin nm n 1 + def end nm load end } def "
    L"i: 0 def l: { i 6 < { x: i s g: i s dup: i s y: i -0 * s g: i t "
    L"i 3 == { begin 300 c fresh end c: 300 += } if i: 1 += l } if } def l g d g: lookup",
    // The same where nothing else remembers a name's place while the table
    // grows (the moved table is kept all the same).
    L"c: 0 def mk: { toString \"fresh\" swap concat stringToSymbol } def "
    L"fresh: { 1 index 0 > { swap 1 - swap 1 index 1 index + mk 0 def fresh } { pop pop } "
    L"ifelse } def u: { begin k: i 2 + def k: load end } def "
    L"i: 0 def l: { i 10 < { u u u begin 200 c fresh end c: 200 += i: 1 += l } if } def l",
    // "a i at" of a name bound to a procedure, which runs it, and to an
    // array; kept and looked up as it runs.
    L"p: { 7 8 + } def i: 0 def l: { i 2 < { p i at i: 1 += l } if } def l "
    L"f: { begin q: swap def j: 0 def m: { j 2 < { q j at j: 1 += m } if } def m end } def "
    L"p: load f [ 4 5 ] f",
    // The same of locals that sit deeper in the scopes from one call to
    // the next (a caller's own locals below them), each found anew.
    L"f: { begin i: swap def a: swap def a i at a 0 at + end } def "
    L"w: { begin z: 50 def y: 60 def f end } def k: 0 def "
    L"l: { k 6 < { [ 1 2 3 ] k 3 modulus k 2 < { f } { w } ifelse k: 1 += l } if } def l",
    // Amounts that are NaN of either sign (each the only NaN of its sum),
    // in bodies made by the script.
    L"n: 0 0 / def m: [ x: n '-=' load ] executableMode def "
    L"o: [ x: n neg '-=' load ] executableMode def a: [ x: n '+=' load ] executableMode def "
    L"b: [ x: n neg '+=' load ] executableMode def f: { begin x: swap def m x end } def "
    L"g: { begin x: swap def o x end } def h: { begin x: swap def a x end } def "
    L"e: { begin x: swap def b x end } def i: 0 def "
    L"l: { i 4 < { i f i g i h i e i: 1 += l } if } def l",
    // Globals stored into at every turn after a local of the same name hid
    // them (never kept again): at the base, in a dictionary pushed on top
    // (the store goes there), with a builtin stored and a name the top
    // does not hold.
    L"s: 0 def t: 1 def f: { begin s: swap def t: 5 def s t end } def d: ( ) def i: 0 def "
    L"l: { i 8 < { i f pop pop s: i def t: 2 += s: 3 -= i 3 == { d begin } if s: 7 def "
    L"t: 1 += i 5 == { end } if i 6 == { s: 'dup' load def } if i: 1 += l } if } def l s t d",
    // A local compared with a literal and met by an "ifelse": zeros of
    // both signs, NaN, infinity, other types, deep recursion, a name
    // bound nowhere (then a global), and a dictionary the script pushes
    // that binds the name above the local.
    L"nan: 0 0 / def d: ( x: 'd' ) def "
    L"f: { begin x: swap def i 5 == { d begin } if x 0 == { x } { x 'q' } ifelse "
    L"i 5 == { end } if end } def "
    L"r: { begin x: swap def x 0 == { 0 } { x 1 - r 1 + } ifelse end } def "
    L"g: { x 0 == { 'z' } { 'nz' } ifelse } def "
    L"i: 0 def l: { i 11 < { [ 0 -0 1 nan 'q' \"s\" [ 0 ] 1 0 / 0 -1 0 ] i at f "
    L"i 4 == { d begin } if i 7 == { end } if i: 1 += l } if } def l 300 r g x: 0 def g "
    L"x: nan def g",
    // Locals taken at a scope's start, recursively, while the name table
    // moves its entries (calls making new names before the next, once
    // the body runs by its records): each is given back where it hid a
    // global.
    L"c: 0 def a: 'ga' def b: 'gb' def mk: { toString \"fresh\" swap concat stringToSymbol } def "
    L"fresh: { 1 index 0 > { swap 1 - swap 1 index 1 index + mk 0 def fresh } { pop pop } "
    L"ifelse } def s: 0 def f: { begin b: swap def a: swap def "
    L"a 0 > { b { 30 c fresh c: 30 += } if a 1 - b f } if s: a += end } def "
    L"i: 0 def l: { i 40 < { 6 i 20 > f i: 1 += l } if } def l a b s",
    // Two locals compared by "<" and met by "if" or "ifelse" (the
    // comparison's own jump): NaN, zeros of both signs, infinities and
    // values that are no numbers on either side; in the middle of a body
    // and at its end, with empty bodies and bodies of one record; a
    // dictionary the script pushes binding one name above its local;
    // recursion, deep and then past the procedure stack's limit.
    L"nan: 0 0 / def inf: 1 0 / def d: ( b: -5 ) def "
    L"f: { begin b: swap def a: swap def a b < { 'lt' } if a b < { 'y' } { 'n' } ifelse "
    L"a b < { } { a b < } ifelse i 5 == { d begin } if a b < { a b + } { a b - } ifelse "
    L"i 5 == { end } if a b < { 'end' } if end } def "
    L"vals: [ 0 -0 1 nan inf inf neg 'q' \"s\" { 1 } [ 0 ] ] def "
    L"i: 0 def l: { i 10 < { vals i at vals 9 i - at f i: 1 += l } if } def l "
    L"r: { begin n: swap def z: 0 def z n < { n 1 - r 1 + } { z } ifelse end } def 300 r "
    L"s: { begin n: swap def z: 0 def z n < { n 1 + s } if end } def 1 s",
    // The same of a caller's locals, rebound while it runs, then bound
    // nowhere.
    L"g: { u v < { 'gl' } { 'ge' } ifelse u v < { 'l' } if } def "
    L"h: { begin v: swap def u: swap def i: 0 def l end } def "
    L"l: { i 6 < { g i 2 == { v: 0 def } if i 3 == { v: 'x' def } if "
    L"i 4 == { u: 0 0 / def v: 1 def } if i: 1 += l } if } def 1 2 h g",
};

TEST_F(ScriptTest, NamesLookedUpAsTheyRunMatchSingleSteps) {
  for (const wchar_t *text : kNamesLookedUpAsTheyRun)
    expectSameAsSingleSteps(manager, text);
}

// A literal name, a field of a local's record or a local's remainder by a
// literal, and a "def" of a new local (a comparator's "sa: a score: lookup
// def", "ka: a 1000 modulus def"): the number goes into the new local with
// the name never pushed, and any other case pushes the name and runs the
// records as before. Fields and remainders of every kind (NaN, zeros of
// both signs, infinity, a fraction, text, a symbol, a missing key, an
// array), a procedure in the local's place (one giving a record, one taking
// the name pushed before it and pushing another), a number where the record
// was; the name defined twice in one scope, hiding a global or a builtin,
// going into a dictionary the script pushed above the scope, and to the
// script's own dictionary once a callee ended the scope; recursion, the
// stack growing under the records and the name table growing between runs;
// and budgets ending between the name's push and the "def". The same of an
// element at a local index of an array whose name is kept or is a local:
// elements of every kind, indices out of range, fractional, NaN and not
// numbers, arrays that are records, text, numbers or procedures, and the
// name's local already holding a number or text.
const wchar_t *const kNumbersDefinedStraightIntoNewLocals[] = {
    L"nan: 0 0 / def sa: 'gsa' def sb: 'gsb' def tx: 'gtx' def "
    L"p: { ( score: 9 ) } def q: { pop tx: ( score: 4 ) } def "
    L"recs: [ ( score: 1 ) ( score: -0 ) ( score: nan ) ( score: 1 0 / ) ( score: \"s\" ) "
    L"( score: 'w' ) ( id: 3 ) p: load q: load ( score: [ 1 ] ) ( score: 2.5 ) 7 ] def "
    L"f: { begin b: swap def a: swap def sa: a score: lookup def sb: b score: lookup def "
    L"sb: a score: lookup def sa sb tx end } def "
    L"i: 0 def l: { i 12 < { recs i at recs i 5 + 12 modulus at f i: 1 += l } if } def l "
    L"sa sb tx",
    L"nan: 0 0 / def ka: 'gka' def "
    L"f: { begin a: swap def ka: a 1000 modulus def kb: a 7 modulus def "
    L"ka: a 3 modulus def ka kb end } def "
    L"vals: [ 1 -0 1234567 -1234 nan 1 0 / 1 0 / neg 99999999999 2.5 { 5 } 4000 -7.5 'q' ] def "
    L"i: 0 def l: { i 14 < { vals i at f i: 1 += l } if } def l ka",
    L"d: ( ) def g: { end } def sa: 'gsa' def k: 'gk' def a: ( score: 11 ) def n: 7 def "
    L"r: ( score: 3 ) def "
    L"f: { begin a: swap def n: swap def i 2 == { d begin } if dup: a score: lookup def "
    L"sa: a score: lookup def k: n 2 modulus def sa dup k i 2 == { end } if end } def "
    L"h: { begin a: swap def n: swap def g sa: a score: lookup def k: n 3 modulus def "
    L"begin end } def "
    L"i: 0 def l: { i 5 < { i r f a: ( score: i 10 * ) def i r h sa k i: 1 += l } if } def l d",
    L"c: 0 def mk: { toString \"fresh\" swap concat stringToSymbol } def "
    L"fresh: { 1 index 0 > { swap 1 - swap 1 index 1 index + mk 0 def fresh } { pop pop } "
    L"ifelse } def "
    L"r: { begin n: swap def e: ( score: n ) def s: e score: lookup def m: n 1000 modulus def "
    L"n 0 > { n 1 - r } if s m + end } def "
    L"i: 0 def l: { i 8 < { i r i 3 == { begin 300 c fresh end c: 300 += } if i: 1 += l } if "
    L"} def l clearstack 300 r",
    L"nan: 0 0 / def t: 'gt' def d: ( ) def "
    L"ga: [ 1 -0 nan 1 0 / \"s\" 'w' [ 2 ] { 3 } ( x: 1 ) 2.5 -7 ] def "
    L"is: [ 0 1 2 3 4 5 6 7 8 9 10 -1 11 0.5 nan 'q' ] def "
    L"f: { begin i: swap def a: swap def t: ga i at def u: a i at def t: a i at def "
    L"s: \"x\" def s: ga i at def j 20 == { d begin } if dup: ga i at def u: ga i at def "
    L"j 20 == { end } if t u s dup end } def "
    L"j: 0 def l: { j 24 < { ga is j 16 modulus at f j 16 == { ga: ( x: 1 ) def } if "
    L"j 17 == { ga: \"str\" def } if j 18 == { ga: { 7 } def } if "
    L"j 19 == { ga: [ 4 5 6 ] def } if j 21 == { [ 9 ] 0 f } if j 22 == { \"ab\" 0 f } if "
    L"j 23 == { 5 0 f } if j: 1 += l } if } def l t count",
};

TEST_F(ScriptTest, NumbersDefinedStraightIntoNewLocalsMatchSingleSteps) {
  for (const wchar_t *text : kNumbersDefinedStraightIntoNewLocals)
    expectSameAsSingleSteps(manager, text);
}

// The records of text and keyed access: a string literal joined to a string
// on top, two names' dictionary and key asked for the key or its value, a
// counter bumped in place, and the builtins run inline ("concat",
// "stringToSymbol", "toString", "hasKey"); each with values of other types,
// keys absent, names bound anew, so that the records fall back.
const wchar_t *const kTextAndKeyRecords[] = {
    L"d: ( a: 1 s: \"x\" ) def k: a: def j: s: def n: none: def i: 0 def "
    L"l: { i 6 < { d k d k lookup 1 + insert d j d j lookup 1 + insert "
    L"d n d n lookup 2 - insert d n d n 0 lookupElse 2 - insert d k d k 5 lookupElse 3 - insert "
    L"d k hasKey { 'y' } { 'n' } ifelse d n hasKey { 'y' } if d k hasKey d n hasKey or pop "
    L"d k lookup 1 + d j lookup d n lookup e: d k lookup def "
    L"i 2 == { n: 7 def } if i 3 == { d: [ 1 ] def } if i 4 == { k: \"a\" def d: ( a: 2 ) def } "
    L"if "
    L"i: 1 += l } if } def l d e",
    L"w: \"\" def i: 0 def p: \"<\" def "
    L"l: { i 6 < { w: w \"ab\" concat i toString concat def w \"-\" concat pop "
    L"w stringToSymbol pop p \">\" concat p w concat w w concat pop pop pop "
    L"i 2 / toString \"q\" 1 concat 1 \"q\" concat 'r' \"q\" concat \"new\" i toString concat "
    L"stringToSymbol 's' toString 5 stringToSymbol 'x' toString i 100000000 * toString "
    L"-0 toString i 3 == { w: 5 def } if i 4 == { w: \"again\" def } if i: 1 += l } if } def l w",
    L"d: ( ) def i: 0 def l: { i 9 < { k: \"key\" i 3 modulus toString concat stringToSymbol def "
    L"d k hasKey { d k removeKey pop } { d k i insert } ifelse "
    L"d k d k 0 lookupElse 1 + insert d zz: removeKey { 'r' } if 5 k removeKey pop "
    L"d k removeKey d k removeKey i: 1 += l } if } def l d keys size d key1: lookup",
    // A local's dictionary and a literal key, the local sitting deeper in
    // the scopes from one call to the next, holding a dictionary without
    // the key, or no dictionary.
    L"f: { begin d: swap def d a: lookup d s: lookup d none: lookup d a: lookup 1 + end } def "
    L"w: { begin z: 50 def f end } def i: 0 def l: { i 7 < { ( a: i s: \"x\" ) "
    L"i 2 modulus 0 == { f } { w } ifelse i 3 == { ( ) f } if i 4 == { 5 w } if i: 1 += l } if "
    L"} def l",
};

TEST_F(ScriptTest, TextAndKeyRecordsMatchSingleSteps) {
  for (const wchar_t *text : kTextAndKeyRecords)
    expectSameAsSingleSteps(manager, text);
}

// "hasKey" with every truth kept: on the stack, met by "not", "and" and
// "or", or choosing a body of "if" and "ifelse" that leaves a mark, so that
// its records run as another op's (a look-up's value in place of the truth)
// show. Asked of two names, of a name and a literal key, and of a
// dictionary on the stack; of a record of few keys, a table of many, a
// record made a table by the dictionary stack and an empty one; for keys
// present (holding a number, false, a string, a record) and absent, a key
// added and removed between the asking (a table remembers what it last
// found and found absent), a record growing into a table, and locals.
const wchar_t *const kKeysAskedFor[] = {
    L"r: ( a: 1 b: false: c: \"s\" ) def "
    L"t: ( a: 1 b: false: c: \"s\" d: 4 e: 5 f: 6 g: 7 h: 8 m: 9 n: 10 o: 11 p: ( q: 1 ) ) def "
    L"s: ( a: 0 b: 'x' ) def s begin end ds: [ r t s ( ) ] def ks: [ a: b: c: p: z: ] def "
    L"i: 0 def l: { i 20 < { d: ds i 4 modulus at def k: ks i 5 modulus at def "
    L"d k hasKey d k hasKey not d k hasKey { 'y' } if d k hasKey { 'y' } { 'n' } ifelse "
    L"d k hasKey d z: hasKey and d k hasKey d a: hasKey or d k hasKey { 'y' } { 'n' } ifelse "
    L"d b: hasKey d z: hasKey d b: hasKey { 'y' } { 'n' } ifelse ds i 4 modulus at k hasKey "
    L"ds i 4 modulus at k hasKey { 'y' } if i: 1 += l } if } def l",
    L"t: ( a: 1 b: 2 c: 3 d: 4 e: 5 f: 6 g: 7 h: 8 m: 9 n: 10 ) def ks: [ x: y: a: ] def "
    L"i: 0 def l: { i 6 < { k: ks i 3 modulus at def t k hasKey t k i insert t k hasKey "
    L"t k lookup t k removeKey t k hasKey t k hasKey { 'in' } { 'out' } ifelse t a: hasKey "
    L"i: 1 += l } if } def l t keys size",
    L"r: ( a: 1 ) def i: 0 def l: { i 12 < { k: \"k\" i toString concat stringToSymbol def "
    L"r k hasKey r k i insert r k hasKey r a: hasKey r k0: hasKey { 'y' } if i: 1 += l } if } "
    L"def l r keys size",
    L"f: { begin k: swap def d: swap def d k hasKey d k hasKey { 'y' } { 'n' } ifelse "
    L"d k hasKey d k hasKey or d k hasKey not end } def "
    L"t: ( a: 1 b: 2 c: 3 d: 4 e: 5 f: 6 g: 7 h: 8 m: 9 n: 10 ) def "
    L"i: 0 def l: { i 6 < { ( a: i ) a: f ( a: i ) b: f t a: f t z: f ( ) a: f i: 1 += l } if } "
    L"def l",
    // The records fall back: a name bound to no dictionary, or a key that
    // is no symbol, at the last turn.
    L"d: ( a: 1 ) def k: a: def i: 0 def l: { i 4 < { d k hasKey d k hasKey { 'y' } if "
    L"i 2 == { k: \"a\" def } if i: 1 += l } if } def l",
    L"d: ( a: 1 ) def k: a: def i: 0 def l: { i 4 < { d k hasKey d k hasKey { 'y' } if "
    L"i 2 == { d: [ 1 ] def } if i: 1 += l } if } def l",
};

TEST_F(ScriptTest, KeysAskedForMatchSingleSteps) {
  for (const wchar_t *text : kKeysAskedFor)
    expectSameAsSingleSteps(manager, text);
}

// A name the manager's shared dictionary holds, hidden by a local while a
// record kept it (it is never kept again), then defined at the script's base
// by a compiled loop: the first "def" makes it in the script's own
// dictionary, as the token loop does, and the shared one keeps its value.
TEST_F(ScriptTest, UnkeptSharedNamesAreDefinedInTheScriptsOwnDictionary) {
  Symbol shared = Symbol::intern(L"shared");
  manager.globals().set(shared, Token(7.0f));
  expectSameAsSingleSteps(manager, L"i: 0 def f: { begin shared: swap def shared end } def "
                                   L"l: { i 6 < { shared pop i f pop shared: i def shared: 1 += "
                                   L"i: 1 += l } if } def l shared");
  const Token *kept = manager.globals().lookup(shared);
  ASSERT_TRUE(kept && kept->isNumber());
  EXPECT_EQ(kept->number(), 7.0f);
}

// Records (dictionaries) held by names: a literal key looked up in a name's
// record, kept or looked up as it runs, while keys before it are removed
// and put back (its place in the record moves), keys are added until the
// record becomes a table, the record goes on the dictionary stack (where
// its keys are names) and the name is bound to another record or to no
// record; fields holding numbers, records, procedures, text or nothing.
// Locals holding records, procedures and arrays another holder keeps, or
// holding their last reference, at the scope's end. Numbers computed on
// their way inserted under keys a record holds, keys it lacks or keys of no
// symbol, into no record, over records, procedures (one running), text and
// builtins, while the key's place moves, the record grows into a table or
// goes on the dictionary stack, and into a record whose last handle the
// insert drops. Records read out of a list among elements of other kinds,
// at its ends, the list rebound while they live on.
const wchar_t *const kRecordsHeldByNames[] = {
    L"d: ( a: 1 b: \"s\" c: ( x: 2 ) ) def f: { begin r: swap def r a: lookup r b: lookup "
    L"r c: lookup r zz: lookup r c: lookup x: lookup end } def i: 0 def "
    L"l: { i 12 < { d f d a: lookup d c: lookup d zz: lookup i 2 == { d a: removeKey pop } if "
    L"i 3 == { d a: { 'p' } insert } if i 4 == { d b: removeKey pop d b: -0 insert } if "
    L"i 5 == { d k1: 1 insert d k2: 2 insert d k3: 3 insert d k4: 4 insert } if "
    L"i 6 == { d begin a: 0 0 / def a b end } if i 7 == { d: 7 def } if "
    L"i 8 == { d: ( c: 1 b: 2 a: 3 ) def } if i 9 == { d: ( ) def } if "
    L"i 10 == { d: ( a: 1 0 / ) def d begin } if i: 1 += l } if } def l a d",
    L"y: 0 def e: ( y: 1 ) def i: 0 def l: { i 6 < { e y: lookup y e begin y e y: lookup "
    L"e y: i insert y e y: lookup end y e y: removeKey pop y e y: lookup i 3 == { e: 5 def } if "
    L"i 4 == { e: ( y: 'q' ) def } if i: 1 += l } if } def l",
    L"g: { begin p: swap def r: swap def r x: lookup p end } def s: ( x: 's' ) def "
    L"q: { 'q' } def i: 0 def l: { i 6 < { ( x: i ) { 'p' } g s q: load g eval s 3 array g pop "
    L"pop i 1 + array ( x: \"t\" ) \"u\" g pop s: ( x: i ) def i: 1 += l } if } def l s",
    L"h: { begin n: swap def r: swap def n 0 > { r n 1 - h } { r x: lookup } ifelse end } def "
    L"i: 0 def l: { i 3 < { ( x: i ) 300 h ( x: 1 ) dup 5 h i: 1 += l } if } def l",
    L"d: ( a: 1 b: 2 s: \"t\" p: { 'p' } r: ( x: 1 ) ) def x: 0 def i: 0 def "
    L"l: { i 10 < { d a: d a: lookup 1 + insert d b: d a: lookup 3 modulus insert "
    L"d s: i 2 * insert d p: x 0 0 / + insert d r: d b: lookup insert d new: i 1 + insert "
    L"( q: 1 ) q: i 2 + insert ( q: 1 ) z: i 2 + insert d 7 i 1 + insert 5 a: i 1 + insert "
    L"[ 1 ] a: i 1 + insert a: i 1 + insert i 1 + insert "
    L"i 2 == { d a: removeKey pop d a: 0 insert } if "
    L"i 3 == { d k1: 1 insert d k2: 2 insert d k3: 3 insert d k4: 4 insert d k5: 5 insert } "
    L"if i 4 == { d begin d b: a 1 + insert b a end pop pop } if i 5 == { d b: 'dup' load insert "
    L"} if "
    L"i 6 == { d b: 1 0 / neg insert d b: -0 1 * insert } if i 7 == { d: ( b: ( c: 1 ) ) def } "
    L"if i 8 == { d: 5 def } if i: 1 += l } if } def l d x",
    L"d: ( r: 0 ) def i: 0 def l: { i 5 < { d r: { d r: i 1 + insert 'in' } insert "
    L"d r: lookup eval d r: lookup i: 1 += l } if } def l d",
    // A key held by a name, kept or a local, looked up in the dictionary on
    // top: present or not, holding a record, a procedure or text, in a
    // record that others hold or that the look-up lets go, with no
    // dictionary or nothing below, the name bound anew to a number or to
    // a procedure, and the record on the dictionary stack.
    L"d: ( a: 1 p: { 'p' } s: \"t\" r: ( x: 2 ) ) def k: a: def i: 0 def "
    L"f: { begin m: swap def e: swap def e m lookup d m lookup ( a: 5 r: 6 ) m lookup "
    L"e m lookup pop end } def "
    L"l: { i 9 < { d k lookup d k lookup ( a: i ) k lookup [ 1 ] k lookup 7 k lookup "
    L"d i 3 modulus 0 == { a: } { r: } ifelse f d p: f eval d zz: f d s: f "
    L"i 2 == { k: p: def } if i 3 == { k: r: def } if i 4 == { k: 5 def } if "
    L"i 5 == { k: { k: } def } if i 6 == { k: s: def d begin d k lookup pop end } if "
    L"i 7 == { k: zz: def clearstack k lookup } if i: 1 += l } if } def l d",
    // A name read out of a record ("s kind: lookup lookup"), kept or a
    // local's, the key of a look-up into the dictionary on top: present or
    // not, into the same record, into one the look-up lets go, into no
    // dictionary or nothing, and fields holding no name.
    L"t: ( a: 1 b: ( c: 2 ) ) def r: ( k: a: n: 5 z: zz: s: \"a\" ) def i: 0 def "
    L"g: { begin q: swap def e: swap def e q k: lookup lookup e q z: lookup lookup end } def "
    L"l: { i 7 < { t r k: lookup lookup t r z: lookup lookup ( a: i ) r k: lookup lookup "
    L"r r k: lookup lookup 7 r k: lookup lookup t r n: lookup lookup t r s: lookup lookup "
    L"t r g i 2 == { r k: b: insert } if i 3 == { r: ( k: k: ) def } if i 4 == { t: 5 def } if "
    L"i 5 == { clearstack r k: lookup lookup } if i: 1 += l } if } def l r t",
    // Records read out of a list ("a i at", by kept names and by locals)
    // among elements of every other kind, over free slots and over ones
    // just let go; the list rebound while records read from it live on,
    // on the stack and in a local.
    L"rs: [ ( s: 1 ) ( s: 2 ) 3 \"t\" { 'p' } [ 4 ] ( ) ] def i: 0 def "
    L"f: { begin j: swap def a: swap def a j at a j at pop a: 0 def end } def "
    L"l: { i 7 < { rs i at rs i f \"s\" rs i at pop pop pop "
    L"i 2 == { rs: [ ( s: 5 ) ( ) 1 2 3 4 5 ] def } if i: 1 += l } if } def l rs",
    // A list of one record, its first element and its last, read in a
    // loop (so by its compiled record), the list rebound between reads.
    L"rs: [ ( s: 1 ) ] def i: 0 def n: 0 def "
    L"l: { n 6 < { rs i at s: lookup rs i at pop n 3 == { rs: [ ( s: 2 ) ] def } if "
    L"n: 1 += l } if } def l",
};

TEST_F(ScriptTest, RecordsHeldByNamesMatchSingleSteps) {
  for (const wchar_t *text : kRecordsHeldByNames) {
    // Whatever a local let go of at its end is given back once the scripts
    // are gone.
    const int64_t before = valueBytesInUse();
    expectSameAsSingleSteps(manager, text);
    EXPECT_EQ(valueBytesInUse(), before) << utf8(text);
  }
}

// Calls and their returns: "eval" of every kind of value, in the middle of
// a body and at its end, past the depth limit and with nothing to take; a
// procedure of one name held in a local, called in the middle and at the
// end, while the name is bound to a procedure, to another and to none; a
// callee that writes into its caller's body after the call, or calls a
// builtin, before its caller goes on.
const wchar_t *const kCallsAndReturns[] = {
    L"d: ( f: { 1 2 + } g: { 'g' } e: { } ) def i: 0 def l: { i 8 < { d f: lookup eval pop "
    L"d e: lookup eval d g: lookup eval pop [ 5 6 ] eval pop pop 3 'dup' eval pop pop 7 eval "
    L"pop \"s\" eval pop i 3 == { d f: { 'new' } insert } if i 5 == { d g: 4 insert } if "
    L"i: 1 += l } if } def l",
    L"n: 0 def t: { n 9 < { n: 1 += t: load eval } if } def t "
    L"m: 0 def u: { m 6 < { m: 1 += ( p: { u } ) p: lookup eval 'back' pop } if } def u "
    L"clearstack eval 'after'",
    L"r: { 1 pop r: load eval 0 pop } def r",
    L"before: { < } def s: { begin less: swap def 1 2 less 3 1 less less: load pop end } def "
    L"v: { 1 2 f } def t: { begin f: swap def v end } def i: 0 def l: { i 9 < { { before } s "
    L"{ before } t i 3 == { before: { > } def } if i 5 == { before: 7 def } if "
    L"i 6 == { before: { swap pop } def } if i: 1 += l } if } def l",
    // Bodies of one record that is no call (a literal, a name bound to a
    // number, later to a procedure), one written into while it is held.
    L"g: { 5 } def h: 3 def k: { h } def m: { begin f: swap def f f f: load pop end } def "
    L"i: 0 def l: { i 6 < { g: load m k: load m i 2 == { g: load 0 'w' put } if "
    L"i 4 == { h: { 9 } def } if i: 1 += l } if } def l",
    L"k: 0 def w: { c: load 2 k put } def c: { w 'a' 'b' pop pop } def "
    L"x: { a 0 k put k toString pop } def a: [ 0 ] def e: { x 'y' pop } def "
    L"l: { k 8 < { c e k: 1 += l } if } def l a",
    // A procedure of one name held in a local, called in the middle of a
    // body, at the end of one entered above its caller and at the end of
    // a frame: written into (then no longer one call), its callee
    // rebinding the name it calls, as a local of its caller's scope and
    // back; recursion through it, deep and then past the procedure
    // stack's limit.
    L"before: { < } def n: 0 def "
    L"g: { begin f: swap def 3 4 f 1 { 5 2 f } if 'a' n 2 == { f: load 0 'w' put } if 2 1 f end "
    L"} def h: { begin f: swap def 1 0 true: { f } { 'no' } ifelse 'b' 6 7 f end } def "
    L"l: { n 6 < { { before } g { before } h n 3 == { before: { before: { > } def < } def } if "
    L"n 4 == { before: { < } def } if n: 1 += l } if } def l "
    L"r: { begin f: swap def c: swap def c 0 > { c 1 - f: load f 'x' pop } if c end } def "
    L"300 { r } r clearstack q: { begin f: swap def f: load f 'x' end } def { q } q",
};

TEST_F(ScriptTest, CallsAndReturnsMatchSingleSteps) {
  for (const wchar_t *text : kCallsAndReturns)
    expectSameAsSingleSteps(manager, text);
}

// A call in last position inside a body entered above its caller (a loop
// called in the middle of a procedure) and inside one whose frame is made:
// back to that body, a loop's turn; to another procedure, which takes the
// frame; the name rebound while the loop runs to another procedure, to an
// empty one, to a number, and to one that writes into the loop's body; two
// procedures calling each other at their ends for many turns; budgets
// ending at the call.
const wchar_t *const kCallsInLastPositionAboveTheirCaller[] = {
    L"i: 0 def l: { i 12 < { i: 1 += l } if } def o: { l 'after' pop } def "
    L"j: 0 def m: { j 6 < { i: 0 def o j: 1 += m } if } def m l i j",
    L"vs: [ 0 { 'other' } { } 7 { body: load 0 9 put 'w' } ] def j: 0 def n: 0 def "
    L"body: { 0 pop n: 1 += n 3 == { j 0 > { l: vs j at def } if } if n 6 < { l } if } def "
    L"o: { n: 0 def l: body: load def l 'after' } def "
    L"m: { j 5 < { o j: 1 += m } if } def m n j body: load",
    L"c: 0 def a: { c 0 > { c: 1 -= b } if } def b: { c 0 > { c: 1 -= a } { 'b' } ifelse } def "
    L"x: { a 'x' } def y: { c: 2000 def x c: 3 def 0 { x } if 'y' } def y y",
};

TEST_F(ScriptTest, CallsInLastPositionAboveTheirCallerMatchSingleSteps) {
  for (const wchar_t *text : kCallsInLastPositionAboveTheirCaller)
    expectSameAsSingleSteps(manager, text);
}

// A scope of locals closed by its procedure's last token, which goes on into
// the frame's end: the procedure called in the middle of a body, last in
// one (its frame taken over), from a conditional's body and by "eval";
// locals holding values to let go (an array, a string, a record made there
// or passed in, a procedure, the running procedure itself once the host has
// rebound its name); the scope made a dictionary by the host while it runs, a store
// below it from the host, a dictionary the script pushed closed by that
// "end" in its place, and an "end" with nothing of the script's to close;
// an error inside the scope; recursion, deep and then past the procedure
// stack's limit.
const wchar_t *const kScopesClosedByTheirBodysLastToken[] = {
    L"a: 'ga' def f: { begin b: swap def a: swap def a b < { a } { b } ifelse end } def "
    L"g: { begin x: swap def x 2 * end } def t: { i 2 f } def i: 0 def "
    L"l: { i 6 < { i 3 f pop i g pop 1 { i 1 f } if pop { 5 g } eval pop t pop "
    L"i 0 0 / f pop i: 1 += l } if } def l a",
    L"r: { 5 } def d: ( k: 1 ) def "
    L"h: { begin e: swap def a: 3 array def s: \"x\" \"y\" concat def c: ( k: 2 ) def "
    L"p: { 1 } def a 0 s put e k: lookup c k: lookup + end } def "
    L"q: { begin me: q: load def q: r: load storeBelow i end } def i: 0 def "
    L"l: { i 6 < { d h pop i 3 == { q: { begin me: q: load def q: r: load storeBelow i end } def "
    L"} "
    L"if q pop i: 1 += l } if } def l q",
    L"x: 1 def o: ( x: 'o' ) def "
    L"m: { begin x: swap def i 2 == { touchTop } if i 3 == { y: 7 storeBelow } if x end } def "
    L"p: { begin x: swap def o begin x end } def e: { end } def i: 0 def "
    L"l: { i 6 < { i m pop i p pop end i 4 == { e } if i: 1 += l } if } def l x y",
    L"f: { begin x: swap def x 1 + end } def i: 0 def "
    L"l: { i 4 < { [ 1 'q' \"s\" -0 ] i at f pop i: 1 += l } if } def l",
    L"r: { begin n: swap def n 0 > { n 1 - r 1 + } { 0 } ifelse end } def 300 r "
    L"s: { begin n: swap def n 1 + s end } def 1 s",
};

// The builtins through which the scripts above act as the host would: one
// makes the top scope a dictionary, one stores below the top.
void registerHostBuiltins(ScriptManager &manager) {
  registerBuiltin(manager.builtins(), L"touchTop",
                  [](Interpreter *in, int *) { in->topDictionary(); });
  registerBuiltin(manager.builtins(), L"storeBelow", [](Interpreter *in, int *) {
    Token value = in->pop();
    Token name = in->pop();
    in->dictionaryAt(1)->set(name.symbol(), value);
  });
}

TEST_F(ScriptTest, ScopesClosedByTheirBodysLastTokenMatchSingleSteps) {
  registerHostBuiltins(manager);
  for (const wchar_t *text : kScopesClosedByTheirBodysLastToken)
    expectSameAsSingleSteps(manager, text);
}

// Bodies entered from a record that is not their caller's last (a
// conditional's, a call's, "eval"'s): "return" in the middle of one and as
// its last token, at one to four bodies deep; recursion through them past
// the procedure stack's first size and back; a body that writes over itself
// or its caller, or rebinds the procedure running it, or calls a builtin;
// puts into arrays of data, one of them over a procedure that has run;
// empty bodies and procedures entered from the middle and at the end.
std::vector<std::wstring> returnsFromBodiesInsideBodies() {
  std::vector<std::wstring> cases;
  for (int depth = 1; depth <= 4; ++depth) {
    for (bool last : {false, true}) {
      std::wstring body = last ? L"'r' return" : L"'r' return 'no'";
      for (int d = depth; d >= 1; --d)
        body = L"1 { " + std::to_wstring(d) + L" pop " + body + L" } if 'a" + std::to_wstring(d) +
               L"'";
      cases.push_back(L"i: 0 def f: { " + body +
                      L" 'f' } def l: { i 5 < { f i: 1 += l } if } def l");
    }
  }
  const wchar_t *more[] = {
      L"g: { begin n: swap def n 0 > { n 1 - g n 3 == { 'ret' return 'no' } if 'up' } if 'x' end } "
      L"def 6 g 1 g",
      L"d: { begin n: swap def n 0 > { n 1 - d } { 'bottom' } ifelse n 7 modulus pop end } def "
      L"100 d 40 d",
      L"e: { { 'a' return 'b' } eval 'c' { 'd' return } eval 'e' } def i: 0 def "
      L"l: { i 4 < { e i: 1 += l } if } def l",
      L"i: 0 def c: { 1 { c: load 1 'x' put 'in' } if 'after' } def "
      L"l: { i 4 < { c pop pop i: 1 += l } if } def l",
      L"i: 0 def w: { 1 { v: load 0 i put 'w' } if 'w2' } def v: { 0 w 'v' } def "
      L"l: { i 4 < { v i: 1 += l } if } def l",
      L"i: 0 def p: { 1 { p: { 'new' } def 'in' } if 'after' } def "
      L"l: { i 4 < { p p: { 1 { p: 0 def 'in2' } if 'after2' } def i: 1 += l } if } def l",
      L"i: 0 def a: [ 0 0 ] def b: [ 0 ] def g: { 1 { 'g' } if 'g2' } def l: { i 6 < { 1 { "
      L"a 0 i put b 0 g: load put x: i def a 1 x put b 0 at eval pop pop } if i: 1 += l } if } "
      L"def l a",
      L"i: 0 def z: { } def f: { dup 2 < { } { dup 1 - f swap 2 - f + z } ifelse } def "
      L"h: { 1 { i 2 modulus 0 == { } { z } ifelse } if 'h' 0 { } { } ifelse 'h2' } def "
      L"l: { i 4 < { i 5 + f h i: 1 += l } if } def l",
      L"i: 0 def f: { 1 { i 2 / floor 3 array size } if 'after' } def "
      L"l: { i 5 < { f i: 1 += l } if } def l",
  };
  for (const wchar_t *text : more)
    cases.push_back(text);
  return cases;
}

TEST_F(ScriptTest, ReturnsFromBodiesInsideBodiesMatchSingleSteps) {
  for (const std::wstring &text : returnsFromBodiesInsideBodies())
    expectSameAsSingleSteps(manager, text.c_str());
  // What the token loop gives, for one of them: "return" in the middle
  // ends the innermost body, as its last token the one that ran it.
  EXPECT_EQ(eval(L"f: { 1 { 1 { 'r' return 'no' } if 'a2' } if 'a1' 'f' } def f f pop pop"),
            "'r' 'a2' 'a1' 'f' 'r' 'a2'");
  EXPECT_EQ(eval(L"f: { 1 { 1 { 'r' return } if 'a2' } if 'a1' 'f' } def f f pop pop pop"),
            "'r' 'a1' 'f'");
}

// "a k b i at put" of names looked up as they run, one element copied from
// one array into another: every kind of element, over every kind, at whole,
// fractional, negative, NaN, infinite and out-of-range indices and at
// indices that are no numbers; names bound to procedures (which run), to
// strings and records, or to nothing yet; one array copied within itself,
// its only element over itself, and an array into itself; a data handle
// onto the running procedure's own body and an element that is compiled
// code; names rebound and a dictionary pushed while the loop runs; the
// operand stack growing under the record. The array copied into may be a
// global whose binding is kept: rebound to another array, to a procedure
// (which runs), hidden by a local and by a dictionary pushed, and its
// source a record. "a k v put" of a value held by a name: values of every
// kind (a procedure runs, text goes by the tokens), into a kept array and
// a local one, at every kind of index, the names found in a dictionary
// pushed, the array rebound to other kinds; and its index a kept global's,
// rebound to other values and found in a dictionary pushed.
const wchar_t *const kElementsCopiedBetweenArrays[] = {
    L"n: 0 0 / def big: 99999999999 99999999999 * def "
    L"src: [ 1 -0 'q' \"s\" ( x: 1 ) [ 2 ] { 3 } 2.5 0 big ] def src 8 n put "
    L"idx: [ 0 -0 0.5 1.5 2 -1 9 10 big 'q' 0 ] def idx 10 n put "
    L"cp: { begin i: swap def k: swap def b: swap def a: swap def a k b i at put end } def "
    L"dst: 10 array def j: 0 def "
    L"l: { j 11 < { m: 0 def in: { m 11 < { dst idx j at src idx m at cp m: 1 += in } if } def "
    L"in j: 1 += l } if } def l dst",
    L"p: { 'ran' } def d: ( x: 2 ) def "
    L"f: { begin a: swap def k: swap def b: swap def i: 1 def "
    L"r: { i 5 < { a k b i at put i 2 == { k: p: load def } if i 3 == { b: \"text\" def } if "
    L"i: 1 += r } if } def r end } def "
    L"[ 0 1 2 ] 0 [ 4 5 6 7 8 ] f \"str\" 1 [ 1 2 3 4 5 ] f d 0 [ 1 2 3 4 5 ] f "
    L"p: load 0 [ 1 2 3 4 5 ] f [ 0 ] 0 p: load f",
    L"f: { begin a: swap def k: 0 def i: 1 def "
    L"r: { k 4 < { a k a i at put a i a k at put k: 1 += i: 1 += r } if } def r a "
    L"o: [ [ 1 ] ] def z: 0 def o z o z at put o "
    L"s: 2 array def t: [ 0 ] def t 0 s put s 1 t z at put s 0 s 1 at put s size end } def "
    L"[ 1 ( y: 2 ) \"s\" [ 3 ] 5 ] f",
    L"pq: { 1 pop } def pq pq pq src: [ 2 2 2 2 ] def "
    L"l: { k 4 < { self z src k at put dst k src k at put k: 1 += l } if } def "
    L"g: { begin self: l: load literalMode def dst: [ pq: load 0 pq: load ] def z: 1 def "
    L"k: 0 def self z 4 put l k dst end } def g g g g l: load",
    L"a: [ 0 0 0 ] def b: [ 1 2 3 ] def k: 0 def i: 2 def e: ( zz: [ 9 9 9 ] ) def "
    L"u: { begin j: 0 def "
    L"r: { j 8 < { zz k yy i at put j 2 == { zz: a def yy: b def } if "
    L"j 4 == { e begin } if j 6 == { end k: 2 def } if j: 1 += r } if } def r zz end } def "
    L"u a e zz: lookup",
    L"f: { begin a: 3 array def b: [ 4 5 6 ] def j: 0 def k: 0 def i: 2 def "
    L"r: { j 60 < { j a k b i at put k: j 3 modulus def i: 2 k - def j: 1 += r } if } def "
    L"r a end } def f count",
    L"ga: 4 array def gb: [ 1 -0 'q' 2.5 [ 3 ] ] def n: 0 0 / def "
    L"ks: [ 0 1 3 2 -0 n 9 -1 1.5 'q' 0 2 ] def is: [ 0 1 2 3 4 0 n 7 0 -1 'q' 0.5 ] def "
    L"f: { begin k: swap def i: swap def ga k gb i at put end } def "
    L"h: { begin ga: 2 array def f ga end } def "
    L"j: 0 def l: { j 24 < { is j 12 modulus at ks j 12 modulus at f "
    L"j 13 == { is 0 at ks 0 at h } if j 14 == { ( ga: [ 7 7 ] ) begin 1 0 f ga end } if "
    L"j 15 == { ga: 5 array def } if j 18 == { ga: { 'ran' } def } if "
    L"j 21 == { gb: ( x: 1 ) def } if j: 1 += l } if } def l ga",
    L"n: 0 0 / def ga: 6 array def d: ( ga: [ 0 0 ] v: 'dv' ) def "
    L"vs: [ 1 -0 n 1 0 / 'w' ( x: 1 ) [ 2 ] \"s\" { 3 } 2.5 7 8 ] def "
    L"ks: [ 0 1 2 3 4 5 1.5 -1 4 n 'q' 0 6 ] def "
    L"f: { begin v: swap def k: swap def ga k v put la: 6 array def la k v put "
    L"j 13 == { d begin ga k v put end } if j 14 == { v: la def ga k v put } if la end } def "
    L"j: 0 def l: { j 20 < { ks j 13 modulus at vs j 13 modulus at f "
    L"j 15 == { ga: ( x: 1 ) def } if j 16 == { ga: \"str\" def } if "
    L"j 17 == { ga: { 'ran' } def } if j 18 == { ga: 3 array def } if j: 1 += l } if } def "
    L"l ga",
    L"gk: 2 def ga: 4 array def vs: [ 1 'w' ( x: 1 ) { 3 } \"s\" -0 ] def "
    L"f: { begin v: swap def ga gk v put end } def "
    L"j: 0 def l: { j 12 < { vs j 6 modulus at f j 7 == { gk: 9 def } if j 8 == { gk: 1 def } if "
    L"j 9 == { gk: 'q' def } if j 10 == { ( gk: 0 ) begin 5 f end } if j: 1 += l } if } def "
    L"l ga",
};

TEST_F(ScriptTest, ElementsCopiedBetweenArraysMatchSingleSteps) {
  for (const wchar_t *text : kElementsCopiedBetweenArrays)
    expectSameAsSingleSteps(manager, text);
}

// One procedure run by two interpreters in turn: each resolves its names in
// its own dictionaries, so the compiled form of one must not serve the other.
TEST_F(ScriptTest, SharedProcedureRunsInTurns) {
  Array walk = code(L"i 30 < { s: s i + step * def i: 1 += walk } if");
  walk.append(Token()); // a trailing error token: reported, then the frame ends
  manager.globals().set(Symbol::intern(L"walk"), Token(walk, true));
  auto runPair = [&](bool budgeted) {
    Interpreter *a = manager.spawn(code(L"step: 1 def i: 0 def s: 0 def walk s"));
    Interpreter *b = manager.spawn(code(L"step: 3 def i: 0 def s: 0 def walk s"));
    std::string counts;
    Diagnostics on;
    // A turn of each that has not finished, until both have.
    auto turn = [&](Interpreter *) {
      unsigned int spent = 0;
      for (Interpreter *in : {a, b})
        if (!in->isFinished()) {
          const unsigned int count = budgeted ? in->run(3, 0) : runBySteps(in, 3);
          counts += std::to_string(count) + ' ';
          spent += count;
        }
      return spent;
    };
    std::string printed = captureOutput([&] {
      runToEnd(a, turn);
      runToEnd(b, turn);
    });
    return counts + "| " + stack(a) + " | " + stack(b) + " | " + printed;
  };
  std::string stepped = runPair(false);
  EXPECT_EQ(runPair(true), stepped);
  EXPECT_NE(stepped.find("435"), std::string::npos); // 3 * (0 + ... + 29)
  // The error token was compiled (the one op no script's text makes).
  EXPECT_TRUE(compiledOps(walk.body())[CODE_TOKEN]);
}

// The ops the compiled forms of a body and of the bodies among its tokens
// hold, at any depth (a script's procedures are its tokens, or inside them).
void addCompiledOps(const ArrayBody *body, std::bitset<CODE_OP_COUNT> &ops,
                    std::vector<const ArrayBody *> &seen) {
  if (std::find(seen.begin(), seen.end(), body) != seen.end())
    return;
  seen.push_back(body);
  ops |= compiledOps(body);
  for (uint32_t i = 0; i < body->count; ++i)
    if (body->elements[i].isArray())
      addCompiledOps(body->elements[i].array().body(), ops, seen);
}

// The ops a script's bodies are compiled into when it runs by a frame's
// budget (one of those it is compared at), read after every run: a body's
// form may be made anew from one run to the next. (Every budget compared
// makes forms of the same ops from these scripts; this one reads them at
// a tenth of the cost of all.)
std::bitset<CODE_OP_COUNT> opsCompiledFrom(ScriptManager &manager, const wchar_t *text) {
  std::bitset<CODE_OP_COUNT> ops;
  std::vector<const ArrayBody *> seen;
  Array script = code(text);
  runAll(manager.spawn(script), [&](Interpreter *in) {
    unsigned int count = in->run(20, 0);
    seen.clear();
    addCompiledOps(script.body(), ops, seen);
    return count;
  });
  manager.removeFinished();
  return ops;
}

// Every op of the compiled records is made from at least one script that the
// tests above run by budgets and by single steps, so that a fault in its code
// (or a table sending it to another op's code) shows as a difference there.
// A new op needs such a script; the ops no script can be compiled into are
// listed with the reason.
TEST_F(ScriptTest, EveryOpIsCompiledFromAScriptComparedWithSingleSteps) {
  const char *names[] = {
#define QUIP_CODE_OP(name, labels, chain, under) "CODE_" #name,
#include "quip/CodeOps.def"
  };
  static_assert(std::size(names) == CODE_OP_COUNT);
  // The ops no script compared can be compiled into, and why.
  const std::map<CodeOp, const char *> neverCompiled = {
      // Only an error token is compiled into it, and script text has none
      // inside a procedure (a token that fails fails the procedure): a
      // value file's can (SharedProcedureRunsInTurns compares one).
      {CODE_TOKEN, "an error token"},
  };
  registerHostBuiltins(manager);
  std::vector<std::wstring> scripts = returnsFromBodiesInsideBodies();
  for (const std::wstring &text : comparisonsOfEveryShape())
    scripts.push_back(text);
  const std::span<const wchar_t *const> tables[] = {kCompiledProcedures,
                                                    kBodiesEnteredAboveTheirCaller,
                                                    kNamesComparedBeforeABodyAboveTheirCaller,
                                                    kTruthsReturnedToAConditional,
                                                    kBodiesOfOneRecord,
                                                    kSwapsMeetingTheOpAfterThem,
                                                    kTruthsOnTheirWay,
                                                    kComparisonsOfNamesChoosingABody,
                                                    kNamesLookedUpAsTheyRun,
                                                    kNumbersDefinedStraightIntoNewLocals,
                                                    kTextAndKeyRecords,
                                                    kKeysAskedFor,
                                                    kRecordsHeldByNames,
                                                    kCallsAndReturns,
                                                    kCallsInLastPositionAboveTheirCaller,
                                                    kScopesClosedByTheirBodysLastToken,
                                                    kElementsCopiedBetweenArrays};
  for (std::span<const wchar_t *const> table : tables)
    scripts.insert(scripts.end(), table.begin(), table.end());
  std::bitset<CODE_OP_COUNT> compiled;
  for (const std::wstring &text : scripts)
    compiled |= opsCompiledFrom(manager, text.c_str());
  for (int op = 0; op < CODE_OP_COUNT; ++op) {
    auto exception = neverCompiled.find(CodeOp(op));
    if (exception != neverCompiled.end())
      EXPECT_FALSE(compiled[op]) << names[op] << " is compiled, though listed as made only from "
                                 << exception->second;
    else
      EXPECT_TRUE(compiled[op]) << names[op]
                                << " is compiled from no script compared with single steps";
  }
}

} // namespace
