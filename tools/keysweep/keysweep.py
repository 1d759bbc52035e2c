#!/usr/bin/env python3
"""Wrong-value sweep over the keys of the data tree's scripts.

Gives every key written in a world, a page script or a config file of the
data tree each wrong value of values.py (a string, a dictionary, a short
array, a huge, a negative, a NaN and an infinite number, an unknown name;
for a name also a number, itself as a string and a 10 MiB name; for a
fixed number of numbers 100,000 of them), one case each, and starts the
sanitizer-built program that reads the file (the runs of
tools/damagesweep/scenarios.py) in a scratch folder of the case's own,
bounded in time.

A case fails on a signal, a sanitizer report, an assertion, an exit status
other than 0 (or 1 with the engine's refused-load line), a hang past the
time limit, a log line longer than 64 KiB, a new log line holding bytes
that no wrong value holds (another value read as a name), or silence: no
log line new to the case (one the undamaged run does not write) that names
the key, or for a name the value, from the line that starts loading the
file to "Finished load." (to the end of the run for a key inside a
script's code, read when the code runs; anywhere in stdout.txt, whose lines
carry no time). A value the reader may take as
one of the key's own (values.py) taken silently is counted as "taken", not
failed; a key inside code that runs only on input (a button's "onClick"),
which no run gives, said by nothing is counted as "unreached", not failed.

The keys of one place (the same path, each list element by its "class",
"type" or the word that makes it) are read by one reader: a full sweep
gives each wrong value once to each such place, on its occurrences in
turn, and the font glyph files, written alike by fontmake, count as one
file. --every gives every occurrence every value.

Usage: tools/keysweep/keysweep.py [--build build/sanitize] [--sample N]
       [--every] [--timeout 120] [--jobs 2] [--seed 1] [--only TEXT ...]
       [--skip TEXT ...] [--results FILE] [--keep]
--sample N runs N cases drawn with the seed from the full sweep (files in
turn). Prints each failure as it comes and how far it is every 100 cases,
then the counts per file and kind, then: cases, passed, taken, failed.
--results writes every case's outcome as JSON lines. A script it cannot
read (or whose keys it cannot pair up), a run it cannot prepare or one that
fails undamaged ends the sweep before any case with status 1, its last
lines saying what was not prepared and why.
"""

import argparse
import collections
import json
import os
import random
import re
import shutil
import sys
import tempfile
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools", "damagesweep"))

import quiptext  # noqa: E402
import runner  # noqa: E402
import scenarios  # noqa: E402
import sweep as damagesweep  # noqa: E402
import values  # noqa: E402

# Files written alike by one tool, read by one reader: swept as one.
FAMILIES = (re.compile(r"data/config/fontGlyphs[^/]*\.!$"), )
LONG_LINE = 64 << 10
# Code that runs only on input (a press, a key, a change of a value): a run
# gives no input, so it never reads a key inside such code, and a case there
# that nothing says is counted "unreached", not failed.
_INPUT_CODE = re.compile(r"\.(?:onClick|onClickOn|onClickOff|onKeyPress|onKeyRelease|onChange|"
                         r"onEnter|onSelect|onDeselect|onDoubleClick|onMove)\{\}")
PROGRESS_EVERY = 100
KINDS = ("signal", "sanitizer", "assertion", "hang", "exit", "long line", "garbage", "silent")
# The tail of a log line after its time and ticks.
_TICKS = re.compile(r"^.*?\(\d+ elapsed ticks\): ")
_DIGITS = re.compile(r"\d+")
_FRAME = re.compile(r"#(\d+) 0x[0-9a-f]+ in (.+) (\S+)$")
# Where a frame's source is the project's own.
_OWN = re.compile(r"^(?:\.\./)*((?:game/tumblix|source)/\S+|tools/\S+)$")


class Case:
    def __init__(self, scenario, relative, key, wrong):
        self.scenario = scenario
        self.relative = relative
        self.key = key
        self.wrong = wrong

    def label(self):
        return "%s %s = %s" % (self.relative, self.key.path, self.wrong.label)


def family(relative):
    for pattern in FAMILIES:
        if pattern.search(relative):
            return pattern.pattern
    return relative


def script_files(scenario, root):
    return [f for f in scenarios.expand(scenario, root) if f.endswith(".!")]


def plan(root, every=False, chosen=lambda relative: True):
    """Every case of the full sweep, grouped by file: {relative: [Case]},
    and notes on what could not be read: [(relative, why)]."""
    places = collections.OrderedDict()
    notes = []
    for scenario in scenarios.all_scenarios(root):
        for relative in script_files(scenario, root):
            if not chosen(relative):
                continue
            with open(os.path.join(root, relative), encoding="utf-8", errors="replace") as f:
                try:
                    found, said = quiptext.keys(f.read())
                except quiptext.ParseError as e:
                    notes.append((relative, "not read (%s)" % e))
                    continue
            notes += [(relative, n) for n in said]
            for key in found:
                where = (scenario.name, family(relative), key.pattern)
                places.setdefault(where, []).append((scenario, relative, key))
    cases = collections.OrderedDict()
    for where, occurrences in places.items():
        # A family's files in turn: each file's first occurrence, then each
        # one's second, and so on.
        rank = collections.Counter()
        ranked = []
        for occurrence in occurrences:
            ranked.append((rank[occurrence[1]], occurrence))
            rank[occurrence[1]] += 1
        occurrences = [o for _, o in sorted(ranked, key=lambda r: r[0])]
        first = occurrences[0][2]
        wrongs = values.for_shape(first.value.shape, first.name, values.is_truth(first.value))
        if every:
            picks = [(o, w) for o in occurrences for w in wrongs]
        else:
            # Each value on the next occurrence, so that the values spread
            # over the place's occurrences.
            picks = [(occurrences[i % len(occurrences)], w) for i, w in enumerate(wrongs)]
        for (scenario, relative, key), wrong in picks:
            cases.setdefault(relative, []).append(Case(scenario, relative, key, wrong))
    return cases, notes


def sample(cases, count, seed):
    """count cases drawn with the seed, the files (a family as one) taken
    in turn."""
    rng = random.Random(seed)
    pools = collections.defaultdict(list)
    for relative, found in cases.items():
        pools[family(relative)] += found
    pools = {name: rng.sample(found, len(found)) for name, found in pools.items()}
    order = sorted(pools)
    rng.shuffle(order)
    picked = []
    while len(picked) < count and any(pools.values()):
        for relative in order:
            if pools[relative] and len(picked) < count:
                picked.append(pools[relative].pop())
    return picked


def written(case, source):
    """The file's text with the key's value replaced by the wrong one."""
    value = case.key.value
    return source[:value.start] + values.text(case.wrong.label, value, source) + source[value.end:]


def read_logs(folder):
    """The run's logs by name, each up to the length the runner scans."""
    found = {}
    for name in runner.LOGS:
        try:
            with open(os.path.join(folder, name), "rb") as f:
                found[name] = f.read(runner.SCAN_LIMIT)
        except OSError:
            pass
    return found


def read_lines(folder):
    """The lines of the run's logs by name."""
    return {name: data.decode("utf-8", "replace").splitlines()
            for name, data in read_logs(folder).items()}


def every_line(lines):
    return [line for name in runner.LOGS for line in lines.get(name, [])]


def normal(line):
    return _DIGITS.sub("#", _TICKS.sub("", line))


def window(lines, relative, in_code):
    """The log lines that may say the key: those of stderr.txt from the one
    that starts loading the file to "Finished load." (or to the end), and
    every line of the other logs, which carry no time to place them by."""
    log = lines.get("stderr.txt", [])
    start = 0
    for i, line in enumerate(log):
        if line.endswith("loading source: " + relative):
            start = i
            break
    end = len(log)
    if not in_code:
        for i in range(start, len(log)):
            if log[i].endswith("Finished load."):
                end = i + 1
                break
    return log[start:end] + [line for name, found in lines.items() if name != "stderr.txt"
                             for line in found]


def unreached(key):
    """The key is inside code that runs only on input."""
    return key.in_code and bool(_INPUT_CODE.search(key.path))


def names(line, word):
    """The line names the word (as a whole name, in any case)."""
    at = line.lower().find(word.lower())
    while at >= 0:
        before = line[at - 1] if at else " "
        after = line[at + len(word)] if at + len(word) < len(line) else " "
        if not quiptext.is_symbol_character(before) and not quiptext.is_symbol_character(after):
            return True
        at = line.lower().find(word.lower(), at + 1)
    return False


def said(lines, undamaged, case, wrong_text):
    """The new line in the file's window that names the key (or, for a
    name given, the name: a long one by its start), or None."""
    name = None
    if wrong_text.endswith(":") and wrong_text[0].isalpha():
        name = wrong_text[:-1]
    for line in window(lines, case.relative, case.key.in_code):
        if normal(line) in undamaged:
            continue
        if names(line, case.key.name):
            return line[:200]
        if name and (names(line, name) if len(name) <= 64 else name[:64] in line):
            return line[:200]
    return None


def garbage(lines, undamaged):
    """A new log line holding a character that no wrong value holds (one
    outside printable ASCII): bytes of another value read as a name."""
    for line in every_line(lines):
        if any(not (" " <= c <= "~" or c == "\t") for c in line) and \
                normal(line) not in undamaged:
            return line[:200]
    return None


def long_line(folder):
    """The length of the longest log line past LONG_LINE, or 0."""
    longest = max([0] + [len(line) for data in read_logs(folder).values()
                         for line in data.split(b"\n")])
    return longest if longest > LONG_LINE else 0


def kind_of(result):
    """The failure kind of a run the runner found wrong."""
    reason = result.reason
    if reason.startswith("no end"):
        return "hang"
    if "DEADLYSIGNAL" in reason or "SEGV" in reason or "terminate called" in reason \
            or "bad_alloc" in reason or re.match(r"exit status -\d+", reason):
        return "signal"
    if "Sanitizer" in reason or "runtime error:" in reason or "RSS limit" in reason:
        return "sanitizer"
    if "ASSERT" in reason or "Assertion" in reason:
        return "assertion"
    return "exit"


def stack(folder, frames=8):
    """The first frames of the first stack in the run's logs, the
    project's own where there are any: "function file:line" each."""
    found = []
    for name in runner.LOGS:
        try:
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                text = f.read(runner.SCAN_LIMIT)
        except OSError:
            continue
        for line in text.splitlines():
            match = _FRAME.search(line.strip())
            if match:
                if match.group(1) == "0" and found:
                    break
                own = _OWN.match(match.group(3))
                found.append((match.group(2), own.group(1) if own else match.group(3), own))
            elif found:
                break
        if found:
            break
    own = [f for f in found if f[2]]
    return ["%s %s" % f[:2] for f in (own or found)[:frames]]


class KeySweep:
    def __init__(self, args, scratch):
        self.args = args
        self.scratch = scratch
        # relative -> Counter of outcomes
        self.counts = collections.OrderedDict()
        self.failed = 0
        self.taken = 0
        self.unreached = 0
        # (what, why) of each file or run that could not be prepared: the
        # sweep then ends before its cases, saying so last.
        self.unprepared = []
        self.results = open(args.results, "w") if args.results else None

    def prepare(self, pool, cases):
        """Makes each run's base and runs it undamaged: its lines are what a
        case's new lines are told from. Notes what could not be prepared."""
        needed = collections.OrderedDict((c.scenario.name, c.scenario) for c in cases)
        ready = []
        for scenario in needed.values():
            reason = scenarios.make_base(scenario, ROOT, self.scratch, self.args.build,
                                         self.args.timeout)
            if reason:
                self.unprepared.append(("the %s run" % scenario.name, reason))
            else:
                ready.append(scenario)
        for scenario, reason in pool.map(self.undamaged, ready):
            if reason:
                self.unprepared.append(("the %s run" % scenario.name,
                                        "undamaged, it fails: " + reason))

    def undamaged(self, scenario):
        folder = os.path.join(self.scratch, "undamaged-" + os.path.basename(scenario.base))
        shutil.copytree(scenario.base, folder, symlinks=True, copy_function=os.link)
        program = os.path.join(self.args.build, scenario.program)
        result = runner.run(program, scenario.arguments, folder, self.args.timeout)
        scenario.ends_undamaged = result.hang is None
        if result.reason and not (scenario.endless and result.hang == "term"):
            runner.trim_logs(folder)
            return scenario, "%s (kept in %s)" % (result.reason, folder)
        scenario.lines = set(normal(line) for line in every_line(read_lines(folder)))
        shutil.rmtree(folder, ignore_errors=True)
        return scenario, ""

    def one(self, numbered):
        """Runs a case; gives (case, kind or "" or "taken", account)."""
        index, case = numbered
        folder = os.path.join(self.scratch, "case-%d" % index)
        shutil.copytree(case.scenario.base, folder, symlinks=True, copy_function=os.link)
        path = os.path.join(folder, case.relative)
        with open(path, encoding="utf-8", errors="replace") as f:
            source = f.read()
        wrong_text = values.text(case.wrong.label, case.key.value, source)
        os.remove(path)
        with open(path, "w", encoding="utf-8") as f:
            f.write(written(case, source))
        program = os.path.join(self.args.build, case.scenario.program)
        result = runner.run(program, case.scenario.arguments, folder, self.args.timeout)
        kind, account = "", ""
        endless = case.scenario.endless and not case.scenario.ends_undamaged
        lines = read_lines(folder)
        if result.reason and not (endless and result.hang == "term"):
            kind, account = kind_of(result), result.reason
        elif long_line(folder):
            kind, account = "long line", "a log line of %d bytes" % long_line(folder)
        elif garbage(lines, case.scenario.lines):
            kind = "garbage"
            account = "bytes read as text: " + garbage(lines, case.scenario.lines)
        else:
            line = said(lines, case.scenario.lines, case, wrong_text)
            if line:
                account = line
            elif case.wrong.may_take:
                kind, account = "taken", "taken without a word"
            elif unreached(case.key):
                kind = "unreached"
                account = "in code that runs only on input, which the run gives none"
            else:
                kind, account = "silent", "no line names %s" % case.key.name
        frames = []
        if kind in ("signal", "sanitizer", "assertion"):
            frames = stack(folder)
        if kind and kind not in ("taken", "unreached") or self.args.keep:
            runner.trim_logs(folder)
            account += " (kept in %s)" % folder
        else:
            shutil.rmtree(folder, ignore_errors=True)
        return case, kind, account, values.shown(case.wrong.label, wrong_text), frames

    def run(self, pool, cases):
        """Prepares the runs; when all are ready, runs the cases."""
        if not cases:
            self.unprepared.append(("the sweep", "--only %s and --skip %s leave no case" %
                                    (self.args.only, self.args.skip)))
        self.prepare(pool, cases)
        if self.unprepared:
            return
        started = time.monotonic()
        for done, outcome in enumerate(pool.map(self.one, enumerate(cases))):
            if done and done % PROGRESS_EVERY == 0:
                print("progress: %d of %d cases, %d failed, %.0f s" %
                      (done, len(cases), self.failed, time.monotonic() - started), flush=True)
            self.record(*outcome)

    def record(self, case, kind, account, shown, frames):
        count = self.counts.setdefault(case.relative, collections.Counter())
        count["cases"] += 1
        count[kind or "passed"] += 1
        if kind == "taken":
            self.taken += 1
        elif kind == "unreached":
            self.unreached += 1
        elif kind:
            self.failed += 1
            print("FAILED %s %s = %s: %s: %s" %
                  (case.relative, case.key.path, shown, kind, account), flush=True)
            for frame in frames:
                print("    " + frame, flush=True)
        if self.results:
            self.results.write(json.dumps({
                "file": case.relative, "run": case.scenario.name, "key": case.key.path,
                "place": case.key.pattern, "value": shown, "kind": kind or "passed",
                "account": account, "stack": frames}) + "\n")
            self.results.flush()

    def summary(self):
        columns = ("cases", "passed", "taken", "unreached") + KINDS
        print("%-44s" % "file" + "".join("%10s" % c for c in columns))
        for relative, count in self.counts.items():
            print("%-44s" % relative + "".join("%10d" % count[c] for c in columns))
        total = sum(c["cases"] for c in self.counts.values())
        return total


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    damagesweep.add_arguments(parser)
    parser.add_argument("--sample", type=int, help="run this many cases, drawn with the seed")
    parser.add_argument("--every", action="store_true",
                        help="every occurrence of a key takes every value")
    parser.add_argument("--results", help="write each case's outcome here as JSON lines")
    args = damagesweep.parse_ready(parser)

    cases, notes = plan(ROOT, args.every,
                        lambda relative: damagesweep.chosen(relative, args.only, args.skip))
    # The full sweep takes the files in turn too, so that its first
    # results cover every file.
    total = sum(len(found) for found in cases.values())
    chosen = sample(cases, args.sample or total, args.seed)
    started = time.monotonic()
    scratch = tempfile.mkdtemp(prefix="keysweep-")
    sweep = KeySweep(args, scratch)
    # A file not read, or keys of it skipped, would go unswept.
    sweep.unprepared += notes
    interrupted = damagesweep.run_pool(args.jobs, lambda pool: sweep.run(pool, chosen))
    total = sweep.summary()
    if not args.keep and sweep.failed == 0 and not sweep.unprepared and not interrupted:
        shutil.rmtree(scratch, ignore_errors=True)
    else:
        print("cases kept in %s" % scratch)
    print("time %.0f s with %d jobs" % (time.monotonic() - started, args.jobs))
    print("cases %d, passed %d, taken %d, unreached %d, failed %d" %
          (total, total - sweep.failed - sweep.taken - sweep.unreached, sweep.taken,
           sweep.unreached, sweep.failed))
    if interrupted:
        return 130
    if sweep.unprepared:
        return damagesweep.say_unprepared(sweep.unprepared)
    return 1 if sweep.failed else 0


if __name__ == "__main__":
    sys.exit(main())
