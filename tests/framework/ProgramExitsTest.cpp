// Every way the programs' code ends the process, found in the sources: a
// failing end must say why on the terminal the program was started from.
// The programs' own failures go through Framework::failRun, which takes the
// reason, and runApplication, which says it (ProgramEntryTest runs each);
// what ends the process itself is listed here with how it says why, so that
// a new one fails this test until it does too.

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The text with its comments and its string and character literals blanked
// out, lines kept.
std::string codeOnly(const std::string &text) {
  std::string out = text;
  enum { CODE, LINE, BLOCK, STRING, CHAR } state = CODE;
  for (size_t i = 0; i < out.size(); ++i) {
    const char c = out[i], next = i + 1 < out.size() ? out[i + 1] : 0;
    switch (state) {
    case CODE:
      if (c == '/' && next == '/')
        state = LINE;
      else if (c == '/' && next == '*')
        state = BLOCK;
      else if (c == '"')
        state = STRING;
      else if (c == '\'')
        state = CHAR;
      else
        continue;
      break;
    case LINE:
      if (c == '\n')
        state = CODE;
      break;
    case BLOCK:
      if (c == '*' && next == '/') {
        out[i] = out[i + 1] = ' ';
        ++i;
        state = CODE;
        continue;
      }
      break;
    case STRING:
    case CHAR:
      if (c == '\\') {
        out[i] = ' ';
        if (i + 1 < out.size() && out[i + 1] != '\n')
          out[++i] = ' ';
        continue;
      }
      if ((state == STRING && c == '"') || (state == CHAR && c == '\'')) {
        state = CODE;
        continue;
      }
      break;
    }
    if (out[i] != '\n')
      out[i] = ' ';
  }
  return out;
}

bool identifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The names of the calls in the line that end the process: a call where a
// statement starts, or through std:: or ::; not a member (a page's exit(),
// also called unqualified within a page) nor a declaration.
std::vector<std::string> processEnds(const std::string &line) {
  static const char *const names[] = {"exit", "_exit", "_Exit", "abort", "quick_exit", "terminate"};
  std::vector<std::string> calls;
  for (const char *name : names) {
    const size_t length = std::strlen(name);
    for (size_t at = line.find(name); at != std::string::npos; at = line.find(name, at + 1)) {
      size_t after = at + length;
      if ((at > 0 && identifierChar(line[at - 1])) ||
          (after < line.size() && identifierChar(line[after])))
        continue;
      while (after < line.size() && line[after] == ' ')
        ++after;
      if (after >= line.size() || line[after] != '(')
        continue;
      // The process's exits take a status: a page's own exit() takes none.
      size_t argument = after + 1;
      while (argument < line.size() && line[argument] == ' ')
        ++argument;
      const bool takesStatus = std::strstr(name, "exit") || std::strstr(name, "Exit");
      if (takesStatus && argument < line.size() && line[argument] == ')')
        continue;
      size_t before = at;
      if (before >= 2 && line.compare(before - 2, 2, "::") == 0) {
        before -= 2;
        // std::exit or ::exit; another class's member is not the process's.
        if (before >= 3 && line.compare(before - 3, 3, "std") == 0)
          before -= 3;
        else if (before > 0 && identifierChar(line[before - 1]))
          continue;
      }
      while (before > 0 && line[before - 1] == ' ')
        --before;
      if (before == 0 || std::strchr(";{}():", line[before - 1]) ||
          (before >= 4 && line.compare(before - 4, 4, "else") == 0))
        calls.push_back(name);
    }
  }
  return calls;
}

} // namespace

TEST(ProgramExits, EveryCallThatEndsTheProcessSaysWhyOnTheTerminal) {
  // Each file's calls that end the process, and how the person who started
  // the program learns why.
  const std::map<std::string, std::pair<int, const char *>> known = {
      {"source/error/AssertHandler.cpp",
       {7, "a failed assertion: its handler says where on the terminal (sayOnTerminal); a null "
           "handler registered aborts before anything runs"}},
      {"source/framework/FrameworkLoad.cpp",
       {1, "the log files cannot be made: said on standard error, still the terminal"}},
      {"source/framework/StopSignals.cpp",
       {1, "a loop stuck after a stop signal: the bound it passed, written to the terminal"}},
      {"source/file/Command.cpp", {2, "a forked child's end, not the program's"}},
      {"source/file/Pdl.cpp", {2, "a forked child's end, not the program's"}},
  };
  std::map<std::string, int> found;
  std::string unexplained;
  const std::filesystem::path root(CORVANE_SOURCE_DIR);
  for (const char *tree : {"source", "game"})
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root / tree)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
        continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string code = codeOnly(text.str());
      const std::string name = std::filesystem::relative(entry.path(), root).string();
      std::istringstream lines(code);
      std::string line;
      for (int number = 1; std::getline(lines, line); ++number)
        for (const std::string &end : processEnds(line)) {
          ++found[name];
          if (!known.count(name))
            unexplained += name + ":" + std::to_string(number) + ": " + end + "\n";
        }
    }
  EXPECT_EQ(unexplained, "")
      << "these end the process without a way to say why on the terminal: end the run with "
         "Framework::failRun, or say it with sayOnTerminal (error/TerminalLine.h), and list the "
         "file here";
  for (const auto &file : known)
    EXPECT_EQ(found[file.first], file.second.first)
        << file.first << ": " << file.second.second
        << "; a call was added or removed: check that it says why, and count it here";
}
