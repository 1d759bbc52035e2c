/*
 * Parses argv against a table of switches registered by flag, number and text, each pointing at
 * the caller's variable that receives the value. read walks the arguments in order. "--help" ends
 * the walk with the usage; an unknown switch, a repeated switch, or a missing or bad value ends it
 * with one refusal line that starts with the program name. After all arguments are read, the needs
 * pairs are checked. readOrEnd turns the outcome into an exit status. Each switch's given flag is
 * never reset, so it stays set across calls to read.
 */
#include "framework/CommandLine.h"

#include <cstdio>

namespace framework {

namespace {

bool isHelp(const std::string &argument) { return argument == "--help" || argument == "-h"; }

// An argument that starts as a switch is never taken for a value: a
// switch's missing value is said rather than another switch eaten.
bool looksLikeSwitch(const std::string &argument) { return argument.compare(0, 2, "--") == 0; }

// A value as a line shows it: an empty one as "".
std::string shown(const std::string &value) { return value.empty() ? "\"\"" : value; }

} // namespace

// Accumulates in 64 bits so that going past 32 bits is caught digit by digit; for example,
// "4294967296" passes MostNumber at its last digit and is refused, while "007" reads as 7. An
// empty text, a sign or a space is refused.
bool readWholeNumber(const std::string &text, uint32_t least, uint32_t most, uint32_t &value) {
  if (text.empty())
    return false;
  uint64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return false;
    n = n * 10 + uint64_t(c - '0');
    // Past 32 bits already: more digits only make it larger.
    if (n > uint64_t(CommandLine::MostNumber))
      return false;
  }
  // The caller's range is checked only after the whole text is read, and value is written only on
  // success.
  if (n < least || n > most)
    return false;
  value = uint32_t(n);
  return true;
}

CommandLine::CommandLine(const char *program) : m_program(program) {}

CommandLine::Switch CommandLine::made(const char *name, Kind kind, const char *valueName,
                                      const char *help) {
  Switch option;
  option.name = name;
  option.kind = kind;
  option.valueName = valueName;
  option.help = help;
  return option;
}

void CommandLine::flag(const char *name, bool &on, const char *help) {
  Switch option = made(name, FLAG, nullptr, help);
  option.on = &on;
  m_switches.push_back(option);
}

void CommandLine::number(const char *name, const char *what, uint32_t least, uint32_t most,
                         std::optional<uint32_t> &value, const char *help) {
  Switch option = made(name, NUMBER, "N", help);
  option.what = what;
  option.least = least;
  option.most = most;
  option.number = &value;
  m_switches.push_back(option);
}

void CommandLine::text(const char *name, const char *valueName, const char *what,
                       std::string &value, const char *help,
                       std::function<std::string(const std::string &)> check) {
  Switch option = made(name, TEXT, valueName, help);
  option.what = what;
  option.text = &value;
  option.check = std::move(check);
  m_switches.push_back(option);
}

void CommandLine::needs(const char *name, const char *other, const char *why) {
  m_needs.push_back({name, other, why});
}

CommandLine::Switch *CommandLine::find(const std::string &argument) {
  for (Switch &option : m_switches)
    if (argument == option.name)
      return &option;
  return nullptr;
}

std::string CommandLine::refusal(const std::string &text) const {
  return m_program + ": " + text + "\n";
}

std::string CommandLine::take(Switch &option, const std::string &value) {
  // The prefix of every value refusal. For example, "--frames 0" fails least 1 and gives "--frames
  // 0: not a number of frames from 1 to 4294967295".
  const std::string named = std::string(option.name) + " " + shown(value) + ": ";
  if (option.kind == NUMBER) {
    uint32_t n = 0;
    if (!readWholeNumber(value, option.least, option.most, n))
      return named + "not " + option.what + " from " + std::to_string(option.least) + " to " +
             std::to_string(option.most);
    *option.number = n;
    return "";
  }
  // A text value that is empty is refused before check runs. A check's non-empty answer becomes
  // the refusal, and the target is written only once both tests pass.
  if (value.empty())
    return named + "not " + option.what;
  if (option.check) {
    std::string why = option.check(value);
    if (!why.empty())
      return named + why;
  }
  *option.text = value;
  return "";
}

CommandLine::Outcome CommandLine::read(int argc, char **argv, std::string &said) {
  said.clear();
  // Starts at 1 because argv[0] is the program itself.
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // Help is honoured wherever it comes before a refusal; the arguments after it are not read.
    if (isHelp(argument)) {
      said = usage();
      return HELP;
    }
    Switch *option = find(argument);
    if (!option) {
      said = refusal("unknown option " + shown(argument) + "; " + m_program +
                     " --help lists the options");
      return REFUSED;
    }
    if (option->kind == FLAG) {
      if (option->given) {
        said = refusal(argument + ": given twice");
        return REFUSED;
      }
      option->given = true;
      *option->on = true;
      continue;
    }
    // A value switch in the last position has nothing after it to take.
    if (i + 1 >= argc) {
      said = refusal(argument + " needs " + option->what + "; none given");
      return REFUSED;
    }
    const std::string value = argv[++i];
    // A value that starts with "--", or that is "-h", is refused rather than consumed, so "--shot
    // --frames 3" names the missing file instead of taking "--frames" as the file name.
    if (looksLikeSwitch(value) || isHelp(value)) {
      said = refusal(argument + " needs " + option->what + ", not the switch " + value);
      return REFUSED;
    }
    // The repeat check comes after the value is read, so the refusal can show the second value.
    if (option->given) {
      said = refusal(argument + " " + shown(value) + ": given twice");
      return REFUSED;
    }
    option->given = true;
    std::string why = take(*option, value);
    if (!why.empty()) {
      said = refusal(why);
      return REFUSED;
    }
  }
  // Needs are checked only after every argument, so order does not matter: "--shot a.png --frames
  // 3" passes. A need that names an unregistered switch is skipped. A refusal reads, for example,
  // "--shot a.png: needs --frames N to know the last frame".
  for (const Need &need : m_needs) {
    Switch *option = find(need.name), *other = find(need.other);
    if (option && option->given && other && !other->given) {
      std::string text = need.name;
      if (option->text) {
        text += ' ';
        text += shown(*option->text);
      }
      said = refusal(text + ": " + need.why);
      return REFUSED;
    }
  }
  return RUN;
}

std::optional<int> CommandLine::readOrEnd(int argc, char **argv) {
  std::string said;
  // Help goes to stdout with status 0, and a refusal goes to stderr with status 2; only RUN lets
  // the program continue.
  switch (read(argc, argv, said)) {
  case HELP:
    fputs(said.c_str(), stdout);
    fflush(stdout);
    return 0;
  case REFUSED:
    fputs(said.c_str(), stderr);
    return 2;
  case RUN:
    break;
  }
  return std::nullopt;
}

std::string CommandLine::usage() const {
  std::string text = "usage: " + m_program + " [OPTION]...\n";
  // Pads the left column to 26 characters so that the help texts line up; for example, "  --frames
  // N" (12 characters) gets 14 spaces. A longer left part gets two spaces instead.
  auto line = [&text](std::string left, const char *help) {
    left = "  " + left;
    if (left.size() < 26)
      left.resize(26, ' ');
    else
      left += "  ";
    text += left + help + "\n";
  };
  for (const Switch &option : m_switches)
    line(option.valueName ? std::string(option.name) + " " + option.valueName : option.name,
         option.help);
  line("--help, -h", "print this and end");
  return text;
}

// Registers the switches shared by both programs on the given line, including the rule that --shot
// needs --frames.
void RunSwitches::addTo(CommandLine &line) {
  line.number("--frames", "a number of frames", 1, CommandLine::MostNumber, frames,
              "end the run after N frames of the running game");
  line.text("--shot", "FILE", "a file name", shot,
            "write the last frame of a --frames run to FILE as a PNG picture");
  line.flag("--verbose", verbose, "show the scripts' failed builtins on standard output");
  line.needs("--shot", "--frames", "needs --frames N to know the last frame");
}

} // namespace framework
