"""One run of a program in a case's folder: bounded in time, ended by
SIGTERM and then SIGKILL when it overruns, its output and log files read
for sanitizer reports and assertions."""

import os
import re
import signal
import subprocess
import time

REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "AddressSanitizer:DEADLYSIGNAL",
           "runtime error:", "ASSERT", "Assertion", "terminate called", "std::bad_alloc",
           "RSS limit exceeded")
LOGS = ("console.txt", "stderr.txt", "stdout.txt")
# A log past this size is read at its two ends only.
SCAN_LIMIT = 16 << 20
# Grace after SIGTERM before SIGKILL: past the programs' own bound on a main
# loop that does not come back (60 s on the clock), so that a kill means the
# program did not keep it. A script that never ends is stopped after 3 s of
# the main thread's processor time, which a loaded machine stretches.
TERM_GRACE = 75.0
# The engine's program ends with status 1, saying so in its log, when the
# pages or the world it was given do not load: damage refused as it should be.
REFUSED_LOAD = "the program will end with status 1"


def environment(extra=None):
    env = dict(os.environ)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    if "DISPLAY" not in env:
        env["SDL_VIDEODRIVER"] = "dummy"
    env["UBSAN_OPTIONS"] = "halt_on_error=1:print_stacktrace=1"
    # A runaway allocation ends the run with a report instead of taking the
    # machine's memory.
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":hard_rss_limit_mb=3072"
    # The software renderer draws in the program's own thread rather than
    # starting one of its own for each processor at every start: the
    # sweep's runs are many short programs, often sharing a slow machine.
    env.setdefault("LP_NUM_THREADS", "0")
    env.update(extra or {})
    return env


def game_log(folder):
    """The game's standard error as it left it in the folder; empty when
    there is none."""
    try:
        with open(os.path.join(folder, "stderr.txt"), encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return ""


# The game's own reasons for a saved file it did not write or did not take;
# an error line is any other reason it gives.
REASONS = ("Snapshot not written", "Snapshot refused")
ERROR = re.compile(r"(?:^|\s)error\b", re.IGNORECASE)
# What the game's log lines carry before their text: the time and the
# ticks since the line before.
TICKS = re.compile(r"^.*?\(\d+ elapsed ticks\): ")


def reason_line(log, reasons=REASONS):
    """The log's line that gives the game's reason: the first whose text
    (after the time and ticks) starts with one of the reasons, else the
    first with a sanitizer's report, else the first that says an error
    (the game's own lines come first: an error line may be one of any run,
    such as a score server not reached). Its text cut to 200 characters, or
    None: the game gave none, and no other line of its log is to stand in
    for one."""
    texts = [TICKS.sub("", line).strip() for line in log.splitlines()]
    for found in (lambda text: text.startswith(tuple(reasons)),
                  lambda text: any(report in text for report in REPORTS),
                  lambda text: ERROR.search(text)):
        for text in texts:
            if found(text):
                return text[:200]
    return None


def said_why(log, reasons=REASONS):
    """The game's reason as a sweep's account quotes it: the line, or that
    the log gives none."""
    line = reason_line(log, reasons)
    if line:
        return "the game says: " + line
    return "the game's log gives no reason (no line starting %s, nor an error)" % ", ".join(
        '"%s"' % reason for reason in reasons)


# The game's count of its frames from its load, logged at its end.
FRAMES = re.compile(r"\((\d+) frames in [0-9.]+ seconds\)")


def frames_logged(log):
    """The frames the game's log counts from its load to its end, or None
    when it did not get to say."""
    found = FRAMES.findall(log)
    return int(found[-1]) if found else None


def _end(process, timeout):
    """Waits for the process; past the timeout, SIGTERM to its group, then
    SIGKILL. Gives None when it ended by itself, else an account."""
    try:
        process.wait(timeout=timeout)
        return None
    except subprocess.TimeoutExpired:
        pass
    asked = time.monotonic()
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    try:
        process.wait(timeout=TERM_GRACE)
        return "no end within %d s; ended %.1f s after SIGTERM" % (timeout,
                                                                    time.monotonic() - asked)
    except subprocess.TimeoutExpired:
        pass
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()
    return "no end within %d s; ignored SIGTERM for %d s, killed" % (timeout, TERM_GRACE)


def _scan(path):
    """The first line of a report in the log, or None."""
    try:
        size = os.path.getsize(path)
        with open(path, "rb") as f:
            if size <= SCAN_LIMIT:
                chunks = [f.read()]
            else:
                head = f.read(SCAN_LIMIT // 2)
                f.seek(size - SCAN_LIMIT // 2)
                chunks = [head, f.read()]
    except OSError:
        return None
    for chunk in chunks:
        text = chunk.decode("utf-8", "replace")
        for report in REPORTS:
            at = text.find(report)
            if at >= 0:
                start = text.rfind("\n", 0, at) + 1
                end = text.find("\n", at)
                return text[start:end if end >= 0 else len(text)].strip()[:200]
    return None


class Running:
    """Processes still running, so that an interrupted sweep ends them."""

    def __init__(self):
        self.processes = set()
        self.stopped = False

    def stop_all(self):
        self.stopped = True
        for process in list(self.processes):
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass


RUNNING = Running()


class Result:
    def __init__(self, reason="", hang=None):
        # Empty when the run ended by itself, cleanly.
        self.reason = reason
        # None, "term" (ended after SIGTERM) or "kill".
        self.hang = hang

    @property
    def ok(self):
        return not self.reason


def run(program, arguments, folder, timeout, on_start=None, env=None):
    """Runs the program in the folder; gives a Result. on_start, given the
    process, may watch it (and end it) while it runs; env holds variables
    set for it. The logs of a run ended by SIGTERM are still read for
    reports."""
    if RUNNING.stopped:
        return Result("not run: the sweep was interrupted")
    with open(os.path.join(folder, "console.txt"), "wb") as console:
        process = subprocess.Popen([program] + arguments, cwd=folder, env=environment(env),
                                   stdin=subprocess.DEVNULL, stdout=console,
                                   stderr=subprocess.STDOUT, start_new_session=True)
    RUNNING.processes.add(process)
    try:
        if on_start:
            on_start(process)
        hang = _end(process, timeout)
    finally:
        RUNNING.processes.discard(process)
    if hang and "killed" in hang:
        return Result(hang, "kill")
    for name in LOGS:
        report = _scan(os.path.join(folder, name))
        if report:
            return Result(report, "term" if hang else None)
    if hang:
        return Result(hang, "term")
    if process.returncode != 0 and not (process.returncode == 1 and _says(folder, REFUSED_LOAD)):
        return Result("exit status %d" % process.returncode)
    return Result()


def _says(folder, text):
    try:
        with open(os.path.join(folder, "stderr.txt"), "rb") as f:
            return text.encode() in f.read(SCAN_LIMIT)
    except OSError:
        return False


def trim_logs(folder, keep=1 << 20):
    """Cuts a kept case's large logs to their two ends."""
    for name in LOGS:
        path = os.path.join(folder, name)
        try:
            size = os.path.getsize(path)
            if size <= 2 * keep:
                continue
            with open(path, "rb") as f:
                head = f.read(keep)
                f.seek(size - keep)
                tail = f.read()
            with open(path, "wb") as f:
                f.write(head + b"\n[... %d bytes cut by the sweep ...]\n" % (size - 2 * keep) +
                        tail)
        except OSError:
            pass
