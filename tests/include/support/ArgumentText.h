#pragma once
// A command line's arguments as one line for a test's trace, each in
// brackets, so that an empty argument and one with spaces still show.

#include <string>
#include <vector>

namespace testing_support {

inline std::string joined(const std::vector<std::string> &arguments) {
  std::string text;
  for (const std::string &argument : arguments)
    text += "[" + argument + "] ";
  return text;
}

} // namespace testing_support
