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
  of that level alone), under an X server of its own, without the tester
  (under which a resumed game goes on at once, with no card to say that it
  resumed): the resumed game starts paused, so the sweep clicks the pause
  card's Continue (underx.py) and lets the level play on until the game
  ends by itself at its frame limit (a round of the game's own frames),
  which writes the snapshot back; a game that shows no card is quit
  (SIGTERM);
- world: the engine's program showing the demo world through the scene page
  (the world author's files);
- pages: the engine's program running each example page script (a script
  may run for ever; the program must then still end on SIGTERM).
"""

import glob
import math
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
    time, and its index), its page's clock set just short of the tester's
    Next; the profile is moved to the last level with the campaign going on
    there; three finished campaigns are written."""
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
    # The level's index, just before its state: the last level's.
    snapshot[start - 2:start] = struct.pack("<H", LAST_LEVEL)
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


# The frames of a player run: the game's clock moves by a thirtieth of a
# second a frame whatever the machine's pace, so the tester presses Next on
# the campaign scores (their clock saved 0.5 s short of it) by the 16th
# frame and OK on the campaign complete by the 20th, and the run ends on
# home, well before the tester's Play there (about the 50th) begins a level
# that no check of the saved files needs.
PLAYER_FRAMES = 36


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
# A play run is a round of the game's own frames: the game is started with
# --frames and ends by itself there, writing the snapshot back, whatever the
# machine's speed. The frames it counts include those of the pause card,
# which go by while the sweep clicks its Continue: a round allows
# CARD_FRAMES for them and ROUND_FRAMES more, so that it plays at least
# ROUND_FRAMES in play once the card went within its allowance. A round
# whose frame limit came while the card still showed is played again from
# the snapshot it wrote (still paused) with the card's allowance doubled, up
# to CARD_ROUNDS times; the card never passed then fails. What was played
# is read from the snapshots and the game's log, not from the time a round
# took: wall time bounds only a run that hangs (FRAME_HANG seconds a frame,
# far past any machine's pace, then the run's own time limit).
CARD_FRAMES = 150
ROUND_FRAMES = 240
CARD_ROUNDS = 3
FRAME_HANG = 1.0
# Seconds a run that neither refused nor resumed a level goes on; bounds on
# the waits for the game's start, for its pause card and for the card to go
# after a click (clicked up to CLICKS times: a card that stays through them
# all is a card never passed), and how long the card must stay gone, the
# game running, for the card to count as passed.
UNRESUMED_SECONDS = 6
START_BOUND = 240
CARD_BOUND = 120
CLICK_BOUND = 2
CLICKS = 15
GONE_FOR = 1.0
# A round that played too little for the trail to be judged is followed by
# another on the snapshot it wrote, up to PLAY_ROUNDS in all; a trail still
# not judged then is said (not judged), not failed: a sound game may leave
# it so (a ball lost at the end of every round).
PLAY_ROUNDS = 3
# The sweep's account of a play run, in the case's folder.
PLAY_NOTES = "sweep-play.txt"
CARD_SHOWN = "the pause card shows: the level resumed"
UNPAUSED = "Continue clicked; the pause card went; played on"
STUCK = "the pause card stays after Continue"
ENDED_ON_CARD = "the game ended on the pause card"
ENDED = "the game ended by itself in play"
# The game's line when a level begins anew (a level lost and replayed):
# the level's clocks, its ball's and its trail's start again from 0.
LEVEL_BEGIN = "Level begin: "
# The longest step by which a frame moves the game's clocks (a slower frame
# moves them by no more): a clock that moved by t seconds in play moved over
# at least t / FRAME_STEP frames.
FRAME_STEP = 1.0 / 30.0
# The clocks that move at every frame the level is played and stand still
# on the pause card: the engine's and the trail's at each one, the level's
# and the ball's since their state began, the play time in play alone.
PLAY_CLOCKS = ("engine.stateTime", "trail.clock", "level.stateTime", "ball.stateTime",
               "level.playTime")
# A clock counts frames only below this: a float there adds a frame's step
# within a ten-thousandth of it, so a run's frames add up to a small part of
# one; a value damaged past it may move by less or not at all.
CLOCK_COUNTS_BELOW = 128.0
# The ball's trail keeps the points of its last second, and only the ball
# entering its waiting state (a new ball's introduction) clears it. A point
# is added at every frame in which the ball holds no bomb or ice power, and
# it holds none through its introduction; so a trail whose points never
# expired would hold, past a second and a few frames from its last clear, a
# point older than its second, whatever power the ball took since. The
# trail is judged once that long passed since the clear and in the round
# itself (a point read from the snapshot goes at the first frame); until
# then it shows nothing either way.
TRAIL_LIFETIME = 1.0
TRAIL_JUDGED_AFTER = TRAIL_LIFETIME + 4 * FRAME_STEP
# The level's states (its own state byte): the ball's introduction, which
# clears the trail on entering; and the states reached only through play
# (playing, shaking off tar, a ball lost, complete, failed), which begins
# once the introduction has lasted BALL_INTRO seconds.
LEVEL_INTRO = 1
LEVEL_AFTER_INTRO = range(2, 8)
BALL_INTRO = 3.0
# The engine's state in play: a game resumed in any other (the level
# failed or complete) shows no pause card, and its level goes on to its
# card's end.
ENGINE_PLAYING = 0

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


def play_arguments(card_frames):
    """The switches of a play round: the frame limit at which the game ends
    by itself, the card's allowance and a round's play. No tester: under it
    the resumed game shows no pause card."""
    return ["--frames", str(card_frames + ROUND_FRAMES)]


def round_limit(arguments):
    """The frame limit a round's switches give, or None."""
    if "--frames" in arguments[:-1]:
        return int(arguments[arguments.index("--frames") + 1])
    return None


def play_watch(display, folder, frames):
    """The watcher of a play run of that frame limit: once the game is
    loaded, it clicks the pause card's Continue when the card shows (the
    snapshot taken) until the card goes, and lets the level play on until the
    game ends by itself at its frame limit, which writes the snapshot back.
    A game that refused the snapshot, or whose card stays, is quit at once;
    one that shows no card, after UNRESUMED_SECONDS. A card counts as gone
    only while the game runs on without it: a game that ends while the card
    shows (its window closing takes the card off the screen too) ended on
    it. A game still running once its frames have had FRAME_HANG seconds
    each is left to the run's own time limit (a hang). Its account goes to
    the case's PLAY_NOTES."""

    def watch(process):
        said = lambda: runner.game_log(folder)
        if not _wait(process, START_BOUND, lambda: FINISHED in said()):
            _note(folder, "the game did not finish loading")
            return
        card = lambda: REFUSED in said() or underx.pause_card_shown(display)
        if not _wait(process, CARD_BOUND, card) or REFUSED in said():
            # A refused snapshot is kept aside as the game refuses it: what
            # the game does after is a fresh start's, which the player run
            # sweeps.
            if REFUSED not in said():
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
        _wait(process, frames * FRAME_HANG)
        if process.poll() is not None:
            _note(folder, ENDED)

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
    # A level lost and replayed plays on from a play time started again: a
    # later round then writes less than was read.
    replayed = any(began_anew(_round_log(folder, name))
                   for name in os.listdir(folder) if name.startswith("stderr.txt"))
    played_on = times and before and (times[0] > before[0] or (replayed and times[0] > 0))
    if parse.refused or not played_on:
        return "the undamaged play run wrote no level played on (%s; %s)" % (
            parse.refused or "play time %s, %s before" % (times[:1], before[:1]),
            runner.said_why(runner.game_log(folder)))
    return None


def began_anew(log):
    """Whether a level began anew in the run its log is of (a level lost
    and replayed): its clocks then count from 0 there."""
    return LEVEL_BEGIN in log


def frames_in_play(read, wrote, log):
    """At least the frames the game played its level between the snapshot it
    read and the one it wrote: a clock of PLAY_CLOCKS below
    CLOCK_COUNTS_BELOW in both, not gone back, moved by its move over
    FRAME_STEP frames or more (the largest count of them is taken), and no
    more than the frames the game's log counts from its load. Where a level
    began anew in the run, its clocks moved from 0 since. 0 when neither
    tells."""
    before = _clocks(read)
    if began_anew(log):
        before = {name: 0.0 for name in PLAY_CLOCKS}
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
    """At least the seconds the ball played between the snapshot read and
    the one written: the move of its trail's clock, which its every frame
    advances, or else of the level's play time; each from a value not
    damaged out of a clock's range (from 0 where a level began anew in the
    run: a new ball's trail), less the float steps of both ends; no more
    than a frame's step over the frames the game's log counts. 0 when
    neither tells."""
    before = _clocks(read)
    if began_anew(log):
        before = {name: 0.0 for name in PLAY_CLOCKS}
    after = _clocks(wrote)
    moved = 0.0
    for name in ("trail.clock", "level.playTime"):
        b, a = before.get(name), after.get(name)
        if b is not None and a is not None and 0.0 <= b <= a <= savedfiles.CLOCK_MOST:
            moved = max(moved, a - b - 2 * savedfiles.float_step(a))
    return min(moved, (runner.frames_logged(log) or 0) * FRAME_STEP)


def since_clear(trail):
    """At least the seconds since the trail's last clear, from the snapshot
    that holds it (savedfiles.trail): no later than the ball's state began;
    in the ball's introduction, when the level's state began; in a state
    reached through play, BALL_INTRO seconds before it began."""
    cleared = trail["ball_time"]
    if trail["level_state"] == LEVEL_INTRO:
        cleared = max(cleared, trail["level_time"])
    elif trail["level_state"] in LEVEL_AFTER_INTRO:
        cleared = max(cleared, trail["level_time"] + BALL_INTRO)
    return cleared


def trail_needs(clock):
    """The seconds of play since the clear after which the trail, at that
    clock, is judged: its second, a few frames and two float steps of the
    clock (as the file writes it)."""
    return TRAIL_JUDGED_AFTER + 2 * savedfiles.float_step(clock)


def judge_trail(read, wrote, log):
    """The ball's trail in the snapshot written after play: (why it shows
    points that never expire, or None; why it is not judged, or None). A
    point older than the trail's second (and a frame, and the float steps
    of the clock) is one that never expired; it can be there only once the
    level played a frame, which updates the trail (points read past their
    second are taken, and go then). The trail is judged once the ball
    played past trail_needs() in the round and since the trail's last clear
    (since_clear): a trail whose points never expire then holds one older
    than its second, whatever the machine's speed and whatever power the
    ball held (an empty trail, the ball under ice or bomb, is judged too).
    Short of that it shows nothing either way: not judged, which a sound
    game may leave it (a ball lost near the end)."""
    trail = savedfiles.trail(wrote)
    if trail is None:
        return None, "the snapshot written holds no ball's trail"
    clock, times = trail["clock"], trail["times"]
    slack = 2 * savedfiles.float_step(clock)
    if times and frames_in_play(read, wrote, log) > 0:
        oldest = clock - min(times)
        if oldest > TRAIL_LIFETIME + FRAME_STEP + slack:
            return ("a ball's trail holding a point %.2f s old (of %d points; its clock %g s), "
                    "past its %g s: its points never expire" %
                    (oldest, len(times), clock, TRAIL_LIFETIME)), None
    played = time_in_play(read, wrote, log)
    cleared = since_clear(trail)
    since = min(cleared, played)
    if not since >= trail_needs(clock):
        return None, ("the ball played %.2f s in the round and since its trail's last clear, "
                      "%.2f s needed (the clear %.2f s before the end: the ball's state began "
                      "%.2f s before, the level's %.2f s before, in state %d; %.2f s played in "
                      "the round%s; %d points)" %
                      (since, trail_needs(clock), cleared, trail["ball_time"],
                       trail["level_time"], trail["level_state"], played,
                       ", the level begun anew" if began_anew(log) else "", len(times)))
    return None, None


def trail_too_coarse(wrote):
    """Why no round can judge the trail of the snapshot written, or None:
    its clock's float step is so coarse that the play it needs is more than
    a round gives (at 2^31 s a float's step is 256 s)."""
    trail = savedfiles.trail(wrote or b"")
    if trail is None or not math.isfinite(trail["clock"]):
        return None
    if trail_needs(trail["clock"]) > ROUND_FRAMES * FRAME_STEP:
        return ("its clock of %g s steps by %g s as a float, so a point's age shows only past "
                "%.0f s of play, more than a round's %.0f s" %
                (trail["clock"], savedfiles.float_step(trail["clock"]),
                 trail_needs(trail["clock"]), ROUND_FRAMES * FRAME_STEP))
    return None


def resumes_in_play(data):
    """Whether a game resumed from the snapshot goes on playing its level
    from the pause card: the engine playing it (a snapshot written on the
    level-failed or the level-complete card resumes on that card, paused by
    nothing, and its level plays on to the card's end)."""
    parse = savedfiles.read_snapshot(data or b"")
    return (not parse.refused and parse.level_span is not None and
            parse.engine_state == ENGINE_PLAYING)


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
    play = Scenario("play", TUMBLIX, play_arguments(CARD_FRAMES), ["snapshot.bin"], _play_state,
                    watch=play_watch)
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
        Scenario("player", TUMBLIX, ["--tester", "--frames", str(PLAYER_FRAMES)],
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
