#pragma once
// A one-block level written over the catalogue's first level in a data tree
// of links to the project's generated data, for tests that play the program
// as a player does. The ball stands one free cell from the level's one red
// block.

#include "LevelText.h"
#include "LevelWriter.h"
#include "WindowPixels.h"
#include "file/BufferBinary.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <string>

namespace testing_support {

// The tutorial card's pale face, which the first level opens with.
inline bool popupFace(const Pixel &p) { return p.r > 200 && p.g > 200 && p.b > 190; }

inline const char *const oneBlockLevel =
    R"(# The ball, a free cell, and the one red block to its right.
background backgroundSpace
interior interiorSpace
par 30
ball 0 0
map -2 1
.......
....r..
.......
end
)";

// The level of the description written in the catalogue's place of that
// name (as "level00_1"), in place of the link standing there.
inline bool writeLevel(TempFolder &folder, const char *name, const char *description,
                       std::string &error) {
  levelwriter::LevelPlan plan;
  plan.name = name;
  file::BufferBinary bytes;
  if (!levelwriter::readDescription(description, plan, error) ||
      !levelwriter::levelFile(plan, bytes, error))
    return false;
  const std::string path = std::string("data/engineConfig/") + name + ".bin";
  std::filesystem::remove(folder.path(path));
  folder.write(path, std::string(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
  return true;
}

// The project's data tree seen through links, with the level written over
// the first level of the catalogue.
inline bool dataWithLevel(TempFolder &folder, std::string &error) {
  namespace fs = std::filesystem;
  const fs::path data = fs::path(CORVANE_SOURCE_DIR) / "data";
  fs::create_directory(folder.path("data"));
  for (const auto &entry : fs::directory_iterator(data))
    if (entry.path().filename() != "engineConfig")
      fs::create_symlink(entry.path(), fs::path(folder.path("data")) / entry.path().filename());
  fs::create_directory(folder.path("data/engineConfig"));
  for (const auto &entry : fs::directory_iterator(data / "engineConfig"))
    if (entry.path().filename() != "level00_0.bin")
      fs::create_symlink(entry.path(),
                         fs::path(folder.path("data/engineConfig")) / entry.path().filename());
  return writeLevel(folder, "level00_0", oneBlockLevel, error);
}

} // namespace testing_support
