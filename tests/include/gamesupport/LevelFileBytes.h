#pragma once
// The bytes of a level file as the game's writer makes them: what tests put
// where the engine reads a level.

#include "file/BufferBinary.h"
#include "tumblix/engine/level/Level.h"

#include <string>

namespace gametest {

inline std::string bytesOf(const file::BufferBinary &buffer) {
  return std::string(reinterpret_cast<const char *>(buffer.data()), buffer.size());
}

// A level with nothing in it: no blocks, no floor, the values' defaults
// but the level word. Nothing in play reads the word; files of several
// levels written with their own words are each their own level's, so that
// a saved game tells them apart.
inline std::string emptyLevelFile(uint32_t word = 0) {
  Level level(nullptr);
  level.setLevelWord(word);
  file::BufferBinary out;
  level.writeFile(out);
  return bytesOf(out);
}

// A level file (whole, as the writer makes it) with the level word given:
// the same level, its own level's file where another has the same layout.
inline std::string withLevelWord(const std::string &levelFile, uint32_t word) {
  file::BufferBinary in;
  in.receiveBytes(levelFile.data(), uint32_t(levelFile.size()));
  in.seek(0);
  Level level(nullptr);
  if (!level.load(in))
    return std::string();
  level.setLevelWord(word);
  file::BufferBinary out;
  level.writeFile(out);
  return bytesOf(out);
}

// The level's saved state, as a snapshot holds it.
inline std::string stateOf(const Level &level) {
  file::BufferBinary out;
  level.writeState(out);
  return bytesOf(out);
}

// A stream over the bytes, at their start.
inline void fill(file::BufferBinary &in, const std::string &bytes) {
  in.clear();
  in.receiveBytes(bytes.data(), uint32_t(bytes.size()));
  in.seek(0);
}

} // namespace gametest
