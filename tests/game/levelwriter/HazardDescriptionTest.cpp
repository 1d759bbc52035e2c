// The hazards of hand-made levels: chomps, fires and money bugs in a
// description, and the showcase levels written beside the catalogue's.

#include "LevelText.h"
#include "LevelWriter.h"

#include "file/BufferBinary.h"
#include "support/FakeWindow.h"
#include "support/TempFolder.h"
#include "tumblix/engine/hazards/Chomp.h"
#include "tumblix/engine/hazards/Fire.h"
#include "tumblix/engine/hazards/MoneyBug.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/level/LevelCatalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace levelwriter;

// A one-room description with one hazard of each kind: a chomp in cell (3, 1), two fires whose six
// values are cell, turning speed, spoke length, phase and spoke count, a closed money bug round
// three cells and an open one along two. The map's top row is 3, so its one block 'r' lies at (4,
// 0).
const char *hazardRoom = R"(ball 0 0
chomp 3 1
fire 2 2 -45 6 30 2
fire 2 2 90 7.5 0 4
moneybug closed 0 2 3 2 3 3
moneybug open 1 0 4 0
map 0 3
.....
.....
.....
....r
end
)";

// The project's level descriptions, copied into the folder's levels.
void copyLevels(const testing_support::TempFolder &folder) {
  // Each description is read whole and written under the same name into the folder's levels, so
  // writeLevels gets a data root shaped like the project's without touching the source tree.
  const std::filesystem::path source = std::string(CORVANE_SOURCE_DIR) + "/data/levels";
  for (const auto &entry : std::filesystem::directory_iterator(source)) {
    std::ifstream in(entry.path());
    std::ostringstream text;
    text << in.rdbuf();
    folder.write("levels/" + entry.path().filename().string(), text.str());
  }
}

} // namespace

TEST(HazardDescription, ChompsFiresAndMoneyBugsAreReadAndBuilt) {
  LevelPlan plan;
  std::string error;
  ASSERT_TRUE(readDescription(hazardRoom, plan, error)) << error;
  ASSERT_EQ(plan.chomps.size(), 1u);
  EXPECT_EQ(plan.chomps[0], std::make_pair(3, 1));
  ASSERT_EQ(plan.fires.size(), 2u);
  EXPECT_EQ(plan.fires[0].speed, -45.0f);
  EXPECT_EQ(plan.fires[1].spokes, 4u);
  ASSERT_EQ(plan.moneyBugs.size(), 2u);
  EXPECT_TRUE(plan.moneyBugs[0].closed);
  EXPECT_EQ(plan.moneyBugs[0].path.size(), 3u);
  EXPECT_FALSE(plan.moneyBugs[1].closed);

  file::BufferBinary bytes;
  ASSERT_TRUE(levelFile(plan, bytes, error)) << error;
  testing_support::FakeWindow window(320, 480);
  testing_support::WindowSwap swap(&window);
  Level level(nullptr);
  bytes.seek(0);
  ASSERT_TRUE(level.load(bytes));
  ASSERT_EQ(level.objects().all<Chomp>().size(), 1u);
  // Positions are three world units a cell: chomp cell (3, 1) lands at (9, 3), fire cell (2, 2) at
  // (6, 6), and the open bug's first cell (1, 0) at (3, 0).
  EXPECT_EQ(level.objects().all<Chomp>()[0]->getPosition(), math::Vector3(9.0f, 3.0f, 0.0f));
  ASSERT_EQ(level.objects().all<Fire>().size(), 2u);
  EXPECT_EQ(level.objects().all<Fire>()[0]->getPosition(), math::Vector3(6.0f, 6.0f, 0.0f));
  EXPECT_EQ(level.objects().all<Fire>()[0]->phase(), 30.0f);
  EXPECT_EQ(level.objects().all<Fire>()[1]->spokeCount(), 4u);
  ASSERT_EQ(level.objects().all<MoneyBug>().size(), 2u);
  // The closed path (0, 2), (3, 2), (3, 3) becomes (0, 6), (9, 6), (9, 9) and then returns to its
  // start, so its length is 9 + 3 + sqrt(81 + 9).
  EXPECT_FLOAT_EQ(level.objects().all<MoneyBug>()[0]->pathLength(),
                  9.0f + 3.0f + std::sqrt(81.0f + 9.0f));
  EXPECT_EQ(level.objects().all<MoneyBug>()[1]->getPosition(), math::Vector3(3.0f, 0.0f, 0.0f));
  // Destroys the catalogue instance so that none of it carries into the next test.
  LevelCatalogue::destroy();
}

TEST(HazardDescription, ShowcaseLevelsAreWrittenBesideTheCatalogue) {
  testing_support::TempFolder folder;
  copyLevels(folder);
  std::vector<std::string> errors;
  ASSERT_TRUE(writeLevels(folder.path(), errors)) << (errors.empty() ? "" : errors[0]);
  const std::string path = levelFilePath(folder.path(), "showcase_hazards");
  file::BufferBinary in;
  ASSERT_TRUE(in.open(String::fromUtf8(path.c_str())));
  testing_support::FakeWindow window(320, 480);
  testing_support::WindowSwap swap(&window);
  Level level(nullptr);
  ASSERT_TRUE(level.load(in));
  EXPECT_FALSE(level.objects().all<Chomp>().isEmpty());
  EXPECT_FALSE(level.objects().all<Fire>().isEmpty());
  EXPECT_FALSE(level.objects().all<MoneyBug>().isEmpty());

  // A showcase that cannot be read stops every file.
  testing_support::TempFolder broken;
  copyLevels(broken);
  broken.write("levels/showcase_broken.txt", "ball 0 0\n");
  errors.clear();
  EXPECT_FALSE(writeLevels(broken.path(), errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("showcase_broken.txt: no map"), std::string::npos) << errors[0];
  LevelCatalogue::destroy();
}
