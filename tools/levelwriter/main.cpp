// levelwriter: writes the game's level files and their previews.
//   levelwriter DATAROOT FONT.ttf
//       reads DATAROOT/levels, writes DATAROOT/engineConfig/NAME.bin and adds
//       "levelPreviews0" and "levelPreviews1" (drawn with the pictures of
//       DATAROOT/textures.! and their numbers in the font) to the texture
//       file texpack wrote under DATAROOT

#include "LevelWriter.h"
#include "Previews.h"

#include "error/Log.h"
#include "tumblix/engine/level/LevelCatalogue.h"

#include <cstdio>

int main(int argc, char **argv) {
  // A normal run prints its result alone; what goes wrong is still said.
  setProgressLogged(false);
  if (argc != 3) {
    std::fprintf(stderr, "usage: levelwriter DATAROOT FONT.ttf\n");
    return 2;
  }
  std::vector<std::string> errors;
  const bool written = levelwriter::writeLevels(argv[1], errors) &&
                       levelwriter::writePreviews(argv[1], argv[2], errors);
  for (const std::string &error : errors)
    std::fprintf(stderr, "levelwriter: %s\n", error.c_str());
  if (written)
    std::printf("levelwriter: wrote %u levels to %s/engineConfig\n",
                LevelCatalogue::instance().levelCount(), argv[1]);
  LevelCatalogue::destroy();
  return written ? 0 : 1;
}
