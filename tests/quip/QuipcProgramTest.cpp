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
      // Said once, naming the file, on standard error with the load.
      {"a parse error",
       {{"s.!", "1\n{ 2 3.4.5 }"}},
       "run s.!",
       1,
       {},
       {"loading source: s.!", "parse error: too many decimal points in number literal\n"
                               "s.! line 2\n> { 2 3.4.5 }\n         ^\n"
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
    EXPECT_EQ(out.find("parse error"), std::string::npos) << out;
  }
}

} // namespace
