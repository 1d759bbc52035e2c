// A refused allocation while the data tree loads ends the program with the
// status 1 and one line naming the file being loaded, rather than with an
// uncaught std::bad_alloc. The allocation functions of this program refuse
// the large requests when asked (support/AllocationCount.h): a sanitizer's
// allocator never throws std::bad_alloc, and cannot run under a lowered
// address-space limit.

#include "support/AllocationCount.h"
#include "support/ChildProcess.h"
#include "support/FrameworkTestSupport.h"

#include "file/FileStatus.h"
#include "framework/MainLoop.h"
#include "framework/ProgramEntry.h"
#include "surface/PNGLoader.h"
#include "surface/PixelBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace testing_support;

namespace {

// The program's data tree is the test's folder; its log is there too.
struct Program : TestFramework {
  String databasePath() override { return String::fromUtf8(documents.c_str()); }
};

// Runs the passes of the main loop without a window, up to a bound.
struct Passes : framework::LoopHost {
  int left = 400;
  bool active(Framework &) override { return true; }
  void sleep(unsigned int) override {}
  void pumpEvents() override {}
  bool stopRequested() override { return --left < 0; }
};

const std::size_t Refused = 1 << 20;

// The program's exit status, with every request of Refused bytes or more
// refused from its start.
int run(const TempFolder &folder) {
  ChildResult child = runInChild([&] {
    auto *program = new Program;
    program->documents = folder.path();
    Framework::setInstance(program);
    char name[] = "corvane";
    char *argv[] = {name};
    Passes passes;
    allocationRefusedFrom = Refused;
    // As from a program's main: an exception that leaves it ends the process.
    int status = [&]() noexcept { return runApplication(1, argv, nullptr, &passes); }();
    allocationRefusedFrom = 0;
    _exit(status);
  });
  return child.exitStatus;
}

// A script text of about `bytes` characters: a list of one glyph, padded by
// a string.
std::string glyphs(std::size_t bytes) {
  return "[ ( character: \"A\" billboard: ( ) pad: \"" + std::string(bytes, 'x') + "\" ) ]\n";
}

} // namespace

// The glyph file's text (four bytes a character), the compiled font file or
// the loading picture's pixels is the first allocation too large.
TEST(OutOfMemoryLoad, EndsTheProgramNamingTheFileBeingLoaded) {
  struct Case {
    const char *name;
    std::size_t glyphBytes;
    std::string said;
    // The side of a square loading picture; 0 for none.
    uint32_t picture = 0;
  };
  const Case cases[] = {
      {"a glyph file too large", Refused / 2, "config/glyphs.!"},
      // The font file itself, read whole as a compiled file.
      {"a compiled font file too large", 0, "config/fonts.!.bin"},
      {"a glyph file that fits", 1000, ""},
      // Its pixels, four bytes each, are the allocation too large.
      {"a loading picture too large", 1000, "load/loadingScreen.png", 600},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.write("config/fonts.!", "[ ( name: \"big\" file: \"config/glyphs.!\" ) ]\n");
    if (c.glyphBytes)
      folder.write("config/glyphs.!", glyphs(c.glyphBytes));
    else
      folder.write("config/fonts.!.bin", std::string(Refused, '!'));
    if (c.picture) {
      file::makeDirectory(folder.wide("load"));
      PixelBuffer picture;
      picture.create(c.picture, c.picture, PixelBuffer::RGBA8888);
      picture.fill(128, 128, 128, 255);
      ASSERT_TRUE(PNGLoader::savePNG(folder.wide("load/loadingScreen.png"), picture, 0));
    }
    const int status = run(folder);
    const std::string log = folder.read("stderr.txt");
    if (c.said.empty()) {
      // Stopped by the bound of passes, having loaded.
      EXPECT_EQ(status, 0) << log;
      EXPECT_EQ(log.find("Out of memory"), std::string::npos) << log;
      EXPECT_NE(log.find("Loaded database."), std::string::npos) << log;
      continue;
    }
    EXPECT_EQ(status, 1) << log;
    const std::string line =
        "Out of memory loading " + folder.path(c.said) + "; the program will end with status 1";
    std::vector<std::string> lines = logTexts(log);
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << log;
    // The end step ran: the frame rate is the log's last word.
    EXPECT_NE(log.find("FrameRate: "), std::string::npos) << log;
  }
}
