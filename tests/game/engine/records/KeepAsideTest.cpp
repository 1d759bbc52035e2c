// Moving a refused file aside: the first free name, never one taken.

#include "tumblix/engine/records/KeepAside.h"
#include "gamesupport/TestPages.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(KeepAside, TheFileGoesToTheFirstFreeNameAndNoKeptCopyIsReplaced) {
  struct Case {
    const char *name;
    std::vector<std::string> kept;
    std::string expected;
  };
  const Case cases[] = {
      {"none kept yet", {}, "user.bin.damaged"},
      {"one kept", {"user.bin.damaged"}, "user.bin.damaged.1"},
      {"two kept", {"user.bin.damaged", "user.bin.damaged.1"}, "user.bin.damaged.2"},
      {"a gap is filled", {"user.bin.damaged.1"}, "user.bin.damaged"},
      {"a folder takes a name", {"user.bin.damaged/x"}, "user.bin.damaged.1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempFolder folder;
    for (const std::string &name : c.kept)
      folder.write(name, "kept " + name);
    folder.write("user.bin", "damaged");
    String why;
    EXPECT_EQ(gametest::utf8(keepaside::moveAside(folder.wide("user.bin"), why)), c.expected);
    EXPECT_FALSE(folder.exists("user.bin"));
    EXPECT_EQ(folder.read(c.expected), "damaged");
    for (const std::string &name : c.kept)
      EXPECT_EQ(folder.read(name), "kept " + name);
  }
  EXPECT_EQ(gametest::utf8(keepaside::note(String(L"user.bin.damaged.1"), String())),
            " It is kept as user.bin.damaged.1.");
}

TEST(KeepAside, AFileThatCannotBeMovedStaysWithTheReason) {
  testing_support::TempFolder folder;
  String why;
  EXPECT_TRUE(keepaside::moveAside(folder.wide("missing.bin"), why).isEmpty());
  EXPECT_FALSE(why.isEmpty());
  EXPECT_FALSE(folder.exists("missing.bin.damaged"));

  // Every name taken: the file stays where it is.
  folder.write("user.bin", "damaged");
  folder.write("user.bin.damaged", "");
  for (int i = 1; i < 1000; ++i)
    folder.write("user.bin.damaged." + std::to_string(i), "");
  why = String();
  EXPECT_TRUE(keepaside::moveAside(folder.wide("user.bin"), why).isEmpty());
  EXPECT_EQ(folder.read("user.bin"), "damaged");
  EXPECT_FALSE(folder.exists("user.bin.damaged.1000"));
  EXPECT_NE(gametest::utf8(keepaside::note(String(), why)).find("could not be moved aside"),
            std::string::npos);
}
