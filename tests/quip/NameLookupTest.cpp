// Name look-up follows the dictionary stack exactly at any depth of it: a
// local hides what is below it until its "end", a store into a dictionary
// below the top and a builtin rebound are seen at once, each level of a
// recursion keeps its own locals, in procedures run token by token and in the
// compiled ones alike (each body below runs several times, so it is compiled).

#include "support/QuipTestSupport.h"

#include <string>

using namespace quip;
using quiptest::ScriptTest;

namespace {

class NameLookup : public ScriptTest, public testing::WithParamInterface<int> {
protected:
  void SetUp() override {
    manager.globals().set(Symbol::intern(L"x"), Token(1.0f));
    // Freezes the top dictionary: "def" of a name it lacks goes below it.
    registerBuiltin(manager.builtins(), L"freezeTop",
                    [](Interpreter *in, int *) { in->topDictionary()->freeze(); });
    // name value -> ; stores into the dictionary just below the top, from
    // outside the script (as the host may).
    registerBuiltin(manager.builtins(), L"storeBelow", [](Interpreter *in, int *) {
      Token value = in->pop();
      Token name = in->pop();
      in->dictionaryAt(1)->set(name.symbol(), value);
    });
  }

  // Runs body three times, each time with as many dictionaries pushed above
  // the script's own as the test's depth: a procedure recursing that deep,
  // each level with a local of its own. Gives the final stack.
  std::string atDepth(const std::wstring &definitions, const std::wstring &body) {
    std::wstring text = definitions + L" body: { " + body +
                        L" } def "
                        L"down: { begin level: swap def level 0 > { level 1 - down } { body } "
                        L"ifelse end } def ";
    for (int run = 0; run < 3; ++run)
      text += std::to_wstring(GetParam()) + L" down ";
    return eval(text.c_str());
  }

  static std::string thrice(const std::string &once) { return once + " " + once + " " + once; }
};

TEST_P(NameLookup, LocalHidesUntilItsEnd) {
  // p sees whatever x is where it runs; q is run (and compiled) first while
  // x is the global one.
  EXPECT_EQ(atDepth(L"p: { x } def q: { x x + } def q q q pop pop pop",
                    L"x p q begin x: 2 def x p q begin x p q end x: 3 def x p end x p q"),
            thrice("1 1 2 2 2 4 2 2 4 3 3 1 1 2"));
  // The same name local at every level of a recursion: each level sees its
  // own, also after a deeper one has gone.
  EXPECT_EQ(atDepth(L"sum: { begin n: swap def n 0 == { 0 } { n 1 - sum n + } ifelse end } def",
                    L"40 sum level"),
            thrice("820 0"));
  // A callee sees its caller's local, then its own hides it, until its end.
  EXPECT_EQ(atDepth(L"inner: { v begin v: 9 def v end v } def "
                    L"outer: { begin v: 7 def inner end } def",
                    L"outer"),
            thrice("7 9 7"));
}

TEST_P(NameLookup, StoresBelowTheTopAreSeenAtOnce) {
  // "def" into the dictionary below a frozen top: the new local hides the
  // global at once, and outlives the top's "end".
  EXPECT_EQ(atDepth(L"p: { x } def", L"begin freezeTop x x: 5 def x p end x p"),
            thrice("1 5 5 5 5"));
  // A store from outside into the dictionary below the top, then one over
  // it by the script.
  EXPECT_EQ(atDepth(L"p: { x } def", L"begin x: 2 def x p x: 4 storeBelow x p end x p x: 1 +="),
            thrice("2 2 2 2 4 4"));
}

TEST_P(NameLookup, ReboundBuiltinsAreSeenAtOnce) {
  // "+" rebound in a local dictionary, then in place in the same one, and
  // the builtin back at its "end"; p is compiled with the builtin first.
  EXPECT_EQ(atDepth(L"p: { 3 4 + } def p p p pop pop pop",
                    L"1 2 + p begin +: { pop pop 42 } def 1 2 + p +: -: load def 1 2 + p end 1 2 + "
                    L"p"),
            thrice("3 7 42 42 -1 -1 3 7"));
  // A name rebound from a builtin to a number and back.
  EXPECT_EQ(atDepth(L"p: { 5 2 min } def", L"p begin min: 8 def p min: max: load def p end p"),
            thrice("2 5 2 8 5 2"));
}

TEST_P(NameLookup, ManyLocalsHideAndComeBack) {
  // Hundreds of locals in one scope (more than the name table first holds,
  // and more than a block of locals), a scope above hiding half of them,
  // and a global among them: each "end" brings back exactly what was seen.
  EXPECT_EQ(atDepth(L"v3: 7 def mk: { toString \"v\" swap concat stringToSymbol } def "
                    L"deflocals: { 1 index 0 > { swap 1 - swap 1 index mk 2 index 2 index + def "
                    L"deflocals } { pop pop } ifelse } def",
                    L"v3 begin 600 1000 deflocals v3 v599 begin 300 2000 deflocals v3 v599 v299 "
                    L"end v3 v299 end v3"),
            thrice("7 1003 1599 2003 1599 2299 1003 1299 7"));
}

TEST_P(NameLookup, LocalsHidingLocalsComeBackWhateverHappensBetween) {
  // A local hiding a local of the same name, and each level of a recursion
  // hiding the one below, while the scope on top or the one below it is
  // made a dictionary, or the whole table is made anew: each "end" brings
  // back exactly what was seen.
  registerBuiltin(manager.builtins(), L"touchTop",
                  [](Interpreter *in, int *) { in->topDictionary(); });
  registerBuiltin(manager.builtins(), L"touchBelow",
                  [](Interpreter *in, int *) { in->dictionaryAt(1); });
  registerBuiltin(manager.builtins(), L"renewAll", [](Interpreter *, int *) { bindingsChanged(); });
  for (const wchar_t *between : {L"", L"touchTop", L"touchBelow", L"renewAll"}) {
    std::wstring touch(between);
    EXPECT_EQ(
        atDepth(L"p: { x } def sum: { begin n: swap def n 0 == { " + touch +
                    L" 0 } { n 1 - sum n + } ifelse end } def",
                L"begin x: 2 def begin x: 3 def " + touch + L" x p end x p end x p 20 sum level"),
        thrice("3 3 2 2 1 1 210 0"))
        << "with " << std::string(touch.begin(), touch.end());
  }
}

TEST_P(NameLookup, LocalsComeBackAfterTheNameTableMoves) {
  // Each level of walk takes locals hiding a global (y), its caller's (x,
  // y, w) or nothing (w at the first level, z); the deepest one makes
  // hundreds of names never seen before, in scopes of its own, so the name
  // table grows and is swept while every level's locals are live. Each
  // level then reads its own, and each "end" brings back what its locals
  // hid: w is bound nowhere after the first level's (an undefined name
  // pushes nothing).
  EXPECT_EQ(atDepth(L"y: 5 def c: 0 def "
                    L"mk: { toString \"fresh\" swap concat stringToSymbol } def "
                    L"fresh: { 1 index 0 > { swap 1 - swap 1 index 1 index + mk 0 def fresh } "
                    L"{ pop pop } ifelse } def "
                    L"many: { begin 300 c fresh end c: 300 += begin 300 c fresh z: 4 def end "
                    L"c: 300 += } def "
                    L"walk: { begin x: swap def w: x def y: x 100 * def "
                    L"x 0 > { x 1 - walk x y } { many x y begin z: y def z end } ifelse end } def",
                    L"3 walk y x w"),
            thrice("0 0 0 1 100 2 200 3 300 5 1"));
}

TEST_P(NameLookup, ComputedLocalsFindTheirNamesWhereverTheTableHasThem) {
  // One "def" of a computed number makes locals of names given to it (a
  // name new here, one hiding a global, then a builtin, then taken again in
  // the same scope), before and after the name table grows: each reads back
  // what it took, and after the end what it hid shows again.
  EXPECT_EQ(atDepth(L"y: 5 def c: 0 def "
                    L"mk: { toString \"fresh\" swap concat stringToSymbol } def "
                    L"fresh: { 1 index 0 > { swap 1 - swap 1 index 1 index + mk 0 def fresh } "
                    L"{ pop pop } ifelse } def "
                    L"s: { begin n: swap def nm: swap def nm n 1 + def nm load "
                    L"nm n 2 * def nm load end } def "
                    L"all: { w: 1 s y: 2 s dup: 3 s y 7 dup } def",
                    L"all begin 300 c fresh end c: 300 += all"),
            thrice("2 2 3 4 4 6 5 7 7 2 2 3 4 4 6 5 7 7"));
}

TEST_P(NameLookup, LocalsTakenAndMadeKeepTheirNamesThroughMovesAndStores) {
  // A scope taking two locals, then making one of a field of a record it
  // took and one of a remainder, two of them hiding globals: the name table
  // grows and is swept while they live, then a store from outside makes the
  // scope a dictionary by their names, over one of them. Each reads back
  // its own value under its own name, twice a run, and the globals show
  // again after each end.
  EXPECT_EQ(atDepth(L"sa: 'g' def ka: 'h' def c: 0 def "
                    L"mk: { toString \"kept\" swap concat stringToSymbol } def "
                    L"fresh: { 1 index 0 > { swap 1 - swap 1 index 1 index + mk 0 def fresh } "
                    L"{ pop pop } ifelse } def "
                    L"many: { begin 300 c fresh end c: 300 += } def "
                    L"q: { begin b: swap def a: swap def sa: a score: lookup def "
                    L"ka: sa 1000 modulus def many begin t: 1 def ka: b 2 * storeBelow t end "
                    L"b sa ka a score: lookup end } def",
                    L"( score: 2500 ) 7 q ( score: 1999 ) 8 q sa ka"),
            thrice("1 7 2500 14 2500 1 8 1999 16 1999 'g' 'h'"));
}

TEST_P(NameLookup, LocalsTakenFromTheStackHoldWhatTheyTook) {
  // A scope's locals taken from the stack at its start, holding values with
  // references (a string, an array, a dictionary) and one hiding a global
  // that a compiled procedure keeps (x): each reads back what it took, the
  // procedure sees the local, and after the end the values live on where
  // they came from and the global shows again.
  EXPECT_EQ(atDepth(L"p: { x } def p p p pop pop pop arr: [ 4 5 ] def dict: ( k: 6 ) def "
                    L"take: { begin x: swap def s: swap def a: swap def d: swap def "
                    L"x p s stringLength a 0 at d k: lookup end } def",
                    L"dict arr \"str\" 9 take x arr 1 at dict k: lookup"),
            thrice("9 9 3 4 6 1 5 6"));
  // The same with the kept global's local after another, and one after it:
  // the scope's first locals are taken before the one that hides it.
  EXPECT_EQ(atDepth(L"p: { x } def p p p pop pop pop arr: [ 4 5 ] def "
                    L"take: { begin s: swap def x: swap def a: swap def "
                    L"x p s stringLength a 1 at end } def",
                    L"arr 9 \"str\" take x arr 0 at"),
            thrice("9 9 3 5 1 4"));
  // A scope whose first local is taken where its record found it and whose
  // second names a global that a procedure compiled since keeps (b): the
  // quick taking stops there and the rest are taken one by one, each from
  // its own place on the stack.
  EXPECT_EQ(atDepth(L"p: { begin a: swap def b: swap def c: swap def a b - c * end } def "
                    L"1 2 3 p 1 2 3 p 1 2 3 p 1 2 3 p pop pop pop pop "
                    L"b: 10 def q: { b 1 + } def q q q pop pop pop",
                    L"4 5 7 p q b"),
            thrice("8 11 10"));
}

TEST_P(NameLookup, LocalsHoldingTheirOwnValuesLetThemGoAtTheEnd) {
  // Locals made in the scope, two of them holding strings no one else
  // holds, with a plain one and an array the body shares between them: each
  // reads back what it holds, and the "end" lets go of each (the run under
  // the sanitizers finds any value kept or let go twice).
  EXPECT_EQ(atDepth(L"mk: { begin a: \"ab\" \"cd\" concat def n: 5 def "
                    L"b: a \"ef\" concat def c: [ 1 2 ] def b stringLength a stringLength n c "
                    L"size end } def mk mk mk clearstack",
                    L"mk"),
            thrice("6 4 5 2"));
}

TEST_P(NameLookup, WholeScopesOfLocalsComeAndGo) {
  // A scope taking as many locals as one record takes and one more, two of
  // them hiding globals, then making a local of a computed number that
  // hides a global and one holding a string no one else holds: each reads
  // back what it took, in order, and after the end what each hid shows
  // again, at every call. The globals are read by "load", which keeps no
  // binding, so the scope's locals are taken with no test of their own from
  // the second call on. A scope of one local hiding a global that a compiled
  // procedure keeps, around it.
  std::wstring binds, reads, pushes;
  std::string taken;
  for (int i = 17; i >= 1; --i) {
    std::wstring name = i == 5 ? L"g5" : i == 12 ? L"g12" : L"n" + std::to_wstring(i);
    binds += name + L": swap def ";
    reads = name + L" " + reads;
  }
  for (int i = 1; i <= 17; ++i) {
    pushes += std::to_wstring(i) + L" ";
    taken += std::to_string(i) + " ";
  }
  std::wstring globals = L"g5: load g12: load t: load ";
  EXPECT_EQ(atDepth(L"p: { x } def p p p clearstack g5: 50 def g12: 120 def t: 100 def "
                    L"one: { begin x: swap def x p end } def "
                    L"all: { begin " +
                        binds + L"t: n3 n4 + def s: \"ab\" \"cd\" concat def " + reads +
                        L"t s stringLength end } def " + pushes + L"all " + pushes +
                        L"all 2 one clearstack",
                    pushes + L"all " + globals + L"3 one p " + pushes + L"all " + globals),
            thrice(taken + "7 4 50 120 100 3 3 1 " + taken + "7 4 50 120 100"));
}

TEST_P(NameLookup, ADictionaryPushedAgainAboveALocalBindsBelowItToo) {
  // The host pushes the dictionary below a scope of locals again, above it:
  // a name defined into it is bound above the local and also below it, so
  // after the top's "end" the local shows, and after the local's own "end"
  // the dictionary's value does, not what the local hid when it was taken.
  // p is compiled first, keeping the global x.
  registerBuiltin(manager.builtins(), L"pushAgain",
                  [](Interpreter *in, int *) { in->pushDictionary(*in->dictionaryAt(1)); });
  EXPECT_EQ(atDepth(L"p: { x } def p p p pop pop pop",
                    L"begin x: 2 def x p pushAgain x: 9 def x p end x p end x p"),
            thrice("2 2 9 9 2 2 9 9"));
  // Two locals of the name, one hiding the other, and the one below given
  // a new value through its scope pushed again: each "end" shows the next.
  EXPECT_EQ(atDepth(L"p: { x } def p p p pop pop pop",
                    L"begin x: 2 def begin x: 3 def pushAgain x: 9 def end x p end x p end x p"),
            thrice("3 3 9 9 1 1"));
}

TEST_P(NameLookup, DefinitionsGoToWhateverIsTheTop) {
  // r and s are compiled while the script's own dictionary is the top and
  // holds y; run deeper, they define y in the top there, and the script's
  // own y is left as it was.
  EXPECT_EQ(atDepth(L"y: 5 def r: { y: 6 def } def s: { y: 2 5 + def } def r r r s s s y: 5 def",
                    L"y r y s y begin r y end y"),
            thrice("5 6 7 6 7"));
}

TEST_P(NameLookup, BudgetedRunsMatchSingleSteps) {
  // Locals defined, read, rebound and dropped at every level, run in
  // budgeted runs and in single steps: the two stacks agree.
  std::wstring text = L"f: { begin n: swap def n 0 > { n 1 - f n + x: n def x } { 0 } ifelse "
                      L"end } def ";
  for (int run = 0; run < 4; ++run)
    text += std::to_wstring(GetParam() + run) + L" f ";
  Array code = translate(String(text.c_str()), String(L"test"));
  Interpreter *stepped = manager.spawn(code);
  quiptest::runToEnd(stepped, [](Interpreter *in) { return quiptest::runBySteps(in, 7); });
  for (unsigned int budget : {1u, 7u, 20u, 1000u}) {
    Interpreter *run = manager.spawn(translate(String(text.c_str()), String(L"test")));
    quiptest::runToEnd(run, [&](Interpreter *in) { return in->run(budget, 0); });
    EXPECT_EQ(stack(run), stack(stepped)) << "budget " << budget;
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, NameLookup, testing::Values(0, 1, 3, 40, 300));

TEST_F(ScriptTest, LocalDefinitionsAfterTheirScopeEndedGoToTheTop) {
  // g ends the scope its caller began: the "def" of a computed number that
  // was to make a local there finds the script's own dictionary on top and
  // stores there, a new name and then one it holds, at every call.
  EXPECT_EQ(eval(L"g: { end } def p: { begin g y: y 1 + def z: 7 2 * def begin end } def "
                 L"y: 0 def p p p p y z"),
            "4 14");
}

TEST_F(ScriptTest, FieldsAndRemaindersDefinedAsNewLocals) {
  // A comparator's locals made of its records' fields and of a remainder by
  // a literal, each call's own, then gone: the global of one of the names
  // shows again after every call.
  EXPECT_EQ(eval(L"sa: 'g' def f: { begin b: swap def a: swap def sa: a score: lookup def "
                 L"sb: b score: lookup def ka: sa 1000 modulus def sa sb ka end } def "
                 L"( score: 1500 ) ( score: 7 ) f sa ( score: 2500 ) ( score: 3.5 ) f sa "
                 L"( score: 2001 ) ( score: 0 ) f sa ( score: 12 ) ( score: -0 ) f sa"),
            "1500 7 500 'g' 2500 3.5 500 'g' 2001 0 1 'g' 12 0 12 'g'");
}

TEST_F(ScriptTest, ScopesOfLocalsAmongEmptyScopesDeepDown) {
  // Each level of a recursion 1,500 deep takes a local, then opens two
  // scopes owning none (one of them later given a local by a "def") before
  // going down: the dictionary stack grows far past its first room and the
  // locals past several blocks, the quick scopes pushed among the others.
  // Each level reads its own local back on the way up, twice.
  EXPECT_EQ(eval(L"w: { begin n: swap def n 0 > { begin begin m: n def n 1 - w end end n + } "
                 L"{ 0 } ifelse end } def 1500 w 1500 w 40 w"),
            "1125750 1125750 820");
  // A recursion taking a local at each level, run shallow, then deep inside
  // a scope whose locals, of names already known, fill the first block and
  // go on into the next: the quick scopes are pushed past the room the
  // shallow run left, and end into the scope below them.
  EXPECT_EQ(eval(L"sum: { begin n: swap def n 0 == { 0 } { n 1 - sum n + } ifelse end } def "
                 L"mk: { toString \"v\" swap concat stringToSymbol } def "
                 L"defs: { dup 0 > { dup mk 0 def 1 - defs } { pop } ifelse } def "
                 L"begin 300 defs end 2 sum 2 sum begin 300 defs 300 sum v7 end 300 sum"),
            "3 3 45150 0 45150");
}

TEST_F(ScriptTest, EndIntoTheScriptsOwnDictionary) {
  // The script's own dictionary popped: its names go, the globals' show.
  manager.globals().set(Symbol::intern(L"x"), Token(7.0f));
  EXPECT_EQ(eval(L"p: { x } def x: 1 def x p p end x"), "1 1 1 7");
}

} // namespace
