"""The damages done to one file of a case, each in place with a one-line
account: whole-file ones (emptied, a folder or a FIFO in its place), byte
ones (cut short, bits flipped, a float written over four bytes or over a
float field of a saved file, a count of records in a saved file set to
another, each clock, speed and angle of a snapshot set to values far past
what play makes), and, in a script, one number literal replaced by a number
the language reads as NaN, an infinity, a huge or a tiny value.
"""

import os
import struct

import savedfiles

WHOLE = ["empty", "folder", "fifo"]
# The whole-file damages that leave no file to read in the file's place.
NO_FILE = ("folder", "fifo")
BYTES = ["cut", "flip", "nan", "inf", "huge"]
# Into a float field that the file's reader reads.
FIELDS = ["field-nan", "field-inf", "field-huge"]
# The saved files' own shapes of damage: zeros over a run of bytes, the
# first four bytes changed (the version; the saved campaigns' count).
SAVED = ["zeros", "version"]

# The language's number literals are digits with at most one point; what no
# float holds comes from overflow: past 309 digits the reader's double is
# infinite, and an infinite value divided by the point's infinite power of
# ten is NaN.
NUMBERS = {
    "nan": "1" + "0" * 400 + "." + "0" * 400,
    "inf": "1" + "0" * 400,
    "-inf": "-1" + "0" * 400,
    "1e38": "1" + "0" * 38,
    "-1e38": "-1" + "0" * 38,
    "1e-38": "0." + "0" * 37 + "1",
    "1e-12": "0.000000000001",
    "65535": "65535",
    "999999": "999999",
    "5000 digits": "9" * 5000,
    "0": "0",
    "-1": "-1",
}
# The compiled value file beside a script (FILE.!.bin), damaged.
COMPILED = ["compiled-cut", "compiled-flip", "compiled-nan"]

FLOAT_VALUES = {"nan": float("nan"), "inf": float("inf"), "huge": 1.0e30}
# Values for a snapshot's clocks, speeds and angles that play never makes:
# the largest float, whose sum with a frame's step is itself or an infinity,
# and its negative; powers of two where a float's step grows past a frame's
# (2^20: an eighth of a second, 2^24: 2 s) or an int's range ends (2^31, and
# 2^32 with the next float above it, past an unsigned int's); a negative
# one; NaN. The values added last keep the order of the first cases.
TIMED_VALUES = {"largest": 3.4028235e38, "2^20": 2.0**20, "2^24": 2.0**24, "2^31": 2.0**31,
                "-1": -1.0, "2^32": 2.0**32, "next above 2^32": 4294967808.0,
                "-largest": -3.4028235e38, "nan": float("nan")}
# The first case, so that a sample takes it: values within their fields'
# ranges that the game takes and plays on, together in one snapshot (each
# must be taken: refusing one loses the game; a fault in play shows with
# them as with one): the trail's clock at 2^20 s and a fire's spoke angle at
# the largest float, taken modulo a turn. Each is a case of its own too.
TIMED_TOGETHER = (("trail.clock", "2^20"), ("fire.spokeAngle", "largest"))
# The cases the order below puts next: values just outside a role's range
# that a reader widening it would take, each a case where taking it fails:
# the trail's clock past 2^32 s (a reader taking clocks to 2^33 s), a fire's
# speed at 2^20 (one taking speeds to 1e9), the play time at -1 s (one
# taking clocks from -5 s); then those of TIMED_TOGETHER alone, and the
# other fields a level advances every frame at the largest float.
TIMED_FIRST = (("trail.clock", "next above 2^32"), ("fire.speed", "2^20"),
               ("level.playTime", "-1"), ("trail.clock", "2^20"), ("fire.spokeAngle", "largest"),
               ("level.playTime", "largest"), ("fire.speed", "largest"),
               ("fire.lastAngle", "largest"), ("ball.stateTime", "largest"))


def kinds_for(relative):
    """The damages other than the whole-file and number ones that suit the
    file."""
    name = os.path.basename(relative)
    if name in savedfiles.SAVED_FILES:
        return BYTES + FIELDS + SAVED
    if relative.endswith(".!"):
        return ["cut", "flip"] + COMPILED
    return BYTES


def count_kinds(name, data):
    """A saved file's count damages: ("count", name, offset, width, value)
    for each count of records its reader reads, set to 0, 1, one less, one
    more and the largest its width holds (those that differ from it)."""
    kinds = []
    for at, width, field, value in savedfiles.read(name, data).counts:
        largest = (1 << (8 * width)) - 1
        values = []
        for v in (0, 1, value - 1, value + 1, largest):
            if 0 <= v <= largest and v != value and v not in values:
                values.append(v)
        kinds += [("count", field, at, width, v) for v in values]
    return kinds


def timed_kinds(data):
    """A snapshot's timed damages: ("timed", name, offset, value) for the
    first field of each clock, speed and angle key and each value of
    TIMED_VALUES; first ("together", ((name, offset, value), ...)), the
    values of TIMED_TOGETHER in one snapshot (where it holds each field),
    then those of TIMED_FIRST, then the largest float at every other field,
    then the other values field by field."""
    fields = savedfiles.timed_fields(data)
    first = lambda pairs: [("timed", name, at, value) for key, value in pairs
                           for at, name, field, _ in fields if field == key]
    together = first(TIMED_TOGETHER)
    kinds = [("together", tuple(k[1:] for k in together))]
    if len(together) < len(TIMED_TOGETHER):
        kinds = []
    kinds += first(TIMED_FIRST)
    for value in TIMED_VALUES:
        kinds += [("timed", name, at, value) for at, name, _, _ in fields
                  if ("timed", name, at, value) not in kinds]
    return kinds


def timed_values(kind):
    """The (field, offset, value) each of a timed or together damage writes."""
    return kind[1] if kind[0] == "together" else (kind[1:], )


def number_kinds(text):
    """A script's number damages: ("number", key, value) for each key its
    numbers are written under and each value of NUMBERS."""
    keys = sorted(set(key for _, _, key in number_spans(text)))
    return [("number", key, value) for key in keys for value in NUMBERS]


def number_spans(text):
    """The (start, end, key) of each number literal in a script's text, key
    being the last name written as a key ("name:") before it; comments,
    strings, quoted symbols and texts shown to the player are skipped."""
    spans = []
    key = ""
    i, n = 0, len(text)
    ends = set(" \t\r\n{}[]()")
    while i < n:
        c = text[i]
        if c == "%":
            while i < n and text[i] != "\n":
                i += 1
        elif c in "\"'~":
            i = _skip_quoted(text, i)
        elif c.isdigit() or c == "." or (c == "-" and i + 1 < n and
                                         (text[i + 1].isdigit() or text[i + 1] == ".")):
            start = i
            while i < n and text[i] not in ends:
                i += 1
            spans.append((start, i, key))
        elif c in ends:
            i += 1
        else:
            # A name: it runs to a space or a bracket; digits in it are no
            # number.
            start = i
            while i < n and text[i] not in ends and text[i] not in "\"'~%":
                i += 1
            if text[i - 1] == ":":
                key = text[start:i - 1]
    return spans


def _skip_quoted(text, i):
    """The index after a quoted text (and a user text's "&" context)."""
    if text[i] == "~":
        i += 1
        if i >= len(text) or text[i] != '"':
            return i
    close = text[i]
    i += 1
    while i < len(text) and text[i] not in (close, "\n"):
        i += 2 if text[i] == "\\" else 1
    i += 1
    if i < len(text) and text[i] == "&" and i + 1 < len(text) and text[i + 1] == '"':
        return _skip_quoted(text, i + 1)
    return i


def _replace(path, data):
    if os.path.isdir(path) and not os.path.islink(path):
        os.rmdir(path)
    elif os.path.lexists(path):
        os.remove(path)
    with open(path, "wb") as f:
        f.write(data)


def damage(path, kind, rng, quipc=None):
    """Damages the file (or, for the compiled kinds, the value file compiled
    from it and placed beside it) in place; gives a one-line account, or
    None when the kind does not apply to this file."""
    if kind == "folder":
        os.remove(path)
        os.mkdir(path)
        return "a folder in its place"
    if kind == "fifo":
        os.remove(path)
        os.mkfifo(path)
        return "a FIFO in its place"
    if isinstance(kind, tuple) and kind[0] == "count":
        _, field, at, width, value = kind
        with open(path, "rb") as f:
            data = bytearray(f.read())
        old = int.from_bytes(data[at:at + width], "little")
        data[at:at + width] = value.to_bytes(width, "little")
        _replace(path, bytes(data))
        return "count %s at byte %d, %d set to %d" % (field, at, old, value)
    if isinstance(kind, tuple) and kind[0] in ("timed", "together"):
        with open(path, "rb") as f:
            data = bytearray(f.read())
        said = []
        for field, at, value in timed_values(kind):
            old = struct.unpack_from("<f", data, at)[0]
            data[at:at + 4] = struct.pack("<f", TIMED_VALUES[value])
            said.append("%s at byte %d, %g set to %s" % (field, at, old, value))
        _replace(path, bytes(data))
        return "; ".join(said)
    if isinstance(kind, tuple):
        what = _damage_number(path, kind[1], kind[2], rng)
        if what is not None:
            _replace(path, what[0])
            what = what[1]
        return what
    if kind.startswith("compiled-"):
        return _damage_compiled(path, kind[len("compiled-"):], rng, quipc)
    with open(path, "rb") as f:
        data = bytearray(f.read())
    if kind.startswith("field-"):
        fields = savedfiles.read(os.path.basename(path), bytes(data)).floats
        if not fields:
            return None
        at, name, _ = fields[rng.randrange(len(fields))]
        value = kind[len("field-"):]
        data[at:at + 4] = struct.pack("<f", FLOAT_VALUES[value])
        what = "%s in %s at byte %d" % (value, name, at)
    else:
        data, what = _damage_bytes(data, kind, rng)
    _replace(path, bytes(data))
    return what


def _damage_bytes(data, kind, rng):
    if kind == "empty":
        return bytearray(), "emptied"
    if kind == "cut":
        n = rng.randrange(len(data)) if data else 0
        return data[:n], "cut to %d bytes" % n
    if kind == "flip":
        count = rng.randint(1, 8)
        for _ in range(count):
            if data:
                data[rng.randrange(len(data))] ^= 1 << rng.randrange(8)
        return data, "%d bits flipped" % count
    if kind == "zeros":
        at = rng.randrange(max(1, len(data)))
        n = rng.randint(1, 64)
        data[at:at + n] = bytes(len(data[at:at + n]))
        return data, "zeros over bytes %d-%d" % (at, min(len(data), at + n) - 1)
    if kind == "version":
        value = rng.choice([0, 1, 2, 3, 4, 0xFFFFFFFF])
        data[0:4] = struct.pack("<I", value)
        return data, "first four bytes (version or count) %d" % value
    value = FLOAT_VALUES[kind]
    at = rng.randrange(max(1, len(data) - 3))
    data[at:at + 4] = struct.pack("<f", value)
    return data, "%s at byte %d" % (kind, at)


def _damage_number(path, key, name, rng):
    """One number written under the key (a token picked at random) replaced."""
    with open(path, "rb") as f:
        text = f.read().decode("utf-8", "replace")
    spans = [span for span in number_spans(text) if span[2] == key]
    if not spans:
        return None
    start, end, _ = rng.choice(spans)
    line = text.count("\n", 0, start) + 1
    damaged = text[:start] + NUMBERS[name] + text[end:]
    return damaged.encode("utf-8"), "line %d, %s %s as %s" % (line, key or "(no key)",
                                                            text[start:end], name)


def _damage_compiled(path, how, rng, quipc):
    """The script compiled by quipc to PATH.bin, newer than the source so
    that the program reads it, then damaged."""
    import subprocess
    compiled = path + ".bin"
    done = subprocess.run([quipc, "compile", path], stdin=subprocess.DEVNULL,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    if done.returncode != 0 or not os.path.isfile(compiled):
        return None
    with open(compiled, "rb") as f:
        data = bytearray(f.read())
    data, what = _damage_bytes(data, {"nan": "nan"}.get(how, how), rng)
    _replace(compiled, bytes(data))
    stat = os.stat(path)
    os.utime(compiled, (stat.st_atime, stat.st_mtime + 1))
    return "compiled value file beside it, " + what
