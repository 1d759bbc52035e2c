"""The sweep's own checks: the number literals it writes, the readers of the
saved files and the verdict on a run's saved files.
Run with: python3 -m unittest damagesweep_test (in this folder)."""

import os
import struct
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True

import damage  # noqa: E402
import savedfiles  # noqa: E402
import sweep  # noqa: E402

QUIPC = os.path.join(sweep.ROOT, "build/sanitize/tools/quipc")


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

    @unittest.skipUnless(os.access(QUIPC, os.X_OK), "no quipc built")
    def test_the_language_reads_them_as_named(self):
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


def snapshot_file(version=3, engine_time=0.5, pages=1, page_time=2.0):
    """A snapshot with no level in play and the "home" page shown."""
    data = struct.pack("<I", version) + b"\x01home\x00"
    data += struct.pack("<BfBBB", 4, engine_time, 2, 0, 0) + struct.pack("<B", pages)
    return data + b"\x01home\x00" + struct.pack("<BfffB", 2, page_time, 0, 0, 1)


class Snapshot(unittest.TestCase):
    def test_verdicts(self):
        cases = [
            ("readable", snapshot_file(), None),
            ("another version", snapshot_file(version=4), "another version"),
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


class SavedVerdict(unittest.TestCase):
    """check_saved on a folder as a run leaves it."""

    def run_case(self, files, damaged, target="user.bin", undamaged=None):
        with tempfile.TemporaryDirectory() as folder:
            for name, data in files.items():
                with open(os.path.join(folder, name), "wb") as f:
                    f.write(data)
            return sweep.check_saved(folder, target, damaged, {target: undamaged})

    def test_refused_file_must_be_kept(self):
        damaged = user_file()[:-3]
        self.assertIn("no copy kept", self.run_case({"user.bin": user_file()}, damaged))
        self.assertEqual(
            self.run_case({"user.bin": user_file(), "user.bin.damaged": damaged}, damaged), "")
        self.assertEqual(self.run_case({"user.bin": damaged}, damaged), "")

    def test_accepted_file_may_be_written(self):
        self.assertEqual(self.run_case({"user.bin": user_file()}, user_file(calibration=5)), "")

    def test_snapshot_naming_another_screen_is_refused(self):
        damaged = snapshot_file().replace(b"\x01home\x00", b"\x01hxme\x00", 1)
        written = snapshot_file(engine_time=3.0)
        self.assertIn("screen or page name",
                      self.run_case({"snapshot.bin": written}, damaged, "snapshot.bin",
                                    snapshot_file()))
        self.assertEqual(
            self.run_case({"snapshot.bin": written}, snapshot_file(page_time=1.0), "snapshot.bin",
                          snapshot_file()), "")

    def test_written_file_with_a_nan(self):
        written = user_file(location=(float("inf"), 0.0))
        self.assertIn("not finite", self.run_case({"user.bin": written}, user_file()))


if __name__ == "__main__":
    unittest.main()
