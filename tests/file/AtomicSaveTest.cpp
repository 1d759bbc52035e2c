/*
 * Tests the atomic save: an AtomicSave keeps the target's old bytes until commit() and then
 * replaces the file whole, and checks are made that no extra entry is left beside it. A save that
 * is destroyed without a commit, or refused with fail(), leaves the old file. A target that is a
 * folder or a pipe is refused at construction. Each writer of the library (saveWhole,
 * BufferBinary::save and copyFile, Localization::write) is run through expectSaveFailsWhole.
 * removeStaleTemporaries deletes only leftover regular files named "<name>.<pid>-<n>.tmp" whose
 * process id belongs to no running process.
 */
#include "file/AtomicSave.h"

#include "file/BufferBinary.h"
#include "file/Localization.h"
#include "support/SaveUnderLimit.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

using testing_support::entriesIn;
using testing_support::fileBytes;

// The old contents are longer than the new ones, so a result of exactly "new text" shows the file
// was replaced whole; writing in place would leave the old tail.
TEST(AtomicSave, ReplacesTheFileWholeAndLeavesNothingBeside) {
  testing_support::TempFolder dir;
  std::string target = dir.path("data.bin");
  { std::ofstream(target, std::ios::binary) << "old contents, longer than the new"; }

  file::AtomicSave save(dir.wide("data.bin"));
  ASSERT_NE(save.file(), nullptr);
  EXPECT_TRUE(save.write("new", 3));
  // Bytes written straight to the FILE* from file() join those from write(): "new" plus " text"
  // gives "new text".
  fputs(" text", save.file());
  // Until the commit the old file stands.
  EXPECT_EQ(fileBytes(target), "old contents, longer than the new");
  EXPECT_TRUE(save.commit());
  EXPECT_EQ(fileBytes(target), "new text");
  // A single entry after the commit shows no temporary file is left beside the target.
  EXPECT_EQ(entriesIn(dir.path()), 1);

  // A zero-length save is accepted and produces an empty file.
  EXPECT_TRUE(file::saveWhole(dir.wide("empty"), "", 0));
  EXPECT_EQ(fileBytes(dir.path("empty")), "");
}

TEST(AtomicSave, AbandonedOrRefusedSavesKeepTheOldFile) {
  testing_support::TempFolder dir;
  std::string target = dir.path("keep.txt");
  { std::ofstream(target, std::ios::binary) << "keep"; }
  {
    file::AtomicSave save(dir.wide("keep.txt"));
    // The save is destroyed at the end of this block without a commit, which abandons it.
    save.write("lost", 4);
  }
  EXPECT_EQ(fileBytes(target), "keep");
  EXPECT_EQ(entriesIn(dir.path()), 1);

  // stderr is captured so the refusal reason and the failure messages can be checked below.
  testing::internal::CaptureStderr();
  file::AtomicSave refused(dir.wide("keep.txt"));
  refused.write("lost", 4);
  // fail() records a reason; the later commit() returns false and reports it followed by "; the
  // previous file is kept".
  refused.fail(String(L"value too large"));
  EXPECT_FALSE(refused.commit());
  bool missingFolder = file::saveWhole(dir.wide("no/such/folder/x.bin"), "x", 1);
  // The fourth argument false silences the message, and both calls name the same missing path.
  bool quiet = file::saveWhole(dir.wide("no/such/folder/x.bin"), "x", 1, false);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(missingFolder);
  EXPECT_FALSE(quiet);
  EXPECT_NE(err.find("value too large; the previous file is kept"), std::string::npos) << err;
  EXPECT_NE(err.find("Cannot save " + dir.path("no/such/folder/x.bin")), std::string::npos) << err;
  // The quiet save says nothing.
  EXPECT_EQ(err.find("Cannot save", err.find("x.bin") + 1), std::string::npos) << err;
  EXPECT_EQ(fileBytes(target), "keep");
  EXPECT_EQ(entriesIn(dir.path()), 1);
}

// Each writer of this library, cut short as on a full disk.
// A save named at a folder or a pipe by mistake leaves it as it is.
TEST(AtomicSave, OnlyARegularFileIsReplaced) {
  testing_support::TempFolder dir;
  ASSERT_EQ(mkdir(dir.path("folder").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(dir.path("pipe").c_str(), 0644), 0);
  for (const char *name : {"folder", "pipe"}) {
    testing::internal::CaptureStderr();
    file::AtomicSave save(dir.wide(name));
    // The refusal happens at construction: file() is null, and write() and commit() both fail
    // afterwards.
    EXPECT_EQ(save.file(), nullptr) << name;
    EXPECT_FALSE(save.write("x", 1)) << name;
    EXPECT_FALSE(save.commit()) << name;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
  }
  struct stat status;
  ASSERT_EQ(stat(dir.path("folder").c_str(), &status), 0);
  EXPECT_TRUE(S_ISDIR(status.st_mode));
  ASSERT_EQ(stat(dir.path("pipe").c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  // Two entries remain, the folder and the pipe, so no temporary was left behind.
  EXPECT_EQ(entriesIn(dir.path()), 2);
}

TEST(AtomicSave, WritersCutShortKeepTheOldFileAndFail) {
  // The 8000-byte payload is shared by all writers; copyFile reads it from the file "from".
  const std::string big(8000, 'x');
  testing_support::TempFolder sources;
  { std::ofstream(sources.path("from"), std::ios::binary) << big; }
  struct Case {
    const char *name;
    std::function<bool(const String &)> writer;
  } cases[] = {
      {"saveWhole",
       [&](const String &path) { return file::saveWhole(path, big.data(), big.size()); }},
      {"BufferBinary::save",
       [&](const String &path) {
         file::BufferBinary bytes;
         bytes.receiveBytes(big.data(), uint32_t(big.size()));
         return bytes.save(path);
       }},
      {"BufferBinary::copyFile",
       [&](const String &path) {
         return file::BufferBinary::copyFile(sources.wide("from"), path);
       }},
      {"Localization::write",
       [&](const String &path) {
         // Localization is a static store, so it is released before recording, to drop records
         // from elsewhere, and again after writing, so this test's 60 records do not outlive it.
         xstring::Localization::release();
         for (int i = 0; i < 60; ++i)
           xstring::Localization::record(String::format(L"text number %d", i), String(L"t"),
                                         String(L"c"), String::format(L"a.! line %d", i));
         bool saved = xstring::Localization::write(path);
         xstring::Localization::release();
         return saved;
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh folder, so the entry count seen by expectSaveFailsWhole covers that
    // writer alone.
    testing_support::TempFolder dir;
    testing_support::expectSaveFailsWhole(dir.path(), dir.path("target"), "the old file\n",
                                          [&] { return c.writer(dir.wide("target")); });
  }
}

TEST(AtomicSave, StaleTemporariesOfEndedProcessesAreRemovedAndNothingElse) {
  testing_support::TempFolder dir;
  // The ids of this process and its parent belong to running processes, so their temporaries must
  // survive.
  const std::string own = std::to_string(getpid()), parent = std::to_string(getppid());
  // No process has an id past the largest the system gives.
  const std::string ended = "999999999";
  struct Case {
    std::string name;
    bool removed;
  };
  // Only the first two names match "<name>.<pid>-<n>.tmp" with an ended pid. The others have a
  // live pid, no pattern, a non-numeric pid, or an empty base name.
  const Case cases[] = {{"user.bin." + ended + "-0.tmp", true},
                        {"snapshot.bin." + ended + "-17.tmp", true},
                        {"user.bin." + own + "-3.tmp", false},
                        {"user.bin." + parent + "-1.tmp", false},
                        {"user.bin", false},
                        {"notes.tmp", false},
                        {"user.bin.x-1.tmp", false},
                        {"." + ended + "-1.tmp", false}};
  for (const Case &c : cases)
    dir.write(c.name, "bytes");
  // A folder whose name matches the pattern is not removed, because only regular files are
  // deleted.
  ASSERT_EQ(mkdir(dir.path("options." + ended + "-2.tmp").c_str(), 0700), 0);
  // The return value counts the files removed: the two cases marked true.
  EXPECT_EQ(file::removeStaleTemporaries(dir.wide()), 2u);
  for (const Case &c : cases)
    EXPECT_EQ(dir.exists(c.name), !c.removed) << c.name;
  EXPECT_TRUE(dir.exists("options." + ended + "-2.tmp"));
  // A folder that does not exist gives a count of 0 rather than a failure.
  EXPECT_EQ(file::removeStaleTemporaries(dir.wide("missing")), 0u);
}
