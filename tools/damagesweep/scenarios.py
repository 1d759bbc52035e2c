"""The runs a case can be: which program, with which switches, from which
prepared folder, and the files each one reads.

- game: the game from a fresh folder, its tester playing through the intro,
  the menus and the first level (every asset the game loads);
- level: the game playing one level at once (the level files);
- player: the game resuming a saved game on the campaign scores page of the
  last level, where its tester presses Next: the campaign is archived
  (savedCampaigns.bin read and written), the profile and the snapshot read
  at start and written at the end;
- play: the game resuming a level in play (its snapshot written by a run
  of that level alone), under an X server of its own: the resumed game
  starts paused and no tester presses the pause card's Continue, so the
  sweep clicks it (underx.py), lets the tester play and quits the game
  (SIGTERM), which writes the snapshot back; a game that shows no card is
  quit too;
- world: the engine's program showing the demo world through the scene page
  (the world author's files);
- pages: the engine's program running each example page script (a script
  may run for ever; the program must then still end on SIGTERM).
"""

import glob
import os
import shutil
import struct
import time

import runner
import savedfiles
import underx

TUMBLIX = "game/tumblix/app/tumblix"
CORVANE = "source/app/corvane"
RUN_LOGS = ("stderr.txt", "stdout.txt", "beta.txt", "console.txt")
# The tester's lines: Next pressed on the campaign scores (a resumed player
# run does so within its frames, a fresh start never), a level given up.
RESUMED = "Tester pressing next button on page campaignScores"
SKIPPED = "Tester skipping level"
# The index of the game's last level.
LAST_LEVEL = 69
# The game's reasons for not resuming the player's saved game: the
# snapshot's, and a profile or saved campaigns it did not take.
PLAYER_REASONS = runner.REASONS + ("Failed to deserialize user data", "User profile not read",
                                   "Saved campaigns not read")


class Scenario:
    def __init__(self, name, program, arguments, files, prepare=None, expect=None,
                 endless=False, watch=None, resumed=None):
        self.name = name
        self.program = program
        self.arguments = arguments
        # Relative to the working folder; globs allowed.
        self.files = files
        # Makes the base's saved state after the data is copied.
        self.prepare = prepare
        # Given the folder of the undamaged run: why it did not do what
        # the scenario needs, or None.
        self.expect = expect
        # A script may never end (the language allows it): a run past the
        # limit passes when SIGTERM ends it cleanly within the grace.
        self.endless = endless
        # Given the display and the case's folder, the watcher of a run
        # that goes under an X server of its own; None for a run without.
        self.watch = watch
        # Given the case's folder and the game's log, whether the run
        # resumed the saved game: a snapshot left there must be that or
        # refused. None where the watcher's account says it (a play run).
        self.resumed = resumed
        self.base = None
        # Whether the undamaged run ended by itself (known once it ran).
        self.ends_undamaged = True


def _player_state(base, build, timeout):
    """The saved game of a campaign on the scores page of its last level.
    The game resumes a snapshot only with the profile it was played with
    (its level, its campaign), and the tester does not win the last level,
    so the game writes the parts: the tester plays the first level of a
    campaign from a fresh start and the run is ended (SIGTERM, a quit) once
    it shows the campaign scores; a run of the last level alone (--level)
    then writes that level's state. The snapshot is the first with the last
    level's state in place of its level's (in the first's level state and
    time), its page's clock set just short of the tester's Next; the profile
    is moved to the last level with the campaign going on there; three
    finished campaigns are written."""
    program = os.path.join(build, TUMBLIX)
    user_path = os.path.join(base, "user.bin")
    snapshot_path = os.path.join(base, "snapshot.bin")
    log = os.path.join(base, "stderr.txt")
    skipped = []

    def watch(process):
        deadline = time.monotonic() + timeout
        while process.poll() is None and time.monotonic() < deadline:
            time.sleep(0.5)
            try:
                with open(log, encoding="utf-8", errors="replace") as f:
                    said = f.read()
            except OSError:
                continue
            if SKIPPED in said:
                skipped.append(True)
            if SKIPPED in said or "on page campaignScores" in said:
                process.terminate()
                return

    result = runner.run(program, ["--tester", "--frames", "100000"], base, timeout + 30, watch)
    if skipped:
        return "the tester failed the first level four times in a row and skipped it"
    if not result.ok:
        return "the tester's run to the campaign scores fails: %s" % result.reason
    if not os.path.isfile(snapshot_path) or not os.path.isfile(user_path):
        return "the tester's run wrote no snapshot or profile (%s)" % runner.said_why(
            runner.game_log(base), PLAYER_REASONS)
    with open(snapshot_path, "rb") as f:
        played = f.read()
    parse = savedfiles.read_snapshot(played)
    clock = [at for at, name, _ in parse.floats if name == "page campaignScores.stateTime"]
    if parse.refused or not parse.level_span or not clock:
        return "the tester's run ended off the campaign scores of a level (%s)" % (
            parse.refused or "no level state or no campaign scores page")
    _remove_logs(base)

    last_level = ["--level", str(LAST_LEVEL), "--frames", "30"]
    result = runner.run(program, last_level, base, timeout)
    if not result.ok:
        return "the run of the last level alone fails: %s" % result.reason
    with open(snapshot_path, "rb") as f:
        alone = f.read()
    parse = savedfiles.read_snapshot(alone)
    if parse.refused or not parse.level_span:
        return "the run of the last level alone wrote no level state (%s; %s)" % (
            parse.refused or "none", runner.said_why(runner.game_log(base), PLAYER_REASONS))
    start, end = parse.level_span
    level = bytearray(alone[start:end])
    start, end = savedfiles.read_snapshot(played).level_span
    # The level's own state byte and time: complete, as the campaign scores
    # show it.
    level[:5] = played[start:start + 5]
    snapshot = bytearray(played[:start] + level + played[end:])
    at = clock[0] - (end - start) + len(level)
    snapshot[at:at + 4] = struct.pack("<f", 11.5)
    with open(snapshot_path, "wb") as f:
        f.write(snapshot)

    with open(user_path, "rb") as f:
        user = f.read()
    parse = savedfiles.read_user(user)
    if parse.refused:
        return "the game wrote a profile the sweep refuses (%s)" % parse.refused
    if savedfiles.level_count(user) != LAST_LEVEL + 1:
        return "the game's profile counts %d levels, not %d" % (savedfiles.level_count(user),
                                                                  LAST_LEVEL + 1)
    user = savedfiles.write_user_fields(user, currentLevel=LAST_LEVEL,
                                        levelsUnlocked=LAST_LEVEL + 1, campaignScore=12345,
                                        campaignInProgress=1, campaignLevel=LAST_LEVEL)
    with open(user_path, "wb") as f:
        f.write(user)
    records = [savedfiles.saved_campaign(9000 + i, -122.3 + i, 47.6, 2024, i, 10 + i, 12, 30)
               for i in range(3)]
    with open(os.path.join(base, "savedCampaigns.bin"), "wb") as f:
        f.write(struct.pack("<I", len(records)) + b"".join(records))
    return None


def _archived(folder):
    """The undamaged player run resumes the saved game and archives the
    campaign: four records."""
    log = runner.game_log(folder)
    if RESUMED not in log:
        return ("the undamaged player run did not resume the saved game (no Next pressed on "
                "the campaign scores; %s)" % runner.said_why(log, PLAYER_REASONS))
    path = os.path.join(folder, "savedCampaigns.bin")
    data = open(path, "rb").read() if os.path.isfile(path) else b""
    count = struct.unpack("<I", data[:4])[0] if len(data) >= 4 else 0
    if count != 4:
        return ("the undamaged player run archived no campaign (%d saved campaigns); "
                "savedCampaigns.bin would not be written" % count)
    return None


def _resumed_saved_game(folder, log):
    """The player run resumed the saved game on the campaign scores (the
    game does not say that it took a snapshot): the tester pressed Next
    there, or the game wrote the snapshot back still showing them. A fresh
    start shows them only after a level played through."""
    if RESUMED in log:
        return True
    data = b""
    if os.path.isfile(os.path.join(folder, "snapshot.bin")):
        with open(os.path.join(folder, "snapshot.bin"), "rb") as f:
            data = f.read()
    return any(name == "page campaignScores.stateTime"
               for _, name, _ in savedfiles.read_snapshot(data).floats)


# The level the play run resumes: one with a fire, tubes and coins, and
# the frames its run alone plays before its snapshot: past the
# ball's introduction (3 s), into play.
PLAY_LEVEL = 17
PLAY_FRAMES = 200
# The level's state, playing (the level's own state byte).
LEVEL_PLAYING = 2
# The game's line once it is loaded, after which it reads the snapshot; it
# says when it refuses one, never that it took one: the pause card over the
# level says so.
FINISHED = "Finished load."
REFUSED = "Snapshot refused: "
# A play run ends when the sweep quits the game (SIGTERM, as a player's
# quit, which writes the snapshot back): no frame limit ends it first, so
# that however slow the machine, the game still runs when the sweep clicks
# the pause card. The limit is a backstop alone, past what any run plays.
PLAY_RUN_FRAMES = 100000
# Seconds a run that resumed no level goes on; bounds on the waits for the
# game's start, for its pause card and for the card to go after a click
# (clicked up to CLICKS times: a card that stays through them all is a card
# never passed), and how long the card must stay gone, the game running,
# for the card to count as passed.
UNRESUMED_SECONDS = 6
START_BOUND = 240
CARD_BOUND = 120
CLICK_BOUND = 2
CLICKS = 15
GONE_FOR = 1.0
# Seconds the sweep lets the tester play once the card went, before it
# quits the game: a round. What was played is read from the snapshots, not
# from this: a round that played too little for the trail to be judged is
# followed by another on the snapshot it wrote, up to PLAY_ROUNDS.
PLAY_SECONDS = 8
PLAY_ROUNDS = 3
# The sweep's account of a play run, in the case's folder.
PLAY_NOTES = "sweep-play.txt"
CARD_SHOWN = "the pause card shows: the level resumed"
UNPAUSED = "Continue clicked; the pause card went; played on"
STUCK = "the pause card stays after Continue"
ENDED_ON_CARD = "the game ended on the pause card"
QUIT = "quit in play"
# The longest step by which a frame moves the game's clocks (a slower frame
# moves them by no more): a clock that moved by t seconds in play moved over
# at least t / FRAME_STEP frames.
FRAME_STEP = 1.0 / 30.0
# The clocks that move at every frame in play and stand still on the pause
# card: the engine's and the trail's at each one, the level's and the
# ball's since their state began, the play time in play alone.
PLAY_CLOCKS = ("engine.stateTime", "trail.clock", "level.stateTime", "ball.stateTime",
               "level.playTime")
# A clock counts frames only below this: a float there adds a frame's step
# within a ten-thousandth of it, so a run's frames add up to a small part of
# one; a value damaged past it may move by less or not at all.
CLOCK_COUNTS_BELOW = 128.0
# The ball's trail keeps the points of its last second, and a lost ball
# clears it. It is judged once the ball has played, in the run, past that
# second and a few frames since its last clear (its state began no sooner;
# a point is added at every frame of it): a trail whose points never expire
# then holds one older than its second, which one whose points expire never
# does.
TRAIL_LIFETIME = 1.0
TRAIL_JUDGED_AFTER = TRAIL_LIFETIME + 4 * FRAME_STEP
# A level comes into play (its state LEVEL_PLAYING) through the ball's
# introduction: the new ball waits and appears for this long from the clear.
BALL_INTRO = 3.0


def _play_state(base, build, timeout):
    """A snapshot of a level in play: the level run alone (--level) for
    some frames and ended there, which writes it with its profile."""
    lacking = underx.missing()
    if lacking:
        return "its runs go under an X server of their own: " + lacking
    program = os.path.join(build, TUMBLIX)
    arguments = ["--level", str(PLAY_LEVEL), "--frames", str(PLAY_FRAMES)]
    result = runner.run(program, arguments, base, timeout)
    if not result.ok:
        return "the run of level %d alone fails: %s" % (PLAY_LEVEL, result.reason)
    reason = _level_in_play(base)
    if reason:
        return "the run of level %d alone %s (%s)" % (PLAY_LEVEL, reason,
                                                      runner.said_why(runner.game_log(base)))
    return None


def _level_in_play(base):
    """Why the base's snapshot is not one of a level in play with a fire, or
    None."""
    path = os.path.join(base, "snapshot.bin")
    if not os.path.isfile(path) or not os.path.isfile(os.path.join(base, "user.bin")):
        return "wrote no snapshot or profile"
    with open(path, "rb") as f:
        data = f.read()
    parse = savedfiles.read_snapshot(data)
    if parse.refused or not parse.level_span:
        return "wrote no level state (%s)" % (parse.refused or "none")
    if data[parse.level_span[0]] != LEVEL_PLAYING:
        return "ended with its level in state %d, not in play" % data[parse.level_span[0]]
    counts = {name: value for _, _, name, value in parse.counts}
    if not counts.get("fires"):
        return "has no fire"
    return None


def _note(folder, line):
    with open(os.path.join(folder, PLAY_NOTES), "a") as f:
        f.write(line + "\n")


def _wait(process, seconds, done=lambda: False, step=0.25):
    """Waits while the process runs, up to the seconds or until done();
    whether done() came."""
    deadline = time.monotonic() + seconds
    while process.poll() is None and time.monotonic() < deadline:
        if done():
            return True
        time.sleep(step)
    return done()


def play_watch(display, folder):
    """The watcher of a play run: once the game is loaded, it clicks the
    pause card's Continue when the card shows (the snapshot taken) until the
    card goes, and lets the tester play for PLAY_SECONDS, then quits the
    game (SIGTERM, as a player's quit), which writes the snapshot back. A
    game that refused the snapshot, or shows no card, is quit after
    UNRESUMED_SECONDS, and so is one whose card stays. A card counts as gone
    only while the game runs on without it: a game that ends while the card
    shows (its window closing takes the card off the screen too) ended on
    it. Its account goes to the case's PLAY_NOTES."""

    def watch(process):
        said = lambda: runner.game_log(folder)
        if not _wait(process, START_BOUND, lambda: FINISHED in said()):
            _note(folder, "the game did not finish loading")
            return
        card = lambda: REFUSED in said() or underx.pause_card_shown(display)
        if not _wait(process, CARD_BOUND, card) or REFUSED in said():
            _wait(process, UNRESUMED_SECONDS)
            _note(folder, "no pause card; quit")
            process.terminate()
            return
        _note(folder, CARD_SHOWN)
        went = _click_continue(process, display)
        if process.poll() is not None:
            _note(folder, ENDED_ON_CARD)
            return
        if not went:
            _note(folder, STUCK)
            process.terminate()
            return
        _note(folder, UNPAUSED)
        _wait(process, PLAY_SECONDS)
        if process.poll() is not None:
            _note(folder, "the game ended by itself in play")
            return
        _note(folder, QUIT)
        process.terminate()

    return watch


def _click_continue(process, display):
    """Clicks the pause card's Continue until the card goes; whether it
    went, the game running on without it for GONE_FOR seconds. A click the
    card was not ready for (still bouncing in) is lost."""
    for _ in range(CLICKS):
        underx.click(display, underx.CONTINUE)
        gone = lambda: not underx.pause_card_shown(display)
        if _wait(process, CLICK_BOUND, gone, 0.05) and process.poll() is None:
            # The screen of a game that is closing shows no card either.
            _wait(process, GONE_FOR, lambda: not gone(), 0.05)
            if process.poll() is None and gone():
                return True
        if process.poll() is not None:
            return False
    return False


def _round_log(folder, name):
    with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
        return f.read()


def _played(folder, base):
    """The undamaged play run resumes the level, passes the pause card,
    plays on and writes the snapshot back with more play time."""
    notes = play_notes(folder)
    if CARD_SHOWN not in notes:
        return "the undamaged play run did not resume the level (%s; %s)" % (
            notes.strip() or "no account", runner.said_why(runner.game_log(folder)))
    if UNPAUSED not in notes:
        return "the undamaged play run did not pass the pause card (%s)" % (
            notes.strip() or "no account")
    with open(os.path.join(folder, "snapshot.bin"), "rb") as f:
        parse = savedfiles.read_snapshot(f.read())
    times = _play_time(parse)
    with open(os.path.join(base, "snapshot.bin"), "rb") as f:
        before = _play_time(savedfiles.read_snapshot(f.read()))
    # A ball lost for good makes the tester replay the level, whose play
    # time starts again: a later round then writes less than was read.
    replayed = any("Level begin:" in _round_log(folder, name)
                   for name in os.listdir(folder) if name.startswith("stderr.txt"))
    played_on = times and before and (times[0] > before[0] or (replayed and times[0] > 0))
    if parse.refused or not played_on:
        return "the undamaged play run wrote no level played on (%s; %s)" % (
            parse.refused or "play time %s, %s before" % (times[:1], before[:1]),
            runner.said_why(runner.game_log(folder)))
    return None


def frames_in_play(read, wrote, log):
    """At least the frames the game played in play between the snapshot it
    read and the one it wrote: a clock of PLAY_CLOCKS below
    CLOCK_COUNTS_BELOW in both, not gone back, moved by its move over
    FRAME_STEP frames or more (the largest count of them is taken), and no
    more than the frames the game's log counts from its load. 0 when
    neither tells."""
    before = _clocks(read)
    after = _clocks(wrote)
    counted = 0
    for name in PLAY_CLOCKS:
        b, a = before.get(name), after.get(name)
        # False for a NaN too.
        if b is not None and a is not None and 0.0 <= b <= a < CLOCK_COUNTS_BELOW:
            counted = max(counted, int((a - b) / FRAME_STEP + 0.25))
    return min(counted, runner.frames_logged(log) or 0)


def _clocks(data):
    parse = savedfiles.read_snapshot(data or b"")
    return {name: value for _, name, value in parse.floats if name in PLAY_CLOCKS}


def time_in_play(read, wrote, log):
    """At least the seconds the ball played in play between the snapshot
    read and the one written: the move of its trail's clock, which its
    every frame advances, or else of the level's play time; each from a
    value not damaged out of a clock's range, less the float steps of
    both ends; no more than a frame's step over the frames the game's log
    counts. 0 when neither tells."""
    before = _clocks(read)
    after = _clocks(wrote)
    moved = 0.0
    for name in ("trail.clock", "level.playTime"):
        b, a = before.get(name), after.get(name)
        if b is not None and a is not None and 0.0 <= b <= a <= savedfiles.CLOCK_MOST:
            moved = max(moved, a - b - 2 * savedfiles.float_step(a))
    return min(moved, (runner.frames_logged(log) or 0) * FRAME_STEP)


def judge_trail(read, wrote, log):
    """The ball's trail in the snapshot written after play: (why it shows
    points that never expire, or None; why it cannot be judged yet, or
    None). A point older than the trail's second (and a frame, and the
    float steps of the clock) is one that never expired; it can be there
    only once the trail moved in play. The trail is judged once the ball
    played past TRAIL_JUDGED_AFTER in the run and since its trail's last
    clear, with points kept: then a trail whose points never expire holds
    one older than its second, whatever the machine's speed. The clear (a
    new ball waiting) came no later than the ball's state began, and a level
    in play came to it through the ball's introduction, BALL_INTRO seconds
    from the clear; a point is added at every frame since."""
    trail = savedfiles.trail(wrote)
    before = savedfiles.trail(read or b"")
    if trail is None:
        return None, "the snapshot written holds no ball's trail"
    clock, times = trail["clock"], trail["times"]
    slack = 2 * savedfiles.float_step(clock)
    played = time_in_play(read, wrote, log)
    # Points read past the second go at the first frame that moves the clock.
    moved = clock > before["clock"] if before else played > 0
    if times and moved:
        oldest = clock - min(times)
        if oldest > TRAIL_LIFETIME + FRAME_STEP + slack:
            return ("a ball's trail holding a point %.2f s old (of %d points; its clock %g s), "
                    "past its %g s: its points never expire" %
                    (oldest, len(times), clock, TRAIL_LIFETIME)), None
    cleared = trail["ball_time"]
    if trail["level_state"] == LEVEL_PLAYING:
        cleared = max(cleared, trail["level_time"] + BALL_INTRO)
    since = min(cleared, played)
    if not times or not since >= TRAIL_JUDGED_AFTER + slack:
        return None, ("the ball played %.2f s in the run and since its trail's last clear, %.2f "
                      "s needed (its state began %.2f s before the end, the level's %.2f s, in "
                      "state %d; %.2f s played; %d points)" %
                      (since, TRAIL_JUDGED_AFTER + slack, trail["ball_time"], trail["level_time"],
                       trail["level_state"], played, len(times)))
    return None, None


def on_pause_card(data):
    """Whether the snapshot shows the pause card."""
    return any(name == "page pause.stateTime"
               for _, name, _ in savedfiles.read_snapshot(data or b"").floats)


def play_notes(folder):
    try:
        with open(os.path.join(folder, PLAY_NOTES)) as f:
            return f.read()
    except OSError:
        return ""


def play_time(data):
    """The level's play time in a snapshot, or None."""
    times = _play_time(savedfiles.read_snapshot(data))
    return times[0] if times else None


def _play_time(parse):
    return [value for _, name, value in parse.floats if name == "level.playTime"]


def all_scenarios(root):
    play = Scenario("play", TUMBLIX, ["--tester", "--frames", str(PLAY_RUN_FRAMES)],
                    ["snapshot.bin"], _play_state, watch=play_watch)
    play.expect = lambda folder: _played(folder, play.base)
    scenarios = [
        Scenario("game", TUMBLIX, ["--tester", "--frames", "300"], [
            "data/ship/mediaPalm/textures.dat",
            "data/ship/mediaPalm/sounds.dat",
            "data/load/loadingScreen.png",
            "data/config/skeletons.bin",
            "data/config/fonts.!",
            "data/config/fontGlyphs*.!",
            "data/config/billboards.!",
            "data/config/particleSystems.!",
            "data/config/music.!",
            "data/config/soundscapes.!",
        ]),
        Scenario("level", TUMBLIX, ["--level", "0", "--frames", "90"],
                 ["data/engineConfig/level00_0.bin"]),
        # The last level holds most of the kinds a level file can.
        Scenario("last level", TUMBLIX, ["--level", str(LAST_LEVEL), "--frames", "90"],
                 ["data/engineConfig/level30_0.bin"]),
        Scenario("player", TUMBLIX, ["--tester", "--frames", "150"],
                 list(savedfiles.SAVED_FILES), _player_state, _archived,
                 resumed=_resumed_saved_game),
        play,
        Scenario("world", CORVANE,
                 ["--world", "demo", "--pages", "data/examples/scene.!", "--frames", "30"], [
                     "data/config/worlds.!",
                     "data/worlds/demo/world.!",
                     "data/worlds/demo/island.dat",
                     "data/worlds/demo/flag.!",
                     "data/config/obstacles.!",
                     "data/config/shapes.!",
                     "data/config/drops.!",
                     "data/config/skeletons/index.bin",
                 ]),
    ]
    for script in sorted(glob.glob(os.path.join(root, "data/examples/*.!"))):
        relative = os.path.relpath(script, root)
        world = ["--world", "demo"] if os.path.basename(script) == "scene.!" else []
        scenarios.append(
            Scenario("pages " + os.path.basename(script), CORVANE,
                     world + ["--pages", relative, "--frames", "30"], [relative], endless=True))
    return scenarios


def matches(pattern, base):
    """The files of the base that the pattern names (a glob)."""
    found = sorted(glob.glob(os.path.join(base, pattern)))
    return [os.path.relpath(m, base) for m in found if os.path.isfile(m)]


def expand(scenario, base):
    """The scenario's files that exist in its base, globs expanded."""
    return [relative for pattern in scenario.files for relative in matches(pattern, base)]


def make_base(scenario, root, scratch, build, timeout):
    """Copies the data tree into the scenario's base folder and prepares its
    saved state; gives None or why that fails. The base itself is never run:
    each case runs in a copy of it."""
    base = os.path.join(scratch, "base-" + scenario.name.replace(" ", "-").replace(".!", "-quip"))
    shutil.copytree(os.path.join(root, "data"), os.path.join(base, "data"), symlinks=True)
    scenario.base = base
    if scenario.prepare:
        reason = scenario.prepare(base, build, timeout)
        if reason:
            return reason
        # The cases link to the base's files: what a run appends to must not
        # be shared.
        _remove_logs(base)
    for pattern in scenario.files:
        if not matches(pattern, base):
            return "no file %s in its folder %s" % (pattern, base)
    return None


def _remove_logs(base):
    for name in RUN_LOGS:
        if os.path.exists(os.path.join(base, name)):
            os.remove(os.path.join(base, name))
