// A line built word by word and rebound at every word ("line: line w concat
// def") grows its text where it is: the name still holds the line as it was,
// but that holder keeps its own length, so the text is copied only when its
// block is full (growing by half again), not once per word.

#include "support/AllocationCount.h"
#include "support/ScriptSteps.h"

#include "quip/Parser.h"
#include "quip/ScriptManager.h"

#include <gtest/gtest.h>

TEST(TextAllocation, ALineBuiltWordByWordIsNotCopiedAtEveryWord) {
  quip::ScriptManager manager{Symbol::intern(L"text")};
  testing_support::boundSteps(manager);
  quip::Array code = quip::translate(String(L"line: \"\" def "
                                            L"build: { j 400 <= { line: line \"word \" concat def "
                                            L"j: 1 += build } if } def "
                                            L"j: 1 def build 0 wait "
                                            L"line: \"\" def j: 1 def build line stringLength"),
                                     String(L"test"));
  quip::Interpreter *interpreter = manager.spawn(Symbol::intern(L"build"), code);
  // The first line is built before counting (the loop's records are made),
  // then the script waits; the second is built while counting.
  testing_support::runUntilItWaits(interpreter);
  ASSERT_EQ(interpreter->state(), quip::Interpreter::WAITING);
  allocationCount = 0;
  allocationCounting = true;
  testing_support::runUntilItWaits(interpreter);
  allocationCounting = false;
  EXPECT_LT(allocationCount, 40) << "a line of 400 words and 2000 characters";
  ASSERT_EQ(interpreter->stackSize(), 1u);
  EXPECT_EQ(interpreter->operands()[0].number(), 2000.0f);
}
