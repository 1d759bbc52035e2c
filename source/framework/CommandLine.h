#pragma once
// A program's switches, read from its argument list before anything starts:
// a table of switches, each with its value's form and one line of help. A
// value that is malformed, missing or out of range, a switch given twice, a
// switch that needs another one that was not given, and an argument that is
// no switch at all each refuse the whole command line with one line naming
// the switch and the value; "--help" and "-h" ask for the usage, one line a
// switch. The programs share the switches they both take (RunSwitches).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace framework {

class CommandLine {
public:
  enum Outcome { RUN, HELP, REFUSED };

  // The program's name starts every line said.
  explicit CommandLine(const char *program);

  // "--name" alone.
  void flag(const char *name, bool &on, const char *help);
  // "--name N": a whole decimal number from least to most, digits only.
  // `what` says what the number is ("a number of frames").
  void number(const char *name, const char *what, uint32_t least, uint32_t most,
              std::optional<uint32_t> &value, const char *help);
  // "--name TEXT": any text that is not empty and not a switch; `what`
  // says what it is ("a file name"). `check`, when given, answers why a
  // text is refused ("not HOST:PORT"), or an empty text.
  void text(const char *name, const char *valueName, const char *what, std::string &value,
            const char *help, std::function<std::string(const std::string &)> check = {});
  // `name` given without `other` refuses the command line for `why`.
  void needs(const char *name, const char *other, const char *why);

  // Reads argv[1] on, in order, up to the first refusal or "--help". On
  // HELP `said` is the usage, for standard output; on REFUSED it is the one
  // line for standard error.
  Outcome read(int argc, char **argv, std::string &said);
  // Reads and says what was said: the status the program ends with
  // before it starts (0 for the usage, 2 for a refusal), or nullopt when
  // it runs.
  std::optional<int> readOrEnd(int argc, char **argv);

  // "usage: NAME [OPTION]...", then a line for each switch and for --help.
  std::string usage() const;

  // The limit of a whole number read from the command line.
  static constexpr uint32_t MostNumber = 0xffffffffu;

private:
  enum Kind { FLAG, NUMBER, TEXT };
  struct Switch {
    const char *name = nullptr;
    Kind kind = FLAG;
    const char *valueName = nullptr; // "N", "FILE"...; null for a flag
    const char *what = nullptr;      // what its value is, for the lines said
    uint32_t least = 0, most = 0;
    bool *on = nullptr;
    std::optional<uint32_t> *number = nullptr;
    std::string *text = nullptr;
    std::function<std::string(const std::string &)> check;
    const char *help = nullptr;
    bool given = false;
  };
  struct Need {
    const char *name, *other, *why;
  };

  static Switch made(const char *name, Kind kind, const char *valueName, const char *help);
  Switch *find(const std::string &argument);
  // The value's refusal, or an empty text when it is taken.
  std::string take(Switch &option, const std::string &value);
  std::string refusal(const std::string &text) const;

  std::string m_program;
  std::vector<Switch> m_switches;
  std::vector<Need> m_needs;
};

// Reads a whole decimal number from least to most: digits only, no sign,
// no space, nothing after them.
bool readWholeNumber(const std::string &text, uint32_t least, uint32_t most, uint32_t &value);

// The switches both programs take, read the same way: "--frames N" ends the
// run after N frames of the running game, "--shot FILE" writes its last
// frame (and needs --frames), "--verbose" shows the scripts' failed builtins.
struct RunSwitches {
  std::optional<uint32_t> frames;
  std::string shot;
  bool verbose = false;

  void addTo(CommandLine &line);
};

} // namespace framework
