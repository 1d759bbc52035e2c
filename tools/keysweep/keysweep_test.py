"""The key sweep's own checks: the keys it finds in a script, the wrong
values it writes in their place, the cases it plans and its verdict on a
run. Run with: python3 -m unittest keysweep_test (in this folder)."""

import argparse
import collections
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from concurrent.futures import ThreadPoolExecutor
from unittest import mock

sys.dont_write_bytecode = True

import keysweep  # noqa: E402
import quiptext  # noqa: E402
import scenarios  # noqa: E402
from damagesweep_test import fake_program  # noqa: E402
import values  # noqa: E402

QUIPC = os.path.join(keysweep.ROOT, "build/sanitize/tools/quipc")

PAGE = """% A page
(
  home: (name: home: state: active:
         children: [(name: title: position: [160 400] text: "Hi") label
                    (name: go: up: (size: [1 2]) box onClick: { (x: 1 y: 2) fillRect })
                    pushButton]) page
)
"""


def found(text):
    keys, notes = quiptext.keys(text)
    return {k.path: k for k in keys}, notes


class Keys(unittest.TestCase):
    def test_paths_patterns_and_shapes(self):
        keys, notes = found(PAGE)
        self.assertEqual(notes, [])
        shapes = {path: (k.value.shape, k.pattern) for path, k in keys.items()}
        self.assertEqual(shapes["home"], ("made", "home"))
        self.assertEqual(shapes["home.state"], ("symbol", "home.state"))
        self.assertEqual(shapes["home.children[title].position"],
                         ("vector", "home.children[label].position"))
        self.assertEqual(shapes["home.children[title].text"],
                         ("string", "home.children[label].text"))
        # A value a word makes spans the word: the whole "(...) box".
        up = keys["home.children[go].up"]
        self.assertEqual(PAGE[up.value.start:up.value.end], "(size: [1 2]) box")
        self.assertEqual(shapes["home.children[go].onClick"][0], "proc")

    def test_keys_in_code_are_read_when_it_runs(self):
        keys, _ = found(PAGE)
        self.assertTrue(keys["home.children[go].onClick{}.x"].in_code)
        self.assertFalse(keys["home.children[go].onClick"].in_code)

    def test_definitions_named_and_consumed(self):
        # A list of names each followed by its definition; a dictionary a
        # word takes for good (defineShape); a class names its reader.
        keys, _ = found("[ a: (texture: t: size: [1 2]) b: (texture: u:) ]")
        self.assertEqual(sorted(keys), ["[a].size", "[a].texture", "[b].texture"])
        self.assertEqual(keys["[b].texture"].pattern, "[].texture")
        keys, _ = found("(name: band: color: [1 1 1 1]) defineShape\n(name: hex:) defineShape")
        self.assertIn("[band].color", keys)
        keys, _ = found("(kids: [(class: fog: start: 1) (class: grid: extents: 6)])")
        self.assertEqual(keys["kids[0].start"].pattern, "kids[class=fog].start")

    def test_text_forms(self):
        keys, _ = found("(a: 'two words' b: -0.5 c: ~\"shown\"&\"context\" d: -x e: \"q\\\"\")")
        self.assertEqual([keys[k].value.shape for k in "abcde"],
                         ["symbol", "number", "string", "made", "string"])

    def test_a_dictionary_that_does_not_pair_up_is_said(self):
        keys, notes = found("(a: 1 b:) (c: 2)")
        self.assertEqual(list(keys), ["[1].c"])
        self.assertEqual(len(notes), 1)
        with self.assertRaises(quiptext.ParseError):
            quiptext.keys("(a: \"open)\n")


class WrongValues(unittest.TestCase):
    def test_values_by_shape(self):
        labels = lambda shape, key="k": [w.label for w in values.for_shape(shape, key)]
        common = ["dictionary", "short array", "huge", "negative", "NaN", "infinite",
                  "unknown symbol"]
        self.assertEqual(labels("number"), ["string"] + common)
        self.assertEqual(labels("symbol")[-3:],
                         ["number for a name", "string for a symbol", "10 MiB name"])
        self.assertEqual(labels("vector")[-1], "too many values")
        self.assertNotIn("string", labels("string"))
        self.assertNotIn("dictionary", labels("dict"))
        taken = lambda shape, key: [w.label for w in values.for_shape(shape, key) if w.may_take]
        self.assertEqual(taken("number", "size"), ["huge", "negative"])
        self.assertEqual(taken("symbol", "name"), ["unknown symbol", "10 MiB name"])
        self.assertEqual(taken("symbol", "texture"), [])
        # A truth word's key reads every value but a name, which it says.
        truths = [w.label for w in values.for_shape("symbol", "border", truth=True)
                  if not w.may_take]
        self.assertEqual(truths, ["unknown symbol", "10 MiB name"])
        keys, _ = found("(border: true: centered: false: texture: truth:)")
        truth = [values.is_truth(keys[k].value) for k in ("border", "centered", "texture")]
        self.assertEqual(truth, [True, True, False])
        # A procedure is an array: a short one is code.
        self.assertEqual(taken("proc", "code"), ["short array"])
        # A list of indices is of any length; a position is not.
        self.assertEqual(taken("vector", "corners"), ["short array", "too many values"])
        self.assertEqual(taken("vector", "position"), [])

    def test_each_value_takes_the_place_of_the_old(self):
        text = "(size: [1 2 3] texture: solid: n: 4)"
        keys, _ = found(text)
        cases = [
            ("size", "short array", "[1 2]"),
            ("size", "too many values", None),
            ("texture", "string for a symbol", '"solid"'),
            ("texture", "10 MiB name", None),
            ("n", "short array", "[1]"),
        ]
        for key, label, expected in cases:
            with self.subTest(key=key, label=label):
                case = keysweep.Case(None, "x.!", keys[key], values.Wrong(label))
                after, _ = found(keysweep.written(case, text))
                value = after[key].value
                if expected:
                    self.assertEqual(keysweep.written(case, text)[value.start:value.end], expected)
                elif label == "too many values":
                    self.assertEqual(len(value.items), values.MANY)
                else:
                    self.assertEqual(len(value.text), values.NAME_BYTES)
                self.assertEqual(sorted(after), sorted(keys))

    @unittest.skipUnless(os.access(QUIPC, os.X_OK), "no quipc built")
    def test_the_language_reads_every_value(self):
        keys, _ = found("(k: solid:)")
        value = keys["k"].value
        labels = [w.label for w in values.for_shape("symbol") + values.for_shape("vector")
                  if w.label not in ("10 MiB name", "too many values")]
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "values.!")
            with open(path, "w") as f:
                f.write("[%s]\n" % " ".join(values.text(l, value, "") for l in labels))
            shown = subprocess.run([QUIPC, "show", path], capture_output=True, text=True)
        self.assertEqual(shown.returncode, 0, shown.stdout + shown.stderr)
        self.assertRegex(shown.stdout, r"1000000\d{24} -1000000 -?nan inf 'hostileUnknown' 5 "
                         r'"solid" ')


class Planning(unittest.TestCase):
    def test_each_place_takes_each_value_on_its_occurrences_in_turn(self):
        cases, _ = keysweep.plan(keysweep.ROOT, chosen=lambda r: r.endswith("billboards.!"))
        found = cases["data/config/billboards.!"]
        by_place = collections.defaultdict(list)
        for case in found:
            by_place[case.key.pattern].append(case)
        texture = by_place["[].texture"]
        self.assertEqual([c.wrong.label for c in texture],
                         [w.label for w in values.for_shape("symbol", "texture")])
        # Each value on another billboard.
        self.assertEqual(len({c.key.path for c in texture}), len(texture))

    def test_a_family_of_files_counts_as_one(self):
        cases, _ = keysweep.plan(keysweep.ROOT, chosen=lambda r: "fontGlyphs" in r)
        if not cases:
            self.skipTest("no generated fonts")
        places = collections.Counter((c.key.pattern, c.wrong.label)
                                     for found in cases.values() for c in found)
        self.assertEqual(set(places.values()), {1})
        self.assertGreater(len(cases), 1)

    def test_a_sample_is_drawn_with_its_seed_files_in_turn(self):
        cases, _ = keysweep.plan(keysweep.ROOT)
        first = keysweep.sample(cases, 12, 7)
        self.assertEqual([c.label() for c in first],
                         [c.label() for c in keysweep.sample(cases, 12, 7)])
        self.assertNotEqual([c.label() for c in first],
                            [c.label() for c in keysweep.sample(cases, 12, 8)])
        self.assertEqual(len({keysweep.family(c.relative) for c in first}), 12)


LOG = [
    "Sun (1 elapsed ticks): Loading database...",
    "Sun (2 elapsed ticks): loading source: data/config/billboards.!",
    "Sun (3 elapsed ticks): Loaded quip: data/config/billboards.!",
    "Sun (4 elapsed ticks): Finished load.",
]


def key_case(text, path, label, in_code=False):
    keys, _ = found(text)
    key = keys[path]
    key.in_code = in_code
    return keysweep.Case(None, "data/config/billboards.!", key, values.Wrong(label))


class Verdict(unittest.TestCase):
    def said(self, new_lines, case, wrong_text, at=2, stdout=()):
        lines = {"stderr.txt": LOG[:at] + new_lines + LOG[at:], "stdout.txt": list(stdout)}
        undamaged = {keysweep.normal(line) for line in LOG}
        return keysweep.said(lines, undamaged, case, wrong_text)

    def test_a_new_line_in_the_window_must_name_the_key(self):
        case = key_case("(a: (size: [1 2]))", "a.size", "string")
        cases = [
            ("names the key", ["billboards.! a: size: \"hostile\" is a string"], 2, True),
            ("in another case", ["a: Size is wrong"], 2, True),
            ("part of a longer name", ["a: sizes and sizeX"], 2, False),
            ("before the file's load", ["size: early"], 1, False),
            ("after the load ended", ["size: late"], 4, False),
            ("the undamaged run's own line",
             ["Sun (9 elapsed ticks): loading source: data/config/billboards.!"], 2, False),
        ]
        for name, new, at, named in cases:
            with self.subTest(name):
                self.assertEqual(bool(self.said(new, case, '"hostile"', at)), named)
        # Standard output carries no times: any of its new lines counts.
        self.assertTrue(self.said([], case, '"hostile"', stdout=["size: said on stdout"]))

    def test_code_is_heard_to_the_end_and_a_name_by_its_value(self):
        case = key_case("(a: (size: [1 2]))", "a.size", "string", in_code=True)
        self.assertTrue(self.said(["size: late"], case, '"x"', at=4))
        case = key_case("(a: (texture: t:))", "a.texture", "unknown symbol")
        self.assertTrue(self.said(["Texture hostileUnknown not found"], case,
                                  "hostileUnknown:"))
        long_name = "n" * 100 + ":"
        self.assertTrue(self.said(["no picture " + "n" * 70], case, long_name))

    def test_code_run_only_on_input_is_unreached(self):
        keys, _ = found(PAGE)
        self.assertTrue(keysweep.unreached(keys["home.children[go].onClick{}.x"]))
        self.assertFalse(keysweep.unreached(keys["home.children[go].onClick"]))
        self.assertFalse(keysweep.unreached(keys["home.children[title].position"]))

    def test_bytes_read_as_a_name_are_found(self):
        undamaged = {keysweep.normal(line) for line in LOG + ["Caf\u00e9 (1 elapsed ticks)"]}
        logs = {"stderr.txt": LOG + ["Caf\u00e9 (2 elapsed ticks)"]}
        self.assertIsNone(keysweep.garbage(logs, undamaged))
        logs["stdout.txt"] = ["Texture \U000f0c30\u6020 not found"]
        self.assertIn("Texture", keysweep.garbage(logs, undamaged))

    def test_failure_kinds(self):
        cases = [
            ("no end within 9 s; ended 0.1 s after SIGTERM", "hang"),
            ("==1==ERROR: AddressSanitizer: SEGV on unknown address", "signal"),
            ("AddressSanitizer:DEADLYSIGNAL", "signal"),
            ("exit status -11", "signal"),
            ("terminate called after throwing an instance of 'std::bad_alloc'", "signal"),
            ("==1==ERROR: AddressSanitizer: heap-buffer-overflow on address", "sanitizer"),
            ("x.h:3:5: runtime error: load of misaligned address", "sanitizer"),
            ("ASSERT: x.cpp(3) f(): a", "assertion"),
            ("exit status 2", "exit"),
        ]
        for reason, kind in cases:
            with self.subTest(reason):
                self.assertEqual(keysweep.kind_of(keysweep.runner.Result(reason)), kind)

    def test_the_stack_is_the_projects_own_frames(self):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "stderr.txt"), "w") as f:
                f.write("==1==ERROR: AddressSanitizer: SEGV\n"
                        "    #0 0x1 in wcslen (/lib/libasan.so.8+0x1)\n"
                        "    #1 0x2 in Symbol::toString() const ../../source/xstring/Symbol.h:9\n"
                        "    #2 0x3 in Billboard::read(Database*) ../../source/billboard/B.cpp:7\n"
                        "    #3 0x4 in main ../../game/tumblix/app/main.cpp:43\n"
                        "\n    #0 0x5 in other ../../source/x.cpp:1\n")
            self.assertEqual(keysweep.stack(folder), [
                "Symbol::toString() const source/xstring/Symbol.h:9",
                "Billboard::read(Database*) source/billboard/B.cpp:7",
                "main game/tumblix/app/main.cpp:43"])


class Runs(unittest.TestCase):
    """Cases run through a stand-in program that logs as the engine does,
    saying a wrong value when the file holds one."""

    def run_cases(self, body, labels, text="(a: (size: [1 2] n: 3))", path="a.size"):
        with tempfile.TemporaryDirectory() as scratch:
            base = os.path.join(scratch, "base")
            os.makedirs(os.path.join(base, "data"))
            with open(os.path.join(base, "data", "x.!"), "w") as f:
                f.write(text)
            fake_program(scratch, "echo 'T (1 elapsed ticks): loading source: data/x.!' "
                         ">> stderr.txt\n" + body +
                         "\necho 'T (2 elapsed ticks): Finished load.' >> stderr.txt")
            args = argparse.Namespace(build=scratch, timeout=5, keep=False, results=None)
            scenario = scenarios.Scenario("x", "program.sh", [], ["data/x.!"])
            scenario.base = base
            sweep = keysweep.KeySweep(args, scratch)
            sweep.undamaged(scenario)
            keys, _ = found(text)
            outcomes = {}
            for index, label in enumerate(labels):
                case = keysweep.Case(scenario, "data/x.!", keys[path], values.Wrong(
                    label, may_take=label == "huge"))
                outcomes[label] = sweep.one((index, case))[1]
            return outcomes

    def test_verdicts(self):
        # Says a string given to size; crashes on a dictionary; hangs on a
        # NaN; writes a long line for a short array; takes the rest.
        body = ("grep -q 'size: \"' data/x.! && echo 'x.!: size: not a vector' >> stderr.txt\n"
                "grep -q 'size: (' data/x.! && kill -SEGV $$\n"
                "grep -q 'size: 1000000000000000000000000000000000000000000000000000000000000'"
                " data/x.! && sleep 30\n"
                "grep -q 'size: \\[1\\]' data/x.! && head -c 70000 /dev/zero | tr '\\0' s "
                ">> stderr.txt\n"
                "true")
        self.assertEqual(
            self.run_cases(body, ["string", "dictionary", "NaN", "short array", "unknown symbol",
                                  "huge"]),
            {"string": "", "dictionary": "signal", "NaN": "hang", "short array": "long line",
             "unknown symbol": "silent", "huge": "taken"})

    def test_a_run_not_prepared_ends_the_sweep_before_its_cases(self):
        with tempfile.TemporaryDirectory() as scratch:
            root = os.path.join(scratch, "root")
            os.makedirs(os.path.join(root, "data"))
            with open(os.path.join(root, "data", "x.!"), "w") as f:
                f.write("(a: 1)")
            os.rename(fake_program(scratch, "exit 0"), os.path.join(scratch, "ends"))
            os.rename(fake_program(scratch, "exit 3"), os.path.join(scratch, "fails"))
            args = argparse.Namespace(build=scratch, timeout=5, keep=False, results=None,
                                      only=None, skip=None)
            key = found("(a: 1)")[0]["a"]
            cases = [
                ("its preparation fails", scenarios.Scenario(
                    "player", "ends", [], ["data/x.!"], prepare=lambda *_: "no profile"),
                 "no profile"),
                ("it fails undamaged", scenarios.Scenario("game", "fails", [], ["data/x.!"]),
                 "undamaged, it fails: exit status 3"),
            ]
            for name, broken, reason in cases:
                with self.subTest(name):
                    ready = scenarios.Scenario("ready", "ends", [], ["data/x.!"])
                    sweep = keysweep.KeySweep(args, scratch)
                    chosen = [keysweep.Case(s, "data/x.!", key, values.Wrong("string"))
                              for s in (ready, broken)]
                    with mock.patch.object(keysweep, "ROOT", root), \
                            ThreadPoolExecutor(max_workers=2) as pool:
                        sweep.run(pool, chosen)
                    self.assertEqual(dict(sweep.counts), {})
                    self.assertEqual(len(sweep.unprepared), 1)
                    self.assertEqual(sweep.unprepared[0][0], "the %s run" % broken.name)
                    self.assertTrue(sweep.unprepared[0][1].startswith(reason))
                    for entry in os.listdir(scratch):
                        if entry.startswith(("base-", "undamaged-")):
                            shutil.rmtree(os.path.join(scratch, entry))
            sweep = keysweep.KeySweep(args, scratch)
            with ThreadPoolExecutor(max_workers=2) as pool:
                sweep.run(pool, [])
            self.assertEqual(sweep.unprepared,
                             [("the sweep", "--only None and --skip None leave no case")])


if __name__ == "__main__":
    unittest.main()
