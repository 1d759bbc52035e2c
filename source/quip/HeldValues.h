#pragma once
// Reference counts free a value when its last handle goes, but values that
// hold one another in a ring (an array put into itself, a dictionary holding
// an array that holds the dictionary) keep each other's counts up once every
// outside handle has gone, and are never freed.
//
// A holder about to let go of its handles all at once (an interpreter
// ending, a manager going) names them here first. Of the arrays and
// dictionaries they reach, those held only by the named handles and by one
// another are emptied: their rings are broken, and letting go of the handles
// then frees them. A body that anything else holds (a count not explained by
// the handles and bodies seen) is kept, with all it reaches.
//
// A ring a script drops while it runs ("a: 1 array def a 0 a put a: 0 def")
// is found from the bodies stored into existing ones since the last
// collection, and from those on rings kept then and let go of since (see
// HeldValues.cpp): collectDroppedRings() empties those held by rings alone.

#include "container/Vector.h"
#include "quip/Token.h"

#include <cstdint>

namespace quip {

class HeldValues {
public:
  HeldValues() = default;
  HeldValues(const HeldValues &) = delete;
  HeldValues &operator=(const HeldValues &) = delete;

  // A handle the holder is about to let go of, which stays as it is until
  // emptyUnheld(). One whose body holds no array or dictionary is in no
  // ring and leads to none: it is not kept.
  void add(const Token &token);
  void add(const Array &array);
  void add(const Dictionary &dictionary);
  // A handle made for the call would be gone before the walk counts it.
  void add(Token &&) = delete;
  void add(Array &&) = delete;
  void add(Dictionary &&) = delete;

  // Empties every body that only the named handles, and bodies so held,
  // hold. The handles stay valid; what they hold may now be empty.
  void emptyUnheld();

private:
  friend void collectDroppedRings();
  // The walk of collectDroppedRings().
  static void collectListed();
  // A body with the low bit telling a dictionary's from an array's.
  using Body = uintptr_t;
  static Body of(const ArrayBody *body) { return reinterpret_cast<Body>(body); }
  static Body of(const DictionaryBody *body) { return reinterpret_cast<Body>(body) | 1; }
  static bool holdsContainers(Body body);
  template <typename F> static void forEachChild(Body body, F &&f);
  // Lets go of everything the body holds, breaking the rings through it;
  // true for a dictionary on a dictionary stack, whose bindings change.
  static bool empty(Body body);

  // A named handle: one of the three is set.
  struct Root {
    const Token *token;
    const Array *array;
    const Dictionary *dictionary;
  };
  container::Vector<Root> m_roots;
};

// Empties every body held only by rings among those listed since the last
// collection and what they reach. Only where no C++ code holds an uncounted
// pointer into a body: between runs, never inside a builtin or a run.
void collectDroppedRings();
// The same, outside every run, once what values hold or the bodies listed
// have passed bounds that grow with what the last collection kept.
void collectDroppedRingsWhenDue();
// How many bodies wait for the next collection.
uint32_t listedBodies();

} // namespace quip
