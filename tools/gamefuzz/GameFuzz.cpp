// Feeds arbitrary bytes to the game's readers of saved bytes, chosen by the
// first byte: 0, a level file read into a new level; 2, the player's user
// file read into a fresh profile; 3, the saved campaigns' file; any other, a
// saved game read by the application (the header, the engine's fields, the
// level's state and the page records). None may crash, read past its bytes
// or leak; a level file that reads must write a file that reads, and a
// profile or saved-campaign list that reads must write bytes that read back
// to the same bytes; a saved game that reads writes one that reads again.

#include "FuzzWorld.h"

#include "file/BufferBinary.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  gamefuzz::world();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0)
    return 0;
  file::BufferBinary in;
  if (size > 1)
    in.receiveBytes(data + 1, uint32_t(size - 1));
  in.seek(0);
  if (data[0] == 0) {
    Level level(nullptr);
    if (level.load(in)) {
      // What the level holds writes as a file that reads again.
      file::BufferBinary again;
      level.writeFile(again);
      again.seek(0);
      Level reread(nullptr);
      if (!reread.load(again))
        __builtin_trap();
    }
    return 0;
  }
  if (data[0] == 2 || data[0] == 3) {
    file::BufferBinary written;
    if (!gamefuzz::readProfileFile(data[0] == 2, in, written))
      return 0;
    file::BufferBinary rewritten;
    if (!gamefuzz::readProfileFile(data[0] == 2, written, rewritten) ||
        written.size() != rewritten.size() ||
        std::memcmp(written.data(), rewritten.data(), written.size()) != 0)
      __builtin_trap();
    return 0;
  }
  // A saved game that reads writes one that reads again: nothing it let in
  // (a NaN, a point far off) poisons the next start.
  Tumblix &world = gamefuzz::world();
  if (world.readSnapshot(in)) {
    file::BufferBinary again;
    world.writeSnapshot(again);
    again.seek(0);
    if (!world.readSnapshot(again))
      __builtin_trap();
  }
  return 0;
}
