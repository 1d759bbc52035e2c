// Values that hold one another in a ring go with the script, or the manager,
// that holds them last, or, dropped while a script runs, with the next
// collection; a ring anything else still holds is kept whole.

#include "support/BuiltinCases.h"

#include "quip/HeldValues.h"
#include "quip/Parser.h"
#include "quip/ValueMemory.h"

#include <algorithm>

using namespace quiptest;

namespace {

class Rings : public BuiltinTest {};

// An array whose first element is itself.
quip::Array selfHolding() {
  quip::Array ring(1);
  ring.set(quip::Token(ring, false), 0);
  return ring;
}

TEST_F(Rings, ARingTheScriptHeldLastGoesWithIt) {
  const struct {
    const char *name;
    const wchar_t *script;
  } cases[] = {
      {"an array holding itself", L"s: [1] def s 0 s put"},
      {"a dictionary holding itself", L"d: () def d me: d insert"},
      {"an array holding a dictionary holding the array", L"a: [0] def d: (a: a) def a 0 d put"},
      {"a ring of four", L"a: [0] def b: [a] def c: (b: b) def d: [c 1 2] def a 0 d put"},
      {"a ring left on the stack", L"a: [0] def a 0 a put a a"},
      {"a ring through nested containers", L"d: () def a: [d] def e: (a: a) def d e: e insert"},
      {"a procedure of the code holding itself", L"p: { 0 } dup dup 0 swap put def"},
      {"a ring in a message waiting", L"a: [0] def a 0 a put script: me: a sendMessage pop 1 wait"},
      {"a ring beside records and short arrays of plain values",
       L"r: (x: 1 y: \"two\") def a: [0] def a 0 [r r (z: 3) [1 2] a (w: [4])] put"},
      {"a ring in a scope of locals left open", L"begin s: [1] def s 0 s put"},
      // A large array keeps how far it has been written, and the walk and
      // the freeing stop there: every way of writing a slot far into one
      // must move that mark, or a ring (and a text) there would be missed.
      {"put at the last slot", L"a: 6000 array def a 5999 a put"},
      {"put far past a put near the start",
       L"a: 6000 array def a 3 \"a text of some length\" put a 4500 [a] put"},
      {"put by the builtin's own call", L"a: 6000 array def a 5999 a put: load eval"},
      {"fill", L"a: 6000 array def r: [0] def a r fill r 0 a put"},
      {"appended past the first block",
       L"a: [] def g: { a size 5000 < { a 0 append g } if } def g a a append "
       L"a \"a text of some length\" append"},
      {"appendArray", L"a: 5000 array def b: [0] def a [b] appendArray b 0 a put"},
      {"built by \"]\" from a deep stack",
       L"p: { i 5000 < { i i: 1 += p } if } def i: 0 def r: [0] def b: [ p r ] def r 0 b put"},
      {"left on a deep stack", L"p: { i 5000 < { i i: 1 += p } if } def i: 0 def "
                               L"r: [0] def r 0 r put p r \"a text of some length\""},
      {"moved to the first slot by removeByIndex",
       L"a: 6000 array def a 5999 a put a 0 removeByIndex"},
      {"put past the end of a grown block", L"a: 6000 array def a [0 0] appendArray a 6001 a put"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const int64_t before = quip::valueBytesInUse();
    run(c.script);
    manager.haltAll();
    manager.removeFinished();
    EXPECT_EQ(quip::valueBytesInUse(), before);
  }
}

TEST_F(Rings, ARingHeldElsewhereIsKeptWhole) {
  // The script's answer, kept by its caller (with a record of plain values,
  // which the walk leaves out, beside the ring).
  quip::Token answer = manager.finish(manager.spawn(
      Symbol::intern(L"script"),
      quip::translate(String(L"a: [0 (x: 1)] def d: (a: a) def a 0 d put a"), String(L"t"))));
  ASSERT_TRUE(answer.isArray());
  const quip::Token &held = answer.array()[0];
  ASSERT_TRUE(held.isDictionary());
  const quip::Token *back = held.dictionary().lookup(Symbol::intern(L"a"));
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->isArray() && back->array().sameBody(answer.array()));
  // What the test itself still holds it lets go of.
  quip::Array(answer.array()).set(quip::Token(0.0f), 0);

  // A ring in the globals, which a script makes a ring of its own around.
  manager.globals().set(Symbol::intern(L"ring"), quip::Token(selfHolding(), false));
  run(L"x: [ring 0] def x 1 x put");
  manager.removeFinished();
  const quip::Token *ring = manager.globals().lookup(Symbol::intern(L"ring"));
  ASSERT_NE(ring, nullptr);
  ASSERT_TRUE(ring->isArray() && ring->array()[0].isArray());
  EXPECT_TRUE(ring->array()[0].array().sameBody(ring->array()));
  quip::Array(ring->array()).set(quip::Token(0.0f), 0);
  if (const quip::Token *x = manager.globals().lookup(Symbol::intern(L"x")); x && x->isArray())
    quip::Array(x->array()).set(quip::Token(0.0f), 1);

  // A ring that two scripts hold outlives the first to end.
  const int64_t before = quip::valueBytesInUse();
  quip::Interpreter *first = manager.spawn(Symbol::intern(L"first"), quip::Array(0));
  quip::Interpreter *second = manager.spawn(Symbol::intern(L"second"), quip::Array(0));
  {
    quip::Array shared = selfHolding();
    first->push(quip::Token(shared, false));
    second->push(quip::Token(shared, false));
  }
  first->finish();
  manager.removeFinished();
  ASSERT_EQ(manager.size(), 1u);
  const quip::Array &kept = second->operands()[0].array();
  ASSERT_TRUE(kept[0].isArray());
  EXPECT_TRUE(kept[0].array().sameBody(kept));
  second->finish();
  manager.removeFinished();
  EXPECT_EQ(quip::valueBytesInUse(), before);
}

// What a manager holds in its two dictionaries goes with it, rings included.
TEST(RingsOfAManager, AManagerGoingFreesTheRingsItHolds) {
  const int64_t before = quip::valueBytesInUse();
  {
    quip::ScriptManager manager(Symbol::intern(L"rings"));
    testing_support::boundSteps(manager);
    manager.globals().set(Symbol::intern(L"ring"), quip::Token(selfHolding(), false));
    quip::Dictionary self;
    self.set(Symbol::intern(L"me"), quip::Token(self));
    manager.globals().set(Symbol::intern(L"self"), quip::Token(self));
  }
  EXPECT_EQ(quip::valueBytesInUse(), before);
}

// Handles named but still held elsewhere are left as they are.
TEST(RingsOfAManager, ValuesStillHeldAreLeftWhole) {
  quip::Array flat(3);
  flat.set(quip::Token(1.0f), 0);
  flat.set(quip::Token(String(L"text")), 1);
  quip::Array ring = selfHolding();
  quip::Token named(ring, false);
  quip::HeldValues held;
  held.add(flat);
  held.add(named);
  held.emptyUnheld();
  // Held here: nothing was emptied.
  EXPECT_EQ(flat[1].string(), String(L"text"));
  EXPECT_TRUE(ring[0].isArray());
  ring.set(quip::Token(0.0f), 0);
}

// Rings a script drops while it runs: each script below makes rings and
// lets go of them, or leaves them held by its stack, its names, its locals
// or the frame running them. A row for each kind of store that can close a
// ring, and for the orders of stores, collections and letting go that a
// collection could get wrong.
const struct {
  const char *name;
  const wchar_t *script;
} kDroppedRings[] = {
    // Each kind of store.
    {"put into itself, its name rebound", L"a: 1 array def a 0 a put a: 0 def 7"},
    {"put by the builtin (an index it rounds)", L"a: [0] def a 0.2 a put a: 0 def"},
    {"put of a dictionary into an array holding it",
     L"a: [0] def d: (a: a) def a 0 d put a: 0 def d: 0 def"},
    {"insert of a new key", L"d: () def d me: d insert d: 0 def"},
    {"insert over a key there", L"d: (me: 0) def d me: d insert d: 0 def"},
    {"mergeDictionary", L"d: () def d (x: d) mergeDictionary pop d: 0 def"},
    {"append", L"a: [] def a a append a: 0 def"},
    {"appendArray", L"a: [] def b: [0] def a [b] appendArray b 0 a put a: 0 def b: 0 def"},
    {"fill", L"a: 3 array def a a fill a: 0 def"},
    {"replace", L"a: [1 2 [1]] def a 1 a replace pop a: 0 def"},
    {"bind", L"q: 0 def p: { q } def q: p: load def p: load [q:] bind pop p: 0 def q: 0 def 5"},
    // A record ")" makes of plain values is not listed when stored, until
    // it is given an array or a dictionary (by a new key or over one).
    {"a record of plain values given an array by a new key, then stored into it",
     L"r: (x: 1) def c: [0] def r y: c insert 1 2 3 c 0 r put r: 0 def 4 c: 0 def 5"},
    {"a record of plain values given an array over a key, then stored into it",
     L"r: (x: 1 y: 0) def c: [0] def r y: c insert 1 2 3 c 0 r put r: 0 def 4 c: 0 def 5"},
    {"a record of plain values stored, then given what holds it",
     L"r: (x: 1) def c: [0] def c 0 r put 1 2 r y: c insert 3 r: 0 def c: 0 def 4"},
    // Rings reached through what is not on them.
    {"a ring popped from the stack", L"a: [0] def a 0 a put a a: 0 def pop"},
    {"a ring left on the stack", L"a: [0] def a 0 a put a a: 0 def"},
    {"a ring hanging off a large structure",
     L"b: 6000 array def b [1 2 3] fill r: [0] def r 0 r put b 5999 r put r: 0 def b: 0 def"},
    {"a large array in a ring", L"b: 6000 array def b 5999 [b] put b: 0 def"},
    {"a ring reached from a procedure literal",
     L"p: { { 0 } 2 } def p: load 0 at 0 p: load put p: 0 def"},
    {"a procedure that puts itself into its own body while it runs",
     L"p: { p: load 0 p: load put p: 0 def 1 2 3 4 5 } def p 6"},
    {"a compiled procedure that puts itself into its own body on its last call",
     L"n: 40 def p: { n: -1 += n 0 == { p: load 0 p: load put p: 0 def } if 7 pop } def "
     L"r: { n 0 > { p 1 pop r } if } def r n"},
    {"rings made in a recursion",
     L"g: { i 50 < { a: [0] def a 0 (x: a) put i: 1 += g } if } def i: 0 def g i"},
    {"a ring in locals of a scope that ends", L"begin s: [1] def s 0 s put end 8"},
    {"a ring through a record in a scope of locals that ends",
     L"begin d: (a: 0) def r: [d] def d a: r insert end 9"},
    // The hard orders: collections fall between any two steps of these at
    // the smallest budgets.
    {"a ring whose outside holder was built before the ring closed",
     L"a: [0] def h: [a (k: a)] def a 0 a put a: 0 def 1 2 3 h: 0 def 4"},
    {"a ring kept by a collection, dropped through a member never listed",
     L"a: [0] def b: [a] def a 0 b put 1 2 3 b: 0 def 4 5 6 a: 0 def 7"},
    {"a ring kept, dropped through its listed member last",
     L"a: [0] def b: [a] def a 0 b put 1 2 3 a: 0 def 4 5 6 b: 0 def 7"},
    {"a ring grown by a second store after a collection",
     L"a: [0 0] def a 0 a put 1 2 3 b: [0] def b 0 a put a 1 b put a: 0 def 4 5 b: 0 def 6"},
    {"a kept ring left by a member's other holder, then whole",
     L"a: [0] def b: [a] def a 0 b put c: [b] def 1 2 3 c: 0 def 4 5 a: 0 def b: 0 def 6"},
    {"a ring broken by a store and closed again",
     L"a: [0] def b: [a] def a 0 b put 1 2 a 0 0 put 3 4 a 0 b put 5 a: 0 def b: 0 def 6"},
    {"a ring held by a ring that is dropped",
     L"a: [0] def a 0 a put b: [a 0] def b 1 b put a: 0 def 1 2 3 b: 0 def 4"},
    {"rings through a procedure and a dictionary kept, then dropped",
     L"d: () def p: { 1 } def p: load 0 d put d p: p: load insert 1 2 3 p: load 0 at pop 4 "
     L"p: 0 def 5 d: 0 def 6"},
    {"the reduced fuzz input", L"frames: [(time: 1)]) (loop: true: scan: { i r < { } if } def "
                               L"tryColumns: { dup <= { r: 2 index def c: 1 index def i: 1 def "
                               L"clash: false: def clash not { r c put 1 index + place } if } { } "
                               L"ifelse } def place: { dup > { } { 0 swap 1 tryColumns } ifelse } "
                               L"def again: { { 1 place } if } def again"},
};

class DroppedRings : public BuiltinTest {
protected:
  // Runs the script by runs of the budget with a collection after each,
  // then lets it go: what it printed on its stack at the end.
  std::string runCollecting(const wchar_t *script, unsigned int budget) {
    quip::Interpreter *interpreter =
        manager.spawn(Symbol::intern(L"script"), quip::translate(String(script), String(L"test")));
    runToEnd(interpreter, [&](quip::Interpreter *in) {
      const unsigned int count = in->run(budget, 0);
      quip::collectDroppedRings();
      return count;
    });
    std::string printed = stack(interpreter);
    manager.haltAll();
    manager.removeFinished();
    return printed;
  }
};

TEST_F(DroppedRings, RingsDroppedWhileRunningAreFreedAndHeldOnesKept) {
  for (const auto &c : kDroppedRings) {
    SCOPED_TRACE(c.name);
    // Its stack as one run leaves it, with the collections left to the end.
    const std::string whole = eval(c.script);
    manager.haltAll();
    manager.removeFinished();
    quip::collectDroppedRings();
    const int64_t before = quip::valueBytesInUse();
    // Budgets ending anywhere in the rings' making, with a collection after
    // each run: whatever is still held is kept whole and runs on as before.
    for (unsigned int budget : {1u, 2u, 3u, 5u, 8u, 13u, 0u}) {
      SCOPED_TRACE(budget);
      EXPECT_EQ(runCollecting(c.script, budget), whole);
      quip::collectDroppedRings();
      EXPECT_EQ(quip::valueBytesInUse(), before);
      EXPECT_EQ(quip::listedBodies(), 0u);
    }
  }
}

// Rings the script drops are freed by a collection while it still holds
// its names, not only once it ends.
TEST_F(DroppedRings, RingsDroppedAreFreedWhileTheScriptLivesOn) {
  quip::collectDroppedRings();
  const int64_t before = quip::valueBytesInUse();
  quip::Interpreter *interpreter = start(L"a: [0] def a 0 a put a: 0 def "
                                         L"d: () def d me: d insert d: 0 def "
                                         L"x: [0] def y: (x: x) def x 0 y put x: 0 def y: 0 def 5");
  const int64_t made = quip::valueBytesInUse();
  quip::collectDroppedRings();
  EXPECT_LT(quip::valueBytesInUse(), made);
  EXPECT_EQ(stack(interpreter), "5");
  // Nothing is left for the script's end to find.
  manager.haltAll();
  manager.removeFinished();
  EXPECT_EQ(quip::valueBytesInUse(), before);
}

TEST_F(DroppedRings, RingsHeldFromOutsideAreKeptWhole) {
  // A global, a C++ handle and a stack slot each hold a ring (each listed
  // when it was closed), and a collection keeps them all whole.
  manager.globals().set(Symbol::intern(L"ring"), quip::Token(selfHolding(), false));
  quip::Array handle = selfHolding();
  quip::Interpreter *interpreter = start(L"a: [0] def d: (a: a) def a 0 d put a: 0 def d: 0 def");
  interpreter->push(quip::Token(selfHolding(), false));
  const std::string printed = stack(interpreter);
  ASSERT_GT(quip::listedBodies(), 0u);
  quip::collectDroppedRings();
  EXPECT_EQ(quip::listedBodies(), 0u);

  auto holdsItself = [](const quip::Array &ring) {
    return ring[0].isArray() && ring[0].array().sameBody(ring);
  };
  const quip::Token *ring = manager.globals().lookup(Symbol::intern(L"ring"));
  ASSERT_TRUE(ring && ring->isArray());
  EXPECT_TRUE(holdsItself(ring->array()));
  EXPECT_TRUE(holdsItself(handle));
  EXPECT_EQ(stack(interpreter), printed);

  // Kept, they are armed: letting go of their last holder lists them, and
  // the next collection frees them.
  const int64_t held = quip::valueBytesInUse();
  { quip::Array dropped = std::move(handle); }
  EXPECT_EQ(quip::listedBodies(), 1u);
  EXPECT_EQ(quip::valueBytesInUse(), held);
  quip::collectDroppedRings();
  EXPECT_LT(quip::valueBytesInUse(), held);
  quip::Array(ring->array()).set(quip::Token(0.0f), 0);
}

// A large structure stored into is walked by the next collection, but its
// bodies on no ring are left as new ones are: reading them through copies
// lists nothing, and only the ring among them is armed.
TEST_F(DroppedRings, BodiesOnNoRingAreLeftUnarmed) {
  quip::collectDroppedRings();
  const int64_t before = quip::valueBytesInUse();
  quip::Token answer = manager.finish(manager.spawn(
      Symbol::intern(L"script"),
      quip::translate(String(L"t: 100 array def i: 0 def "
                             L"g: { i 100 < { t i [i [i] (k: [i])] put i: 1 += g } if } def g "
                             L"r: [0] def r 0 r put t 0 r put t"),
                      String(L"t"))));
  manager.removeFinished();
  ASSERT_TRUE(answer.isArray());
  EXPECT_GT(quip::listedBodies(), 100u);
  quip::collectDroppedRings();
  EXPECT_EQ(quip::listedBodies(), 0u);
  const quip::Array &tree = answer.array();
  for (uint32_t i = 1; i < tree.count(); ++i) {
    quip::Token node = tree[i];
    quip::Token leaf = node.array()[1];
    quip::Token record = node.array()[2];
    EXPECT_EQ(node.array().references(), 2u);
  }
  EXPECT_EQ(quip::listedBodies(), 0u);
  // The ring's holder lets go: the ring alone is listed, and goes.
  quip::Array(tree).set(quip::Token(0.0f), 0);
  EXPECT_EQ(quip::listedBodies(), 1u);
  const int64_t held = quip::valueBytesInUse();
  quip::collectDroppedRings();
  EXPECT_LT(quip::valueBytesInUse(), held);
  answer = quip::Token();
  EXPECT_EQ(quip::valueBytesInUse(), before);
}

TEST_F(DroppedRings, CollectionsBetweenRunsKeepMemoryBounded) {
  // A script that makes and drops rings for ever, run a frame at a time by
  // its manager, which collects when due.
  quip::collectDroppedRings();
  const int64_t before = quip::valueBytesInUse();
  manager.spawn(Symbol::intern(L"script"),
                quip::translate(String(L"g: { a: [0] def a 0 (x: a y: [a] z: 1000 array) put g } "
                                       L"def g"),
                                String(L"test")));
  int64_t mostEarly = 0;
  int64_t mostLate = 0;
  for (int frame = 0; frame < 400; ++frame) {
    manager.update(500, 0);
    int64_t held = quip::valueBytesInUse() - before;
    (frame < 100 ? mostEarly : mostLate) = std::max(frame < 100 ? mostEarly : mostLate, held);
  }
  // Each frame drops some 30 rings holding 16 kB each: kept, they would
  // hold three times the early peak by the end.
  EXPECT_GT(mostEarly, 0);
  EXPECT_LE(mostLate, mostEarly + mostEarly / 4);
  manager.haltAll();
  manager.removeFinished();
  quip::collectDroppedRings();
  EXPECT_EQ(quip::valueBytesInUse(), before);
}

} // namespace
