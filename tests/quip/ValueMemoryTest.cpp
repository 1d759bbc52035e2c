// Scripts that make values without end, each value within its own limit:
// what all values hold together has a budget, and a script that would pass
// it is stopped with the language's error naming it, giving back what it
// held, whichever way it is run. A block the system refuses stops it the
// same way.

#include "support/BuiltinCases.h"
#include "support/TempFolder.h"

#include "quip/Limits.h"
#include "quip/Serializer.h"
#include "quip/ValueMemory.h"

#include <new>

using namespace quiptest;

namespace {

// A budget of `room` bytes above what values hold now, for one scope.
struct Budget {
  explicit Budget(int64_t room) : saved(quip::mostValueBytes()) {
    quip::setMostValueBytes(quip::valueBytesHeld() + room);
  }
  ~Budget() { quip::setMostValueBytes(saved); }
  int64_t saved;
};

constexpr int64_t kRoom = int64_t(64) << 20;

std::string stoppedForMemory(const char *script) {
  return std::string(script) + " stopped: script values would hold more than " +
         std::to_string(quip::mostValueBytes()) + " bytes";
}

class ValueMemory : public BuiltinTest {
protected:
  // Ends and removes every script; what values hold is then back where it
  // was before them.
  void expectGivenBack(int64_t before) {
    manager.haltAll();
    manager.removeFinished();
    EXPECT_EQ(quip::valueBytesInUse(), before);
  }
};

// Every kind of value, grown or made without end.
TEST_F(ValueMemory, AScriptPastTheBudgetIsStoppedAndGivesBackWhatItHeld) {
  const struct {
    const char *name;
    const wchar_t *script;
  } cases[] = {
      {"arrays pushed", L"f: { 1048576 array f } def f"},
      {"one array appended to", L"a: [] def b: 65536 array def f: { a b appendArray f } def f"},
      {"strings pushed", L"s: \"x\" def d: { s stringLength 1048576 < { s: s s concat def d } if } "
                         L"def d f: { s \"y\" concat f } def f"},
      {"one string doubled", L"s: \"x\" def f: { s: s s concat def f } def f"},
      {"dictionaries pushed", L"f: { (a: 1 b: [2] c: \"3\") f } def f"},
      {"small arrays kept in one", L"a: [] def f: { a [1 2 [3 4]] append f } def f"},
      {"dictionaries in a dictionary",
       L"d: () def i: 0 def f: { d i toString stringToSymbol (a: i) insert i: i 1 + def f } def f"},
      {"dictionaries begun", L"f: { () begin f } def f"},
      {"scripts spawned", L"f: { { 10 wait } spawn f } def f"},
      {"messages posted to a script that never waits",
       L"f: { script: m: [1 2 3] sendMessage pop f } def f"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const int64_t before = quip::valueBytesInUse();
    Budget budget(kRoom);
    Outcome outcome = run(c.script);
    EXPECT_EQ(outcome.stack, "");
    EXPECT_EQ(outcome.errors, stoppedForMemory("Script \"script\""));
    expectGivenBack(before);
  }
}

// The budget holds however the script is run: to its end (a page's code),
// frame by frame in its manager, nested in another that goes on after it.
TEST_F(ValueMemory, TheBudgetHoldsForEveryWayOfRunning) {
  const wchar_t *endless = L"f: { 1048576 array f } def f";
  const int64_t before = quip::valueBytesInUse();
  Budget budget(kRoom);
  Diagnostics on;
  {
    std::string said = messages(captureOutput([&] {
      quip::Token result = manager.finish(
          manager.spawn(Symbol::intern(L"script"), quip::translate(String(endless), String(L"t"))));
      EXPECT_TRUE(result.isError());
    }));
    EXPECT_EQ(said, stoppedForMemory("Script \"script\"") + " | stack underflow");
  }
  {
    manager.spawn(Symbol::intern(L"script"), quip::translate(String(endless), String(L"t")));
    std::string said = messages(captureOutput([&] {
      for (int frame = 0; frame < 100000 && manager.update(20, 1.0f / 30) != 0; ++frame) {
      }
    }));
    EXPECT_EQ(manager.size(), 0u);
    EXPECT_EQ(said, stoppedForMemory("Script \"script\""));
  }
  {
    quip::Interpreter *outer = nullptr;
    std::string said = captureOutput([&] {
      outer = start((String(L"{ ") + endless + L" } spawnToCompletion \"after\"").c_str());
    });
    EXPECT_EQ(stack(outer), "\"after\"");
    // The nested script has no name: its manager is named instead.
    EXPECT_NE(said.find(stoppedForMemory("An unnamed script of the manager \"test\"")),
              std::string::npos)
        << said;
  }
  expectGivenBack(before);
}

// A script stopped for memory is one of several in its manager: the others
// run on, in that update and after it, whether the updates run one at a time
// or are handed over together.
TEST_F(ValueMemory, AScriptStoppedInAnUpdateLeavesTheOthersRunning) {
  manager.builtins().set(Symbol::intern(L"refuse"),
                         quip::Token(+[](quip::Interpreter *, int *) { throw std::bad_alloc(); }));
  const struct {
    const char *name;
    const wchar_t *script;
    std::string said;
  } stoppers[] = {
      {"past the budget", L"f: { 1048576 array f } def f",
       " stopped: script values would hold more than "},
      {"refused by the system", L"a: 1000 array def 1 2 a refuse",
       " stopped: out of memory: the system refused a block for its values"},
  };
  // Each counts to thirty over two updates and more, and says so at the end.
  const wchar_t *counters[] = {
      L"n: 0 def f: { n 30 < { n: 1 += f } { 'a' print n println } ifelse } def f",
      L"n: 0 def f: { n 30 < { n: 1 += f } { 'b' print n println } ifelse } def f",
  };
  for (const auto &stopper : stoppers) {
    for (int place = 0; place < 3; ++place) {
      for (bool together : {false, true}) {
        SCOPED_TRACE(std::string(stopper.name) + (together ? ", together" : ", apart") + ", at " +
                     std::to_string(place));
        const int64_t before = quip::valueBytesInUse();
        Budget budget(kRoom);
        Diagnostics on;
        const wchar_t *const *counter = counters;
        for (int i = 0; i < 3; ++i) {
          const bool stops = i == place;
          manager.spawn(Symbol::intern(stops ? L"stopper" : L"counter"),
                        quip::translate(String(stops ? stopper.script : *counter++), String(L"t")));
        }
        std::string said = captureOutput([&] {
          for (int frame = 0; frame < 1000; ++frame)
            if ((together ? manager.updateFrames(64, 20, 1.0f / 30)
                          : manager.update(20, 1.0f / 30)) == 0)
              break;
        });
        EXPECT_EQ(manager.size(), 0u);
        const std::string stopped = "Script \"stopper\"" + stopper.said;
        EXPECT_NE(said.find(stopped), std::string::npos) << said;
        EXPECT_EQ(said.find(stopped), said.rfind(stopped)) << said;
        EXPECT_NE(said.find("'a'30\n"), std::string::npos) << said;
        EXPECT_NE(said.find("'b'30\n"), std::string::npos) << said;
        expectGivenBack(before);
      }
    }
  }
}

// The program's own work outside a script's run is counted and never
// refused: only a script is stopped.
TEST_F(ValueMemory, OutsideARunValuesAreCountedNotRefused) {
  const int64_t before = quip::valueBytesInUse();
  {
    Budget budget(1 << 20);
    quip::Array big(1 << 17);
    quip::Dictionary table;
    table.set(Symbol::intern(L"text"), quip::Token(String(L"a long enough text")));
    EXPECT_GT(quip::valueBytesHeld(), quip::mostValueBytes());
  }
  EXPECT_EQ(quip::valueBytesInUse(), before);
}

// A block the system refuses (an address-space limit met before the
// budget) stops the script the same way, its values given back.
TEST_F(ValueMemory, ABlockTheSystemRefusesStopsTheScript) {
  manager.builtins().set(Symbol::intern(L"refuse"),
                         quip::Token(+[](quip::Interpreter *, int *) { throw std::bad_alloc(); }));
  const int64_t before = quip::valueBytesInUse();
  Outcome outcome = run(L"a: 1000 array def 1 [2 3] a refuse \"never\"");
  EXPECT_EQ(outcome.stack, "");
  EXPECT_EQ(outcome.errors,
            "Script \"script\" stopped: out of memory: the system refused a block for its values");
  expectGivenBack(before);
}

// A file read at run time whose values would pass the budget stops the
// script naming the file, as a refused load does: a script file read as
// code, a value file deserialized (the budget met while its values are made).
TEST_F(ValueMemory, AFileLoadedPastTheBudgetIsNamed) {
  testing_support::TempFolder folder;
  std::string numbers;
  for (int i = 0; i < 100000; ++i)
    numbers += " 1";
  folder.write("code.!", "[" + numbers + " ]\n");
  {
    // Made outside a run, so its values are counted, never refused.
    quip::Array values(100000);
    for (uint32_t i = 0; i < values.count(); ++i)
      values[i] = quip::Token(float(i));
    ASSERT_TRUE(quip::Serializer(folder.wide("values.bin")).write(quip::Token(values, false)));
  }
  const struct {
    const char *name;
    std::string file;
    const char *call;
  } cases[] = {
      {"a script file", folder.path("code.!"), "read"},
      {"a value file", folder.path("values.bin"), "deserialize"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const int64_t before = quip::valueBytesInUse();
    Budget budget(int64_t(1) << 20);
    const String script = String::fromUtf8(("\"" + c.file + "\" " + c.call + " \"never\"").c_str());
    Outcome outcome = run(script.c_str());
    EXPECT_EQ(outcome.stack, "");
    EXPECT_EQ(outcome.errors, "Script \"script\" stopped: Out of memory loading " + c.file +
                                  ": script values would hold more than " +
                                  std::to_string(quip::mostValueBytes()) + " bytes");
    expectGivenBack(before);
  }
}

// The program's budget is stated, and a script holding less goes on.
TEST_F(ValueMemory, TheBudgetIsAGibibyteAndRoomyScriptsGoOn) {
  static_assert(quip::kMostValueBytes == uint64_t(1) << 30);
  EXPECT_EQ(quip::mostValueBytes(), int64_t(quip::kMostValueBytes));
  const BuiltinCase cases[] = {
      {L"a: 16777216 array def b: 16777216 array def a size b size", "16777216 16777216", ""},
  };
  CHECK_CASES(cases);
}

} // namespace
