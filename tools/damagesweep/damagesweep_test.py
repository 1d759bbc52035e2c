"""The sweep's own checks: the number literals it writes, the readers of the
saved files and the verdict on a run's saved files.
Run with: python3 -m unittest damagesweep_test (in this folder)."""

import argparse
import contextlib
import glob
import io
import math
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest
from concurrent.futures import ThreadPoolExecutor
from unittest import mock

sys.dont_write_bytecode = True

import damage  # noqa: E402
import runner  # noqa: E402
import savedfiles  # noqa: E402
import scenarios  # noqa: E402
import sweep  # noqa: E402
import underx  # noqa: E402



def built_quipc():
    """The quipc of a build of this tree (the sanitizer build's first), or
    None when no build made one."""
    paths = [os.path.join(sweep.ROOT, "build/sanitize/tools/quipc")]
    paths += sorted(glob.glob(os.path.join(sweep.ROOT, "build/*/tools/quipc")))
    return next((path for path in paths if os.access(path, os.X_OK)), None)


QUIPC = built_quipc()


def user_file(version=2, location=(0.0, 0.0), calibration=0.0):
    """A user.bin of one level record of each kind, as the game writes one."""
    local = struct.pack("<IffB", 10, location[0], location[1], 0)
    answer = struct.pack("<ifffiiffiB", 0, savedfiles.PI, 0, 0, 0, 0, 0, 0, 0, 0)
    data = struct.pack("<I", version) + b"\x01Palm_x\x00" + struct.pack("<HHH", 0, 1, 0)
    data += struct.pack("<H", 1) + local + struct.pack("<H", 1) + answer
    data += local + struct.pack("<H", 0) + answer
    data += b"\x00" + struct.pack("<ff", 0, 0) + b"\x00" + struct.pack("<H", 0) + b"\x01\x00"
    if version > 1:
        data += struct.pack("<f", calibration)
    return data


class NumberLiterals(unittest.TestCase):
    def test_numbers_skip_comments_strings_and_names(self):
        text = ('% 12 in a comment\n(a: 1 b: [2 -3.5] "4 5" \'6\' ~"7"&"8" level00_0: 9)\n'
                'c: {10 -x}')
        found = [(text[s:e], key) for s, e, key in damage.number_spans(text)]
        self.assertEqual(found, [("1", "a"), ("2", "b"), ("-3.5", "b"), ("9", "level00_0"),
                                 ("10", "c")])

    def test_each_key_takes_each_value(self):
        kinds = damage.number_kinds("(a: 1 b: [2 3] c: 'x')")
        self.assertEqual(len(kinds), 2 * len(damage.NUMBERS))
        self.assertEqual({key for _, key, _ in kinds}, {"a", "b"})

    def test_interleave_spreads_both_lists(self):
        merged = sweep.interleave(["x", "y"], [1, 2, 3, 4, 5, 6])
        self.assertEqual(sorted(map(str, merged)), ["1", "2", "3", "4", "5", "6", "x", "y"])
        self.assertNotIn(merged.index("x"), (0, 6, 7))
        self.assertEqual(sweep.interleave([], [1]), [1])

    def test_the_language_reads_them_as_named(self):
        # Without quipc this check cannot run: that fails, never passes.
        self.assertIsNotNone(QUIPC, "no quipc under build/: build it first")
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "numbers.!")
            names = ["nan", "inf", "-inf", "1e38", "1e-12"]
            with open(path, "w") as f:
                f.write("[%s]\n" % " ".join(damage.NUMBERS[n] for n in names))
            shown = subprocess.run([QUIPC, "show", path], capture_output=True, text=True).stdout
        self.assertRegex(shown, r"nan inf -inf 9999999\d+ 0 ")


class UserFile(unittest.TestCase):
    def test_verdicts(self):
        cases = [
            ("readable", user_file(), None),
            ("version 1, no calibration", user_file(version=1), None),
            ("empty", b"", "empty"),
            ("version 0", user_file(version=0), "version 0"),
            ("newer", user_file(version=3), "newer"),
            ("cut in the last field", user_file()[:-1], "cut short"),
            ("a count past the end", user_file()[:18] + b"\xff\xff", "local count past the end"),
            ("NaN location", user_file(location=(float("nan"), 0.0)), "a float not finite"),
            ("off the globe", user_file(location=(0.0, 91.0)), "a value out of range"),
            ("calibration past 180", user_file(calibration=181.0), "a value out of range"),
        ]
        for name, data, refused in cases:
            with self.subTest(name):
                self.assertEqual(savedfiles.read_user(data).refused, refused)

    def test_fields_are_moved_in_place(self):
        data = savedfiles.write_user_fields(user_file(), currentLevel=1, campaignScore=7)
        self.assertIsNone(savedfiles.read_user(data).refused)
        self.assertEqual(len(data), len(user_file()))
        self.assertEqual(savedfiles.level_count(data), 1)


class SavedCampaigns(unittest.TestCase):
    def test_verdicts(self):
        record = savedfiles.saved_campaign(5, -122.0, 47.0, 2024, 1, 2, 3, 4)
        self.assertEqual(len(record), savedfiles.SAVED_BYTES)
        good = struct.pack("<I", 2) + record * 2
        cases = [
            ("readable", good, None),
            ("cut", good[:-1], "count past the end"),
            ("no count", b"\x01", "cut short"),
            ("NaN longitude", good[:-17] + struct.pack("<f", float("nan")) + good[-13:],
             "a float not finite"),
            ("latitude off the globe", good[:-13] + struct.pack("<f", 95.0) + good[-9:],
             "a value out of range"),
        ]
        for name, data, refused in cases:
            with self.subTest(name):
                self.assertEqual(savedfiles.read_saved(data).refused, refused)


def snapshot_file(version=5, engine_time=0.5, pages=1, page_time=2.0):
    """A snapshot with no level in play and the "home" page shown."""
    data = struct.pack("<I", version) + b"\x01home\x00"
    data += struct.pack("<BfBBB", 4, engine_time, 2, 0, 0) + struct.pack("<B", pages)
    return data + b"\x01home\x00" + struct.pack("<BfffB", 1, page_time, 0, 0, 1)


class Snapshot(unittest.TestCase):
    def test_verdicts(self):
        cases = [
            ("readable", snapshot_file(), None),
            ("the version before", snapshot_file(version=4), None),
            ("the first version it reads", snapshot_file(version=3), None),
            ("another version", snapshot_file(version=6), "another version"),
            ("a level index past the list",
             struct.pack("<I", 5) + b"\x01game\x00" + struct.pack("<BfBBBH", 0, 0.5, 1, 0, 1, 70),
             "level index out of range"),
            ("NaN engine time", snapshot_file(engine_time=float("nan")), "a float not finite"),
            ("pages past the end", snapshot_file(pages=9), "page count past the end"),
            ("shorter than its version", b"\x03\x00", "shorter than its version"),
        ]
        for name, data, refused in cases:
            with self.subTest(name):
                self.assertEqual(savedfiles.read_snapshot(data).refused, refused)

    def test_a_page_clock_not_finite_is_found(self):
        parse = savedfiles.read_snapshot(snapshot_file(page_time=float("inf")))
        self.assertEqual(parse.non_finite(), [(26, "page home.stateTime")])


def level_state(play_time=5.0, fire_speed=90.0, trail=((1.0, 2.0, 0.5), (1.5, 2.5, 0.625)),
                trail_clock=0.7, lightning=False, ball_time=4.0, level=(2, 4.0), fire=True):
    """A level's state in play as the game writes it: a ball with a trail,
    a block grid with no block, one fire (unless fire is False) and, when
    asked, a lightning bolt from the cell (-1, 0), no other object."""
    f = lambda *values: struct.pack("<%df" % len(values), *values)
    data = struct.pack("<B", level[0]) + f(level[1])
    data += f(1, 2, 0) + struct.pack("<HB", 0, 2) + f(ball_time) + b"\x01" + f(0.5) + b"\x00"
    data += f(0) + f(0, 0, 0) + f(0) + struct.pack("<H", 0)
    data += f(trail_clock) + struct.pack("<H", len(trail)) + b"".join(f(*p) for p in trail)
    data += f(0, 0) + b"\x00" + f(0) + f(0) + struct.pack("<I", 10) + b"\x00\x00"
    data += struct.pack("<II", 1, 1) + bytes(12) + b"\xff" + struct.pack("<H", 0)
    for name, _ in savedfiles.LEVEL_LISTS:
        if name == "blockLightning" and lightning:
            data += struct.pack("<H", 1) + f(1.0, 2.0, 0.25) + b"\x00"
            data += struct.pack("<iiii", -1, 0, 1, 0) + struct.pack("<BHBB", 2, 1, 0, 0)
            continue
        if name != "fire" or not fire:
            data += struct.pack("<H", 0)
            continue
        data += struct.pack("<H", 1) + b"\x01" + f(1.0, 8.0, 8.0, fire_speed, 4.5, 30.0)
        data += b"\x03" + f(30.0, 40.0)
    data += bytes(4) + f(0) + bytes(9) + f(play_time) + struct.pack("<I", 90)
    data += f(0, 0, 0, 0, 0, 0) + f(0, 1.5) + bytes(2) + f(0) + f(0, 0, 30)
    return data + struct.pack("<HH", 0, 0) + f(2, 2) + struct.pack("<I", 0)


def playing_snapshot(engine_time=6.0, page="pause", **level):
    """A snapshot of a level in play on the game screen, paused (the page
    shown the pause card), or in play (the page shown the game's own)."""
    data = struct.pack("<I", 3) + b"\x01game\x00"
    data += struct.pack("<BfBBB", 0, engine_time, 1, 0, 1)
    data += level_state(**level) + struct.pack("<B", 1)
    return data + b"\x01" + page.encode() + b"\x00" + struct.pack("<BfffB", 2, 1.0, 0, 0, 1)


def played(frames, ball_time=None, expire=True, start=0):
    """The snapshot written after frames in play at 30 a second from
    playing_snapshot() (frames more from start), the pause card gone: the
    ball's trail holds a point a frame since its last clear, ball_time
    before the end (a new ball waiting in the level's introduction since;
    by default none in the run, the level in play all along), and those of
    its last second alone when its points expire, else every one since,
    the two read first too when there was no clear."""
    t = (start + frames) / 30.0
    clock = 0.7 + t
    ball = 4.0 + t if ball_time is None else ball_time
    since = min(ball, t)
    times = [clock - i / 30.0 for i in range(int(since * 30.0) + 1)]
    if not expire and ball_time is None:
        times += [0.625, 0.5]
    if expire:
        times = [x for x in times if clock - x <= 1.0]
    trail = tuple((1.0, 2.0, x) for x in sorted(times)[-241:])
    level = (2, 4.0 + t) if ball_time is None else (1, ball_time)
    return playing_snapshot(engine_time=6.0 + t, page="game", play_time=5.0 + t, trail=trail,
                            trail_clock=clock, ball_time=ball, level=level)


class LevelInPlay(unittest.TestCase):
    """The level's state inside a snapshot, field by field."""

    def test_the_level_is_read_to_its_end(self):
        parse = savedfiles.read_snapshot(playing_snapshot())
        self.assertIsNone(parse.refused)
        self.assertFalse(parse.partial)
        self.assertEqual(parse.names, ["game", "pause"])
        values = {name: value for _, name, value in parse.floats}
        self.assertEqual(values["level.playTime"], 5.0)
        self.assertEqual(values["fire[0].speed"], 90.0)
        self.assertEqual(values["fire[0].spokeAngle"], 40.0)
        self.assertEqual(values["trail.point[1].time"], 0.625)
        # A bolt's cells are whole numbers: -1 is no NaN.
        parse = savedfiles.read_snapshot(playing_snapshot(lightning=True))
        self.assertEqual((parse.refused, parse.non_finite()), (None, []))
        self.assertIn("blockLightning[0].age", [name for _, name, _ in parse.floats])

    def test_clocks_speeds_and_angles(self):
        cases = [
            ("level.playTime", "clock"), ("trail.clock", "clock"),
            ("trail.point[3].time", "clock"), ("page pause.stateTime", "clock"),
            ("tube[1].stateTime", "clock"), ("gate[0].duration2", "clock"),
            ("fire[2].speed", "speed"), ("neutron[0].velocity", "speed"),
            ("fire[0].phase", "angle"), ("fire[0].lastAngle", "angle"),
            ("moneyBug[1].heading", "angle"), ("worm[0].angle", "angle"),
            ("fire[0].position", None), ("ball.position", None),
            ("trail.point[0].position", None), ("fire[0].spokeLength", None),
        ]
        for name, role in cases:
            with self.subTest(name):
                self.assertEqual(savedfiles.role(name), role)
        found = [key for _, _, key, _ in savedfiles.timed_fields(playing_snapshot())]
        for key in ("engine.stateTime", "level.playTime", "trail.clock", "trail.point.time",
                    "fire.stateTime", "fire.speed", "fire.phase", "fire.lastAngle",
                    "fire.spokeAngle", "page.stateTime"):
            self.assertIn(key, found)
        # One field of each key: the second trail point is no case of its own.
        self.assertEqual(len(found), len(set(found)))

    def test_each_timed_field_takes_each_value_taken_values_together_and_past_a_range_first(self):
        data = playing_snapshot()
        kinds = damage.timed_kinds(data)
        fields = savedfiles.timed_fields(data)
        # First a clock and an angle the game takes, in one snapshot.
        self.assertEqual(kinds[0][0], "together")
        self.assertEqual([(name, value) for name, _, value in kinds[0][1]],
                         [("trail.clock", "2^20"), ("fire[0].spokeAngle", "largest")])
        singles = kinds[1:]
        self.assertEqual(len(singles), len(fields) * len(damage.TIMED_VALUES))
        self.assertEqual([(k[1], k[3]) for k in singles[:5]],
                         [("trail.clock", "next above 2^32"), ("fire[0].speed", "2^20"),
                          ("level.playTime", "-1"), ("trail.clock", "2^20"),
                          ("fire[0].spokeAngle", "largest")])
        for value in damage.TIMED_VALUES:
            self.assertEqual({k[1] for k in singles if k[3] == value}, {f[1] for f in fields})
        # Both written, each over its field alone.
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "snapshot.bin")
            with open(path, "wb") as f:
                f.write(data)
            what = damage.damage(path, kinds[0], None)
            with open(path, "rb") as f:
                damaged = f.read()
        self.assertEqual(what, "trail.clock at byte %d, 0.7 set to 2^20; fire[0].spokeAngle at "
                         "byte %d, 40 set to largest" % (kinds[0][1][0][1], kinds[0][1][1][1]))
        self.assertEqual(savedfiles.changed_floats("snapshot.bin", data, damaged),
                         [("trail.clock", 2.0**20), ("fire[0].spokeAngle", 3.4028234663852886e38)])
        # A snapshot without a fire has no such case.
        without = damage.timed_kinds(playing_snapshot(fire=False))
        self.assertNotIn("together", [k[0] for k in without])

    def test_the_value_is_written_over_the_field_alone(self):
        data = playing_snapshot()
        # 2^32 and the next float above it (a float's step there is 512), the
        # largest float's negative and NaN, as well as the first values.
        above = struct.unpack("<f", struct.pack("<I", struct.unpack("<I", struct.pack(
            "<f", 2.0**32))[0] + 1))[0]
        self.assertEqual(above, 4294967808.0)
        for value, written in (("largest", 3.4028235e38), ("2^24", 16777216.0), ("-1", -1.0),
                               ("2^32", 4294967296.0), ("next above 2^32", above),
                               ("-largest", -3.4028235e38), ("nan", float("nan"))):
            with self.subTest(value), tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "snapshot.bin")
                with open(path, "wb") as f:
                    f.write(data)
                at = [k for k in damage.timed_kinds(data) if k[1] == "fire[0].speed"][0][2]
                what = damage.damage(path, ("timed", "fire[0].speed", at, value), None)
                with open(path, "rb") as f:
                    damaged = f.read()
                self.assertEqual(what, "fire[0].speed at byte %d, 90 set to %s" % (at, value))
                self.assertEqual(damaged[:at] + damaged[at + 4:], data[:at] + data[at + 4:])
                self.assertEqual(damaged, playing_snapshot(fire_speed=written))

    def test_a_trail_whose_clock_stood_still(self):
        cases = [
            ("points a frame apart", ((1, 2, 0.5), (1, 2, 0.53)), None),
            # A clock far from 0 is written coarser than a frame.
            ("points at one time", ((1, 2, 3e38), (1, 2, 3e38)), None),
            ("a second of frames at the fastest rate", tuple((1, 2, i / 240) for i in range(241)),
             None),
            ("more than a second of frames", tuple((1, 2, 3e38) for i in range(242)),
             "more than a second of frames (241): its points never expire"),
        ]
        for name, trail, problem in cases:
            with self.subTest(name):
                found = savedfiles.trail_stalled(playing_snapshot(trail=trail))
                if problem:
                    self.assertIn(problem, found)
                else:
                    self.assertIsNone(found)


def saved_file(count, records):
    record = savedfiles.saved_campaign(5, -122.0, 47.0, 2024, 1, 2, 3, 4)
    return struct.pack("<I", count) + record * records


class Counts(unittest.TestCase):
    def test_each_count_takes_the_five_values_that_differ_from_it(self):
        kinds = damage.count_kinds("savedCampaigns.bin", saved_file(3, 3))
        self.assertEqual([k[4] for k in kinds], [0, 1, 2, 4, 0xFFFFFFFF])
        # A count of one: 0 and 1 are 0 and 2, and no value repeats.
        kinds = damage.count_kinds("user.bin", user_file())
        self.assertEqual([(k[1], k[4]) for k in kinds],
                         [("local records", 0), ("local records", 2), ("local records", 0xFFFF),
                          ("global records", 0), ("global records", 2),
                          ("global records", 0xFFFF)])
        pages = damage.count_kinds("snapshot.bin", snapshot_file())
        self.assertEqual({k[1] for k in pages}, {"pages"})

    def test_the_count_is_written_in_its_place(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "savedCampaigns.bin")
            with open(path, "wb") as f:
                f.write(saved_file(3, 3))
            what = damage.damage(path, ("count", "saved campaigns", 0, 4, 1), None)
            with open(path, "rb") as f:
                self.assertEqual(f.read(), saved_file(1, 3))
        self.assertEqual(what, "count saved campaigns at byte 0, 3 set to 1")


class SavedVerdict(unittest.TestCase):
    """check_saved on a folder as a run leaves it, with the game's log."""

    def run_case(self, files, damaged, target="user.bin", log="", before=None, taken=False):
        with tempfile.TemporaryDirectory() as folder:
            for name, data in files.items():
                with open(os.path.join(folder, name), "wb") as f:
                    f.write(data)
            return sweep.check_saved(folder, target, damaged, before or {}, log, taken)

    def test_refused_file_must_be_kept(self):
        damaged = user_file()[:-3]
        said = ("Failed to deserialize user data - file is cut short or damaged. It is kept as "
                "user.bin.damaged.\n")
        self.assertIn("no copy kept", self.run_case({"user.bin": user_file()}, damaged, log=said))
        self.assertEqual(
            self.run_case({"user.bin": user_file(), "user.bin.damaged": damaged}, damaged,
                          log=said), "")
        self.assertEqual(self.run_case({"user.bin": damaged}, damaged, log=said), "")

    def test_taken_file_must_come_back_whole(self):
        three = saved_file(3, 3)
        one = saved_file(1, 3)
        cases = [
            ("a profile written back at its size", "user.bin", user_file(),
             user_file(calibration=5), ""),
            ("a profile written back shorter", "user.bin", user_file(), user_file()[:-20],
             "written back as"),
            ("campaigns written back with one added", "savedCampaigns.bin", three,
             saved_file(4, 4), ""),
            # Count 3 set to 1: the game takes one record and writes two.
            ("campaigns counted short, written back shorter", "savedCampaigns.bin", one,
             saved_file(2, 2), "without the records it read"),
        ]
        for name, target, damaged, wrote, problem in cases:
            with self.subTest(name):
                found = self.run_case({target: wrote}, damaged, target)
                if problem:
                    self.assertIn(problem, found)
                else:
                    self.assertEqual(found, "")

    def test_a_profile_that_did_not_open_keeps_its_snapshot(self):
        said = "User profile not read - ./user.bin cannot be opened (it is a folder).\n"
        before = {"snapshot.bin": snapshot_file()}
        self.assertIn("snapshot.bin was written over",
                      self.run_case({"snapshot.bin": snapshot_file(engine_time=2.0)}, None,
                                    log=said, before=before))
        self.assertEqual(
            self.run_case({"snapshot.bin": snapshot_file()}, None, log=said, before=before), "")

    def test_a_snapshot_taken_must_be_written_back(self):
        damaged = playing_snapshot(play_time=3.4028235e38)
        kept = ("Loaded user profile.\nSnapshot not written: ./snapshot.bin: the level's play "
                "time is not a number; the file there is kept\n")
        found = self.run_case({"snapshot.bin": damaged}, damaged, "snapshot.bin", log=kept,
                              taken=True)
        self.assertIn("taken, then not written back: Snapshot not written: ./snapshot.bin", found)
        # Not taken (refused, or a folder in its place: no snapshot), it need
        # not be written.
        self.assertEqual(
            self.run_case({"snapshot.bin": damaged}, damaged, "snapshot.bin", log=kept), "")
        self.assertEqual(
            self.run_case({"snapshot.bin": playing_snapshot()}, damaged, "snapshot.bin",
                          taken=True), "")

    def test_a_refusal_names_the_snapshot_and_the_field_damaged(self):
        """The refusal's line names the copy kept, and what was wrong: the
        field the damage wrote over, as the game's readers name it, where
        the sweep knows it; else any reason at all."""
        read = playing_snapshot()
        damaged = playing_snapshot(play_time=-1.0)
        kept = " It is kept as snapshot.bin.damaged.\n"
        named = "Snapshot refused: the level's play time is below zero (-1 s)."
        cases = [
            ("the field named", damaged, named + kept, ""),
            ("the copy not named", damaged, named + "\n", "refused without naming it"),
            ("another field named", damaged,
             "Snapshot refused: the level's state time is below zero (-1 s)." + kept,
             "refused without naming the field damaged, \"the level's play time\""),
            ("the file alone named", damaged, "Snapshot refused: snapshot.bin is damaged." + kept,
             "refused without naming the field damaged"),
            ("nothing said", damaged, "Snapshot refused:" + kept, "refused naming nothing"),
            # Bytes cut: the sweep knows no field; a reason is all it asks.
            ("a cut refused for a reason", read[:-9], "Snapshot refused: the count of shown "
             "pages is cut short: the file holds 0 of its 1 bytes." + kept, ""),
            ("a cut refused for none", read[:-9], "Snapshot refused: ." + kept,
             "refused naming nothing"),
        ]
        for name, bytes_, said, problem in cases:
            with self.subTest(name):
                found = self.run_case({"snapshot.bin.damaged": bytes_}, bytes_, "snapshot.bin",
                                      log=said, before={"snapshot.bin": read})
                if problem:
                    self.assertIn(problem, found)
                else:
                    self.assertEqual(found, "")

    def test_a_snapshot_written_with_a_stalled_trail(self):
        written = playing_snapshot(trail=((1, 2, 3e38), ) * 300, trail_clock=3e38)
        self.assertIn("its points never expire",
                      self.run_case({"snapshot.bin": written}, playing_snapshot(),
                                    "snapshot.bin"))

    def test_written_file_with_a_nan(self):
        written = user_file(location=(float("inf"), 0.0))
        self.assertIn("not finite", self.run_case({"user.bin": written}, user_file()))


def ci_sample_play_cases():
    """The play cases of the CI's sample of the sweep (DamageSweep.SavedFiles
    in tests/CMakeLists.txt)."""
    with open(os.path.join(sweep.ROOT, "tests", "CMakeLists.txt")) as f:
        text = f.read()
    test = re.search(r"add_test\(NAME DamageSweep\.SavedFiles(.*?)\)", text, re.S)
    return int(re.search(r"--play-cases (\d+)", test.group(1)).group(1))


def fake_program(folder, body):
    path = os.path.join(folder, "program.sh")
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + body + "\n")
    os.chmod(path, 0o755)
    return path


class Runs(unittest.TestCase):
    """Cases run through a stand-in program."""

    def test_endless_only_when_the_undamaged_run_is(self):
        with tempfile.TemporaryDirectory() as scratch:
            base = os.path.join(scratch, "base")
            os.mkdir(base)
            with open(os.path.join(base, "x.!"), "w") as f:
                f.write("(a: 1)\n")
            fake_program(scratch, "exec sleep 30")
            args = argparse.Namespace(build=scratch, timeout=1, only=None, skip=None, full=False, cases=4,
                                      seed=1)
            scenario = scenarios.Scenario("pages x", "program.sh", [], ["x.!"], endless=True)
            scenario.base = base
            run = sweep.Sweep(args, scratch, None)
            verdicts = {}
            for ends in (True, False):
                scenario.ends_undamaged = ends
                _, _, what, reason, _ = run.one((scenario, "x.!", "flip", int(ends), 1))
                verdicts[ends] = (what, reason)
        self.assertIn("no end within 1 s", verdicts[True][1])
        self.assertTrue(verdicts[False][0].startswith(sweep.ENDLESS))
        self.assertEqual(verdicts[False][1], "")

    def test_read_back_fails_on_a_file_the_game_refuses(self):
        with tempfile.TemporaryDirectory() as folder:
            program = fake_program(
                folder, "echo 'Snapshot refused: it shows no page. It is kept as "
                "snapshot.bin.damaged.' > stderr.txt")
            self.assertIn("refuses what it wrote: Snapshot refused: it shows no page",
                          sweep.check_read_back(folder, program, 10, ["snapshot.bin"]))
            # A file the run did not write is no matter of the read-back.
            self.assertEqual(sweep.check_read_back(folder, program, 10, ["user.bin"]), "")
            program = fake_program(folder, "echo 'Loaded user profile.' > stderr.txt")
            self.assertEqual(sweep.check_read_back(folder, program, 10, ["snapshot.bin"]), "")

    def test_a_play_runs_snapshot_must_be_resumed(self):
        """Resumed, the level stays paused at its play time, which the
        second start writes again; not resumed, the game writes no level."""
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "snapshot.bin")
            cases = [("written again", "cp kept.bin snapshot.bin", ""),
                     ("a game with no level", "cp none.bin snapshot.bin",
                      "does not resume the snapshot written back (play time 7.0 written, None")]
            for name, body, problem in cases:
                with self.subTest(name):
                    for file, data in (("snapshot.bin", playing_snapshot(play_time=7.0)),
                                       ("kept.bin", playing_snapshot(play_time=7.0)),
                                       ("none.bin", snapshot_file())):
                        with open(os.path.join(folder, file), "wb") as f:
                            f.write(data)
                    program = fake_program(folder, body)
                    found = sweep.check_read_back(folder, program, 10, ["snapshot.bin"], True)
                    if problem:
                        self.assertIn(problem, found)
                    else:
                        self.assertEqual(found, "")
                    # Not a play run's: any snapshot the game takes will do.
                    self.assertEqual(
                        sweep.check_read_back(folder, program, 10, ["snapshot.bin"]), "")
            self.assertTrue(os.path.isfile(path))


# The stand-in game of a play run: it writes its log where the game does,
# shows its pause card as the file "card" in the scratch folder, where the
# stand-in screen looks, and takes the sweep's click as the file "clicked"
# there. Its read-back run (--frames 2 alone) takes the snapshot and leaves
# it as it is. When it ends (by itself, at what stands for its frame limit,
# or on SIGTERM, the sweep's quit) it writes as its snapshot the file named
# by QUIT_WRITES (QUIT_WRITES.N in its Nth round, where there is one) and
# counts its frames: its frame limit.
PLAY_FAKE = r"""
here=%(scratch)s
if [ "$*" = "%(read_back)s" ]; then echo "Loaded user profile." > stderr.txt; exit 0; fi
limit=$2
round=$(( $(cat $here/rounds 2>/dev/null || echo 0) + 1 )); echo $round > $here/rounds
echo $limit >> $here/limits
rm -f $here/clicked
wrote=$QUIT_WRITES; [ -f "$QUIT_WRITES.$round" ] && wrote=$QUIT_WRITES.$round
quit() { [ -n "$QUIT_WRITES" ] && cp "$wrote" snapshot.bin
         echo "FrameRate: 9.00 frames per second ($limit frames in 44.00 seconds)" >> stderr.txt
         exit 0; }
trap quit TERM
echo "Build snapshot version: 4" > stderr.txt
echo "Loaded user profile." >> stderr.txt
%(body)s
echo "Finished load." >> stderr.txt
%(after)s
"""
# The stand-in's refusal of the trail's clock past its range, and that
# damage.
REFUSE_TRAIL_CLOCK = ("echo \"Snapshot refused: the ball's trail clock is 4.29497e+09 s, past the "
                      "4.29497e+09 s that no game runs. It is kept as snapshot.bin.damaged.\" >> "
                      "stderr.txt")
PAST_RANGE = {"field": "trail.clock", "value": "next above 2^32"}
# What the stand-in does once loaded.
SHOW_CARD = "touch $here/card"
WAIT_CLICK = ("n=0; while [ ! -f $here/clicked ] && [ $n -lt 400 ]; do sleep 0.05; "
              "n=$((n+1)); done; rm -f $here/card")
WAIT_QUIT = "while :; do sleep 0.05; done"
# Plays a moment once the card went, then reaches its frame limit.
PLAY = SHOW_CARD + "; " + WAIT_CLICK + "; sleep 0.6; quit"
# Reaches its frame limit with the card still shown, whatever is clicked.
LIMIT_ON_CARD = SHOW_CARD + "; sleep 0.5; quit"
# Its window closes with the card showing while the sweep goes on clicking,
# and it takes a while to end, short of its frame limit.
CLOSES_ON_CARD = (SHOW_CARD + "; sleep 0.5; rm -f $here/card; sleep 1.5; trap - TERM; "
                  "cp $QUIT_WRITES snapshot.bin; exit 0")


def player_run(scratch, files, body, kind):
    """Runs one player case (a kind of damage) through a stand-in game that
    runs the body, in the scratch folder; files are the (name, bytes) the
    player's folder holds. Gives the sweep's reason and whether the game
    refused the snapshot."""
    base = os.path.join(scratch, "base")
    os.mkdir(base)
    for name, data in files:
        with open(os.path.join(base, name), "wb") as f:
            f.write(data)
    fake_program(scratch, "echo 'Loaded user profile.' > stderr.txt; " + body)
    scenario = scenarios.Scenario("player", "program.sh", [], ["snapshot.bin"],
                                  resumed=scenarios._resumed_saved_game)
    scenario.base = base
    args = argparse.Namespace(build=scratch, timeout=30, only=None, skip=None,
                              full=False, cases=4, seed=1)
    _, _, _, reason, refused = sweep.Sweep(args, scratch, None).one(
        (scenario, "snapshot.bin", kind, 0, 1))
    return reason, refused


def stand_in_sweep(scratch, base, case, program="program.sh"):
    """Runs one play case (a kind of damage) through the stand-in game and
    screen in the scratch folder, the base holding what it reads; gives the
    sweep (its unjudged cases) and the case's outcome."""
    scenario = scenarios.Scenario("play", program, scenarios.play_arguments(scenarios.CARD_FRAMES),
                                  ["snapshot.bin"], watch=scenarios.play_watch)
    scenario.base = base
    args = argparse.Namespace(build=scratch, timeout=30, only=None, skip=None,
                              full=False, cases=4, play_cases=4, seed=1)
    screen = mock.Mock()
    screen.return_value.name = ":fake"
    card = lambda display: os.path.exists(os.path.join(scratch, "card"))
    click = lambda display, point: open(os.path.join(scratch, "clicked"), "w").close()
    quick = {"CARD_BOUND": 1, "UNRESUMED_SECONDS": 0.2, "CLICK_BOUND": 0.3, "CLICKS": 4,
             "GONE_FOR": 0.3, "FRAME_HANG": 0.02}
    run = sweep.Sweep(args, scratch, None)
    with mock.patch.object(underx, "Display", screen), \
            mock.patch.object(underx, "pause_card_shown", card), \
            mock.patch.object(underx, "click", click), \
            mock.patch.multiple(scenarios, **quick):
        return run, run.one((scenario, "snapshot.bin", case, 0, 1))


def play_plan(snapshot=None, **args):
    """The play cases the sweep, given these arguments, plans on a snapshot
    (of a level in play by default)."""
    return planned_sweep(snapshot, **args)[0]


def planned_sweep(snapshot=None, **args):
    """The play cases the sweep plans on a snapshot (of a level in play by
    default), and the sweep, which says what it could not prepare."""
    with tempfile.TemporaryDirectory() as base:
        with open(os.path.join(base, "snapshot.bin"), "wb") as f:
            f.write(snapshot or playing_snapshot())
        scenario = scenarios.Scenario("play", "program.sh", [], ["snapshot.bin"],
                                      watch=scenarios.play_watch)
        scenario.base = base
        run = sweep.Sweep(argparse.Namespace(**args), base, None)
        return run.play_plan(scenario, "snapshot.bin"), run


class PlayRuns(unittest.TestCase):
    """Play cases run through a stand-in game under a stand-in screen: each
    ends refused with its copy kept, or resumed, the card passed, played
    round after round while the trail is not judged, written back and taken
    again; anything else fails. The verdicts come from what the game wrote,
    whatever the stand-in's pace; each round is the game's own frames."""

    def run_play(self, body="", after="", files=(), field="fire.spokeAngle", value="largest",
                 read=None, kind=None):
        """The verdict on the play case of the field set to the value (or
        of the kind of damage given), run by the stand-in (body before its
        load, after once loaded), with files (name -> bytes) in its base,
        which reads read (a snapshot of a level in play by default); the
        rounds it played, the frame limit of each, and the sweep's account
        of a trail not judged."""
        with tempfile.TemporaryDirectory() as scratch:
            base = os.path.join(scratch, "base")
            os.mkdir(base)
            read = read or playing_snapshot()
            for name, data in (("snapshot.bin", read), ("user.bin", user_file())) + tuple(files):
                with open(os.path.join(base, name), "wb") as f:
                    f.write(data)
            fake_program(scratch, PLAY_FAKE % {"scratch": scratch, "body": body, "after": after,
                                               "read_back": " ".join(sweep.READ_BACK)})
            if kind is None:
                name, at = [k[1:3] for k in damage.timed_kinds(read)
                            if k[0] == "timed" and savedfiles.field_key(k[1]) == field][0]
                kind = ("timed", name, at, value)
            run, (_, _, what, reason, refused) = stand_in_sweep(scratch, base, kind)
            with open(os.path.join(scratch, "limits")) as f:
                limits = [int(line) for line in f.read().split()]
        if kind[0] in ("timed", "together"):
            for name, _, _ in damage.timed_values(kind):
                self.assertIn(name, what)
        return reason, refused, limits, run.unjudged

    def test_each_case_is_refused_or_resumed_played_and_written_back(self):
        menu = snapshot_file()
        on_card = playing_snapshot()
        refuse = REFUSE_TRAIL_CLOCK
        first = scenarios.CARD_FRAMES + scenarios.ROUND_FRAMES
        # Each case: the stand-in's body and what it does once loaded, the
        # snapshots it writes (round by round), the failure, the rounds,
        # whether the trail is left not judged.
        cases = [
            ("resumed, played, written back and taken again", "", PLAY, [played(300)], "", 1,
             False),
            ("refused, its copy kept", "mv snapshot.bin snapshot.bin.damaged; " + refuse,
             WAIT_QUIT, [menu], "", 1, False),
            ("deleted before the game starts", "rm snapshot.bin", WAIT_QUIT, [menu],
             "neither refused nor resumed (no pause card; quit; the game's log gives no reason",
             1, False),
            ("refused, its copy kept under another name",
             "mv snapshot.bin snapshot.bin.old; " + refuse, WAIT_QUIT, [menu],
             "its copy snapshot.bin.damaged not there", 1, False),
            ("refused, the copy named other bytes",
             "mv snapshot.bin snapshot.bin.old; cp wrote.bin snapshot.bin.damaged; " + refuse,
             WAIT_QUIT, [menu], "its copy snapshot.bin.damaged not the damaged bytes", 1, False),
            ("refused, the copy unnamed", "rm snapshot.bin; echo \"Snapshot refused: the "
             "ball's trail clock is 4.29497e+09 s.\" >> stderr.txt", WAIT_QUIT, [menu],
             "refused without naming", 1, False),
            ("stuck on the pause card", "", SHOW_CARD + "; " + WAIT_QUIT, [on_card],
             "the pause card never passed: the game ended on the pause card, no frame in play "
             "(the pause card shows: the level resumed; the pause card stays after Continue)", 1,
             False),
            ("ended on the pause card", "", SHOW_CARD + "; sleep 0.5; exit 0", [menu],
             "the pause card never passed", 1, False),
            # The card off the screen as the window closed, the game still
            # ending: what it wrote shows it never left the card.
            ("closes its window on the pause card", "", CLOSES_ON_CARD, [on_card],
             "the pause card never passed: the game ended on the pause card, no frame in play",
             1, False),
            # The frame limit came while the card showed (the clicks slow
            # beside the game): played again with the card allowed more.
            ("its frame limit on the card, then the card passed", "",
             "if [ $round = 1 ]; then " + LIMIT_ON_CARD + "; fi; " + PLAY,
             [on_card, played(300)], "", 2, False),
            ("its frame limit on the card every round", "", LIMIT_ON_CARD, [on_card],
             "the pause card never passed: %d rounds ended at their frame limits with the card "
             "still shown" % (scenarios.CARD_ROUNDS + 1), scenarios.CARD_ROUNDS + 1, False),
            ("resumed and played, not written back", "",
             SHOW_CARD + "; " + WAIT_CLICK + "; echo 'Snapshot not written: ./snapshot.bin: the "
             "disk is full' >> stderr.txt; exit 0", [menu],
             "not written back: Snapshot not written", 1, False),
            ("the card went and nothing played", "", PLAY, [playing_snapshot(page="game")],
             "the pause card went, then no frame played in play", 1, False),
            ("a trail whose points never expire", "", PLAY, [played(300, expire=False)],
             "a ball's trail holding a point 8.00 s old (of 241 points; its clock 10.7 s), past "
             "its 1 s: its points never expire", 1, False),
            # A lost ball clears the trail: the ball played too little since
            # for its points to outgrow the second, and the case plays on.
            ("a ball lost in the last second, then played on", "", PLAY,
             [played(300, ball_time=0.5), played(300, start=300)], "", 2, False),
            ("a ball lost in the last second, then a trail whose points never expire", "", PLAY,
             [played(300, ball_time=0.5, expire=False), played(300, start=300, expire=False)],
             "in round 2: snapshot.bin written with a ball's trail holding a point 8.00 s old",
             2, False),
            # What a sound game may do: said, not failed.
            ("a ball lost in the last second of every round", "", PLAY,
             [played(300, ball_time=0.5), played(300, start=300, ball_time=0.5),
              played(300, start=600, ball_time=0.5)], "", scenarios.PLAY_ROUNDS, True),
            ("a round after the first refusing what the game wrote", "",
             "if [ $round = 2 ]; then " + refuse + "; " + WAIT_QUIT + "; fi; " + PLAY,
             [played(300, ball_time=0.5)],
             "in round 2: the game refuses the snapshot it wrote: Snapshot refused", 2, False),
        ]
        for name, body, after, wrote, problem, rounds, unjudged in cases:
            with self.subTest(name):
                files = [("wrote.bin", wrote[0])]
                files += [("wrote.bin.%d" % (i + 1), w) for i, w in enumerate(wrote)]
                # A refusal is of a value past its field's range: one within
                # it is a game the player must get back.
                damaged = PAST_RANGE if name.startswith("refused") else {}
                with mock.patch.dict(os.environ, {"QUIT_WRITES": "wrote.bin"}):
                    reason, refused, limits, said = self.run_play(body, after, files, **damaged)
                if problem:
                    self.assertIn(problem, reason)
                else:
                    self.assertEqual(reason, "")
                self.assertEqual(refused, name.startswith("refused"))
                self.assertEqual(len(limits), rounds)
                self.assertEqual(bool(said), unjudged, said)
                # Each round is bounded by the game's own frames; the card's
                # allowance doubles after a round whose limit came on it.
                self.assertEqual(limits[0], first)
                if "frame limit on the card" in name:
                    self.assertEqual(limits[1], first + scenarios.CARD_FRAMES)

    def test_a_value_outside_its_role_taken_fails_naming_it(self):
        cases = [
            ("trail.clock", "-1", "snapshot.bin taken with trail.clock at -1.0, outside a "
             "clock's -1/30 to 2^32 s: it must be refused"),
            ("level.playTime", "next above 2^32", "level.playTime at 4294967808.0, outside a "
             "clock's"),
            ("trail.clock", "nan", "trail.clock at nan, outside a clock's"),
            ("fire.speed", "2^20", "fire[0].speed at 1048576.0, outside a speed's"),
            ("fire.phase", "nan", "fire[0].phase at nan, outside an angle's finite values"),
            # Within the role's range: taken and played.
            ("level.playTime", "2^32", ""),
            ("fire.phase", "-largest", ""),
        ]
        for field, value, problem in cases:
            with self.subTest(field=field, value=value), \
                    mock.patch.dict(os.environ, {"QUIT_WRITES": "wrote.bin"}):
                reason, refused, _, _ = self.run_play(after=PLAY,
                                                      files=[("wrote.bin", played(300))],
                                                   field=field, value=value)
                if problem:
                    self.assertIn(problem, reason)
                else:
                    self.assertEqual(reason, "")

    def test_the_ci_sample_fails_a_reader_off_a_range_and_a_refusal_naming_nothing(self):
        """The CI's sample (its --play-cases, as tests/CMakeLists.txt gives
        them) takes values past a role's range that a reader widening it
        takes, and a clock within its range that a reader narrowing it
        refuses: a reader widening a range (writing back what it clamped)
        fails a case, naming the field; one narrowing it fails the case it
        refuses, a game lost; a refusal of the right cases whose line names
        no field fails each; a reader keeping to each range, naming the
        field it refuses, fails none."""
        plan = play_plan(full=False, cases=6, play_cases=ci_sample_play_cases())
        readers = [("a clock taken from -5 s to 2^33 s", "trail.clock", -5.0, 2.0**33, True,
                    "trail.clock at 4294967808.0, outside a clock's", 1),
                   ("a speed taken to 1e9", "fire.speed", -1e9, 1e9, True,
                    "fire[0].speed at 1048576.0, outside a speed's", 1),
                   ("a clock taken only to 1e5 s", "trail.clock", 0.0, 1e5, True,
                    "snapshot.bin refused with trail.clock at 1048576.0, within", 1),
                   ("every range kept, the refusal naming no field", None, 0, 0, False,
                    "refused without naming the field damaged", 3),
                   ("every range kept", None, 0, 0, True, None, 0)]
        for name, changed, low, high, named, problem, failed in readers:
            with self.subTest(name), mock.patch.dict(os.environ, {"QUIT_WRITES": "wrote.bin"}):
                reasons = []
                for kind in plan:
                    # The reader refuses the first value it does not take.
                    refused = None
                    for field, _, value in damage.timed_values(kind):
                        number = damage.TIMED_VALUES[value]
                        if savedfiles.field_key(field) == changed:
                            taken = low <= number <= high
                        else:
                            taken = savedfiles.outside_role(field, number) is None
                        if not taken and refused is None:
                            said = savedfiles.game_name(field) if named else "a value"
                            refused = ("mv snapshot.bin snapshot.bin.damaged; echo \"Snapshot "
                                       "refused: %s is %g, outside its range. It is kept as "
                                       "snapshot.bin.damaged.\" >> stderr.txt" % (said, number))
                    reason, _, _, _ = self.run_play(
                        body=refused or "", after=WAIT_QUIT if refused else PLAY,
                        files=[("wrote.bin", played(300))], kind=kind)
                    reasons += [reason] if reason else []
                self.assertEqual(len(reasons), failed, reasons)
                for reason in reasons:
                    self.assertIn(problem, reason)

    def test_a_snapshot_missing_a_field_the_sample_takes_first_is_not_prepared(self):
        """The cases the sample takes first check what a reader widening a
        range would take; a snapshot with no field for one of them (no fire
        in the level) leaves that check unrun, and the sweep says so and
        fails rather than sample others in its place."""
        for full in (False, True):
            with self.subTest(full=full):
                _, run = planned_sweep(full=full, cases=6, play_cases=ci_sample_play_cases())
                self.assertEqual(run.unprepared, [])
                _, run = planned_sweep(playing_snapshot(fire=False), full=full, cases=6,
                                       play_cases=ci_sample_play_cases())
                self.assertEqual(len(run.unprepared), 1, run.unprepared)
                what, why = run.unprepared[0]
                self.assertEqual(what, "the play run")
                self.assertIn("holds no fire.lastAngle, fire.speed, fire.spokeAngle", why)
                with contextlib.redirect_stdout(io.StringIO()):
                    self.assertEqual(sweep.say_unprepared(run.unprepared), 1)

    def test_a_folder_or_fifo_in_its_place_is_no_play_case(self):
        plan = play_plan(full=True, cases=4, play_cases=None)
        self.assertIn("empty", plan)
        self.assertNotIn("folder", plan)
        self.assertNotIn("fifo", plan)
        values = {kind[3] for kind in plan if isinstance(kind, tuple) and kind[0] == "timed"}
        self.assertTrue({"2^32", "next above 2^32", "-largest", "nan"} <= values, values)


FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")


def fixture(*path):
    with open(os.path.join(FIXTURES, *path), "rb") as f:
        return f.read()


class RealRounds(unittest.TestCase):
    """Rounds the game played, kept from real runs (fixtures/): the verdict
    on each, as the case's first round and with every later round ending as
    it did, is a sound game's: none fails, and what the round leaves unseen
    is said as not judged."""

    def verdict(self, name):
        """play_rounds on the fixture's round (the read it kept, else the
        prepared snapshot): the case's reason, what the sweep says of a
        trail not judged, and the rounds it played after the first."""
        kept = os.path.exists(os.path.join(FIXTURES, name, "read.bin"))
        read = fixture(name, "read.bin") if kept else fixture("base-snapshot.bin")
        with tempfile.TemporaryDirectory() as folder:
            for file in ("snapshot.bin", "stderr.txt", scenarios.PLAY_NOTES):
                with open(os.path.join(folder, file), "wb") as f:
                    f.write(fixture(name, file))
            run = sweep.Sweep(argparse.Namespace(timeout=30, build=folder), folder, None)
            more = []

            def again(scenario, program, case, round, card_frames):
                more.append(round)
                return sweep.check_play(case, read, runner.game_log(case), first=False)

            with mock.patch.object(run, "play_round", again):
                reason = run.play_rounds(None, None, folder, read, runner.game_log(folder))
        return reason, run.unjudged, len(more), savedfiles.trail(fixture(name, "snapshot.bin"))

    def test_each_round_is_a_sound_games(self):
        rounds = scenarios.PLAY_ROUNDS - 1
        # The fixture, what it holds, what the sweep says of its trail (None:
        # judged) and the rounds played after it.
        cases = [
            ("lost-ball", lambda t, log: t["level_state"] == scenarios.LEVEL_INTRO and
             t["ball_time"] < 1.0, "the clear 0.60 s before the end", rounds),
            ("under-ice", lambda t, log: t["power"] == 2 and not t["times"], None, 0),
            ("replayed", lambda t, log: scenarios.LEVEL_BEGIN in log, None, 0),
            ("replayed-intro", lambda t, log: scenarios.LEVEL_BEGIN in log and
             t["level_state"] == scenarios.LEVEL_INTRO, "the level begun anew", rounds),
            ("failed-card", lambda t, log: t["level_state"] == 7, None, 0),
            ("clock-2-31", lambda t, log: t["clock"] == 2.0**31,
             "no round more: its clock of 2.14748e+09 s steps by 256 s as a float", 0),
        ]
        for name, holds, said, more in cases:
            with self.subTest(name):
                reason, unjudged, played, trail = self.verdict(name)
                log = fixture(name, "stderr.txt").decode("utf-8", "replace")
                self.assertTrue(holds(trail, log), trail)
                self.assertEqual(reason, "")
                if said:
                    self.assertEqual(len(unjudged), 1, unjudged)
                    self.assertIn(said, unjudged[0][1])
                else:
                    self.assertEqual(unjudged, [])
                self.assertEqual(played, more)

    def test_the_frames_a_replayed_round_played_count_from_the_new_level(self):
        for name in ("replayed", "replayed-intro"):
            with self.subTest(name):
                wrote = fixture(name, "snapshot.bin")
                log = fixture(name, "stderr.txt").decode()
                frames = scenarios.frames_in_play(fixture("base-snapshot.bin"), wrote, log)
                clock = savedfiles.trail(wrote)["clock"]
                self.assertEqual(frames, int(clock * 30 + 0.25))

    def test_no_round_follows_one_written_on_the_level_failed_card(self):
        wrote = fixture("failed-card", "snapshot.bin")
        self.assertEqual(savedfiles.read_snapshot(wrote).engine_state, 2)
        self.assertFalse(scenarios.resumes_in_play(wrote))
        self.assertTrue(scenarios.resumes_in_play(fixture("lost-ball", "snapshot.bin")))


class PlayerRuns(unittest.TestCase):
    """The player run's snapshot, damaged: refused, or taken and the saved
    game resumed; taken, within each field's role."""

    def test_a_snapshot_is_refused_or_resumed(self):
        refuse = ("mv snapshot.bin snapshot.bin.damaged; echo \"Snapshot refused: cut short. It "
                  "is kept as snapshot.bin.damaged.\" >> stderr.txt")
        refuse_clock = refuse.replace("cut short", "the game's state time is out of its range")
        resume = "echo '%s.' >> stderr.txt" % scenarios.RESUMED
        # The game wrote back still on the campaign scores, or on a fresh
        # start's home page.
        scores = "cp scores.bin snapshot.bin"
        home = "cp home.bin snapshot.bin"
        cases = [
            ("refused", "cut", refuse, ""),
            ("resumed, Next pressed", "cut", resume, ""),
            ("resumed, written back on the campaign scores", "cut", scores, ""),
            ("deleted in silence", "cut", "rm snapshot.bin",
             "snapshot.bin neither refused nor resumed (the game's log gives no reason"),
            ("deleted in silence, a fresh start written", "cut", "rm snapshot.bin; " + home,
             "snapshot.bin neither refused nor resumed"),
            # A folder in its place is no snapshot to take.
            ("a folder in its place", "folder", "", ""),
            ("a clock below 0 taken", ("engine.stateTime", "-1"), resume,
             "snapshot.bin taken with engine.stateTime at -1.0, outside a clock's"),
            ("a clock below 0 refused", ("engine.stateTime", "-1"), refuse_clock, ""),
            ("a clock below 0 refused naming the file alone", ("engine.stateTime", "-1"),
             refuse, "refused without naming the field damaged, \"the game's state time\""),
            ("a refusal naming nothing", "cut", refuse.replace("cut short", ""),
             "snapshot.bin refused naming nothing"),
            # A game left open 2^20 s holds such a clock: refused, it is lost.
            ("a clock within its range refused", ("engine.stateTime", "2^20"), refuse_clock,
             "snapshot.bin refused with engine.stateTime at 1048576.0, within the 0 to 2^32 s"),
            ("a clock within its range taken", ("engine.stateTime", "2^20"), resume, ""),
        ]
        for name, kind, body, problem in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as scratch:
                read = snapshot_file()
                on_scores = read[:-20] + b"\x01campaignScores\x00" + read[-14:]
                if isinstance(kind, tuple):
                    at = [k for k in damage.timed_kinds(read)
                          if k[0] == "timed" and k[1] == kind[0]][0][2]
                    kind = ("timed", kind[0], at, kind[1])
                reason, refused = player_run(
                    scratch, (("snapshot.bin", read), ("scores.bin", on_scores),
                              ("home.bin", snapshot_file(page_time=7.0))), body, kind)
                if problem:
                    self.assertIn(problem, reason)
                else:
                    self.assertEqual(reason, "")


class KeptForTheWholeTree(unittest.TestCase):
    """A snapshot whole in itself whose level no level file places is kept
    in place for the whole data tree: on the sweep's whole tree only a
    damage to the level's outline (what the game compares with the level
    files) may end so, the game's line saying how the file at the level
    differs, and the file stays as it is unless the run began a level."""

    LINE = ("Tue (4 elapsed ticks): Snapshot not read: data/engineConfig/level05_2.bin is not "
            "the saved level's (its block grid is 1 x 1 cells where the saved level's is 2 x 1). "
            "It is kept for a start on the whole data tree.")

    @staticmethod
    def damaged(data, name, value):
        """The snapshot with the field of the outline (or engine.stateTime)
        of the name holding the value, packed as its first bytes."""
        spans = {n: start for start, _, n in savedfiles.read_snapshot(data).outline}
        spans["engine.stateTime"] = 10
        packed = struct.pack("<f" if name == "engine.stateTime" else "<I", value)
        at = spans[name]
        return data[:at] + packed + data[at + len(packed):]

    def test_the_outline_is_the_names_the_grid_head_the_floor_count_and_the_word(self):
        read = playing_snapshot()
        self.assertEqual([n for _, _, n in savedfiles.read_snapshot(read).outline],
                         ["background", "interior", "blockGrid.head", "floorAreas", "levelWord"])
        cases = [
            ("the grid's columns", self.damaged(read, "blockGrid.head", 2), ["blockGrid.head"]),
            ("the level word", self.damaged(read, "levelWord", 7), ["levelWord"]),
            ("a clock", self.damaged(read, "engine.stateTime", -1.0), None),
            ("the grid's columns and a clock",
             self.damaged(self.damaged(read, "blockGrid.head", 2), "engine.stateTime", -1.0),
             None),
            ("cut short", read[:-1], None),
            ("nothing", read, None),
        ]
        for name, damaged, named in cases:
            with self.subTest(name):
                self.assertEqual(savedfiles.outline_damaged(read, damaged), named)

    def test_kept_only_for_its_outline_said_as_unlike_and_left_as_it_is(self):
        read = playing_snapshot()
        columns = self.damaged(read, "blockGrid.head", 2)
        clock = self.damaged(read, "engine.stateTime", -1.0)
        missing = self.LINE.replace(" is not the saved level's (its block grid is 1 x 1 cells "
                                    "where the saved level's is 2 x 1)", " is missing")
        cases = [
            ("its grid damaged, kept", columns, columns, self.LINE, ""),
            ("its grid damaged, said missing", columns, columns, missing, "blaming the install"),
            ("a clock damaged, kept", clock, clock, self.LINE, "damaged beyond its level's"),
            ("kept, then lost", columns, None, self.LINE, "then lost with no level begun"),
            ("kept, then written over", columns, read, self.LINE, "then written over"),
            ("kept, then another level played", columns, read, self.LINE + "\nLevel begin: 3",
             ""),
        ]
        for name, damaged, left, log, problem in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                if left is not None:
                    with open(os.path.join(folder, "snapshot.bin"), "wb") as f:
                        f.write(left)
                line = sweep.kept_for_tree(log)
                self.assertTrue(line.startswith(sweep.NOT_READ))
                reason = sweep.check_kept(folder, read, damaged, line, log)
                if problem:
                    self.assertIn(problem, reason)
                else:
                    self.assertEqual(reason, "")

    def test_a_player_run_and_a_play_run_may_keep_it(self):
        read = playing_snapshot()
        grid = [k for k in damage.count_kinds("snapshot.bin", read)
                if k[1] == "blockGrid.columns" and k[4] == 2][0]
        clock = [k for k in damage.timed_kinds(read)
                 if k[0] == "timed" and k[1] == "engine.stateTime"][0][:3] + ("-1", )
        keep = "echo \"%s\" >> stderr.txt" % self.LINE
        for name, kind, problem in (("its grid damaged", grid, ""),
                                    ("a clock damaged", clock, "damaged beyond its level's")):
            with self.subTest("player run: " + name), tempfile.TemporaryDirectory() as scratch:
                reason, refused = player_run(scratch, (("snapshot.bin", read), ), keep, kind)
                self.assertFalse(refused)
                if problem:
                    self.assertIn(problem, reason)
                else:
                    self.assertEqual(reason, "")
            with self.subTest("play run: " + name):
                reason, refused, _, _ = PlayRuns.run_play(self, keep, WAIT_QUIT, kind=kind)
                self.assertFalse(refused)
                if problem:
                    self.assertIn(problem, reason)
                else:
                    self.assertEqual(reason, "")


class FramesInPlay(unittest.TestCase):
    """The frames a play run played in play, from the clocks of the snapshot
    it read and the one it wrote, and its log's count."""

    def test_counts(self):
        log = lambda n: "FrameRate: 20.00 frames per second (%d frames in 20.00 seconds)\n" % n
        read = playing_snapshot()
        cases = [
            ("each clock a frame's step a frame",
             playing_snapshot(engine_time=16.0, play_time=15.0), log(400), 300),
            ("no more than the log counts", playing_snapshot(engine_time=16.0), log(250), 250),
            ("no log of the frames", playing_snapshot(engine_time=16.0), "", 0),
            ("the clock that moved most", playing_snapshot(engine_time=8.0, play_time=15.0),
             log(400), 300),
            ("clocks that went back", playing_snapshot(engine_time=1.0, play_time=1.0), log(400),
             0),
            ("a clock past where it counts", playing_snapshot(engine_time=200.0), log(400), 0),
        ]
        for name, wrote, said, frames in cases:
            with self.subTest(name):
                self.assertEqual(scenarios.frames_in_play(read, wrote, said), frames)
        # A clock read damaged does not count.
        for damaged in (float("nan"), -1.0, 2.0**20):
            with self.subTest(damaged):
                self.assertEqual(
                    scenarios.frames_in_play(playing_snapshot(engine_time=damaged),
                                             playing_snapshot(engine_time=16.0), log(400)), 0)


class TrailJudged(unittest.TestCase):
    """The ball's trail written after play: points past its second fail it
    once the trail moved; it is judged once the ball played past a second
    since its last clear, whatever the frames took."""

    def test_verdicts(self):
        read = playing_snapshot()
        log = "FrameRate: 12.00 frames per second (400 frames in 33.33 seconds)\n"

        def ten_seconds_on(ball_time, level, trail=((1, 2, 10.0), (1, 2, 10.7))):
            """The game in play ten seconds after the snapshot read, 15 s of
            play in all, the trail's clock at 10.7 s."""
            return playing_snapshot(engine_time=16.0, page="game", play_time=15.0,
                                    trail_clock=10.7, trail=trail, ball_time=ball_time,
                                    level=level)

        cases = [
            ("points that expire, the ball in play all along", read, played(300), None, False),
            ("points that never expire", read, played(300, expire=False), "8.00 s old", False),
            # A lost ball cleared the trail half a second before the end.
            ("a ball lost", read, played(300, ball_time=0.5), None, True),
            ("a ball lost, points that never expire", read,
             played(300, ball_time=0.5, expire=False), None, True),
            ("a ball lost 1.5 s before, points that never expire", read,
             played(300, ball_time=1.5, expire=False), "1.50 s old", False),
            ("too little play", read, played(20), None, True),
            # A new ball in play for a moment: the level came into play
            # through its introduction, three seconds from the clear.
            ("a ball in play for a moment, the level too", read,
             ten_seconds_on(ball_time=0.5, level=(2, 0.5)), None, False),
            ("the same, points that never expire", read,
             ten_seconds_on(ball_time=0.5, level=(2, 0.5), trail=((1, 2, 7.2), (1, 2, 10.7))),
             "3.50 s old", False),
            # The clear came as the level's introduction began, which any
            # later state of the level follows by three seconds or more.
            ("a ball just lost, the level's state of it begun", read,
             ten_seconds_on(ball_time=0.1, level=(4, 0.1)), None, False),
            ("the level failed a moment ago", read,
             ten_seconds_on(ball_time=0.3, level=(7, 0.3)), None, False),
            ("a new ball appearing, 1.5 s into its introduction", read,
             ten_seconds_on(ball_time=0.5, level=(1, 1.5)), None, False),
            ("a new ball 0.5 s into its introduction", read,
             ten_seconds_on(ball_time=0.5, level=(1, 0.5), trail=((1, 2, 10.3), (1, 2, 10.7))),
             None, True),
            # A ball under ice or bomb adds no point: a trail whose points
            # never expire would still hold those of its introduction.
            ("an empty trail, the ball under ice", read,
             ten_seconds_on(ball_time=6.0, level=(2, 6.0), trail=()), None, False),
            # Points read past their second go at the first frame.
            ("points read old, the trail not moved", playing_snapshot(trail_clock=9.0),
             playing_snapshot(trail_clock=9.0, page="game"), None, True),
            ("a clock taken at 2^20, played on", playing_snapshot(trail_clock=2.0**20),
             playing_snapshot(trail_clock=2.0**20 + 10, page="game", play_time=15.0,
                              trail=((1, 2, 2.0**20 + 9.25), (1, 2, 2.0**20 + 10))),
             None, False),
        ]
        for name, before, after, problem, unjudged in cases:
            with self.subTest(name):
                found, still = scenarios.judge_trail(before, after, log)
                if problem:
                    self.assertIn(problem, found)
                    self.assertIn("its points never expire", found)
                else:
                    self.assertIsNone(found)
                self.assertEqual(still is not None, unjudged, still)

    def test_the_time_in_play_is_the_trails_or_the_levels_and_no_more_than_the_frames(self):
        log = lambda n: "FrameRate: 12.00 frames per second (%d frames in 9.00 seconds)\n" % n
        cases = [
            ("the trail's clock", playing_snapshot(trail_clock=3.7), log(400), 3.0),
            ("the play time, the trail's clock damaged", playing_snapshot(
                trail_clock=float("nan"), play_time=8.0), log(400), 3.0),
            ("no more than the frames counted", playing_snapshot(trail_clock=3.7), log(30), 1.0),
            ("no log", playing_snapshot(trail_clock=3.7), "", 0.0),
        ]
        for name, wrote, said, seconds in cases:
            with self.subTest(name):
                self.assertAlmostEqual(
                    scenarios.time_in_play(playing_snapshot(), wrote, said), seconds, places=4)


class Roles(unittest.TestCase):
    """Each field's role names the range a game takes it in."""

    def test_the_range_of_each_role(self):
        cases = [
            ("trail.clock", -1.0, "a clock's -1/30 to 2^32 s"),
            ("ball.invulnerableTime", -1.0 / 30.0, None),
            ("level.playTime", 2.0**32, None),
            ("level.playTime", 4294967808.0, "a clock's"),
            ("page pause.stateTime", float("nan"), "a clock's"),
            ("fire[0].speed", -3600.0, None),
            ("fire[0].speed", 2.0**20, "a speed's"),
            ("fire[0].phase", -3.4028235e38, None),
            ("fire[0].phase", float("inf"), "an angle's"),
            ("fire[0].position", float("nan"), None),
        ]
        for name, value, outside in cases:
            with self.subTest(name=name, value=value):
                found = savedfiles.outside_role(name, value)
                if outside:
                    self.assertIn(outside, found)
                else:
                    self.assertIsNone(found)

    def test_the_range_the_game_takes_a_field_in(self):
        read = playing_snapshot()
        cases = [
            ("level.playTime", (0.0, 2.0**32)),
            ("page pause.stateTime", (0.0, 2.0**32)),
            ("fire[0].stateTime", (0.0, 2.0**32)),
            ("fire[0].spokeAngle", (-math.inf, math.inf)),
            # No earlier than its latest point, 0.625 s.
            ("trail.clock", (0.625, 2.0**32)),
            # Held narrower by their readers, or no clock.
            ("trail.point[0].time", None), ("spark[0].age", None), ("fire[0].speed", None),
            ("fire[0].position", None),
        ]
        for name, taken in cases:
            with self.subTest(name):
                found = savedfiles.taken_range(name, read)
                self.assertEqual(found and found[:2], taken)

    def test_each_field_is_named_as_the_games_reader_names_it(self):
        """Each name the sweep gives a field for the game's refusal of it
        is one the game's sources give that field's reader; an object's
        state time is named after the object (its record's state header),
        a page's after the page."""
        sources = ""
        for pattern in ("game/**/*.cpp", "game/**/*.h", "source/**/*.cpp", "source/**/*.h"):
            for path in glob.glob(os.path.join(sweep.ROOT, pattern), recursive=True):
                with open(path, encoding="utf-8", errors="replace") as f:
                    sources += f.read()
        header = re.findall(r'stateheader::read\(in, \w+, \w+, L"([^"]+)"\)', sources)
        self.assertTrue(header, "no record's state header read in the game's sources")
        for key in sorted(savedfiles.ROLES):
            name = savedfiles.GAME_NAMES.get(key)
            with self.subTest(key):
                self.assertIsNotNone(name)
                if key == "page.stateTime":
                    self.assertIn('page + L"\'s state time"', sources)
                    self.assertIn('String(L"the page \\"")', sources)
                elif key.endswith(".stateTime") and name[:-len("'s state time")] in header:
                    continue
                else:
                    self.assertIn('L"%s"' % name, sources)
        self.assertEqual(savedfiles.game_name("page pause.stateTime"),
                         'the page "pause"\'s state time')
        self.assertEqual(savedfiles.game_name("fire[2].speed"), "a fire's speed")
        self.assertIsNone(savedfiles.game_name("fire[0].position"))

    def test_the_fields_a_damage_wrote_over(self):
        read = playing_snapshot()
        speed = playing_snapshot(fire_speed=-1.0)
        self.assertEqual(savedfiles.changed_floats("snapshot.bin", read, speed),
                         [("fire[0].speed", -1.0)])
        # A count changed too: the shape is no longer the original's.
        counted = bytearray(speed)
        counted[-14] ^= 1
        self.assertEqual(savedfiles.changed_floats("snapshot.bin", read, bytes(counted)), [])
        self.assertEqual(savedfiles.changed_floats("snapshot.bin", read, read[:-1]), [])


class Reasons(unittest.TestCase):
    """The game's own reason, quoted where a run did not do what it is for:
    never a line that gives none."""

    LOG = ("Tue Dec 15 22:29:56 2026 (3 elapsed ticks): Build snapshot version: 3\n"
           "Tue Dec 15 22:29:58 2026 (46 elapsed ticks): Loaded user profile.\n")

    def test_the_reason_line(self):
        cases = [
            ("not written", self.LOG + "Tue (4 elapsed ticks): Snapshot not written: "
             "./snapshot.bin: the level's play time is not a number; the file there is kept\n",
             "Snapshot not written: ./snapshot.bin: the level's play time is not a number; the "
             "file there is kept"),
            ("refused", self.LOG + "Tue (4 elapsed ticks): Snapshot refused: it shows no page. "
             "It is kept as snapshot.bin.damaged.\n",
             "Snapshot refused: it shows no page. It is kept as snapshot.bin.damaged."),
            ("an error", self.LOG + "==1==ERROR: AddressSanitizer: heap-use-after-free\n",
             "==1==ERROR: AddressSanitizer: heap-use-after-free"),
            ("none", self.LOG, None),
            # Any run's score server not reached: the game's own snapshot
            # line comes first, where there is one.
            ("the snapshot's line before an error", self.LOG + "Tue (4 elapsed ticks): Server "
             "communication failed, error: connectionFailed\nTue (9 elapsed ticks): Snapshot "
             "not written: ./snapshot.bin\n", "Snapshot not written: ./snapshot.bin"),
            ("an error alone", self.LOG + "Tue (4 elapsed ticks): Server communication failed, "
             "error: connectionFailed\n", "Server communication failed, error: connectionFailed"),
        ]
        for name, log, line in cases:
            with self.subTest(name):
                self.assertEqual(runner.reason_line(log), line)
        self.assertIn("gives no reason", runner.said_why(self.LOG))

    def test_a_play_run_not_prepared_says_the_games_reason(self):
        with tempfile.TemporaryDirectory() as build:
            os.makedirs(os.path.join(build, os.path.dirname(scenarios.TUMBLIX)))
            program = fake_program(build, "printf '%s' > stderr.txt; cp user.bin.x user.bin" % (
                self.LOG + "Tue (4 elapsed ticks): Snapshot not written: ./snapshot.bin: the "
                "disk is full\n"))
            os.rename(program, os.path.join(build, scenarios.TUMBLIX))
            base = os.path.join(build, "base")
            os.mkdir(base)
            with open(os.path.join(base, "user.bin.x"), "wb") as f:
                f.write(user_file())
            with mock.patch.object(underx, "missing", lambda: None):
                reason = scenarios._play_state(base, build, 30)
        self.assertIn("wrote no snapshot or profile (the game says: Snapshot not written: "
                      "./snapshot.bin: the disk is full)", reason)
        self.assertNotIn("Loaded user profile", reason)

    def test_an_undamaged_run_not_doing_its_part_says_the_games_reason(self):
        refused = ("Tue (4 elapsed ticks): Snapshot refused: the level's play time is out of "
                   "range. It is kept as snapshot.bin.damaged.\n")
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "stderr.txt"), "w") as f:
                f.write(self.LOG + refused)
            with open(os.path.join(folder, scenarios.PLAY_NOTES), "w") as f:
                f.write("no pause card; quit\n")
            for name, found in (("player", scenarios._archived(folder)),
                                ("play", scenarios._played(folder, folder))):
                with self.subTest(name):
                    self.assertIn("the game says: Snapshot refused: the level's play time is out "
                                  "of range", found)
                    self.assertNotIn("Loaded user profile", found)
                    self.assertNotIn("Build snapshot", found)


    def test_an_undamaged_run_played_on_is_one_whose_play_time_grew_or_whose_level_began_again(self):
        notes = scenarios.CARD_SHOWN + "\n" + scenarios.UNPAUSED + "\n"
        cases = (
            ("played on", 8.0, "", True),
            ("the play time read written back", 5.0, "", False),
            ("less written with no replay", 2.0, "", False),
            ("the level replayed in a later round", 2.0, "Level begin: 17\n", True),
        )
        for name, written, replay, passes in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as base, \
                    tempfile.TemporaryDirectory() as folder:
                with open(os.path.join(base, "snapshot.bin"), "wb") as f:
                    f.write(playing_snapshot(play_time=5.0))
                with open(os.path.join(folder, "snapshot.bin"), "wb") as f:
                    f.write(playing_snapshot(page="game", play_time=written))
                with open(os.path.join(folder, scenarios.PLAY_NOTES), "w") as f:
                    f.write(notes)
                with open(os.path.join(folder, "stderr.txt"), "w") as f:
                    f.write(self.LOG)
                with open(os.path.join(folder, "stderr.txt.round2"), "w") as f:
                    f.write(self.LOG + replay)
                found = scenarios._played(folder, base)
                self.assertEqual(found is None, passes, found)


class Unprepared(unittest.TestCase):
    """A run that cannot be prepared, or fails undamaged, ends the sweep
    before any case, and the sweep says last what and why."""

    def sweep(self, runs, only=None):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "data"))
            with open(os.path.join(root, "data", "x.!"), "w") as f:
                f.write("(a: 1)\n")
            for name, body in (("ends", "exit 0"), ("fails", "exit 3")):
                os.rename(fake_program(root, body), os.path.join(root, name))
            args = argparse.Namespace(build=root, timeout=5, only=only, skip=None, full=False,
                                      cases=3, seed=1)
            scratch = os.path.join(root, "scratch")
            os.mkdir(scratch)
            run = sweep.Sweep(args, scratch, None)
            with mock.patch.object(sweep, "ROOT", root), \
                    mock.patch.object(scenarios, "all_scenarios", lambda _: runs), \
                    ThreadPoolExecutor(max_workers=2) as pool:
                run.run(pool)
        return run

    def test_nothing_is_swept_and_the_reason_is_said(self):
        def ready():
            return scenarios.Scenario("ready", "ends", [], ["data/x.!"])

        cases = [
            ("its preparation fails", scenarios.Scenario(
                "player", "ends", [], ["data/x.!"],
                prepare=lambda base, build, timeout: "the tester's run wrote no snapshot"),
             None, ("the player run", "the tester's run wrote no snapshot")),
            ("a file it names is missing", scenarios.Scenario(
                "game", "ends", [], ["data/x.!", "data/fontGlyphs*.!"]),
             None, ("the game run", "no file data/fontGlyphs*.! in its folder")),
            ("it fails undamaged", scenarios.Scenario("level", "fails", [], ["data/x.!"]),
             None, ("the level run", "undamaged, it fails: exit status 3")),
            ("its undamaged run does not do what it is for", scenarios.Scenario(
                "player", "ends", [], ["data/x.!"], expect=lambda folder: "archived none"),
             None, ("the player run", "undamaged, it fails: archived none")),
            ("--only chooses no file", ready(), ["y.!"],
             ("the sweep", "--only ['y.!'] and --skip None leave no file")),
        ]
        for name, broken, only, said in cases:
            with self.subTest(name):
                # A run ready beside it is not swept either.
                run = self.sweep([ready(), broken], only)
                self.assertEqual(run.counts, {})
                self.assertEqual(len(run.unprepared), 1)
                self.assertEqual(run.unprepared[0][0], said[0])
                self.assertTrue(run.unprepared[0][1].startswith(said[1]), run.unprepared[0][1])
        run = self.sweep([ready()])
        self.assertEqual((run.unprepared, run.counts), ([], {("ready", "data/x.!"): [3, 0, 0]}))

    def test_said_last_with_a_failing_status(self):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            status = sweep.say_unprepared([("the player run", "the tester's run wrote none")])
        self.assertEqual(status, 1)
        self.assertEqual(out.getvalue().splitlines(), [
            "NOT PREPARED the player run: the tester's run wrote none",
            "the sweep ended unfinished: 1 not prepared, so not swept"])


if __name__ == "__main__":
    unittest.main()
