/*
 * Checks how loadScript chooses between a script's source and its compiled file (the source path
 * plus ".bin"). The compiled file is used when it is not older than the source or when it is
 * alone. The source is used when it is newer or alone, and an empty procedure results when neither
 * exists. A compiled file that cannot be loaded is refused with a log line, and the source is
 * translated in its place. The fixture writes both files into a temporary folder, sets their times
 * with std::filesystem, and reads stderr to see which file was loaded.
 */
#include "support/QuipTestSupport.h"

#include "quip/ScriptFile.h"
#include "quip/Serializer.h"

using namespace quip;
using testing_support::TempFolder;

namespace {

namespace fs = std::filesystem;

class ScriptFileTest : public testing::Test {
protected:
  TempFolder dir;
  String source = dir.wide("script.!");
  std::string sourcePath = dir.path("script.!");
  // The compiled file's name must match the source name plus ".bin" that writeCompiled uses.
  std::string compiledPath = dir.path("script.!.bin");

  void writeSource() { dir.write("script.!", "'fromSource'"); }
  void writeCompiled() {
    // The two files hold different strings, 'fromBinary' and 'fromSource', so the loaded procedure
    // shows which one was read.
    ASSERT_TRUE(Serializer(source + L".bin")
                    .write(Token(translate(String(L"'fromBinary'"), String(L"t")), false)));
  }
  // The loaded procedure and the log line that chose it.
  std::pair<std::string, std::string> load() {
    testing::internal::CaptureStderr();
    Array code = loadScript(source);
    std::string log = testing::internal::GetCapturedStderr();
    // The binary prefix is checked first; a log with neither prefix yields "none".
    std::string chosen = log.find("loading binary: ") != std::string::npos   ? "binary"
                         : log.find("loading source: ") != std::string::npos ? "source"
                                                                             : "none";
    return {quiptest::utf8(Token(code, false).toString()), chosen};
  }
};

TEST_F(ScriptFileTest, EqualTimesUseTheCompiledFile) {
  writeSource();
  writeCompiled();
  // Equal modification times: the tie goes to the compiled file.
  fs::last_write_time(compiledPath, fs::last_write_time(sourcePath));
  EXPECT_EQ(load(), std::make_pair(std::string("['fromBinary']"), std::string("binary")));
}

TEST_F(ScriptFileTest, NewerSourceIsTranslated) {
  writeSource();
  writeCompiled();
  fs::last_write_time(sourcePath, fs::last_write_time(compiledPath) + std::chrono::seconds(10));
  EXPECT_EQ(load(), std::make_pair(std::string("['fromSource']"), std::string("source")));
}

TEST_F(ScriptFileTest, OnlyOneOfThem) {
  writeCompiled();
  EXPECT_EQ(load(), std::make_pair(std::string("['fromBinary']"), std::string("binary")));
  fs::remove(compiledPath);
  writeSource();
  EXPECT_EQ(load(), std::make_pair(std::string("['fromSource']"), std::string("source")));
  fs::remove(sourcePath);
  // With neither file present, the result is an empty array, printed "[]".
  EXPECT_EQ(load().first, "[]");
}

// A compiled file newer than its source that is no compiled script is
// refused, named in the log, and the source translated instead.
TEST_F(ScriptFileTest, ADamagedCompiledFileIsRefusedForItsSource) {
  // The lengths are given explicitly so the strings keep their embedded zero bytes.
  const struct {
    const char *name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"cut in its header", std::string("!\x01", 2)},
      {"another version", std::string("!\x01\x03\x00\x00\x00\x00\x00\x6e\x00\x00\x00\x00", 13)},
      {"a text index past its table", std::string("!\x01\x02\x00\x00\x00\x00\x00\x53\x05\x00", 11)},
      {"an array cut short", std::string("!\x01\x02\x00\x00\x00\x00\x00\x5b\x02\x00\x00\x00", 13)},
      {"a number, not a script",
       std::string("!\x01\x02\x00\x00\x00\x00\x00\x6e\x00\x00\xc0\x3f", 13)},
  };
  const std::string refusal = "Refused " + compiledPath +
                              ": it is damaged or holds no compiled "
                              "script; ";
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    writeSource();
    dir.write("script.!.bin", c.bytes);
    // The source is made ten seconds older, so on time alone the compiled file would win; only the
    // refusal sends the loader to the source.
    fs::last_write_time(sourcePath, fs::last_write_time(compiledPath) - std::chrono::seconds(10));
    testing::internal::CaptureStderr();
    Array code = loadScript(source);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(quiptest::utf8(Token(code, false).toString()), "['fromSource']");
    EXPECT_NE(log.find(refusal + "loading its source instead"), std::string::npos) << log;
    EXPECT_NE(log.find("loading source: " + sourcePath), std::string::npos) << log;

    // With the source gone, the refusal ends differently and the load yields no code.
    fs::remove(sourcePath);
    testing::internal::CaptureStderr();
    code = loadScript(source);
    log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code.count(), 0u);
    EXPECT_NE(log.find(refusal + "there is no source to load"), std::string::npos) << log;
  }
}

} // namespace
