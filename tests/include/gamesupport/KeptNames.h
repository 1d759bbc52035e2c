#pragma once
// The names a file is kept aside under (name, name.1 ... name.999, past
// which the game keeps no more copies) taken by empty files, so that the
// file cannot be moved aside; and those names freed again.

#include "support/TempFolder.h"

#include <filesystem>
#include <string>

namespace gametest {

inline constexpr int kKeptCopies = 1000;

inline std::string keptName(const std::string &first, int copy) {
  return copy == 0 ? first : first + "." + std::to_string(copy);
}

inline void takeEveryKeptName(const testing_support::TempFolder &folder, const std::string &first) {
  for (int copy = 0; copy < kKeptCopies; ++copy)
    folder.write(keptName(first, copy), "");
}

inline void freeEveryKeptName(const testing_support::TempFolder &folder, const std::string &first) {
  for (int copy = 0; copy < kKeptCopies; ++copy)
    std::filesystem::remove(folder.path(keptName(first, copy)));
}

} // namespace gametest
