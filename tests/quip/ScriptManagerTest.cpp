#include "support/QuipTestSupport.h"

#include "file/Database.h"
#include "quip/ScriptManagerRegistry.h"

#include <cmath>
#include <cwchar>
#include <limits>
#include <string>
#include <vector>

using namespace quip;
using quiptest::ScriptTest;
using testing_support::TempFolder;

namespace {

Array code(const wchar_t *text) { return translate(String(text), String(L"test")); }

TEST_F(ScriptTest, UpdateRunsEachWithTheBudgetAndRemovesFinished) {
  std::wstring thirty;
  for (int i = 0; i < 30; ++i)
    thirty += L"1 ";
  Interpreter *longer = manager.spawn(Symbol::intern(L"long"), code(thirty.c_str()));
  manager.spawn(Symbol::intern(L"short"), code(L"1 2"));
  manager.spawn(Array(0));
  EXPECT_EQ(manager.update(20, 0.1f), 1u);
  EXPECT_EQ(manager.interpreterAt(0), longer);
  EXPECT_EQ(longer->stackSize(), 20u);
  EXPECT_EQ(manager.update(20, 0.1f), 0u);
}

TEST_F(ScriptTest, HaltStopsEveryInterpreterOfTheName) {
  Interpreter *a = manager.spawn(Symbol::intern(L"twin"), code(L"1 2 3"));
  Interpreter *b = manager.spawn(Symbol::intern(L"twin"), code(L"1 2 3"));
  manager.spawn(Symbol::intern(L"other"), code(L"1 2 3"));
  EXPECT_EQ(manager.findRunning(Symbol::intern(L"twin")), a);
  EXPECT_TRUE(manager.halt(Symbol::intern(L"twin")));
  EXPECT_TRUE(a->isFinished() && b->isFinished());
  EXPECT_EQ(manager.findRunning(Symbol::intern(L"twin")), nullptr);
  EXPECT_EQ(manager.runningCount(), 1u);
  EXPECT_FALSE(manager.halt(Symbol::intern(L"nobody")));
  manager.removeFinished();
  EXPECT_EQ(manager.size(), 1u);
}

TEST_F(ScriptTest, SpawnedDuringUpdateRunsInTheSameUpdate) {
  manager.globals().set(Symbol::intern(L"child"), Token(code(L"'childRan' 'c' def"), true));
  manager.spawn(Symbol::intern(L"parent"), code(L"{ child } 'kid' spawnNamed"));
  EXPECT_EQ(manager.update(20, 0.1f), 0u);
  EXPECT_EQ(manager.size(), 0u);
}

bool g_thirdRan = false;

TEST_F(ScriptTest, UpdateFindsItsPlaceAfterTheListShifts) {
  // The second script finishes and removes the first (earlier in the list)
  // while the list is being walked; the third must still run.
  g_thirdRan = false;
  registerBuiltin(manager.builtins(), L"finishFirst", [](Interpreter *i, int *) {
    ScriptManager *m = i->scriptManager();
    m->finish(m->findRunning(Symbol::intern(L"first")));
  });
  registerBuiltin(manager.builtins(), L"recordThird",
                  [](Interpreter *, int *) { g_thirdRan = true; });
  std::wstring thirty;
  for (int i = 0; i < 30; ++i)
    thirty += L"1 ";
  manager.spawn(Symbol::intern(L"first"), code(thirty.c_str()));
  Interpreter *second = manager.spawn(Symbol::intern(L"second"), code(L"finishFirst 1 2 3 4"));
  manager.spawn(Symbol::intern(L"third"), code(L"recordThird"));
  EXPECT_EQ(manager.update(3, 0.1f), 1u);
  EXPECT_TRUE(g_thirdRan);
  EXPECT_EQ(manager.interpreterAt(0), second);
}

TEST_F(ScriptTest, FinishReturnsTheTopOperand) {
  manager.globals().set(Symbol::intern(L"answer"), Token(code(L"6 7 42"), true));
  EXPECT_TRUE(manager.hasProcedure(Symbol::intern(L"answer")));
  EXPECT_EQ(manager.runNamed(Symbol::intern(L"answer")), Token(42.0f));
  EXPECT_EQ(manager.size(), 0u);
  EXPECT_TRUE(manager.runNamed(Symbol::intern(L"missing")).isError());
  EXPECT_TRUE(manager.defineProcedure(String(L"1 2 +"), Symbol::intern(L"sum")));
  EXPECT_TRUE(manager.globals().lookup(Symbol::intern(L"sum"))->isProcedure());
  EXPECT_FALSE(manager.defineProcedure(String(L"{"), Symbol::intern(L"broken")));
}

TEST_F(ScriptTest, ARunToItsEndStopsPastItsManagersMostSteps) {
  // A procedure that calls itself for ever, as a damaged number in a loop's
  // step can make one: the bound ends it instead of holding the thread.
  manager.globals().set(Symbol::intern(L"spin"), Token(code(L"spin"), true));
  manager.setMostStepsToEnd(1u << 22);
  Interpreter *endless = manager.spawn(Symbol::intern(L"endless"), code(L"spin"));
  EXPECT_EQ(endless->runToCompletion(), int(Interpreter::FINISHED));
  manager.removeFinished();
  EXPECT_EQ(manager.size(), 0u);
  // Within the bound, a run is as it was.
  manager.setMostStepsToEnd(1000);
  EXPECT_EQ(manager.finish(manager.spawn(code(L"6 7 *"))), Token(42.0f));
}

TEST_F(ScriptTest, AnAtomicSectionStopsPastItsManagersMostSteps) {
  // An atomic section runs to its end within one run, uncounted: one longer
  // than the bound is stopped there, as a run to its end is.
  manager.setMostStepsToEnd(1u << 12);
  manager.globals().set(Symbol::intern(L"spin"),
                        Token(code(L"k 0 > { k: k 1 - def spin } if"), true));
  const struct {
    const wchar_t *text;
    bool ends;
  } cases[] = {
      {L"k: 100 def beginAtomic spin endAtomic \"done\"", true},
      {L"k: 100000 def beginAtomic spin endAtomic \"done\"", false},
  };
  for (const auto &c : cases) {
    Interpreter *script = manager.spawn(Symbol::intern(L"atomic"), code(c.text));
    quiptest::Diagnostics on;
    const std::string said = quiptest::captureOutput([&] { script->run(20, 0); });
    EXPECT_TRUE(script->isFinished());
    EXPECT_EQ(script->stackSize() && *script->peek(0) == Token(L"done"), c.ends);
    EXPECT_EQ(said.find("Script \"atomic\" stopped: no end within 4096 steps") != std::string::npos,
              !c.ends)
        << said;
    manager.removeFinished();
  }
}

// What a script and those it spawns print, run to the end a frame at a time
// (one update per frame), or with the frames a lone script runs in one go.
std::string framesPrinted(const std::wstring &text, bool together) {
  ScriptManager manager(Symbol::intern(L"frames"));
  testing_support::boundSteps(manager);
  manager.spawn(Symbol::intern(L"parent"), code(text.c_str()));
  return quiptest::captureOutput([&] {
    for (int frame = 0; frame < 1000; ++frame)
      if ((together ? manager.updateFrames(64, 20, 0.1f) : manager.update(20, 0.1f)) == 0)
        break;
  });
}

TEST(ScriptManagerFrames, RunningFramesTogetherChangesNoOrderOfEvents) {
  // The parent counts to twelve, the child prints "c" six times: where the
  // child's lines fall among the parent's shows the frames they ran in.
  const std::wstring child = L"{ j: 0 def t: { j 6 < { 'c' print j: 1 += t } if } def t } ";
  const std::wstring tell = L" i: 0 def tell: { i 12 < { i print i: 1 += tell } if } def tell";
  const std::wstring spin = L"spin: { k 0 > { k: 1 -= spin } if } def ";
  std::vector<std::wstring> scripts;
  // The spawn at every place of a frame.
  for (int k = 0; k < 12; ++k)
    scripts.push_back(L"k: " + std::to_wstring(k) + L" def " + spin + L"spin " + child + L"spawn" +
                      tell);
  scripts.push_back(L"k: 3 def " + spin + L"beginAtomic spin " + child + L"spawn spin endAtomic" +
                    tell);
  scripts.push_back(L"k: 40 def " + spin + L"spin beginAtomic " + child + L"spawn endAtomic" +
                    tell);
  scripts.push_back(child + L"spawn 0.15 wait" + tell);
  scripts.push_back(L"'a' print 0.25 wait 'b' print " + child + L"spawn" + tell);
  scripts.push_back(child + L"spawnToCompletion" + tell);
  scripts.push_back(L"{ " + child + L"spawn 'g' print } spawn" + tell);
  scripts.push_back(L"k: 5 def " + spin + L"spin " + child + L"spawn");
  scripts.push_back(L"k: 30 def " + spin + L"spin 'done' print");
  // Spawns and waits from a procedure hot enough to run compiled.
  scripts.push_back(L"n: 0 def s: { n 5 < { " + child + L"spawn n print n: 1 += s } if } def s" +
                    tell);
  scripts.push_back(L"n: 0 def w: { n 5 < { 0.15 wait n print n: 1 += w } if } def w" + tell);
  for (const std::wstring &text : scripts) {
    SCOPED_TRACE(quiptest::utf8(String(text.c_str())));
    std::string apart = framesPrinted(text, false);
    EXPECT_FALSE(apart.empty());
    EXPECT_EQ(framesPrinted(text, true), apart);
  }
}

// What several scripts print, and the steps counted, when a driver stops
// them at the first update that reaches `bound` steps: looking after every
// update, or handing the manager as many updates as cannot pass the bound
// while each runs at most 20 steps for each script (as quipc does).
struct Bounded {
  std::string printed;
  uint64_t steps;
};
Bounded boundedRun(const std::wstring &text, uint64_t bound, bool together) {
  ScriptManager manager(Symbol::intern(L"bounded"));
  testing_support::boundSteps(manager);
  manager.spawn(Symbol::intern(L"parent"), code(text.c_str()));
  Bounded out;
  out.printed = quiptest::captureOutput([&] {
    while (manager.stepsRun() < bound) {
      if (!together) {
        if (manager.update(20, 0.1f) == 0)
          break;
        continue;
      }
      const uint64_t perUpdate = 20 * uint64_t(manager.size());
      const uint64_t updates = (bound - manager.stepsRun() + perUpdate - 1) / perUpdate;
      if (manager.updateFrames(unsigned(updates < 64 ? updates : 64), 20, 0.1f) == 0)
        break;
    }
  });
  out.steps = manager.stepsRun();
  return out;
}

TEST(ScriptManagerFrames, ABoundOnStepsStopsSeveralScriptsAtTheSameUpdate) {
  const std::wstring printer = L"{ i: 0 def f: { i print i: 1 += f } def f } ";
  const std::wstring pinger =
      L"pong: { serving: ( ping: { pop pop 'o' print pinger: pong: 0 sendMessage pop serve } ) def "
      L"serve: { serving 10 select } def serve } def "
      L"ping: { n: 0 def replies: ( pong: { pop pop n: 1 += 'i' print go } ) def "
      L"go: { n 40 < { pong: ping: n sendMessage pop replies 10 select } if } def go } def "
      L"pong: load pong: spawnNamed ping: load pinger: spawnNamed ";
  // A relay beside a script that never ends: each counts a while, spawns
  // the next and ends, so that one update runs one script more than the
  // count it began and ended with.
  std::wstring relay = L"";
  for (int k = 6; k > 0; --k)
    relay = L"{ j: 0 def w: { j 12 < { j: 1 += w } if } def w " + std::to_wstring(k) + L" print " +
            relay + (relay.empty() ? L"}" : L" spawn }");
  const std::vector<std::wstring> scripts = {
      // Two that never end, their parent gone after the first update.
      printer + L"spawn " + printer + L"spawn",
      // Two that wait for each other's messages, and the parent that ends.
      pinger,
      // One that waits while another runs, then runs beside it.
      printer + L"spawn 0.25 wait k: 0 def g: { k print k: 1 += g } def g",
      // A spawn every few steps: updates of more steps than the others'.
      L"m: 0 def s: { m 6 < { " + printer + L"spawn m: 1 += } if 'p' print s } def s",
      printer + L"spawn " + relay + L" spawn",
      // A lone script that waits, then runs long.
      L"0.25 wait 1 print j: 0 def h: { j: 1 += h } def h",
  };
  for (const std::wstring &text : scripts) {
    SCOPED_TRACE(quiptest::utf8(String(text.c_str())));
    // Bounds that fall at every place of an update, and one far on.
    std::vector<uint64_t> bounds = {4321};
    for (uint64_t bound = 1; bound < 1000; bound += 13)
      bounds.push_back(bound);
    for (uint64_t bound : bounds) {
      SCOPED_TRACE(bound);
      const Bounded apart = boundedRun(text, bound, false);
      const Bounded together = boundedRun(text, bound, true);
      EXPECT_EQ(together.steps, apart.steps);
      EXPECT_EQ(together.printed, apart.printed);
      if (bound == 4321) {
        EXPECT_FALSE(apart.printed.empty());
      }
    }
  }
}

// Waits long enough that a remaining time kept as a float stops moving at
// 1/30 s a frame (from 2^20 s), the largest a script's number can be among
// them, as "wait" and as the time-out of "select".
const wchar_t *const kLongDelays[] = {L"1048576", L"2147483648", L"4294967297",
                                      L"340282346638528859811704183484516925440"};

TEST(ScriptManagerWaits, EveryFrameMovesALongWaitOnByItsTimeStep) {
  const float dt = 1.0f / 30;
  for (const wchar_t *delay : kLongDelays) {
    for (const wchar_t *form : {L"%S wait 'after'", L"( timeout: { 'timedOut' } ) %S select"}) {
      const String text = String::format(form, delay);
      SCOPED_TRACE(quiptest::utf8(text));
      ScriptManager manager(Symbol::intern(L"frames"));
      testing_support::boundSteps(manager);
      Interpreter *script = manager.spawn(translate(text, String(L"test")));
      manager.update(20, dt);
      ASSERT_EQ(script->state(), Interpreter::WAITING);
      const MessageWait &wait = script->messageWait();
      const double length = wait.remaining();
      EXPECT_EQ(length, double(wcstof(delay, nullptr)));
      for (int frame = 1; frame <= 3; ++frame) {
        const double before = wait.remaining();
        manager.update(20, dt);
        EXPECT_EQ(wait.elapsed(), frame * double(dt));
        // Below the largest the remaining time itself shows each step.
        if (length < 1e10) {
          EXPECT_LT(wait.remaining(), before);
          EXPECT_NEAR(wait.remaining(), length - frame * double(dt), 1e-5);
        }
      }
      EXPECT_EQ(script->state(), Interpreter::WAITING);
    }
  }
}

// A driver that moves time on over the frames in which every script only
// waits: where each frame's events fall, counted by a builtin that pushes
// the frame, is as when it runs them one by one.
uint64_t g_frame = 0;

std::string framesWithIdleSkipped(const std::wstring &text, bool skip, float dt) {
  ScriptManager manager(Symbol::intern(L"idle"));
  testing_support::boundSteps(manager);
  registerBuiltin(manager.builtins(), L"frame",
                  [](Interpreter *i, int *) { i->push(Token(float(g_frame))); });
  manager.spawn(Symbol::intern(L"main"), code(text.c_str()));
  g_frame = 0;
  return quiptest::captureOutput([&] {
    for (int updates = 0; updates < 1000; ++updates) {
      if (skip) {
        const double idle = manager.idleFrames(dt);
        EXPECT_LT(idle, 1e9);
        manager.skipFrames(idle, dt);
        g_frame += uint64_t(idle);
      }
      ++g_frame;
      if (manager.update(20, dt) == 0)
        break;
    }
  });
}

TEST(ScriptManagerWaits, SkippingIdleFramesChangesNoOrderOfEvents) {
  const std::wstring scripts[] = {
      L"1 wait frame print",
      L"{ 2.5 wait 'b' print frame print } spawn 1 wait 'a' print frame print",
      L"( timeout: { pop pop frame print } ) 1.5 select 'after' print",
      L"0 wait frame print -1 wait frame print 0.05 wait frame print",
      L"n: 0 def w: { n 3 < { 0.35 wait frame print n: 1 += w } if } def w w",
      // A message posted after a wait ends the receiver's long one.
      L"{ ( ping: { pop pop 'ping' print frame print } ) 1000 select } 'r' spawnNamed "
      L"2 wait r: ping: 0 sendMessage pop frame print",
      // Messages queued before the wait: taken by a handler or "otherwise"
      // at its first frame, left queued by a plain wait.
      L"{ 1 wait ( ping: { pop pop frame print } ) 100 select } 'r' spawnNamed "
      L"r: ping: 0 sendMessage pop",
      L"{ 1 wait ( otherwise: { pop pop frame print } ) 100 select } 'r' spawnNamed "
      L"r: x: 0 sendMessage pop",
      L"{ 0.5 wait frame print 1 wait frame print } 'r' spawnNamed r: x: 0 sendMessage pop",
  };
  for (const std::wstring &text : scripts) {
    SCOPED_TRACE(quiptest::utf8(String(text.c_str())));
    for (float dt : {0.1f, 1.0f / 30, 0.125f}) {
      SCOPED_TRACE(dt);
      const std::string apart = framesWithIdleSkipped(text, false, dt);
      EXPECT_FALSE(apart.empty());
      EXPECT_EQ(framesWithIdleSkipped(text, true, dt), apart);
    }
  }
}

TEST(ScriptManagerWaits, ALongWaitEndsAfterItsFramesInBoundedWork) {
  const float dt = 1.0f / 30;
  for (const wchar_t *delay : kLongDelays) {
    for (const wchar_t *form :
         {L"%S wait 'after' print", L"( timeout: { pop pop 'after' print } ) %S select"}) {
      const String text = String::format(form, delay);
      SCOPED_TRACE(quiptest::utf8(text));
      ScriptManager manager(Symbol::intern(L"long"));
      testing_support::boundSteps(manager);
      Interpreter *script = manager.spawn(translate(text, String(L"test")));
      manager.update(20, dt);
      const double frames = std::ceil(double(wcstof(delay, nullptr)) / double(dt));
      // Skipped at once, again while the rounding of a sum that large
      // leaves frames to skip, then the last ones one by one: the wait ends
      // in the frame it should, give or take that rounding.
      double skipped = 0;
      int skips = 0, updates = 0;
      const std::string printed = quiptest::captureOutput([&] {
        while (manager.size() != 0 && skips < 10 && updates < 10) {
          if (const double idle = manager.idleFrames(dt)) {
            manager.skipFrames(idle, dt);
            skipped += idle;
            ++skips;
            EXPECT_EQ(script->state(), Interpreter::WAITING);
          } else {
            manager.update(20, dt);
            ++updates;
          }
        }
      });
      EXPECT_EQ(printed, "'after'");
      EXPECT_GE(skips, 1);
      EXPECT_NEAR(skipped + updates, frames, frames * 1e-15 + 2);
    }
  }
}

TEST(ScriptManagerWaits, NoFrameIsIdleWhileAScriptRunsOrCanStopWaiting) {
  const float dt = 1.0f / 30;
  ScriptManager manager(Symbol::intern(L"idle"));
  testing_support::boundSteps(manager);
  EXPECT_EQ(manager.idleFrames(dt), 0) << "no script";
  Interpreter *waiting = manager.spawn(code(L"1"));
  Dictionary handlers;
  handlers.set(Symbol::intern(L"ping"), Token(code(L"pop pop"), true));
  waiting->waitForMessages(std::numeric_limits<float>::infinity(), handlers);
  EXPECT_EQ(manager.idleFrames(dt), std::numeric_limits<double>::infinity())
      << "a wait that only a message ends";
  // Never skipped to its end.
  manager.skipFrames(std::numeric_limits<double>::infinity(), dt);
  manager.update(20, dt);
  EXPECT_EQ(waiting->state(), Interpreter::WAITING);
  Interpreter *timed = manager.spawn(code(L"2"));
  timed->wait(1);
  EXPECT_EQ(manager.idleFrames(dt), 27) << "the shorter wait, two frames short of its end";
  Interpreter *running = manager.spawn(code(L"3"));
  EXPECT_EQ(manager.idleFrames(dt), 0) << "a script that runs";
  running->wait(0);
  EXPECT_EQ(manager.idleFrames(dt), 0) << "a wait of 0 ends at the next frame";
  running->wait(1e6f);
  waiting->postMessage(Symbol::intern(L"other"), Token(0.0f));
  EXPECT_EQ(manager.idleFrames(dt), 27) << "a message without a handler ends no wait";
  waiting->postMessage(Symbol::intern(L"ping"), Token(0.0f));
  EXPECT_EQ(manager.idleFrames(dt), 0) << "a message with a handler";
}

class LibraryTest : public ScriptTest {
protected:
  TempFolder dir;
  bool load(const std::string &text) {
    std::string path = dir.write("library.!", text);
    testing::internal::CaptureStderr();
    bool ok = manager.loadScriptLibrary(String::fromUtf8(path.c_str()));
    testing::internal::GetCapturedStderr();
    return ok;
  }
};

TEST_F(LibraryTest, MergesOneDictionaryAfterEverySlice) {
  // About 2500 steps: three slices of 1000.
  std::string text = "( greet: { 'hi' } ";
  for (int i = 0; i < 1245; ++i)
    text += "1 pop ";
  text += ")";
  EXPECT_TRUE(load(text));
  const Token *greet = manager.globals().lookup(Symbol::intern(L"greet"));
  ASSERT_NE(greet, nullptr);
  EXPECT_TRUE(greet->isProcedure());
}

TEST_F(LibraryTest, RefusesAnythingButOneDictionary) {
  EXPECT_FALSE(load("( a: 1 ) 2"));
  EXPECT_FALSE(load("1"));
  EXPECT_FALSE(load("{"));
  EXPECT_EQ(manager.globals().lookup(Symbol::intern(L"a")), nullptr);
  EXPECT_FALSE(manager.loadScriptLibrary(dir.wide("absent.!")));
}

TEST(ScriptManagerRegistry, DatabasesHoldTheirManagers) {
  Database *database = new Database(Symbol::intern(L"registryTest"), String(L"."));
  Database::registerDatabase(database);
  ScriptManagerRegistry &registry = database->scriptManagers();
  EXPECT_EQ(registry.owner(), database);
  {
    ScriptManager first(registry, Symbol::intern(L"b"));
    testing_support::boundSteps(first);
    ScriptManager second(registry, Symbol::intern(L"a"));
    testing_support::boundSteps(second);
    EXPECT_EQ(registry.find(Symbol::intern(L"b")), &first);
    container::Vector<Symbol> names = registry.names();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], Symbol::intern(L"a"));
    Interpreter *interpreter = first.spawn(Array(0));
    EXPECT_EQ(interpreter->database(), database);
    // A manager of the same name replaces the entry; the old one leaving
    // does not remove the new one.
    {
      ScriptManager replacement(registry, Symbol::intern(L"b"));
      testing_support::boundSteps(replacement);
      EXPECT_EQ(registry.find(Symbol::intern(L"b")), &replacement);
    }
    EXPECT_EQ(registry.find(Symbol::intern(L"b")), nullptr);
  }
  EXPECT_EQ(registry.find(Symbol::intern(L"a")), nullptr);
  Database::unregisterDatabase(database);
  delete database;
}

} // namespace
