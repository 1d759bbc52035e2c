/*
 * Turns the level descriptions under a data root into binary level files. planLevels makes one
 * plan per catalogue entry, reading levels/<name>.txt where it exists and generating the rest from
 * generator.txt. planShowcases adds each "showcase_" description. levelFile refuses a plan that
 * whyNotCompletable objects to, and otherwise builds and serializes it. writeLevels runs these in
 * that order and saves files only when no error was found anywhere.
 */
#include "LevelWriter.h"

#include "Generator.h"
#include "LevelBuild.h"
#include "LevelText.h"
#include "Reach.h"
#include "TextLines.h"

#include "file/AtomicSave.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/level/LevelCatalogue.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace levelwriter {

namespace {

std::string narrow(const String &text) {
  container::Vector<char> bytes;
  text.toUtf8(bytes);
  return std::string(bytes.data());
}

} // namespace

std::string levelFilePath(const std::string &dataRoot, const std::string &name) {
  return dataRoot + "/engineConfig/" + name + ".bin";
}

bool planLevels(const std::string &dataRoot, std::vector<LevelPlan> &plans,
                std::vector<std::string> &errors) {
  const std::string folder = dataRoot + "/levels/";
  GeneratorSettings settings;
  std::string text, error;
  // A missing or unreadable generator.txt is recorded but planning goes on, so one run lists every
  // error; the function then returns false.
  if (!readTextFile(folder + "generator.txt", text))
    errors.push_back(folder + "generator.txt: cannot be read");
  else if (!readGeneratorSettings(text, settings, error))
    errors.push_back(folder + "generator.txt: " + error);

  const LevelCatalogue &catalogue = LevelCatalogue::instance();
  std::set<std::string> names;
  std::vector<uint32_t> generated;
  // plans is indexed like the catalogue, so plan i is level i.
  plans.assign(catalogue.levelCount(), LevelPlan());
  for (uint32_t i = 0; i < catalogue.levelCount(); ++i) {
    const std::string name = narrow(catalogue.levelName(i));
    names.insert(name);
    const std::string path = folder + name + ".txt";
    // A level without a description file is generated below instead of reported.
    if (!readTextFile(path, text)) {
      generated.push_back(i);
      continue;
    }
    plans[i].name = name;
    if (!readDescription(text, plans[i], error))
      errors.push_back(path + ": " + error);
  }
  // A description the catalogue does not name would be left out unseen.
  std::error_code failed;
  // With the error_code form, a folder that cannot be listed yields no entries instead of
  // throwing.
  for (const auto &entry : std::filesystem::directory_iterator(folder, failed)) {
    const std::filesystem::path &path = entry.path();
    if (path.extension() == ".txt" && path.stem() != "generator" && !names.count(path.stem()) &&
        !isShowcaseName(path.stem()))
      errors.push_back(path.string() + ": no level of the catalogue has this name");
  }
  for (uint32_t step = 0; step < generated.size(); ++step) {
    const uint32_t i = generated[step];
    // The generator gets the level's index, its place among generated levels and their total.
    plans[i] = generateLevel(settings, narrow(catalogue.levelName(i)), i, step,
                             uint32_t(generated.size()));
  }
  return errors.empty();
}

// rfind from position 0 tests only for the prefix.
bool isShowcaseName(const std::string &name) { return name.rfind("showcase_", 0) == 0; }

bool planShowcases(const std::string &dataRoot, std::vector<LevelPlan> &plans,
                   std::vector<std::string> &errors) {
  const std::string folder = dataRoot + "/levels/";
  std::set<std::string> names;
  std::error_code failed;
  for (const auto &entry : std::filesystem::directory_iterator(folder, failed))
    if (entry.path().extension() == ".txt" && isShowcaseName(entry.path().stem()))
      names.insert(entry.path().stem());
  // The result reflects only errors added by this call, not ones already in the list.
  const size_t before = errors.size();
  for (const std::string &name : names) {
    const std::string path = folder + name + ".txt";
    std::string text, error;
    LevelPlan plan;
    plan.name = name;
    if (!readTextFile(path, text))
      errors.push_back(path + ": cannot be read");
    else if (!readDescription(text, plan, error))
      errors.push_back(path + ": " + error);
    else
      plans.push_back(std::move(plan));
  }
  return errors.size() == before;
}

bool levelFile(const LevelPlan &plan, file::BufferBinary &out, std::string &error) {
  // A non-empty reason from whyNotCompletable means the level is refused before it is built.
  error = whyNotCompletable(plan);
  if (!error.empty())
    return false;
  Level level(nullptr);
  error = buildLevel(plan, level);
  if (!error.empty())
    return false;
  out.clear();
  level.writeFile(out);
  return true;
}

bool writeLevels(const std::string &dataRoot, std::vector<std::string> &errors) {
  std::vector<LevelPlan> plans;
  // Showcases are not planned when the catalogue levels already had errors.
  if (!planLevels(dataRoot, plans, errors) || !planShowcases(dataRoot, plans, errors))
    return false;
  // Every file is built in memory first, so nothing is written when any level is refused.
  std::vector<file::BufferBinary> files(plans.size());
  for (size_t i = 0; i < plans.size(); ++i) {
    std::string error;
    if (!levelFile(plans[i], files[i], error))
      errors.push_back(plans[i].name + ": refused: " + error);
  }
  if (!errors.empty())
    return false;
  std::error_code failed;
  std::filesystem::create_directories(dataRoot + "/engineConfig", failed);
  if (failed) {
    errors.push_back(dataRoot + "/engineConfig: " + failed.message());
    return false;
  }
  for (size_t i = 0; i < plans.size(); ++i) {
    const std::string path = levelFilePath(dataRoot, plans[i].name);
    // A failed save is listed, and the remaining files are still saved.
    if (!file::saveWhole(String::fromUtf8(path.c_str()), files[i].data(), files[i].size()))
      errors.push_back(path + ": not saved");
  }
  return errors.empty();
}

} // namespace levelwriter
