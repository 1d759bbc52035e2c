#!/usr/bin/env python3
"""Damaged-file sweep, run by hand (never by CI).

Copies the generated data tree into a scratch folder, runs the program once
to let it write the player's files, then, for each file the game reads,
starts the sanitizer-built program again with that one file damaged: cut
short, bytes flipped, a NaN, an infinity or a huge float written over four
bytes, emptied, or replaced by a folder or a FIFO. A case survives when the
program ends by itself with status 0 and no sanitizer report; anything else
(a crash, a hang past the time limit, a report) fails.

Usage: tools/damagesweep/sweep.py [--build build/sanitize] [--cases N]
       [--frames 60] [--timeout 120] [--jobs 2] [--seed 1] [--keep]
Prints each failure, then: cases, survived, failed.
"""

import argparse
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# The files the game reads, relative to its working folder; what exists of
# them after the first run is swept.
FILES = [
    "data/ship/mediaPalm/textures.dat",
    "data/ship/mediaPalm/sounds.dat",
    "data/config/skeletons.bin",
    "data/config/fonts.!",
    "data/config/billboards.!",
    "data/config/drops.!",
    "data/config/music.!",
    "data/config/particleSystems.!",
    "data/config/shapes.!",
    "data/config/soundscapes.!",
    "data/engineConfig/level00_0.bin",
    "user.bin",
    "snapshot.bin",
]

REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "ASSERT")


def damage(path, kind, rng):
    """Damages the file in place; gives a one-line account."""
    if kind == "folder":
        os.remove(path)
        os.mkdir(path)
        return "a folder in its place"
    if kind == "fifo":
        os.remove(path)
        os.mkfifo(path)
        return "a FIFO in its place"
    with open(path, "rb") as f:
        data = bytearray(f.read())
    if kind == "empty":
        data = bytearray()
        what = "emptied"
    elif kind == "cut":
        n = rng.randrange(len(data)) if data else 0
        data = data[:n]
        what = "cut to %d bytes" % n
    elif kind == "flip":
        count = rng.randint(1, 8)
        for _ in range(count):
            if data:
                data[rng.randrange(len(data))] ^= 1 << rng.randrange(8)
        what = "%d bits flipped" % count
    else:
        value = {"nan": float("nan"), "inf": float("inf"), "huge": 1.0e30}[kind]
        at = rng.randrange(max(1, len(data) - 3))
        data[at:at + 4] = struct.pack("<f", value)
        what = "%s at byte %d" % (kind, at)
    with open(path, "wb") as f:
        f.write(data)
    return what


def run(program, folder, frames, timeout):
    """Runs the program in the folder; gives (ok, reason)."""
    env = dict(os.environ)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    if "DISPLAY" not in env:
        env["SDL_VIDEODRIVER"] = "dummy"
    env["UBSAN_OPTIONS"] = "halt_on_error=1:print_stacktrace=1"
    try:
        done = subprocess.run([program, "--frames", str(frames)], cwd=folder, env=env,
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=timeout)
    except subprocess.TimeoutExpired:
        return False, "no end within %d s" % timeout
    log = done.stdout.decode("utf-8", "replace")
    for name in ("stderr.txt", "stdout.txt"):
        try:
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                log += f.read()
        except OSError:
            pass
    for report in REPORTS:
        if report in log:
            line = next(l for l in log.splitlines() if report in l)
            return False, line.strip()[:200]
    if done.returncode != 0:
        return False, "exit status %d" % done.returncode
    return True, ""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build/sanitize"))
    parser.add_argument("--cases", type=int, default=16, help="damaged variants per file")
    parser.add_argument("--frames", type=int, default=60)
    parser.add_argument("--timeout", type=int, default=120)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--keep", action="store_true", help="keep the scratch folder")
    args = parser.parse_args()

    program = os.path.join(args.build, "game/source/app/tumblix")
    if not os.access(program, os.X_OK):
        sys.exit("no program at %s: build it first" % program)
    if not os.path.exists(os.path.join(ROOT, FILES[0])):
        sys.exit("no generated data: run the data tools first (see README.md)")

    scratch = tempfile.mkdtemp(prefix="damagesweep-")
    base = os.path.join(scratch, "base")
    shutil.copytree(os.path.join(ROOT, "data"), os.path.join(base, "data"), symlinks=True)
    ok, reason = run(program, base, args.frames, args.timeout)
    if not ok:
        sys.exit("the undamaged run fails: %s" % reason)
    # The cases link to the base's files: what a run appends to must not be
    # shared.
    for name in ("stderr.txt", "stdout.txt", "beta.txt"):
        if os.path.exists(os.path.join(base, name)):
            os.remove(os.path.join(base, name))

    kinds = ["cut", "flip", "nan", "inf", "huge"]
    rng = random.Random(args.seed)
    cases = []
    for relative in FILES:
        if not os.path.isfile(os.path.join(base, relative)):
            print("not swept (absent): %s" % relative)
            continue
        plan = ["empty", "folder", "fifo"]
        plan += [kinds[i % len(kinds)] for i in range(max(0, args.cases - len(plan)))]
        for i, kind in enumerate(plan):
            cases.append((relative, kind, i, rng.randrange(1 << 30)))

    def one(case):
        relative, kind, index, seed = case
        folder = os.path.join(scratch, "case-%d-%s" % (index, relative.replace("/", "_")))
        shutil.copytree(base, folder, symlinks=True, copy_function=os.link)
        target = os.path.join(folder, relative)
        # A copy of its own, so that the base stays whole.
        os.remove(target)
        shutil.copyfile(os.path.join(base, relative), target)
        what = damage(target, kind, random.Random(seed))
        ok, reason = run(program, folder, args.frames, args.timeout)
        if ok:
            shutil.rmtree(folder, ignore_errors=True)
        return relative, what, ok, reason

    failed = 0
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for relative, what, ok, reason in pool.map(one, cases):
            if not ok:
                failed += 1
                print("FAILED %s (%s): %s" % (relative, what, reason), flush=True)
    if not args.keep and failed == 0:
        shutil.rmtree(scratch, ignore_errors=True)
    else:
        print("cases kept in %s" % scratch)
    print("cases %d, survived %d, failed %d" % (len(cases), len(cases) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
