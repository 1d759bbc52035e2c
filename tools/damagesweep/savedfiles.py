"""The player's saved files as the game writes them (user.bin,
savedCampaigns.bin, snapshot.bin), read field by field.

Each reader gives a Parse: the offsets of the float fields with their
values (named by record and field: fire[0].speed; ROLES says which of a
snapshot's are clocks, speeds and angles), and, when the game's own reader would refuse the bytes for certain,
the reason. The layouts follow game/tumblix/scores/UserProfileFile.cpp,
GlobalData.cpp, LocalData.cpp, ScoreRank.cpp and the engine's snapshot
writers (TumblixSnapshot.cpp, EngineSnapshot.cpp, LevelState.cpp and the
records they call).
"""

import math
import re
import struct

# The float nearest pi, as the game compares with it.
PI = struct.unpack("<f", struct.pack("<f", 3.14159274))[0]


class Cut(Exception):
    """The bytes end inside a field."""


class Parse:
    def __init__(self):
        # (offset, name, value) of every float field read.
        self.floats = []
        # Why the game refuses the file, None when it reads it (or may).
        self.refused = None
        # The parse stopped early: what follows was not read.
        self.partial = False
        # The names a snapshot looks up: its screen's, its first page's.
        self.names = []
        # (offset, width, name, value) of every count of records read.
        self.counts = []
        # A snapshot's level state record: where it starts and ends.
        self.level_span = None
        # A snapshot's engine state (0 playing, 1 complete, 2 failed, 4 idle).
        self.engine_state = None
        # (start, end, name) of each field of a snapshot's level that a level
        # file holds too, which the game compares with the level files: the
        # texture names, the block grid's head, the count of floor areas and
        # the level word.
        self.outline = []

    def non_finite(self):
        return [(at, name) for at, name, value in self.floats if not math.isfinite(value)]


class Reader:
    def __init__(self, data, parse):
        self.data = data
        self.at = 0
        self.parse = parse

    def left(self):
        return len(self.data) - self.at

    def take(self, n):
        if self.left() < n:
            raise Cut()
        chunk = self.data[self.at:self.at + n]
        self.at += n
        return chunk

    def u8(self):
        return self.take(1)[0]

    def u16(self):
        return struct.unpack("<H", self.take(2))[0]

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def i32(self):
        return struct.unpack("<i", self.take(4))[0]

    def count(self, name, width):
        """A count of records, 1, 2 or 4 bytes wide."""
        at = self.at
        value = int.from_bytes(self.take(width), "little")
        self.parse.counts.append((at, width, name, value))
        return value

    def f32(self, name):
        at = self.at
        value = struct.unpack("<f", self.take(4))[0]
        self.parse.floats.append((at, name, value))
        return value

    def floats(self, name, n):
        return [self.f32(name) for _ in range(n)]

    def text(self):
        """A width byte, then 1- or 2-byte units up to a 0 unit (none for 0)."""
        width = self.u8()
        if width == 0:
            return ""
        if width > 2:
            raise ValueError("text width %d" % width)
        units = []
        while True:
            unit = self.u8() if width == 1 else self.u16()
            if unit == 0:
                return "".join(chr(u) for u in units)
            units.append(unit)


def globe(x, y):
    return abs(x) <= 180.0 and abs(y) <= 90.0


# --- user.bin and savedCampaigns.bin ---------------------------------------

USER_VERSION = 2
LOCAL_BYTES = 13
GLOBAL_BYTES = 37
SAVED_BYTES = GLOBAL_BYTES + 21


def _local(r, name):
    r.u32()
    x, y = r.floats(name + ".location", 2)
    r.u8()
    return globe(x, y)


def _global(r, name):
    r.i32()
    angle = r.f32(name + ".angle")
    blocking = r.floats(name + ".blockingLocation", 2)
    r.i32()
    r.i32()
    first = r.floats(name + ".firstLocation", 2)
    r.i32()
    r.u8()
    return 0.0 <= angle <= PI and globe(*blocking) and globe(*first)


def read_user(data):
    """user.bin; refused as UserProfile::readFrom refuses. A file of a newer
    version is 'newer' (kept as it is by the game, never written)."""
    parse = Parse()
    r = Reader(data, parse)
    if not data:
        parse.refused = "empty"
        return parse
    try:
        version = r.u32()
        if version == 0:
            parse.refused = "version 0"
            return parse
        if version > USER_VERSION:
            parse.refused = "newer"
            return parse
        in_range = True
        if data[r.at] > 2:
            parse.refused = "player id width out of range"
            return parse
        r.text()
        for _ in range(3):
            r.u16()
        for kind, size, read in (("local", LOCAL_BYTES, _local), ("global", GLOBAL_BYTES, _global)):
            count = r.count(kind + " records", 2)
            if count * size > r.left():
                parse.refused = "%s count past the end" % kind
                return parse
            for i in range(count):
                in_range = read(r, "%s[%d]" % (kind, i)) and in_range
        in_range = _local(r, "localCampaign") and in_range
        r.u16()
        in_range = _global(r, "globalCampaign") and in_range
        r.u8()
        location = r.floats("location", 2)
        r.u8()
        r.u16()
        r.u8()
        r.u8()
        angle = r.f32("calibrationAngle") if version > 1 else 0.0
    except Cut:
        parse.refused = "cut short"
        return parse
    if parse.non_finite():
        parse.refused = "a float not finite"
    elif not (in_range and globe(*location) and abs(angle) <= 180.0):
        parse.refused = "a value out of range"
    return parse


def read_saved(data):
    """savedCampaigns.bin; refused as UserProfile::readSavedCampaigns refuses."""
    parse = Parse()
    r = Reader(data, parse)
    try:
        count = r.count("saved campaigns", 4)
        if count * SAVED_BYTES > r.left():
            parse.refused = "count past the end"
            return parse
        for i in range(count):
            name = "saved[%d]" % i
            in_range = _global(r, name)
            r.u32()
            location = r.floats(name + ".location", 2)
            r.take(1 + 4 + 4)
            if parse.non_finite():
                parse.refused = "a float not finite"
                return parse
            if not (in_range and globe(*location)):
                parse.refused = "a value out of range"
                return parse
    except Cut:
        parse.refused = "cut short"
    return parse


# --- snapshot.bin -----------------------------------------------------------

# The game's files name the level in play by its index and stack their
# pages as they stood (5); it reads those of the versions before, which name
# no level (4) and list the pages by name (3), too.
SNAPSHOT_VERSIONS = (3, 4, 5)
SNAPSHOT_LEVEL_INDEX_VERSION = 5
LEVEL_COUNT = 70
ENGINE_IDLE = 4
ENGINE_NO_MODE = 2
LEVEL_NOT_BEGUN = 8
PAGE_RECORD_BYTES = 1 + 1 + 4 + 4 + 4 + 1


def _wall_set(r, name):
    corners = r.count(name + ".corners", 4)
    r.take(8 * corners)
    for _ in range(corners):
        r.floats(name + ".extraPoint", 3)
    for _ in range(r.count(name + ".edges", 4)):
        kind = r.u8()
        r.floats(name + ".edge.zone", 4)
        if kind in (0, 2):
            r.floats(name + ".edge.normalOrCentre", 2)
    for border in ("innerBorder", "outerBorder"):
        for _ in range(r.count(name + "." + border, 4)):
            r.floats(name + "." + border, 2)
            r.u16()


def _floor_area(r, name):
    _wall_set(r, name + ".outline")
    for i in range(r.count(name + ".walls", 2)):
        _wall_set(r, "%s.wall[%d]" % (name, i))
    r.take(8 * r.count(name + ".points", 4))
    r.take(4 * r.count(name + ".indices", 4))


def _block_grid(r):
    # Its size counts cells: damaged like a count of records.
    r.count("blockGrid.columns", 4)
    r.count("blockGrid.rows", 4)
    r.take(2 * 4 + 4)
    block = 0
    while True:
        code = r.u8()
        if code == 255:
            return
        r.take(4)
        flags = r.u8()
        if flags & 1:
            r.f32("block[%d].freezeDelay" % block)
        if flags & 8:
            r.u16()
        if flags & 16:
            r.u8()
            r.f32("block[%d].chargeAge" % block)
        block += 1


def _state(r, name):
    r.u8()
    r.f32(name + ".stateTime")


def _neutron(r, n):
    r.floats(n + ".position", 2)
    r.f32(n + ".age")
    r.floats(n + ".velocity", 2)
    r.take(1 + 2 + 1 + 1)


def _chomp(r, n):
    r.take(8)


def _tar_ball(r, n):
    r.u16()
    _state(r, n)
    r.take(8)
    r.floats(n + ".atom", 2 * r.count(n + ".atoms", 1))


def _gate(r, n):
    _state(r, n)
    r.floats(n + ".ends", 4)
    r.f32(n + ".phase")
    for i in range(4):
        r.f32("%s.duration%d" % (n, i))


def _secret(r, n):
    _state(r, n)
    r.take(1 + 4 * 8)


def _lava(r, n):
    r.floats(n + ".outline", 2 * r.count(n + ".outline", 4))
    r.take(2 * r.count(n + ".triangles", 2))
    r.floats(n + ".bounds", 4)


def _tube(r, n):
    _state(r, n)
    r.floats(n + ".path", 2 * r.count(n + ".path", 4))
    r.floats(n + ".bounds", 4)


def _fire(r, n):
    _state(r, n)
    r.floats(n + ".position", 2)
    r.f32(n + ".speed")
    r.f32(n + ".spokeLength")
    r.f32(n + ".phase")
    r.u8()
    r.f32(n + ".lastAngle")
    r.f32(n + ".spokeAngle")


def _money_bug(r, n):
    _state(r, n)
    r.floats(n + ".position", 2)
    r.floats(n + ".path", 2 * r.count(n + ".path", 2))
    r.floats(n + ".segmentLengths", r.count(n + ".segmentLengths", 2))
    r.f32(n + ".pathLength")
    r.u8()
    r.u16()
    r.f32(n + ".along")
    r.u8()
    r.f32(n + ".heading")


def _worm(r, n):
    _state(r, n)
    r.floats(n + ".base", 2)
    r.f32(n + ".angle")
    for _ in range(r.count(n + ".segments", 1)):
        r.floats(n + ".segment", 2)
        r.take(2)
    r.f32(n + ".dyingTime")


def _coin(r, n):
    _state(r, n)
    r.floats(n + ".position", 3)
    r.take(8)
    r.f32(n + ".speed")
    r.u8()
    r.floats(n + ".homeAndOffset", 4)


def _door(r, n):
    _state(r, n)
    r.floats(n + ".ends", 4)
    r.u8()


def _switch(r, n):
    _state(r, n)
    r.take(8 + 1)


def _explosion(r, n):
    r.floats(n + ".position", 2)
    r.f32(n + ".age")
    r.take(1 + 2 + 1)


def _lightning(r, n):
    r.floats(n + ".position", 2)
    r.f32(n + ".age")
    r.u8()
    # The source's and the target's cells: whole numbers.
    r.take(4 * 4)
    r.take(1 + 2 + 1 + 1)


def _score_drop(r, n):
    r.floats(n + ".position", 2)
    r.take(2 + 4 + 1)


# In the order Level::writeState writes its lists.
LEVEL_LISTS = [("neutron", _neutron), ("chomp", _chomp), ("tarBall", _tar_ball),
               ("gate", _gate), ("secret", _secret), ("lava", _lava), ("tube", _tube),
               ("fire", _fire), ("moneyBug", _money_bug), ("worm", _worm), ("coin", _coin),
               ("door", _door), ("switch", _switch), ("explosion", _explosion),
               ("blockLightning", _lightning), ("groupScoreDrop", _score_drop)]


def _level(r):
    if r.u8() > LEVEL_NOT_BEGUN:
        return "level state out of range"
    r.f32("level.stateTime")
    r.floats("ball.position", 3)
    r.take(2 + 1)
    r.f32("ball.stateTime")
    r.u8()
    r.f32("ball.controlTime")
    r.u8()
    r.f32("ball.powerTime")
    r.floats("ball.bombAnchor", 3)
    r.f32("ball.invulnerableTime")
    for i in range(r.count("sparks", 2)):
        r.floats("spark[%d].position" % i, 3)
        r.f32("spark[%d].age" % i)
        r.floats("spark[%d].direction" % i, 3)
        r.u8()
    r.f32("trail.clock")
    for i in range(r.count("trail.points", 2)):
        r.floats("trail.point[%d].position" % i, 2)
        r.f32("trail.point[%d].time" % i)
    r.floats("coinMeter.position", 2)
    _state(r, "coinMeter")
    r.f32("coinMeter.holdTime")
    r.u32()
    for name in ("background", "interior"):
        at = r.at
        r.text()
        r.parse.outline.append((at, r.at, name))
    r.parse.outline.append((r.at, r.at + 5 * 4, "blockGrid.head"))
    _block_grid(r)
    r.parse.outline.append((r.at, r.at + 2, "floorAreas"))
    for i in range(r.count("floorAreas", 2)):
        _floor_area(r, "floorArea[%d]" % i)
    for name, read in LEVEL_LISTS:
        for i in range(r.count(name + "s", 2)):
            read(r, "%s[%d]" % (name, i))
    r.take(2 + 2)
    r.f32("level.chargeTimer")
    r.take(1 + 1 + 2 + 1 + 2 + 2)
    r.f32("level.playTime")
    r.u32()
    r.floats("cameraMove.from", 3)
    r.floats("cameraMove.to", 3)
    r.f32("cameraMove.elapsed")
    r.f32("cameraMove.duration")
    r.take(2)
    r.f32("level.shake")
    r.floats("camera.position", 3)
    for g in range(r.count("effectGroups", 2)):
        r.text()
        for e in range(r.count("effects", 2)):
            n = "effectGroup[%d].effect[%d]" % (g, e)
            r.text()
            r.floats(n + ".location", 3)
            r.f32(n + ".age")
            mask = r.u8()
            for bit, count in ((1, 3), (2, 1), (4, 1), (16, 4), (32, 1)):
                if mask & bit:
                    r.floats("%s.field%d" % (n, bit), count)
    r.take(8 * r.count("level.pairs", 2))
    r.floats("level.ballStart", 2)
    r.parse.outline.append((r.at, r.at + 4, "levelWord"))
    r.u32()
    return None


PAGE_NAME = re.compile(rb"\x01([A-Za-z][A-Za-z0-9_]{1,63})\x00[\x00-\x03]")


def _pages(r, count):
    """The head of each page record (name, state, state time, the page's own
    position). Records hold their widgets' fields, whose layout depends on
    the page, so each later record is found by its name."""
    for i in range(count):
        if i:
            found = PAGE_NAME.search(r.data, r.at)
            if not found:
                r.parse.partial = True
                return
            r.at = found.start()
        name = r.text()
        if i == 0:
            r.parse.names.append(name)
        r.u8()
        r.f32("page %s.stateTime" % name)
        r.floats("page %s.position" % name, 2)
        r.u8()


def read_snapshot(data):
    """snapshot.bin. Refused is set only where the game's reader refuses for
    certain: the header, the engine's fields, and in the level a float that
    is not finite or bytes that end; the page records' widgets are not read."""
    parse = Parse()
    r = Reader(data, parse)
    try:
        if len(data) < 4:
            parse.refused = "shorter than its version"
            return parse
        version = r.u32()
        if version not in SNAPSHOT_VERSIONS:
            parse.refused = "another version"
            return parse
        if r.left() and data[r.at] > 2:
            parse.refused = "screen name width out of range"
            return parse
        parse.names.append(r.text())
        if r.left() < 8:
            parse.refused = "engine fields cut short"
            return parse
        state = parse.engine_state = r.u8()
        r.f32("engine.stateTime")
        mode = r.u8()
        r.u8()
        level = r.u8() != 0
        if state == 3 or state > ENGINE_IDLE or mode > ENGINE_NO_MODE:
            parse.refused = "engine state or mode out of range"
            return parse
        if parse.non_finite():
            parse.refused = "a float not finite"
            return parse
        if level and version >= SNAPSHOT_LEVEL_INDEX_VERSION:
            # The level's place in the list: which level file it was played
            # from, compared with the file at that place as the outline is.
            parse.outline.append((r.at, r.at + 2, "levelIndex"))
            if r.u16() >= LEVEL_COUNT:
                parse.refused = "level index out of range"
                return parse
        if level:
            start = r.at
            try:
                reason = _level(r)
            except (Cut, ValueError):
                parse.refused = "level state cut short or damaged"
                return parse
            if reason or parse.non_finite():
                parse.refused = reason or "a float not finite in the level"
                return parse
            parse.level_span = (start, r.at)
        count = r.count("pages", 1)
        if count * PAGE_RECORD_BYTES > r.left():
            parse.refused = "page count past the end"
            return parse
        _pages(r, count)
    except (Cut, ValueError):
        parse.partial = True
    return parse


# What each float field of the snapshot counts, by its key (field_key):
# the clocks (seconds), the speeds and the angles, which the game advances
# or turns by every frame. Positions, sizes and the effects' own values are
# none of these.
CLOCK, SPEED, ANGLE = "clock", "speed", "angle"
_OBJECTS = ("coinMeter", "tarBall", "gate", "secret", "tube", "fire", "moneyBug", "worm", "coin",
            "door", "switch")
ROLES = {
    "engine.stateTime": CLOCK, "page.stateTime": CLOCK,
    "level.stateTime": CLOCK, "level.chargeTimer": CLOCK, "level.playTime": CLOCK,
    "ball.stateTime": CLOCK, "ball.controlTime": CLOCK, "ball.powerTime": CLOCK,
    "ball.invulnerableTime": CLOCK, "spark.age": CLOCK, "trail.clock": CLOCK,
    "trail.point.time": CLOCK, "coinMeter.holdTime": CLOCK, "block.freezeDelay": CLOCK,
    "block.chargeAge": CLOCK, "neutron.age": CLOCK, "gate.phase": CLOCK,
    "gate.duration0": CLOCK, "gate.duration1": CLOCK, "gate.duration2": CLOCK,
    "gate.duration3": CLOCK, "worm.dyingTime": CLOCK, "explosion.age": CLOCK,
    "blockLightning.age": CLOCK, "cameraMove.elapsed": CLOCK, "cameraMove.duration": CLOCK,
    "effectGroup.effect.age": CLOCK,
    "neutron.velocity": SPEED, "fire.speed": SPEED, "coin.speed": SPEED,
    "fire.phase": ANGLE, "fire.lastAngle": ANGLE, "fire.spokeAngle": ANGLE,
    "worm.angle": ANGLE, "moneyBug.heading": ANGLE,
}
ROLES.update({kind + ".stateTime": CLOCK for kind in _OBJECTS})

# The range each role's value is taken in by a game that plays it as it
# can be played; the game must refuse one outside it, or not a number. A
# clock runs to 2^32 s, the longest a game is kept (a countdown may end a
# frame below 0); no speed in a level comes near 2^16; an angle is any
# finite value, taken modulo a turn.
CLOCK_MOST = 4294967296.0
FRAME = 1.0 / 30.0
SPEED_MOST = 65536.0
ROLE_RANGES = {
    CLOCK: (-FRAME, CLOCK_MOST, "a clock's -1/30 to 2^32 s"),
    SPEED: (-SPEED_MOST, SPEED_MOST, "a speed's -2^16 to 2^16"),
    ANGLE: (-math.inf, math.inf, "an angle's finite values"),
}

# The fields whose reader takes their role's whole range, as a game left
# open that long leaves them: the clocks that run as long as the game does
# (from 0, the clock reader's low end, to 2^32 s) and the angles (any
# finite value, taken modulo a turn). A case of one within it is a game the
# player must get back: refusing it loses the game. The others are held
# narrower by their readers (an age within its lifetime, a countdown within
# the longest it is set to, a speed within what level files allow). The
# trail's clock is held no earlier than its latest point (taken_range).
_TAKEN = {CLOCK: (0.0, CLOCK_MOST, "the 0 to 2^32 s a clock is taken in"),
          ANGLE: (-math.inf, math.inf, "the finite values an angle is taken in")}
TAKEN_WHOLE = {"engine.stateTime", "page.stateTime", "level.stateTime", "level.playTime",
               "ball.stateTime", "ball.controlTime", "trail.clock", "fire.phase",
               "fire.lastAngle", "fire.spokeAngle", "worm.angle", "moneyBug.heading"}
TAKEN_WHOLE |= {kind + ".stateTime" for kind in _OBJECTS}

# Each field as the game's saved-field readers name it, first in a refusal
# of it ("the ball's trail clock is 4.29497e+09 s, past ..."): a refusal of
# a field the sweep damaged must name it so. A page's field names the page.
GAME_NAMES = {
    "engine.stateTime": "the game's state time", "page.stateTime": "the page \"%s\"'s state time",
    "level.stateTime": "the level's state time", "level.chargeTimer": "the level's charge timer",
    "level.playTime": "the level's play time", "ball.stateTime": "the ball's state time",
    "ball.controlTime": "the ball's control time", "ball.powerTime": "the ball's power time",
    "ball.invulnerableTime": "the ball's grace time", "spark.age": "a spark's age",
    "trail.clock": "the ball's trail clock", "trail.point.time": "a point time of the ball's trail",
    "coinMeter.holdTime": "the coin meter's hold time",
    "block.freezeDelay": "a block's freeze delay", "block.chargeAge": "a block's charge age",
    "neutron.age": "a neutron's age", "neutron.velocity": "a neutron's velocity",
    "gate.phase": "a gate's phase", "worm.dyingTime": "a worm's dying time",
    "explosion.age": "an explosion's age", "blockLightning.age": "a block lightning's age",
    "cameraMove.elapsed": "the level's camera move time",
    "cameraMove.duration": "the level's camera move length",
    "effectGroup.effect.age": "a 3-D effect's age", "fire.speed": "a fire's speed",
    "coin.speed": "a coin's speed", "fire.phase": "a fire's phase",
    "fire.lastAngle": "a fire's last angle", "fire.spokeAngle": "a fire's spoke angle",
    "worm.angle": "a worm's angle", "moneyBug.heading": "a money bug's heading",
}
GAME_NAMES.update({"gate.duration%d" % i: "a gate's duration" for i in range(4)})
# An object's state time is named after the object its record is of.
GAME_OBJECTS = {"coinMeter": "the coin meter", "tarBall": "a tar ball", "gate": "a gate",
                "secret": "a secret", "tube": "a tube", "fire": "a fire",
                "moneyBug": "a money bug", "worm": "a worm", "coin": "a coin", "door": "a door",
                "switch": "a switch"}
GAME_NAMES.update({kind + ".stateTime": GAME_OBJECTS[kind] + "'s state time" for kind in _OBJECTS})

_INDEX = re.compile(r"\[\d+\]")
_PAGE = re.compile(r"^page [^.]*\.")
_PAGE_NAME = re.compile(r"^page ([^.]*)\.")


def field_key(name):
    """A float field's name without its record's index or its page's name:
    fire[2].speed is fire.speed, page pause.stateTime page.stateTime."""
    return _PAGE.sub("page.", _INDEX.sub("", name))


def game_name(name):
    """The float field as the game's readers name it (fire[0].speed: "a
    fire's speed"; page pause.stateTime: "the page "pause"'s state time"),
    or None for a field the sweep knows no name of."""
    found = GAME_NAMES.get(field_key(name))
    page = _PAGE_NAME.match(name)
    return found % page.group(1) if found and page else found


def taken_range(name, original):
    """(low, high, words) within which the game takes the field of the
    snapshot whose bytes were original, for a field whose reader takes its
    role's whole range (TAKEN_WHOLE), else None. The trail's clock is taken
    no earlier than the latest point time the trail holds."""
    if field_key(name) not in TAKEN_WHOLE:
        return None
    low, high, words = _TAKEN[role(name)]
    if field_key(name) == "trail.clock":
        times = [value for _, field, value in read_snapshot(original).floats
                 if field_key(field) == "trail.point.time"]
        if times:
            low = max(low, max(times))
            words = "the %g s (its latest point's) to 2^32 s a trail's clock is taken in" % low
    return low, high, words


def role(name):
    """CLOCK, SPEED or ANGLE for a float field of the snapshot, else None."""
    return ROLES.get(field_key(name))


def outside_role(name, value):
    """The range of the field's role that the value lies outside of (NaN
    lies outside every range, an infinity too), or None: within it, or a
    field of no role."""
    found = ROLE_RANGES.get(role(name))
    if found is None or (math.isfinite(value) and found[0] <= value <= found[1]):
        return None
    return found[2]


def changed_floats(name, original, damaged):
    """The (field, value) of each float field of the saved file that the
    damage wrote over, when it changed the bytes of float fields alone
    (the file's shape is then the original's); else []."""
    if original is None or damaged is None or len(original) != len(damaged):
        return []
    fields = read(name, original).floats
    changed = {at for at in range(len(original)) if original[at] != damaged[at]}
    inside = set()
    found = []
    for at, field, _ in fields:
        span = set(range(at, at + 4))
        if span & changed:
            inside |= span
            found.append((field, struct.unpack_from("<f", damaged, at)[0]))
    return found if changed <= inside else []


def timed_fields(data):
    """The (offset, name, key, role) of the first field of each key that
    holds a clock, a speed or an angle in a snapshot, in the file's order."""
    found = []
    keys = set()
    for at, name, _ in read_snapshot(data).floats:
        key = field_key(name)
        if key in ROLES and key not in keys:
            keys.add(key)
            found.append((at, name, key, ROLES[key]))
    return found


# The ball's trail keeps the points of its last second (its lifetime), one a
# frame: at most a second's frames at the fastest rate a frame can come
# (240 a second) and one more.
TRAIL_MOST = 241


def float_step(value):
    """The step between f32 values at the value's size; infinite for a
    value that is not finite."""
    if not math.isfinite(value) or abs(value) >= 3.4028235e38:
        return math.inf
    bits = struct.unpack("<I", struct.pack("<f", abs(value)))[0]
    low, high = (struct.unpack("<f", struct.pack("<I", b))[0] for b in (bits, bits + 1))
    return high - low


# Where the ball's state and its power lie from the start of the level's
# state: after the level's state and time, the ball's position and floor
# region; after the ball's state, its time, moving flag and control time.
BALL_STATE_AT = 1 + 4 + 12 + 2
BALL_POWER_AT = BALL_STATE_AT + 1 + 4 + 1 + 4


def trail(data):
    """The ball's trail in a snapshot's level: a dict of its clock, its
    point times, the ball's state, its time and its power, and the level's
    state and its time; or None when the snapshot holds none."""
    parse = read_snapshot(data)
    if not parse.level_span:
        return None
    start = parse.level_span[0]
    found = {"times": [], "level_state": data[start], "ball_state": data[start + BALL_STATE_AT],
             "power": data[start + BALL_POWER_AT]}
    keys = {"trail.clock": "clock", "ball.stateTime": "ball_time", "level.stateTime": "level_time"}
    for _, name, value in parse.floats:
        if field_key(name) == "trail.point.time":
            found["times"].append(value)
        elif name in keys:
            found[keys[name]] = value
    return found


def trail_stalled(data):
    """Why a snapshot's ball trail shows a clock that stood still, or None:
    more points than a second of frames, which a trail whose points expire
    never holds. (Points at one time prove nothing: a clock far from 0 is
    written as a float coarser than a frame.)"""
    times = [value for _, name, value in read_snapshot(data).floats
             if field_key(name) == "trail.point.time"]
    if len(times) > TRAIL_MOST:
        return ("a trail of %d points, more than a second of frames (%d): its points never "
                "expire" % (len(times), TRAIL_MOST))
    return None


def outline_damaged(original, damaged):
    """The names of the fields of the level's outline (Parse.outline) the
    damage wrote over, when it wrote over nothing else of a snapshot the
    game wrote (and left its length); else None."""
    if damaged is None or len(damaged) != len(original):
        return None
    spans = read_snapshot(original).outline
    changed = [at for at in range(len(original)) if original[at] != damaged[at]]
    if not changed:
        return None
    names = []
    for at in changed:
        inside = [name for start, end, name in spans if start <= at < end]
        if not inside:
            return None
        if inside[0] not in names:
            names.append(inside[0])
    return names


def read(name, data):
    """The parse of the saved file of that name (user.bin, savedCampaigns.bin
    or snapshot.bin)."""
    return {"user.bin": read_user, "savedCampaigns.bin": read_saved,
            "snapshot.bin": read_snapshot}[name](data)


SAVED_FILES = ("user.bin", "savedCampaigns.bin", "snapshot.bin")


def level_count(data):
    """The number of level records in a readable user.bin: the game's level
    count."""
    r = Reader(data, Parse())
    r.u32()
    r.text()
    r.take(6)
    return r.u16()


_USER_PACKING = {"currentLevel": "<H", "levelsUnlocked": "<H", "campaignScore": "<I",
                 "campaignInProgress": "<B", "campaignLevel": "<H"}


def _user_offsets(data):
    """Where the fields of write_user_fields lie in a readable user.bin."""
    r = Reader(data, Parse())
    r.u32()
    r.text()
    at = {"currentLevel": r.at, "levelsUnlocked": r.at + 2}
    r.take(6)
    for size in (LOCAL_BYTES, GLOBAL_BYTES):
        count = r.u16()
        r.take(count * size)
    at["campaignScore"] = r.at
    r.take(LOCAL_BYTES + 2 + GLOBAL_BYTES + 1 + 8)
    at["campaignInProgress"] = r.at
    at["campaignLevel"] = r.at + 1
    r.take(3)
    return at


def user_fields(data):
    """The fields write_user_fields writes, as a readable user.bin holds them."""
    at = _user_offsets(data)
    return {name: struct.unpack_from(packing, data, at[name])[0]
            for name, packing in _USER_PACKING.items()}


def write_user_fields(data, **fields):
    """A copy of a readable user.bin with some fields replaced: currentLevel,
    levelsUnlocked, campaignScore, campaignInProgress, campaignLevel."""
    at = _user_offsets(data)
    out = bytearray(data)
    for name, value in fields.items():
        packed = struct.pack(_USER_PACKING[name], value)
        out[at[name]:at[name] + len(packed)] = packed
    return bytes(out)


def saved_campaign(score, longitude, latitude, year, month, day, hour, minute):
    """One record of savedCampaigns.bin with no answer from the server."""
    answer = struct.pack("<ifffiiffi", 0, PI, 0, 0, 0, 0, 0, 0, 0) + b"\x00"
    return answer + struct.pack("<IffBIBBBB", score, longitude, latitude, 1, year, month, day,
                                hour, minute)
