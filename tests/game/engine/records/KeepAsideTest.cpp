// Moving a refused file aside: the first free name, never one taken.

#include "tumblix/engine/records/KeepAside.h"
#include "gamesupport/KeptNames.h"
#include "gamesupport/TestPages.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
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
  gametest::takeEveryKeptName(folder, "user.bin.damaged");
  why = String();
  EXPECT_TRUE(keepaside::moveAside(folder.wide("user.bin"), why).isEmpty());
  EXPECT_EQ(folder.read("user.bin"), "damaged");
  EXPECT_FALSE(folder.exists("user.bin.damaged.1000"));
  EXPECT_NE(gametest::utf8(keepaside::note(String(), why)).find("could not be moved aside"),
            std::string::npos);
}

// What stands where a saved file goes and does not open is said with why,
// so the player learns what keeps the file from being read or written: a
// folder, a pipe, and a file the player may not read with the system's
// reason (as a user the modes apply to, in a child that gives up root).
TEST(KeepAside, WhatDoesNotOpenIsSaidWithWhy) {
  testing_support::TempFolder folder;
  std::filesystem::create_directory(folder.path("user.bin"));
  ASSERT_EQ(mkfifo(folder.path("savedCampaigns.bin").c_str(), 0600), 0);
  EXPECT_EQ(gametest::utf8(keepaside::unopenedReason(folder.wide("user.bin"))), "it is a folder");
  EXPECT_EQ(gametest::utf8(keepaside::unopenedReason(folder.wide("savedCampaigns.bin"))),
            "it is not a regular file");
  EXPECT_EQ(gametest::utf8(keepaside::unopenedReason(folder.wide("missing.bin"))), "");
  folder.write("snapshot.bin", "the player's game");
  ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(folder.path("snapshot.bin").c_str(), 0), 0);
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && setuid(65534) != 0)
          _exit(2);
        const String why = keepaside::unopenedReason(folder.wide("snapshot.bin"));
        _exit(why == String(L"Permission denied") ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}
