#!/usr/bin/env python3
"""Damaged-file sweep, run by hand (never by CI).

Covers every file a player's or a world author's install reads: the game's
assets, level files and saved files (build/<preset>/game/source/app/tumblix)
and the engine program's worlds, world files and page scripts
(build/<preset>/source/app/corvane); scenarios.py says which run reads which.
For each file it starts the sanitizer-built program once per damaged variant,
each case in a scratch folder of its own: emptied, a folder or a FIFO in its
place, cut short, bits flipped, a NaN, an infinity or a huge float written
over four bytes; in the saved files also over a float field, zeros over a
run of bytes and another version; in a script one number replaced by one the
language reads as NaN, an infinity, 1e38, 1e-38, 1e-12, 65535, 999999, a
5,000-digit number, 0 or -1, or the compiled value file placed beside it and
damaged.

A case fails on a crash, a sanitizer report, an assertion, an exit status
other than 0, a hang past the time limit (ended by SIGTERM, then SIGKILL),
a saved file the game refuses that is written over with no copy of its bytes
kept beside it, or a saved file written with a float that is not finite (or
in a form its reader refuses). An example page script may run for ever, as
the language allows: there a run past the limit that SIGTERM ends cleanly
within 5 s survives.

Usage: tools/damagesweep/sweep.py [--build build/sanitize] [--cases N | --full]
       [--timeout 120] [--jobs 2] [--seed 1] [--only TEXT] [--keep]
--cases is the number of damaged variants per file; --full is the full size:
100 a file, and in a script 25 byte and compiled ones plus one number
damage for each key its numbers are written under and each value.
Prints each failure, the counts per file, then: cases, survived, failed.
"""

import argparse
import os
import random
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

ENDLESS = "endless, ended by SIGTERM: "
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The full size: cases per file, of them in a script the byte and compiled
# ones (its number cases are then one per key and value).
FULL_CASES = 100
FULL_SCRIPT_OTHERS = 25


def own_copy(folder, relative):
    """Replaces a linked file of the case by a copy of its own, so that
    nothing the run does reaches the base."""
    path = os.path.join(folder, relative)
    if os.path.isfile(path):
        data = open(path, "rb").read()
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


def check_saved(folder, target, damaged, before):
    """What the run did wrong to the saved files, or an empty text."""
    problems = []
    for name in savedfiles.SAVED_FILES:
        data = read_regular(os.path.join(folder, name))
        prior = damaged if name == target else before.get(name)
        if data is None or data == prior:
            continue
        parse = savedfiles.read(name, data)
        bad = parse.non_finite()
        if bad:
            problems.append("%s written with a float not finite (%s at byte %d)" %
                            (name, bad[0][1], bad[0][0]))
        elif parse.refused and parse.refused != "newer":
            problems.append("%s written in a form its reader refuses (%s)" % (name, parse.refused))
    if target in savedfiles.SAVED_FILES and damaged:
        parse = savedfiles.read(target, damaged)
        refused = parse.refused
        # A screen or page name other than the undamaged file's is one the
        # game does not have (a damaged name hardly ever spells another).
        undamaged = savedfiles.read(target, before.get(target) or b"").names
        if not refused and any(a != b for a, b in zip(parse.names, undamaged)):
            refused = "a screen or page name the game does not have"
        kept = any(
            entry.startswith(target) and read_regular(os.path.join(folder, entry)) == damaged
            for entry in os.listdir(folder))
        if refused and not kept:
            problems.append("%s refused (%s), then written over with no copy kept" %
                            (target, refused))
    return "; ".join(problems)


class Sweep:
    def __init__(self, args, scratch, quipc):
        self.args = args
        self.scratch = scratch
        self.quipc = quipc
        # (run, file) -> [cases, failed]
        self.counts = {}
        self.failed = 0
        # Runs that fail undamaged: their files are not swept.
        self.broken = 0
        # Runs of a script that never ends, ended cleanly by SIGTERM.
        self.endless = 0

    def run(self, pool):
        """Prepares each run, runs it undamaged, then runs the cases of those
        that pass, printing each failure as it comes."""
        chosen = []
        for scenario in scenarios.all_scenarios(ROOT):
            named = scenario.files + scenarios.expand(scenario, ROOT)
            if self.args.only and not any(self.args.only in name for name in named):
                continue
            reason = scenarios.make_base(scenario, ROOT, self.scratch, self.args.build,
                                         self.args.timeout)
            if reason:
                self.broken += 1
                print("FAILED %s run, not swept: %s" % (scenario.name, reason), flush=True)
            elif self.plan(scenario):
                chosen.append(scenario)
        # Each run undamaged first: a run that fails whole says so once.
        undamaged = [(s, scenarios.expand(s, s.base)[0], None, -1, 0) for s in chosen]
        cases = []
        for scenario, _, _, reason in pool.map(self.one, undamaged):
            if reason:
                self.broken += 1
                print("FAILED %s run undamaged, not swept: %s" % (scenario.name, reason),
                      flush=True)
            else:
                cases += self.plan(scenario)
        for scenario, relative, what, reason in pool.map(self.one, cases):
            if what is None:
                continue
            count = self.counts.setdefault((scenario.name, relative), [0, 0])
            count[0] += 1
            if what.startswith(ENDLESS):
                self.endless += 1
            if reason:
                self.failed += 1
                count[1] += 1
                print("FAILED %s (%s): %s" % (relative, what, reason), flush=True)

    def plan(self, scenario):
        """The cases of the scenario's files: the whole-file damages first,
        then the others in turn; in a script the number cases take each
        (key, value) pair in a shuffled order, so that the full size takes
        every pair once."""
        cases = []
        for relative in scenarios.expand(scenario, scenario.base):
            if self.args.only and self.args.only not in relative:
                continue
            rng = random.Random("%d %s" % (self.args.seed, relative))
            kinds = [k for k in damage.kinds_for(relative)
                     if self.quipc or not k.startswith("compiled-")]
            numbers = []
            if relative.endswith(".!"):
                with open(os.path.join(scenario.base, relative), encoding="utf-8",
                          errors="replace") as f:
                    numbers = damage.number_kinds(f.read())
                rng.shuffle(numbers)
            if self.args.full:
                others = FULL_CASES - len(damage.WHOLE)
                if numbers:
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

    def folder_for(self, scenario, relative, index):
        label = "%s-%d-%s" % (scenario.name, index, relative.replace("/", "_"))
        return os.path.join(self.scratch, "case-" + label.replace(" ", "-").replace(".!", "-quip"))

    def one(self, case):
        """Runs a case; gives (scenario, relative, account, reason) with an
        empty reason when it survived."""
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
                return scenario, relative, None, ""
        target = relative if "/" not in relative else None
        damaged = read_regular(os.path.join(folder, relative)) if target else None
        result = runner.run(os.path.join(self.args.build, scenario.program), scenario.arguments,
                            folder, self.args.timeout)
        reason = result.reason
        if result.hang == "term" and scenario.endless and reason.startswith("no end"):
            # A script that never ends, ended cleanly by SIGTERM.
            reason = ""
            what = ENDLESS + what
        if not reason:
            reason = check_saved(folder, target, damaged, before)
            if not kind and scenario.expect:
                reason = scenario.expect(folder) or ""
        if reason:
            runner.trim_logs(folder)
        else:
            shutil.rmtree(folder, ignore_errors=True)
        return scenario, relative, what, reason


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build/sanitize"))
    parser.add_argument("--cases", type=int, default=16, help="damaged variants per file")
    parser.add_argument("--full", action="store_true",
                        help="the full size: %d cases a file, a script's numbers at every key "
                        "with every value" % FULL_CASES)
    parser.add_argument("--timeout", type=int, default=120, help="seconds a run may take")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--only", help="sweep only the files whose path holds this text")
    parser.add_argument("--keep", action="store_true", help="keep the scratch folder")
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)

    for program in (scenarios.TUMBLIX, scenarios.CORVANE):
        if not os.access(os.path.join(args.build, program), os.X_OK):
            sys.exit("no program at %s: build it first" % os.path.join(args.build, program))
    if not os.path.exists(os.path.join(ROOT, "data/ship/mediaPalm/textures.dat")):
        sys.exit("no generated data: run the data tools first (see README.md)")
    quipc = os.path.join(args.build, "tools/quipc")
    quipc = quipc if os.access(quipc, os.X_OK) else None

    started = time.monotonic()
    scratch = tempfile.mkdtemp(prefix="damagesweep-")
    sweep = Sweep(args, scratch, quipc)
    pool = ThreadPoolExecutor(max_workers=args.jobs)
    try:
        sweep.run(pool)
        pool.shutdown()
    except KeyboardInterrupt:
        # Cases not begun are dropped; those running end with their program.
        pool.shutdown(wait=False, cancel_futures=True)
        runner.RUNNING.stop_all()
        print("interrupted; cases kept in %s" % scratch)
        return 130
    counts, failed, broken = sweep.counts, sweep.failed, sweep.broken
    total = sum(c[0] for c in counts.values())
    print("%-20s %-44s %6s %6s" % ("run", "file", "cases", "failed"))
    for (name, relative), (cases_run, failures) in counts.items():
        print("%-20s %-44s %6d %6d" % (name, relative, cases_run, failures))
    if not args.keep and failed == 0 and broken == 0:
        shutil.rmtree(scratch, ignore_errors=True)
    else:
        print("cases kept in %s" % scratch)
    print("time %.0f s with %d jobs" % (time.monotonic() - started, args.jobs))
    if broken:
        print("runs failing undamaged (not swept): %d" % broken)
    if sweep.endless:
        print("scripts that never end, ended cleanly by SIGTERM (survived): %d" % sweep.endless)
    print("cases %d, survived %d, failed %d" % (total, total - failed, failed))
    return 1 if failed or broken else 0


if __name__ == "__main__":
    sys.exit(main())
