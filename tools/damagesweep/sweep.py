#!/usr/bin/env python3
"""Damaged-file sweep, run by hand; the tests run a seeded sample of its
saved files.

Covers every file a player's or a world author's install reads: the game's
assets, level files and saved files (build/<preset>/game/tumblix/app/tumblix)
and the engine program's worlds, world files and page scripts
(build/<preset>/source/app/corvane); scenarios.py says which run reads which.
For each file it starts the sanitizer-built program once per damaged variant,
each case in a scratch folder of its own: emptied, a folder or a FIFO in its
place, cut short, bits flipped, a NaN, an infinity or a huge float written
over four bytes; in the saved files also over a float field, zeros over a
run of bytes, another version and each count of records set to 0, 1, one
less, one more and the largest its width holds; in a snapshot each clock,
speed and angle also set to the largest float, its negative, 2^20, 2^24,
2^31, 2^32, the next float above 2^32, -1 and NaN (savedfiles.ROLES
names them); in a script one number replaced by one the language reads
as NaN, an infinity, 1e38, 1e-38, 1e-12, 65535, 999999, a 5,000-digit
number, 0 or -1, or the compiled value file placed beside it and damaged.

A case fails on a crash, a sanitizer report, an assertion, an exit status
other than 0, a hang past the time limit (ended by SIGTERM, then SIGKILL),
or a saved file lost or misread. Whether the game refused the damaged saved
file is its own word, read from its log: a file refused must be kept, byte
for byte, beside the one written in its place; a file taken must come back
whole in what the run writes (a profile of the same size, the saved
campaigns read first and byte for byte); a profile that did not open keeps
the snapshot beside it; and the game, started once more, must take back
every saved file the run wrote. A saved file written with a float that is
not finite fails too, and so do a snapshot the game took and then did not
write back ("Snapshot not written"), one refused without naming the file
or what was wrong (a field the damage wrote over, as the game's readers
name it: savedfiles.GAME_NAMES), one written with a ball's trail of more
points than a second of frames at the fastest rate, one left in place that
the game neither refused nor resumed, one taken with a clock, a speed or an
angle damaged outside the range of its role (savedfiles.ROLE_RANGES), and
one refused with such fields damaged within the range the game takes them
in (savedfiles.taken_range: a clock at 2^20 s, an angle at the largest
float), a game the player loses. An example page script that never ends
undamaged may run for ever damaged, as the language allows: there a run
past the limit that SIGTERM ends cleanly within the grace (75 s, past the
game's own bound) survives.

A level resumed in play (the play run, scenarios.py) goes under an X
server of its own, without the tester, as the resumed game starts paused
and nothing presses Continue: the sweep clicks it and lets the level play
on until the game ends by itself at its frame limit (a round of the
game's own frames), and then starts it once more, which must take the
snapshot written back as a game to resume. Each of its cases ends as one of two, else it fails: the
snapshot refused, the refusal naming the copy kept aside, which holds the
damaged bytes; or resumed, the pause card passed (what the game wrote
shows play after it), the ball's trail showing no point past its second,
written back and taken again. A snapshot whole in itself whose level no
level file places is kept in place for the whole data tree, neither
refused nor resumed: that passes (here and in the player run) only for a
damage to the level's outline alone, said as the level file at the level
not being the saved level's, the file left as it was (check_kept). Rounds are played on the snapshot each wrote
while the trail is not judged (the ball played less than a second since
the trail's last clear), up to three; a trail not judged then is said, not
failed, as a sound game may leave it so. Each verdict is read from what
the game wrote, whatever the machine's speed; wall time bounds only a run
that hangs.

Usage: tools/damagesweep/sweep.py [--build build/sanitize] [--cases N | --full]
       [--play-cases N] [--run NAME ...] [--timeout 120] [--jobs 2] [--seed 1]
       [--only TEXT ...] [--skip TEXT ...] [--keep]
--cases is the number of damaged variants per file; --full is the full size:
100 a file plus, in a saved file, every count damage, and in a script 25
byte and compiled ones plus one number damage for each key its numbers are
written under and each value; in the play run, every clock, speed and
angle damage of the snapshot and one of each other. --play-cases is the
play run's number of cases (--cases by default); --run sweeps the runs of
those names alone.
Each run is prepared and run undamaged first: when one cannot be prepared
(the player's saved game not made, a file it names missing) or fails
undamaged, the sweep runs no case and ends with status 1, its last lines
saying what was not prepared and why.
Prints each failure as it comes and how far it is every 250 cases, then the
counts per file (for a saved file, how many the game refused), then: cases,
survived, failed.
"""

import argparse
import math
import os
import random
import re
import shutil
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

# The sweep leaves nothing in the source tree.
sys.dont_write_bytecode = True

import damage
import runner
import savedfiles
import scenarios
import underx

ENDLESS = "endless, ended by SIGTERM: "
# The game's lines for a saved file refused, or there but not opened.
REFUSALS = {
    "user.bin": ("Failed to deserialize user data - ", "User profile not read - "),
    "savedCampaigns.bin": ("Saved campaigns not read - ", ),
    "snapshot.bin": ("Snapshot refused: ", ),
}
# The run that reads back what a case's run wrote: the start reads the
# profile and the snapshot, the end writes them.
READ_BACK = ["--frames", "2"]
RUN_LOGS = ("stderr.txt", "stdout.txt", "console.txt")
# The game's line for a snapshot it did not write at its end.
NOT_WRITTEN = "Snapshot not written"
# A refusal's words for the copy of the refused file it kept aside.
KEPT_AS = re.compile(r"It is kept as (\S+)\.\s*$")
# The game's line for a snapshot whole in itself whose level no level file
# of the install places: kept in place, neither refused nor resumed.
NOT_READ = "Snapshot not read: "
# The whole data tree, or, where the file at the level reads and is another
# level, the level file it was saved with.
KEPT_FOR_TREE = ("It is kept for a start on the whole data tree.",
                 "It is kept for a start with the level file it was saved with.")
# What alone such a line may say on the sweep's whole data tree: the file at
# the saved level reads, and is not the level saved.
NOT_THE_LEVEL = " is not the saved level's ("
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The full size: cases per file, of them in a script the byte and compiled
# ones (its number cases are then one per key and value).
FULL_CASES = 100
FULL_SCRIPT_OTHERS = 25
PROGRESS_EVERY = 250


def own_copy(folder, relative):
    """Replaces a linked file of the case by a copy of its own, so that
    nothing the run does reaches the base."""
    path = os.path.join(folder, relative)
    if os.path.isfile(path):
        with open(path, "rb") as f:
            data = f.read()
        os.remove(path)
        with open(path, "wb") as f:
            f.write(data)


def read_regular(path):
    if os.path.isfile(path) and not os.path.islink(path):
        with open(path, "rb") as f:
            return f.read()
    return None


def interleave(first, second):
    """Both lists merged, each spread evenly through the result."""
    tagged = [((i + 0.5) / len(first), 0, i) for i in range(len(first))]
    tagged += [((i + 0.5) / len(second), 1, i) for i in range(len(second))]
    return [(first, second)[which][i] for _, which, i in sorted(tagged)]


def chosen(relative, only, skip):
    """The file is swept: no --only given, or its path holds one; and no
    --skip text is in its path."""
    if skip and any(text in relative for text in skip):
        return False
    return not only or any(text in relative for text in only)


def refusal(log, name):
    """The game's own line refusing the saved file (or saying it did not
    open), or None when its reader took the file or found none."""
    for line in log.splitlines():
        # After the line's time and ticks.
        for said in REFUSALS[name]:
            at = line.find(said)
            if at == 0 or (at > 0 and line[at - 1] == " "):
                return line[at:].strip()[:160]
    return None


def written(folder, before, target, damaged):
    """The saved files the run wrote: name -> bytes."""
    found = {}
    for name in savedfiles.SAVED_FILES:
        data = read_regular(os.path.join(folder, name))
        prior = damaged if name == target else before.get(name)
        if data is not None and data != prior:
            found[name] = data
    return found


def check_saved(folder, target, damaged, before, log, taken=False):
    """What the run did wrong to the saved files, or an empty text. Whether
    the game refused the damaged file is its own word (its log); a file it
    refused must be kept, byte for byte, beside the one it writes; one it
    took must come back whole in what it writes (the saved campaigns it read
    first, byte for byte; a profile of the same size). A snapshot taken (a
    play run's level resumed) must be written back."""
    problems = []
    out = written(folder, before, target, damaged)
    for name, data in out.items():
        bad = savedfiles.read(name, data).non_finite()
        if bad:
            problems.append("%s written with a float not finite (%s at byte %d)" %
                            (name, bad[0][1], bad[0][0]))
    if "snapshot.bin" in out:
        stalled = savedfiles.trail_stalled(out["snapshot.bin"])
        if stalled:
            problems.append("snapshot.bin written with " + stalled)
    if taken:
        for line in log.splitlines():
            if NOT_WRITTEN in line:
                problems.append("snapshot.bin taken, then not written back: " +
                                line[line.find(NOT_WRITTEN):].strip()[:200])
                break
    if target not in savedfiles.SAVED_FILES:
        return "; ".join(problems)
    refused = refusal(log, target)
    if target == "user.bin" and refused and "User profile not read" in refused:
        # A profile that did not open keeps its game saved with it.
        if "snapshot.bin" in out:
            problems.append("user.bin did not open, yet snapshot.bin was written over")
    if damaged is None:
        return "; ".join(problems)
    if refused and target == "snapshot.bin":
        line = whole_line(log, refused)
        if target not in line:
            problems.append("%s refused without naming it: %s" % (target, refused))
        unnamed = refusal_unnamed(before.get(target), damaged, line)
        if unnamed:
            problems.append(unnamed)
    if refused:
        kept = any(
            entry.startswith(target) and read_regular(os.path.join(folder, entry)) == damaged
            for entry in os.listdir(folder))
        if not kept:
            problems.append("%s refused (%s), then written over with no copy kept" %
                            (target, refused))
    elif target in out:
        loss = lost_in_write_back(target, damaged, out[target])
        if loss:
            problems.append("%s taken, then written back %s" % (target, loss))
    return "; ".join(problems)


def kept_for_tree(log):
    """The game's line keeping the snapshot in place for the whole data
    tree, or None."""
    for line in log.splitlines():
        at = line.find(NOT_READ)
        if at >= 0 and any(kept in line for kept in KEPT_FOR_TREE):
            return line[at:].strip()
    return None


def check_kept(folder, original, damaged, line, log):
    """Why a damaged snapshot the game kept in place for the whole data
    tree is one it had to refuse or resume, or an empty text. On the
    sweep's whole tree the level file at the saved level reads whole: the
    line must say that it is not the level saved, naming how; and only a
    damage to the level's outline (its texture names, its block grid's
    head, its count of floor areas, its level word: what the game compares
    with the level files) makes a save whole in itself that no level file
    places. The file stays as it is unless the run began a level."""
    short = line[:200]
    if NOT_THE_LEVEL not in line:
        return ("snapshot.bin kept for the whole data tree on a whole one, the game blaming "
                "the install: " + short)
    if original is not None and not savedfiles.outline_damaged(original, damaged):
        return ("snapshot.bin damaged beyond its level's outline kept for the whole data tree, "
                "neither refused nor resumed: " + short)
    now = read_regular(os.path.join(folder, "snapshot.bin"))
    if now != damaged and "Level begin:" not in log:
        return ("snapshot.bin kept for the whole data tree, then %s with no level begun" %
                ("lost" if now is None else "written over"))
    return ""


def refusal_reason(line):
    """What a refusal's line says was wrong: its text after the game's
    words for the refusal, without its words for the copy kept aside."""
    for said in REFUSALS["snapshot.bin"]:
        if line.startswith(said):
            line = line[len(said):]
    return KEPT_AS.sub("", line).strip().rstrip(".").strip()


def refusal_unnamed(original, damaged, line):
    """Why the game's line refusing the damaged snapshot does not name what
    it refuses, or an empty text. Where the damage wrote over float fields
    alone, the line must name one of them as the game's readers name it
    (savedfiles.game_name: "the ball's trail clock is ..."), not just the
    file or its copy; any other refusal must say what was wrong."""
    reason = refusal_reason(line)
    if not reason:
        return "snapshot.bin refused naming nothing: " + line[:200]
    fields = savedfiles.changed_floats("snapshot.bin", original, damaged)
    names = [savedfiles.game_name(field) for field, _ in fields]
    if names and all(names) and not any(name in reason for name in names):
        return ("snapshot.bin refused without naming the field damaged, %s: %s" %
                (" or ".join('"%s"' % name for name in names), line[:200]))
    return ""


def refused_within_range(original, damaged, line):
    """Why the game's refusal of the damaged snapshot loses a game it must
    take, or an empty text: the damage wrote over float fields alone, each
    one whose reader takes its role's whole range (savedfiles.taken_range),
    with a value within it (a clock at 2^20 s, an angle at the largest
    float): a game left open that long holds it, and must resume and play."""
    fields = savedfiles.changed_floats("snapshot.bin", original, damaged)
    within = []
    for field, value in fields:
        taken = savedfiles.taken_range(field, original)
        if not taken or not (math.isfinite(value) and taken[0] <= value <= taken[1]):
            return ""
        within.append("%s at %r, within %s" % (field, value, taken[2]))
    if not within:
        return ""
    return ("snapshot.bin refused with %s: the player loses a game that must be resumed and "
            "played (%s)" % ("; ".join(within), line[:200]))


def whole_line(log, start):
    """The log's whole line that starts with the text (cut to its first
    160 characters by refusal)."""
    for line in log.splitlines():
        at = line.find(start)
        if at >= 0:
            return line[at:]
    return ""


def lost_in_write_back(name, read, wrote):
    """How what the game wrote drops what it took, or None. A profile keeps
    its size (every field is fixed, its id is kept); saved campaigns keep
    every record read, in order, before those added."""
    if name == "user.bin" and len(wrote) != len(read):
        return "as %d bytes where it read %d" % (len(wrote), len(read))
    if name == "savedCampaigns.bin":
        records = len(read) - 4
        if len(wrote) < len(read) or wrote[4:4 + records] != read[4:]:
            return "without the records it read (%d bytes read, %d written)" % (len(read),
                                                                                 len(wrote))
    return None


def check_read_back(folder, program, timeout, wrote, resumes=False):
    """Starts the game once more on what the run wrote: it must take back
    every saved file it wrote (those named in wrote), and, when resumes, the
    snapshot as a game to resume: the snapshot it writes at its end, after
    its frames paused, holds the level at the play time it read. Gives why
    not, or an empty text."""
    snapshot = os.path.join(folder, "snapshot.bin")
    before = scenarios.play_time(read_regular(snapshot) or b"")
    for name in RUN_LOGS:
        path = os.path.join(folder, name)
        if os.path.exists(path):
            os.replace(path, path + ".main")
    result = runner.run(program, READ_BACK, folder, timeout)
    if result.reason:
        return "read-back run: " + result.reason
    log = runner.game_log(folder)
    said = [refusal(log, name) for name in wrote]
    said = [line for line in said if line]
    if said:
        return "the game refuses what it wrote: " + said[0]
    after = scenarios.play_time(read_regular(snapshot) or b"")
    if resumes and (before is None or after != before):
        return ("the second start does not resume the snapshot written back (play time %s "
                "written, %s after it; %s)" % (before, after, runner.said_why(log)))
    return ""


# A play round's verdict when the frame limit came before the pause card
# went: the round played nothing, and is played again with more frames.
CARD_LATE = "the round's frame limit came before the pause card went"


def check_play(folder, damaged, log, first=True, limit=None, original=None):
    """What a play round did wrong: (an empty text or why; why the ball's
    trail is not judged, or None; CARD_LATE or None). It ends as one of two:
    the snapshot refused, the refusal naming the copy kept aside, which
    holds the damaged bytes; or resumed (the pause card shown), the card
    passed, played on and written back (check_read_back then starts the
    game once more on it). A damage to the level's outline alone (of the
    original bytes) may end a third way, the snapshot kept in place for the
    whole data tree (check_kept). Anything else fails. Each verdict is read
    from what the game wrote, not from how long it took: a card passed is one
    after which the snapshot written shows play; a round whose frame limit
    (limit) came while its card showed is CARD_LATE, to be played again;
    the trail is judged once the ball played long enough since its last
    clear (judge_trail), else the case may play a round more. A round after
    the first (first False) must not be refused: it reads what the game
    wrote."""
    notes = scenarios.play_notes(folder)
    account = "; ".join(notes.split("\n")).strip("; ") or "no account"
    refused = refusal(log, "snapshot.bin")
    shown = scenarios.CARD_SHOWN in notes
    if refused:
        whole = whole_line(log, refused)
        line = whole[:200]
        if not first:
            return "the game refuses the snapshot it wrote: " + line, None, None
        if shown:
            return "snapshot.bin both refused and resumed: " + line, None, None
        kept = KEPT_AS.search(whole)
        if not kept or not kept.group(1).startswith("snapshot.bin"):
            return ("snapshot.bin refused without naming the copy kept aside: " + line, None,
                    None)
        copy = read_regular(os.path.join(folder, kept.group(1)))
        if copy is None:
            return ("snapshot.bin refused, its copy %s not there: %s" % (kept.group(1), line),
                    None, None)
        if copy != damaged:
            return ("snapshot.bin refused, its copy %s not the damaged bytes (%d bytes, %d read)" %
                    (kept.group(1), len(copy), len(damaged or b""))), None, None
        return "", None, None
    kept = kept_for_tree(log)
    if kept and not shown:
        if not first:
            return ("the game keeps the snapshot it wrote for the whole data tree: " + kept[:200],
                    None, None)
        return check_kept(folder, original, damaged, kept, log), None, None
    if not shown:
        return "snapshot.bin neither refused nor resumed (%s; %s)" % (
            account, runner.said_why(log)), None, None
    wrote = read_regular(os.path.join(folder, "snapshot.bin"))
    frames = scenarios.frames_in_play(damaged, wrote, log) if wrote else 0
    on_card = frames == 0 and scenarios.on_pause_card(wrote)
    at_limit = limit is not None and (runner.frames_logged(log) or 0) >= limit
    if scenarios.UNPAUSED not in notes or on_card:
        if (at_limit and scenarios.ENDED_ON_CARD in notes and wrote is not None and
                NOT_WRITTEN not in log):
            if on_card or frames == 0:
                return "", None, CARD_LATE
        else:
            return ("snapshot.bin resumed, then the pause card never passed: the game ended on "
                    "the pause card, no frame in play (%s)" % account), None, None
    if wrote is None or wrote == damaged or NOT_WRITTEN in log:
        return ("snapshot.bin resumed and played, then not written back (%s)" %
                runner.said_why(log)), None, None
    if frames == 0:
        return ("snapshot.bin resumed and the pause card went, then no frame played in play "
                "(%s; %s frames the game counts)" % (account, runner.frames_logged(log)), None,
                None)
    problem, unjudged = scenarios.judge_trail(damaged, wrote, log)
    if problem:
        return "snapshot.bin written with " + problem, None, None
    return "", unjudged, None


def taken_out_of_role(original, damaged):
    """Why a snapshot the game took is one it had to refuse: a float field
    damaged to a value outside its role's range (a clock below 0, past 2^32
    or not a number); or an empty text."""
    for field, value in savedfiles.changed_floats("snapshot.bin", original, damaged):
        outside = savedfiles.outside_role(field, value)
        if outside:
            return ("snapshot.bin taken with %s at %r, outside %s: it must be refused" %
                    (field, value, outside))
    return ""


class Sweep:
    def __init__(self, args, scratch, quipc):
        self.args = args
        self.scratch = scratch
        self.quipc = quipc
        # (run, file) -> [cases, failed]
        self.counts = {}
        self.failed = 0
        # (what, why) of each run or file that could not be prepared: the
        # sweep then ends before its cases, saying so last.
        self.unprepared = []
        # Runs of a script that never ends, ended cleanly by SIGTERM.
        self.endless = 0
        # (case folder, why) of each play case that passed with the ball's
        # trail not judged: a sound game may leave it so; said, not failed.
        self.unjudged = []

    def run(self, pool):
        """Prepares each run and runs it undamaged; when all are ready, runs
        the cases, printing each failure as it comes. A run that cannot be
        prepared, or fails undamaged, ends the sweep there: its files would
        go unswept."""
        wanted = []
        for scenario in scenarios.all_scenarios(ROOT):
            if getattr(self.args, "run", None) and scenario.name not in self.args.run:
                continue
            named = scenario.files + scenarios.expand(scenario, ROOT)
            if any(self.chosen(name) for name in named):
                wanted.append(scenario)
        # Each run prepares its own folder: they are prepared side by side.
        prepare = lambda scenario: scenarios.make_base(scenario, ROOT, self.scratch,
                                                       self.args.build, self.args.timeout)
        chosen = []
        for scenario, reason in zip(wanted, pool.map(prepare, wanted)):
            if reason:
                self.unprepared.append(("the %s run" % scenario.name, reason))
            else:
                chosen.append(scenario)
        if not chosen and not self.unprepared:
            self.unprepared.append(("the sweep", "--only %s and --skip %s leave no file" %
                                    (self.args.only, self.args.skip)))
        undamaged = [(s, scenarios.expand(s, s.base)[0], None, -1, 0) for s in chosen]
        for scenario, _, what, reason, _ in pool.map(self.one, undamaged):
            if reason:
                self.unprepared.append(("the %s run" % scenario.name,
                                        "undamaged, it fails: " + reason))
            else:
                # Only a script that never ends undamaged may do so damaged.
                scenario.ends_undamaged = not what.startswith(ENDLESS)
        if self.unprepared:
            return
        cases = []
        for scenario in chosen:
            cases += self.plan(scenario)
        if self.unprepared:
            return
        started = time.monotonic()
        for done, outcome in enumerate(pool.map(self.one, cases)):
            scenario, relative, what, reason, refused = outcome
            # A full sweep runs for hours: say how far it is now and then.
            if done and done % PROGRESS_EVERY == 0:
                print("progress: %d of %d cases, %d failed, %.0f s" %
                      (done, len(cases), self.failed, time.monotonic() - started), flush=True)
            if what is None:
                continue
            count = self.counts.setdefault((scenario.name, relative), [0, 0, 0])
            count[0] += 1
            count[2] += refused
            if what.startswith(ENDLESS):
                self.endless += 1
            if reason:
                self.failed += 1
                count[1] += 1
                print("FAILED %s (%s): %s" % (relative, what, reason), flush=True)
        if runner.RUNNING.stopped:
            return
        for scenario, relative in sorted({(c[0].name, c[1]) for c in cases}):
            if (scenario, relative) not in self.counts:
                self.unprepared.append((relative, "none of its damages applies to it"))

    def chosen(self, relative):
        return chosen(relative, self.args.only, self.args.skip)

    def plan(self, scenario):
        """The cases of the scenario's files: the whole-file damages first,
        then the others in turn; in a script the number cases take each
        (key, value) pair in a shuffled order, so that the full size takes
        every pair once."""
        cases = []
        for relative in scenarios.expand(scenario, scenario.base):
            if not self.chosen(relative):
                continue
            rng = random.Random("%d %s" % (self.args.seed, relative))
            if scenario.watch:
                plan = self.play_plan(scenario, relative)
                cases += [(scenario, relative, kind, i, rng.randrange(1 << 30))
                          for i, kind in enumerate(plan)]
                continue
            kinds = [k for k in damage.kinds_for(relative)
                     if self.quipc or not k.startswith("compiled-")]
            numbers = []
            if relative.endswith(".!"):
                with open(os.path.join(scenario.base, relative), encoding="utf-8",
                          errors="replace") as f:
                    numbers = damage.number_kinds(f.read())
                rng.shuffle(numbers)
            elif relative in savedfiles.SAVED_FILES:
                with open(os.path.join(scenario.base, relative), "rb") as f:
                    numbers = damage.count_kinds(relative, f.read())
            if self.args.full:
                others = FULL_CASES - len(damage.WHOLE)
                if numbers and relative.endswith(".!"):
                    others = FULL_SCRIPT_OTHERS
                counted = len(numbers)
            else:
                others = max(0, self.args.cases - len(damage.WHOLE))
                counted = others * 3 // 4 if numbers else 0
                others -= counted
            body = interleave([kinds[i % len(kinds)] for i in range(others)],
                              [numbers[i % len(numbers)] for i in range(counted)])
            plan = damage.WHOLE + body
            if not self.args.full:
                plan = plan[:self.args.cases]
            for i, kind in enumerate(plan):
                cases.append((scenario, relative, kind, i, rng.randrange(1 << 30)))
        return cases

    def play_plan(self, scenario, relative):
        """A play run's cases of the snapshot: each clock, speed and angle
        set to each value that play never makes (first, so that a sample
        takes them, damage.TIMED_TOGETHER: a clock and an angle the game
        takes, together in one snapshot, played on; then damage.TIMED_FIRST:
        values just past a role's range, then those taken alone, the
        largest float at the fields a level advances every frame), then
        once each of the whole-file and other damages that leave a file
        there (a folder or a FIFO in its place is no snapshot, neither
        refused nor resumed: the player run sweeps those); --play-cases
        (else --cases) takes the first."""
        with open(os.path.join(scenario.base, relative), "rb") as f:
            data = f.read()
        plan = damage.timed_kinds(data)
        # A case the sample is to take first that the snapshot gives no
        # field for would leave its check unrun: the run is not prepared.
        held = {field for _, _, field, _ in savedfiles.timed_fields(data)}
        missing = sorted({key for key, _ in damage.TIMED_TOGETHER + damage.TIMED_FIRST
                          if key not in held})
        if missing:
            self.unprepared.append(("the %s run" % scenario.name, "%s holds no %s, which the "
                                    "sweep takes first" % (relative, ", ".join(missing))))
        plan += [kind for kind in damage.WHOLE + damage.kinds_for(relative)
                 if kind not in damage.NO_FILE]
        if self.args.full:
            return plan
        cases = self.args.cases if self.args.play_cases is None else self.args.play_cases
        return plan[:cases]

    def folder_for(self, scenario, relative, index):
        label = "%s-%d-%s" % (scenario.name, index, relative.replace("/", "_"))
        return os.path.join(self.scratch, "case-" + label.replace(" ", "-").replace(".!", "-quip"))

    def one(self, case):
        """Runs a case; gives (scenario, relative, account, reason, refused)
        with an empty reason when it survived; refused when the game refused
        the damaged saved file."""
        scenario, relative, kind, index, seed = case
        folder = self.folder_for(scenario, relative, index)
        shutil.copytree(scenario.base, folder, symlinks=True, copy_function=os.link)
        for name in savedfiles.SAVED_FILES + (relative,):
            own_copy(folder, name)
        before = {name: read_regular(os.path.join(folder, name)) for name in savedfiles.SAVED_FILES}
        what = "undamaged"
        if kind:
            what = damage.damage(os.path.join(folder, relative), kind, random.Random(seed),
                                 self.quipc)
            if what is None:
                # The kind does not apply to this file.
                shutil.rmtree(folder, ignore_errors=True)
                return scenario, relative, None, "", False
        target = relative if "/" not in relative else None
        damaged = read_regular(os.path.join(folder, relative)) if target else None
        program = os.path.join(self.args.build, scenario.program)
        result = self.run_program(scenario, program, folder)
        reason = result.reason
        may_not_end = scenario.endless and (not kind or not scenario.ends_undamaged)
        if result.hang == "term" and may_not_end and reason.startswith("no end"):
            # A script that never ends, ended cleanly by SIGTERM.
            reason = ""
            what = ENDLESS + what
        log = runner.game_log(folder)
        refused = bool(kind and target in savedfiles.SAVED_FILES and refusal(log, target))
        taken = scenarios.CARD_SHOWN in scenarios.play_notes(folder)
        if not reason:
            reason = check_saved(folder, target, damaged, before, log, taken)
        resumed = scenario.resumed(folder, log) if scenario.resumed else taken
        if not reason and kind and target == "snapshot.bin" and damaged is not None:
            # A snapshot there is refused or resumed, never dropped in
            # silence; or, whole in itself, kept for the whole data tree.
            kept = kept_for_tree(log)
            if scenario.resumed and not refused and not resumed and kept:
                reason = check_kept(folder, before["snapshot.bin"], damaged, kept, log)
            elif scenario.resumed and not refused and not resumed:
                reason = "snapshot.bin neither refused nor resumed (%s)" % runner.said_why(log)
            elif resumed:
                reason = taken_out_of_role(before["snapshot.bin"], damaged)
            elif refused:
                reason = refused_within_range(before["snapshot.bin"], damaged,
                                              whole_line(log, refusal(log, target)))
        if not reason and scenario.watch:
            reason = self.play_rounds(scenario, program, folder, damaged, log,
                                      before["snapshot.bin"])
        if not reason and not kind and scenario.expect:
            reason = scenario.expect(folder) or ""
        saved_target = relative in savedfiles.SAVED_FILES
        wrote = written(folder, before, target, damaged) if saved_target else {}
        if not reason and wrote:
            reason = check_read_back(folder, program, self.args.timeout, list(wrote), taken)
        if reason:
            runner.trim_logs(folder)
            if not kind:
                reason += " (kept in %s)" % folder
        else:
            shutil.rmtree(folder, ignore_errors=True)
        return scenario, relative, what, reason, refused


    def play_rounds(self, scenario, program, folder, damaged, log, original=None):
        """The play run's verdict (check_play) on its first round, with
        rounds played on the snapshot each wrote while the ball's trail is
        not judged (up to PLAY_ROUNDS in all) or the round's frame limit came
        before the pause card went (with the card's frames doubled, up to
        CARD_ROUNDS times); why it fails, or an empty text. A trail still
        not judged is said in self.unjudged, not failed; so is one that no
        round can judge (a clock so coarse that a second does not show) or
        that no round is played on (a snapshot written on the level-failed
        or level-complete card resumes with no pause card to pass)."""
        card_frames = scenarios.CARD_FRAMES
        limit = scenarios.round_limit(scenarios.play_arguments(card_frames))
        reason, unjudged, late = check_play(folder, damaged, log, limit=limit, original=original)
        # Rounds run, of them the trail's, and those played again for a
        # frame limit that came on the card.
        runs, rounds, again = 1, 1, 0
        while not reason and (unjudged or late):
            wrote = read_regular(os.path.join(folder, "snapshot.bin"))
            if late:
                if again >= scenarios.CARD_ROUNDS:
                    break
                again += 1
                card_frames *= 2
            else:
                if rounds >= scenarios.PLAY_ROUNDS:
                    break
                stop = scenarios.trail_too_coarse(wrote)
                if not stop and not scenarios.resumes_in_play(wrote):
                    stop = ("the round wrote it off play (the level failed or complete), where a "
                            "resumed game shows no pause card")
                if stop:
                    unjudged += "; no round more: " + stop
                    break
                rounds += 1
            runs += 1
            reason, unjudged, late = self.play_round(scenario, program, folder, runs, card_frames)
        if not reason and late:
            reason = ("snapshot.bin resumed, then the pause card never passed: %d rounds ended "
                      "at their frame limits with the card still shown (the last allowed it %d "
                      "frames; %s)" % (again + 1, card_frames, "; ".join(
                          scenarios.play_notes(folder).split("\n")).strip("; ")))
        if not reason and unjudged:
            self.unjudged.append((os.path.basename(folder), "after %d rounds: %s" %
                                  (runs, unjudged)))
        return reason

    def play_round(self, scenario, program, folder, round, card_frames):
        """Plays the game once more on the snapshot the round before wrote,
        its logs, account and snapshot kept aside (NAME.roundN, and
        snapshot-roundN.bin, what round N wrote); gives check_play's
        verdict, the reason prefixed with the round."""
        for name in RUN_LOGS + (scenarios.PLAY_NOTES, ):
            path = os.path.join(folder, name)
            if os.path.exists(path):
                os.replace(path, "%s.round%d" % (path, round - 1))
        before = {name: read_regular(os.path.join(folder, name)) for name in savedfiles.SAVED_FILES}
        read = before["snapshot.bin"]
        if read is not None:
            with open(os.path.join(folder, "snapshot-round%d.bin" % (round - 1)), "wb") as f:
                f.write(read)
        arguments = scenarios.play_arguments(card_frames)
        result = self.run_program(scenario, program, folder, arguments)
        log = runner.game_log(folder)
        taken = scenarios.CARD_SHOWN in scenarios.play_notes(folder)
        reason = result.reason or check_saved(folder, "snapshot.bin", read, before, log, taken)
        unjudged = late = None
        if not reason:
            reason, unjudged, late = check_play(folder, read, log, first=False,
                                                limit=scenarios.round_limit(arguments))
        return ("in round %d: %s" % (round, reason) if reason else ""), unjudged, late

    def run_program(self, scenario, program, folder, arguments=None):
        """The case's run, with the scenario's switches unless others are
        given: under an X server of its own when the scenario watches it
        there, its watcher told the run's frame limit."""
        arguments = scenario.arguments if arguments is None else arguments
        if not scenario.watch:
            return runner.run(program, arguments, folder, self.args.timeout)
        display = underx.Display()
        if not display.name:
            return runner.Result("no X server started (Xvfb)")
        try:
            return runner.run(program, arguments, folder, self.args.timeout,
                              scenario.watch(display.name, folder,
                                             scenarios.round_limit(arguments) or 0),
                              underx.environment(display.name, folder))
        finally:
            display.stop()


def add_arguments(parser):
    """The switches both sweeps take: the build, the time limit, the jobs,
    the seed, the files chosen and the scratch folder kept."""
    parser.add_argument("--build", default=os.path.join(ROOT, "build/sanitize"))
    parser.add_argument("--timeout", type=int, default=120, help="seconds a run may take")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--only", action="append",
                        help="sweep only the files whose path holds this text (repeatable)")
    parser.add_argument("--skip", action="append",
                        help="leave out the files whose path holds this text (repeatable)")
    parser.add_argument("--keep", action="store_true", help="keep the scratch folder")


def parse_ready(parser):
    """The arguments, once the programs are built and the data generated
    (else the sweep ends saying which is missing)."""
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    for program in (scenarios.TUMBLIX, scenarios.CORVANE):
        if not os.access(os.path.join(args.build, program), os.X_OK):
            sys.exit("no program at %s: build it first" % os.path.join(args.build, program))
    if not os.path.exists(os.path.join(ROOT, "data/ship/mediaPalm/textures.dat")):
        sys.exit("no generated data: run the data tools first (see README.md)")
    return args


def run_pool(jobs, work):
    """Gives work a pool of that many threads and waits for it; gives
    whether Ctrl-C interrupted it. Cases not begun are then dropped, and
    those running end with their program: the figures are those of the
    cases that finished."""
    pool = ThreadPoolExecutor(max_workers=jobs)
    try:
        work(pool)
        pool.shutdown()
        return False
    except KeyboardInterrupt:
        pool.shutdown(wait=False, cancel_futures=True)
        runner.RUNNING.stop_all()
        print("interrupted; the figures are of the cases finished")
        return True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    add_arguments(parser)
    parser.add_argument("--cases", type=int, default=16, help="damaged variants per file")
    parser.add_argument("--run", action="append",
                        help="sweep only the run of this name (game, level, last level, "
                        "player, play, world, pages FILE; repeatable)")
    parser.add_argument("--play-cases", type=int,
                        help="damaged variants of the snapshot of a level in play (default: "
                        "--cases)")
    parser.add_argument("--full", action="store_true",
                        help="the full size: %d cases a file, a script's numbers at every key "
                        "with every value" % FULL_CASES)
    args = parse_ready(parser)
    quipc = os.path.join(args.build, "tools/quipc")
    quipc = quipc if os.access(quipc, os.X_OK) else None

    started = time.monotonic()
    scratch = tempfile.mkdtemp(prefix="damagesweep-")
    sweep = Sweep(args, scratch, quipc)
    interrupted = run_pool(args.jobs, sweep.run)
    counts, failed = sweep.counts, sweep.failed
    total = sum(c[0] for c in counts.values())
    print("%-20s %-44s %6s %6s %8s" % ("run", "file", "cases", "failed", "refused"))
    for (name, relative), (cases_run, failures, refusals) in counts.items():
        print("%-20s %-44s %6d %6d %8s" % (name, relative, cases_run, failures,
                                           refusals if relative in savedfiles.SAVED_FILES else ""))
    if not args.keep and failed == 0 and not sweep.unprepared and not interrupted:
        shutil.rmtree(scratch, ignore_errors=True)
    else:
        print("cases kept in %s" % scratch)
    print("time %.0f s with %d jobs" % (time.monotonic() - started, args.jobs))
    if sweep.endless:
        print("scripts that never end, ended cleanly by SIGTERM (survived): %d" % sweep.endless)
    say_unjudged(sweep.unjudged)
    print("cases %d, survived %d, failed %d" % (total, total - failed, failed))
    if interrupted:
        return 130
    if sweep.unprepared:
        return say_unprepared(sweep.unprepared)
    return 1 if failed else 0


def say_unjudged(unjudged):
    """The play cases that passed with the ball's trail not judged, each
    with why: what the sweep could not see either way."""
    if unjudged:
        print("play cases whose ball's trail was not judged (survived; a sound game may leave "
              "it so): %d" % len(unjudged))
    for case, why in sorted(unjudged):
        print("  %s: %s" % (case, why))


def say_unprepared(unprepared):
    """The last lines of a sweep that could not prepare what it sweeps:
    what and why. Gives the sweep's status."""
    for what, why in unprepared:
        print("NOT PREPARED %s: %s" % (what, why))
    print("the sweep ended unfinished: %d not prepared, so not swept" % len(unprepared))
    return 1


if __name__ == "__main__":
    sys.exit(main())
