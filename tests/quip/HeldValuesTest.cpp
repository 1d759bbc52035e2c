// Values that hold one another in a ring go with the script, or the manager,
// that holds them last; a ring anything else still holds is kept whole.

#include "support/BuiltinCases.h"

#include "quip/HeldValues.h"
#include "quip/ValueMemory.h"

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
    const int64_t before = quip::valueBytesHeld();
    run(c.script);
    manager.haltAll();
    manager.removeFinished();
    EXPECT_EQ(quip::valueBytesHeld(), before);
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
  const int64_t before = quip::valueBytesHeld();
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
  EXPECT_EQ(quip::valueBytesHeld(), before);
}

// What a manager holds in its two dictionaries goes with it, rings included.
TEST(RingsOfAManager, AManagerGoingFreesTheRingsItHolds) {
  const int64_t before = quip::valueBytesHeld();
  {
    quip::ScriptManager manager(Symbol::intern(L"rings"));
    manager.globals().set(Symbol::intern(L"ring"), quip::Token(selfHolding(), false));
    quip::Dictionary self;
    self.set(Symbol::intern(L"me"), quip::Token(self));
    manager.globals().set(Symbol::intern(L"self"), quip::Token(self));
  }
  EXPECT_EQ(quip::valueBytesHeld(), before);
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

} // namespace
