// The programs' shared switch table: what it takes, and the one line that
// refuses everything else.

#include "framework/CommandLine.h"

#include "support/ArgumentText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using framework::CommandLine;
using testing_support::joined;

namespace {

// The switches every program takes, one numbered switch with a range and
// one text switch with a check of its own.
struct Options {
  // The shared switches --frames, --shot and --verbose, as the help text lists them, added ahead
  // of this table's own.
  framework::RunSwitches run;
  // Stays empty unless --level is given, which keeps "not given" apart from level 0.
  std::optional<uint32_t> level;
  std::string name;

  CommandLine table() {
    CommandLine line("prog");
    run.addTo(line);
    // Both bounds are inclusive: 0 and 69 are taken and 70 is refused, and the refusal quotes the
    // description and the range.
    line.number("--level", "a level number", 0, 69, level, "play level N");
    // The check returns an empty string to accept, or else a reason, which the refusal prints
    // after '--name VALUE: '.
    line.text("--name", "NAME", "a name", name, "use NAME", [](const std::string &text) {
      return text.find(':') == std::string::npos ? "" : "not a name without a colon";
    });
    return line;
  }
};

struct Read {
  CommandLine::Outcome outcome;
  std::string said;
  Options options;
};

// argv[0] is 'prog', which the messages use as the program's name. The by-value vector keeps the
// strings alive while read() points into them through data().
Read read(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "prog");
  std::vector<char *> argv;
  for (std::string &argument : arguments)
    argv.push_back(argument.data());
  Read result;
  // table() binds the switches to result.options, so read() fills the same Read that carries the
  // outcome and the text.
  result.outcome = result.options.table().read(int(argv.size()), argv.data(), result.said);
  return result;
}

} // namespace

TEST(CommandLine, TakesWellFormedSwitchesInAnyOrder) {
  Read r = read({});
  EXPECT_EQ(r.outcome, CommandLine::RUN);
  EXPECT_FALSE(r.options.run.frames);
  EXPECT_FALSE(r.options.level);

  // Switches may come in any order, --frames takes 4294967295 (the largest uint32), and a shot
  // name may hold blanks.
  r = read(
      {"--verbose", "--level", "0", "--shot", "a b.png", "--frames", "4294967295", "--name", "-x"});
  EXPECT_EQ(r.outcome, CommandLine::RUN) << r.said;
  EXPECT_EQ(r.said, "");
  EXPECT_TRUE(r.options.run.verbose);
  EXPECT_EQ(r.options.run.frames, 4294967295u);
  EXPECT_EQ(r.options.level, 0u);
  EXPECT_EQ(r.options.run.shot, "a b.png");
  // A value may start with one dash.
  EXPECT_EQ(r.options.name, "-x");

  // A leading zero still reads as decimal: '069' is 69, the top of the range.
  r = read({"--level", "069", "--frames", "1"});
  EXPECT_EQ(r.outcome, CommandLine::RUN) << r.said;
  EXPECT_EQ(r.options.level, 69u);
  EXPECT_EQ(r.options.run.frames, 1u);
}

// Each refusal is one line naming the switch and the value; reading stops
// at the first.
TEST(CommandLine, RefusesAnythingElseWithOneLine) {
  // --frames ranges from 1 to 4294967295, so 0 is refused.
  const std::string frames = ": not a number of frames from 1 to 4294967295\n";
  const std::string level = ": not a level number from 0 to 69\n";
  // A number is plain decimal digits only. Signs, blanks, hex, exponents, fractions and values
  // past 4294967295, including 2^64 + 1, all get the same range line. An argument with two dashes,
  // or -h, is a switch and never a value, though -x was taken as one above. --shot needs --frames,
  // any switch given twice is refused, and names must match exactly, so a change of case or an '='
  // form is unknown.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--frames"}, "prog: --frames needs a number of frames; none given\n"},
      {{"--frames", "abc"}, "prog: --frames abc" + frames},
      {{"--frames", "0"}, "prog: --frames 0" + frames},
      {{"--frames", "-3"}, "prog: --frames -3" + frames},
      {{"--frames", "+3"}, "prog: --frames +3" + frames},
      {{"--frames", " 3"}, "prog: --frames  3" + frames},
      {{"--frames", "3 "}, "prog: --frames 3 " + frames},
      {{"--frames", "12x"}, "prog: --frames 12x" + frames},
      {{"--frames", "0x10"}, "prog: --frames 0x10" + frames},
      {{"--frames", "1e30"}, "prog: --frames 1e30" + frames},
      {{"--frames", "2.5"}, "prog: --frames 2.5" + frames},
      {{"--frames", "4294967296"}, "prog: --frames 4294967296" + frames},
      {{"--frames", "18446744073709551617"}, "prog: --frames 18446744073709551617" + frames},
      {{"--frames", ""}, "prog: --frames \"\"" + frames},
      {{"--level", "70"}, "prog: --level 70" + level},
      {{"--level", "4294967295"}, "prog: --level 4294967295" + level},
      {{"--level", "-1"}, "prog: --level -1" + level},
      {{"--level", "abc", "--frames", "3"}, "prog: --level abc" + level},
      // A switch's missing value is not taken from the next switch.
      {{"--level", "--frames", "4"},
       "prog: --level needs a level number, not the switch --frames\n"},
      {{"--shot", "--levle"}, "prog: --shot needs a file name, not the switch --levle\n"},
      {{"--name", "-h"}, "prog: --name needs a name, not the switch -h\n"},
      {{"--frames", "2", "--shot"}, "prog: --shot needs a file name; none given\n"},
      {{"--frames", "2", "--shot", ""}, "prog: --shot \"\": not a file name\n"},
      {{"--name", "a:b"}, "prog: --name a:b: not a name without a colon\n"},
      {{"--shot", "a.png"}, "prog: --shot a.png: needs --frames N to know the last frame\n"},
      {{"--frames", "5", "--frames", "5"}, "prog: --frames 5: given twice\n"},
      {{"--level", "1", "--frames", "5", "--level", "2"}, "prog: --level 2: given twice\n"},
      {{"--verbose", "--verbose"}, "prog: --verbose: given twice\n"},
      {{"--levle", "3"}, "prog: unknown option --levle; prog --help lists the options\n"},
      {{"--frames", "7", "x"}, "prog: unknown option x; prog --help lists the options\n"},
      {{"-f"}, "prog: unknown option -f; prog --help lists the options\n"},
      {{"--"}, "prog: unknown option --; prog --help lists the options\n"},
      {{""}, "prog: unknown option \"\"; prog --help lists the options\n"},
      {{"--Frames", "3"}, "prog: unknown option --Frames; prog --help lists the options\n"},
      {{"--frames=3"}, "prog: unknown option --frames=3; prog --help lists the options\n"},
      // The first fault ends the reading, --help after it included.
      {{"--frames", "0", "--help"}, "prog: --frames 0" + frames},
  };
  for (const auto &[arguments, said] : cases) {
    SCOPED_TRACE(joined(arguments));
    Read r = read(arguments);
    // Every case is refused with exactly one line of text.
    EXPECT_EQ(r.outcome, CommandLine::REFUSED);
    EXPECT_EQ(r.said, said);
  }
}

TEST(CommandLine, HelpSaysEverySwitchOnALineOfItsOwn) {
  // -h and --help win wherever they come before any refusal, even ahead of --frames 0, which is
  // refused when it comes first.
  for (const std::vector<std::string> &arguments : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"--frames", "3", "-h"}, {"--help", "--frames", "0"}}) {
    SCOPED_TRACE(joined(arguments));
    Read r = read(arguments);
    EXPECT_EQ(r.outcome, CommandLine::HELP);
    // The shared switches come first, then this table's in the order they were added, with every
    // description starting at the same column.
    EXPECT_EQ(r.said, "usage: prog [OPTION]...\n"
                      "  --frames N              end the run after N frames of the running game\n"
                      "  --shot FILE             write the last frame of a --frames run to FILE "
                      "as a PNG picture\n"
                      "  --verbose               show the scripts' failed builtins on standard "
                      "output\n"
                      "  --level N               play level N\n"
                      "  --name NAME             use NAME\n"
                      "  --help, -h              print this and end\n");
  }
}
