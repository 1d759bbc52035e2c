// The project's level sources, each argument of each setting line given each
// wrong word in turn: the description is refused naming the line, or, when
// the word reads as a value of the setting's own kind, the plan is taken and
// its level is then built or refused with a reason, never read past what the
// setting holds (the sanitizer build watches the reading and the building).
// Before, a generator range of 1e30 or an infinity was taken and sized the
// rooms, and a "row" line of the word alone made a list from past its end
// (both ended the level writer).

#include "Generator.h"
#include "LevelText.h"
#include "LevelWriter.h"
#include "TextLines.h"

#include "file/BufferBinary.h"
#include "support/FakeWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace levelwriter;

// A word of another kind, numbers no setting takes, and the word left out.
const char *const kWrong[] = {"hostile",  "1000000000000000000000000000000",
                              "-1000000", "nan",
                              "inf",      "-inf",
                              "1e40",     "0x10",
                              "3.5",      "4294967296",
                              ""};

std::string readFile(const std::filesystem::path &path) {
  std::string text;
  EXPECT_TRUE(readTextFile(path.string(), text)) << path;
  return text;
}

std::string joined(const std::vector<std::string> &lines) {
  std::string text;
  for (const std::string &line : lines)
    text += line + "\n";
  return text;
}

// Each variant of a line: one argument replaced by each wrong word, one more
// argument, and the setting alone.
std::vector<std::string> variants(const std::vector<std::string> &words) {
  std::vector<std::string> found;
  for (size_t i = 1; i < words.size(); ++i)
    for (const char *wrong : kWrong) {
      std::string line = words[0];
      for (size_t j = 1; j < words.size(); ++j) {
        const std::string word = j == i ? wrong : words[j];
        if (!word.empty())
          line += " " + word;
      }
      found.push_back(line);
    }
  std::string longer = words[0];
  for (size_t j = 1; j < words.size(); ++j)
    longer += " " + words[j];
  found.push_back(longer + " 7");
  found.push_back(words[0]);
  return found;
}

// The setting lines of a source, one of each setting (a map's rows and its
// "end" are not settings).
std::vector<size_t> settingLines(const std::vector<std::string> &lines) {
  std::vector<size_t> found;
  std::set<std::string> seen;
  bool inMap = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string> words = wordsOf(lines[i]);
    if (inMap) {
      inMap = lines[i] != "end";
      continue;
    }
    if (words.empty())
      continue;
    inMap = words[0] == "map";
    if (words.size() > 1 && seen.insert(words[0]).second)
      found.push_back(i);
  }
  return found;
}

} // namespace

TEST(LevelSources, EveryArgumentGivenAWrongWordIsRefusedWithItsLineOrBuilt) {
  testing_support::FakeWindow window(320, 480);
  testing_support::WindowSwap swap(&window);
  const std::filesystem::path folder = std::string(CORVANE_SOURCE_DIR) + "/data/levels";
  int cases = 0, refused = 0;
  for (const auto &entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name == "generator.txt")
      continue;
    const std::vector<std::string> lines = splitLines(readFile(entry.path()));
    for (size_t at : settingLines(lines))
      for (const std::string &line : variants(wordsOf(lines[at]))) {
        std::vector<std::string> changed = lines;
        changed[at] = line;
        SCOPED_TRACE(name + ":" + std::to_string(at + 1) + ": " + line);
        ++cases;
        LevelPlan plan;
        std::string error;
        if (!readDescription(joined(changed), plan, error)) {
          ++refused;
          EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
          continue;
        }
        // Taken: a level is made of it, or refused with a reason.
        plan.name = "wrong";
        file::BufferBinary out;
        if (!levelFile(plan, out, error)) {
          EXPECT_FALSE(error.empty());
        }
      }
  }
  EXPECT_GT(cases, 200);
  EXPECT_GT(refused, cases / 2);
}

TEST(LevelSources, EveryGeneratorSettingGivenAWrongWordIsRefusedWithItsLine) {
  const std::filesystem::path path = std::string(CORVANE_SOURCE_DIR) + "/data/levels/generator.txt";
  const std::vector<std::string> lines = splitLines(readFile(path));
  int cases = 0;
  for (size_t at : settingLines(lines))
    for (const std::string &line : variants(wordsOf(lines[at]))) {
      std::vector<std::string> changed = lines;
      changed[at] = line;
      SCOPED_TRACE(std::to_string(at + 1) + ": " + line);
      ++cases;
      GeneratorSettings settings;
      std::string error;
      if (!readGeneratorSettings(joined(changed), settings, error)) {
        EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
        continue;
      }
      // Taken: the first levels of the catalogue are generated from it.
      for (uint32_t i = 0; i < 3; ++i) {
        LevelPlan plan = generateLevel(settings, "wrong", i, i, 3);
        file::BufferBinary out;
        if (!levelFile(plan, out, error)) {
          EXPECT_FALSE(error.empty());
        }
      }
    }
  EXPECT_GT(cases, 50);
}
