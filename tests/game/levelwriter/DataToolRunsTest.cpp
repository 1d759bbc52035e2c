// The data tools as ./run.sh runs them, in its order, over a copy of the
// project's data tree: each ends with status 0 and prints its one line of
// result, and nothing on standard error (a load's progress is no news).

#include "support/ProgramUnderX.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace {

using testing_support::builtProgram;
using testing_support::contentsOf;
using testing_support::TempFolder;

TEST(DataTools, ANormalRunPrintsItsResultAlone) {
  const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (access(font.c_str(), R_OK) != 0)
    GTEST_SKIP() << "no font " << font;
  TempFolder folder;
  std::error_code error;
  std::filesystem::copy(std::string(CORVANE_SOURCE_DIR) + "/data", folder.path("data"),
                        std::filesystem::copy_options::recursive, error);
  ASSERT_FALSE(error) << error.message();
  const std::string data = folder.path("data");
  const struct {
    const char *tool;
    std::vector<std::string> arguments;
  } runs[] = {
      {"texpack", {data + "/textures.!", data}},
      {"fontmake", {font, data + "/textures.!", data}},
      {"soundpack", {data}},
      {"levelwriter", {data, font}},
      {"skeletonc", {data}},
      {"terraingen", {data}},
  };
  for (const auto &run : runs) {
    SCOPED_TRACE(run.tool);
    const std::string program = builtProgram(std::string("tools/") + run.tool);
    ASSERT_EQ(access(program.c_str(), X_OK), 0) << "not built: " << program;
    EXPECT_EQ(testing_support::runWithoutDisplay(program, run.arguments, folder.path(), 600), 0);
    const std::string told = contentsOf(folder.path("told.txt"));
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_EQ(contentsOf(folder.path("said.txt")), "");
  }
}

} // namespace
