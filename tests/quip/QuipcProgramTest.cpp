// The language's command-line driver as an author runs it: its exit status
// and what it says, on standard output and standard error.

#include "support/QuipTestSupport.h"

#include "support/ProgramUnderX.h"

#include <unistd.h>

using testing_support::builtProgram;
using testing_support::contentsOf;
using testing_support::runProgram;
using testing_support::TempFolder;

namespace {

TEST(Quipc, SaysWhyItFailsAndEndsWithStatus1) {
  const std::string quipc = builtProgram("tools/quipc");
  if (access(quipc.c_str(), X_OK) != 0)
    GTEST_SKIP() << "the program is not built: " << quipc;
  const std::string header = std::string("!\x01\x02\x00\x00\x00\x00\x00", 8);
  const struct {
    const char *name;
    std::vector<std::pair<const char *, std::string>> files;
    const char *command;
    int status;
    std::vector<const char *> out, err;
  } cases[] = {
      {"a script that runs cleanly", {{"s.!", "1 2 + println"}}, "run s.!", 0, {"3\n"}, {}},
      {"a runtime error",
       {{"s.!", "1 pop pop\n\"x\" println"}},
       "run s.!",
       1,
       {"builtin_pop: stack underflow", "\"x\"\n"},
       {"quipc: s.!: the script reported 1 error\n"}},
      {"two runtime errors",
       {{"s.!", "pop undefinedName"}},
       "run s.!",
       1,
       {"builtin_pop: stack underflow", "error: undefined symbol: undefinedName"},
       {"quipc: s.!: the script reported 2 errors\n"}},
      // Naming the file, on standard error with the load, then again by
      // the procedure around it.
      {"a parse error",
       {{"s.!", "1\n{ 2 3.4.5 }"}},
       "run s.!",
       1,
       {},
       {"parse error: too many decimal points in number literal\n"
        "s.! line 2\n> { 2 3.4.5 }\n         ^\n"
        "parse error: error in array literal\n"
        "s.! line 2\n> { 2 3.4.5 }\n         ^\n"
        "parse error: translation failed\n"}},
      {"a script that does not parse, shown",
       {{"s.!", "{ 1.2.3 }"}},
       "show s.!",
       1,
       {},
       {"parse error: too many decimal points in number literal\n"
        "s.! line 1\n> { 1.2.3 }\n       ^\n"
        "parse error: error in array literal\n"
        "s.! line 1\n> { 1.2.3 }\n       ^\n"
        "parse error: translation failed\n"}},
      {"a damaged value file",
       {{"v.bin", header + "\x5b\x02\x00\x00\x00"}},
       "show v.bin",
       1,
       {},
       {"quipc: v.bin is not a value file this version reads: it is damaged or of another "
        "version\n"}},
      {"a value file of another version",
       {{"v.bin", "!\x01\x03"}},
       "show v.bin",
       1,
       {},
       {"is not a value file this version reads"}},
      {"a value file holding an error token",
       {{"v.bin", header + "e"}},
       "show v.bin",
       0,
       {"<<ERROR>>\n"},
       {}},
      // Older than its damaged compiled copy, the source still runs.
      {"a damaged compiled copy",
       {{"s.!", "\"from the source\" println"}, {"s.!.bin", header}},
       "run s.!",
       0,
       {"\"from the source\"\n"},
       {"Refused s.!.bin: it is damaged or holds no compiled script; loading its source "
        "instead"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    for (const auto &file : c.files)
      folder.write(file.first, file.second);
    // The first file older than those after it.
    if (c.files.size() > 1) {
      const std::string older = folder.path(c.files[0].first);
      ASSERT_EQ(system(("touch -d '1 hour ago' '" + older + "'").c_str()), 0);
    }
    const std::string line = "'" + quipc + "' " + c.command + " >out.txt 2>err.txt";
    EXPECT_EQ(runProgram("/bin/sh", {"-c", line}, folder.path(), "", 120), c.status);
    const std::string out = contentsOf(folder.path("out.txt"));
    const std::string err = contentsOf(folder.path("err.txt"));
    for (const char *text : c.out)
      EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;
    for (const char *text : c.err)
      EXPECT_NE(err.find(text), std::string::npos) << text << "\n" << err;
    if (c.out.empty()) {
      EXPECT_EQ(out, "");
    }
    // A run that goes well says nothing beside its output: no load's progress.
    if (c.err.empty()) {
      EXPECT_EQ(err, "");
    }
    EXPECT_EQ(out.find("parse error"), std::string::npos) << out;
  }
}

// A script that fails, prints or runs without end, or makes values without
// end, ends with status 1 and bounded output, saying why on standard error.
TEST(Quipc, AScriptWithoutEndIsStoppedWithStatus1) {
  const std::string quipc = builtProgram("tools/quipc");
  if (access(quipc.c_str(), X_OK) != 0)
    GTEST_SKIP() << "the program is not built: " << quipc;
  const std::string outputPassed =
      "quipc: s.!: stopped: its standard output passed 1048576 bytes\n";
  // An odd number of items: each report lists them on standard error.
  std::string oddItems = "f: { ( ";
  for (int i = 0; i < 99; ++i)
    oddItems += "1 ";
  oddItems += ") f } def f";
  const size_t cap = 1048576;
  const struct {
    const char *name;
    std::string script;
    const char *options;
    // Standard output holds at most this many bytes (the cap and the end of
    // its last line), and when `full`, at least the cap.
    size_t outAtMost;
    bool full;
    std::vector<std::string> err;
  } cases[] = {
      {"a stack overflow reported without end",
       "f: { 1 f } def f",
       "",
       cap + 1,
       true,
       {outputPassed}},
      {"a string doubled past its limit and printed",
       "s: \"ab\" def d: { s: s s concat def s println d } def d",
       "",
       cap + 1,
       true,
       {outputPassed}},
      {"print without end", "f: { \"x\" print f } def f", "", cap + 1, true, {outputPassed}},
      {"println without end", "f: { 1 println f } def f", "", cap + 1, true, {outputPassed}},
      {"dump without end", "f: { 1 dump f } def f", "", cap + 1, true, {outputPassed}},
      {"an undefined name without end",
       "f: { nowhere f } def f",
       "",
       cap + 1,
       true,
       {outputPassed}},
      {"standard error without end",
       oddItems,
       "",
       cap + 1,
       false,
       {"quipc: s.!: stopped: its standard error passed 1048576 bytes\n"}},
      {"a smaller output bound",
       "f: { 1 println f } def f",
       "--output 100",
       101,
       true,
       {"quipc: s.!: stopped: its standard output passed 100 bytes\n"}},
      {"a loop without end or output",
       "f: { f } def f",
       "--steps 1000000",
       0,
       false,
       {"quipc: s.!: stopped: no end within 1000000 steps\n"}},
      // The frames run at once are worked out again as the count of scripts
      // grows.
      {"scripts spawned by a loop without end",
       "n: 0 def f: { n 5 < { { h: { h } def h } spawn n: 1 += } if f } def f",
       "--steps 1000000",
       0,
       false,
       {"quipc: s.!: stopped: no end within 1000000 steps\n"}},
      {"an atomic loop without end",
       "beginAtomic f: { f } def f",
       "",
       300,
       false,
       {"Script \"s.!\" stopped: no end within 67108864 steps\n",
        "quipc: s.!: the script reported 1 error\n"}},
      {"arrays made without end",
       "f: { 16777216 array f } def f",
       "",
       300,
       false,
       {"Script \"s.!\" stopped: script values would hold more than 1073741824 bytes\n",
        "quipc: s.!: the script reported 1 error\n"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.write("s.!", c.script);
    const std::string line = "'" + quipc + "' run " + c.options + " s.! >out.txt 2>err.txt";
    EXPECT_EQ(runProgram("/bin/sh", {"-c", line}, folder.path(), "", 300), 1);
    const std::string out = contentsOf(folder.path("out.txt"));
    const std::string err = contentsOf(folder.path("err.txt"));
    EXPECT_LE(out.size(), c.outAtMost);
    if (c.full) {
      EXPECT_GE(out.size(), c.outAtMost - 1);
    }
    EXPECT_LE(err.size(), cap + 1000);
    for (const std::string &text : c.err)
      EXPECT_NE(err.find(text), std::string::npos) << text << "\n" << err.substr(0, 2000);
  }
  // A bound that is no count is refused before anything runs.
  TempFolder folder;
  folder.write("s.!", "1 println");
  for (const char *options : {"--steps x", "--output -1", "--steps", "--lines 5"}) {
    SCOPED_TRACE(options);
    const std::string line = "'" + quipc + "' run " + options + " s.! >out.txt 2>err.txt";
    EXPECT_EQ(runProgram("/bin/sh", {"-c", line}, folder.path(), "", 120), 2);
    EXPECT_EQ(contentsOf(folder.path("out.txt")), "");
  }
}

// Time passes a frame at a time, as in the game, but frames in which every
// script only waits pass at once: a wait of any length ends, in its order
// among the others, in bounded work; a wait that nothing could end stops
// the run. A waiting script takes no steps, so the step bound is no help.
TEST(Quipc, LongWaitsEndInTheirOrder) {
  const std::string quipc = builtProgram("tools/quipc");
  if (access(quipc.c_str(), X_OK) != 0)
    GTEST_SKIP() << "the program is not built: " << quipc;
  const struct {
    const char *name;
    const char *script;
    int status;
    const char *out;
    const char *err;
  } cases[] = {
      {"2^20 s", "1048576 wait \"waited\" println", 0, "\"waited\"\n", ""},
      {"2^31 s", "2147483648 wait \"waited\" println", 0, "\"waited\"\n", ""},
      {"2^32 + 1 s", "4294967297 wait \"waited\" println", 0, "\"waited\"\n", ""},
      {"the largest number", "340282346638528859811704183484516925440 wait \"waited\" println", 0,
       "\"waited\"\n", ""},
      {"a time-out",
       "( timeout: { pop pop \"timed out\" println } ) 2147483648 select \"after\" println", 0,
       "\"timed out\"\n\"after\"\n", ""},
      {"two waits end in their order",
       "{ 4294967297 wait \"second\" println } spawn 2147483648 wait \"first\" println", 0,
       "\"first\"\n\"second\"\n", ""},
      {"a message ends a longer wait",
       "{ ( ping: { pop pop \"ping\" println } ) 4294967297 select } 'r' spawnNamed "
       "1048576 wait r: ping: 0 sendMessage pop \"sent\" println",
       0, "\"sent\"\n\"ping\"\n", ""},
      {"a wait without end",
       "( ping: { } ) 340282346638528859811704183484516925440 10 * select \"after\" println", 1, "",
       "quipc: s.!: stopped: it waits for ever\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.write("s.!", c.script);
    const std::string line = "'" + quipc + "' run --steps 1000 s.! >out.txt 2>err.txt";
    EXPECT_EQ(runProgram("/bin/sh", {"-c", line}, folder.path(), "", 120), c.status);
    EXPECT_EQ(contentsOf(folder.path("out.txt")), c.out);
    EXPECT_NE(contentsOf(folder.path("err.txt")).find(c.err), std::string::npos)
        << contentsOf(folder.path("err.txt"));
  }
}

// Values that hold one another in a ring are freed when the script ends:
// under the leak checker the run ends cleanly.
TEST(Quipc, RingsOfValuesAreFreedAtTheEnd) {
  const std::string quipc = builtProgram("tools/quipc");
  if (access(quipc.c_str(), X_OK) != 0)
    GTEST_SKIP() << "the program is not built: " << quipc;
  const struct {
    const char *name;
    const char *script;
  } cases[] = {
      {"an array holding itself", "s: [1] def s 0 s put"},
      {"a dictionary holding itself", "d: () def d me: d insert"},
      {"an array holding a dictionary holding the array", "a: [0] def d: (a: a) def a 0 d put"},
      {"a ring of four", "a: [0] def b: [a] def c: (b: b) def d: [c 1 2] def a 0 d put"},
      {"a ring left on the stack", "a: [0] def a 0 a put a a"},
      {"a ring in a dictionary left on the stack", "d: () def d me: d insert d"},
      {"a procedure of the code holding itself", "p: { 0 } dup dup 0 swap put def"},
      {"a procedure of the code holding itself, left on the stack", "{ 0 } dup dup 0 swap put"},
      {"rings in an array left on the stack", "a: [0] def a 0 a put d: () def d d: d insert [a d]"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.write("s.!", c.script);
    const std::string line = "'" + quipc + "' run s.! >out.txt 2>err.txt";
    EXPECT_EQ(runProgram("/bin/sh", {"-c", line}, folder.path(), "", 120,
                         {{"ASAN_OPTIONS", "detect_leaks=1:intercept_tls_get_addr=0"}}),
              0);
    const std::string err = contentsOf(folder.path("err.txt"));
    EXPECT_EQ(err.find("LeakSanitizer"), std::string::npos) << err;
  }
}

} // namespace
