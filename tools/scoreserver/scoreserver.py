#!/usr/bin/env python3
"""A local score server for the game's tests.

It answers the score client's six requests over loopback only: it binds
127.0.0.1 on a port the system picks and writes that port to --port-file.
Records live in one SQLite database (in memory unless --db names a file).
The HTTP framing is written by hand for the client's ways: a GET head ends
in three CR LF pairs, a POST body is followed by CR LF, and every request
by a 0 byte; no Host header comes. --fault bends every answer in one way
so that the client's failure paths can be tested; --seed fills every board
with deterministic records. It stops on SIGTERM and after --max-seconds,
and its stop is bounded whatever its connections are doing: past a grace
period the kernel ends the process.

The game never depends on it: it is test infrastructure.
"""

import argparse
import math
import os
import random
import re
import select
import signal
import socket
import socketserver
import sqlite3
import struct
import sys
import threading
import time
import urllib.parse

PREFIX = "/cgi-bin/mod-perl/tumblix/"
CAMPAIGN = -1
LEVELS = 70
MAX_HEAD = 8 * 1024
MAX_BODY = 4 * 1024
MAX_RECORDS = 1000
# The client reads every number of a rank line as a signed 32-bit whole
# number: a stored score above this would blank the board's ranks.
MAX_SCORE = 2 ** 31 - 1
# Connections the system holds for the server before it accepts them: a
# burst of players must not wait for SYN retries.
BACKLOG = 128
# How long one connection may take to send its whole request, and to close
# after the answer, before the server gives up on it.
READ_TIMEOUT = 10.0
DRAIN_TIMEOUT = 5.0
# How often a connection's waits look whether the server is stopping.
STOP_POLL = 0.2
# Once the server stops: how long its connections get to finish, and after
# how long the kernel ends the process, whatever still blocks.
STOP_SECONDS = 2.0
KILL_GRACE = 10.0

FAULTS = (
    "status404", "status204", "empty", "noBegin", "twoLines", "badLine",
    "nanAngle", "hugeLatitude", "negAngle", "negRank", "records1001",
    "recordsBad", "dripSlow", "hang", "oversize", "resetEarly",
)

ID_CHARS = re.compile(r"[A-Za-z0-9_.-]{1,64}\Z")
HEADER_NAME = re.compile(r"[!#$%&'*+.^_`|~0-9A-Za-z-]+\Z")
# The client writes numbers with "%f" and drops trailing zeros and point.
DECIMAL = re.compile(r"-?[0-9]+(\.[0-9]+)?\Z")
UNSIGNED = re.compile(r"[0-9]+\Z")


class BadRequest(Exception):
    """The request cannot be read: answered with 400."""


class NotFound(Exception):
    """The request names no path of the server: answered with 404."""


class Stopping(Exception):
    """The server stops: the connection is closed without an answer."""


# --- Reading requests ------------------------------------------------------

def parse_id(text):
    try:
        guid = urllib.parse.unquote(text, errors="strict")
    except UnicodeDecodeError:
        raise BadRequest("player id is not UTF-8")
    if not ID_CHARS.match(guid):
        raise BadRequest("bad player id")
    return guid


def parse_number(text, low, high):
    if not DECIMAL.match(text):
        raise BadRequest("bad number")
    value = float(text)
    if not math.isfinite(value) or value < low or value > high:
        raise BadRequest("number out of range")
    return value


def parse_unsigned(text, high):
    if not UNSIGNED.match(text):
        raise BadRequest("bad whole number")
    # Python refuses to convert thousands of digits, leading zeros counted;
    # no bound here needs 20.
    digits = text.lstrip("0") or "0"
    if len(digits) > len(str(high)):
        raise BadRequest("whole number out of range")
    value = int(digits)
    if value > high:
        raise BadRequest("whole number out of range")
    return value


def parse_level(text):
    return parse_unsigned(text, LEVELS - 1)


def parse_query(query, names):
    """The query's fields, which must be exactly `names` in that order."""
    fields = query.split("&") if query else []
    if len(fields) != len(names):
        raise BadRequest("wrong query fields")
    values = []
    for field, name in zip(fields, names):
        key, sep, value = field.partition("=")
        if not sep or key != name:
            raise BadRequest("wrong query field")
        values.append(value)
    return values


def parse_body(body, with_level):
    """The fields of a post body: 1, id, longitude, latitude, [level,] score."""
    try:
        text = body.decode("ascii")
    except UnicodeDecodeError:
        raise BadRequest("post body is not ASCII")
    if not text.endswith("\n"):
        raise BadRequest("post body does not end in a line feed")
    fields = text[:-1].split(" ")
    if len(fields) != (6 if with_level else 5) or fields[0] != "1":
        raise BadRequest("wrong post body fields")
    return fields[1:]


class Reader:
    """A request's bytes as they arrive, the whole request within its time
    (a client that sends a byte now and then is cut off all the same), and
    no longer than the server runs."""

    def __init__(self, sock, seconds, stopping):
        self.sock = sock
        self.end = time.monotonic() + seconds
        self.stopping = stopping

    def receive(self, where):
        while True:
            if self.stopping.is_set():
                raise Stopping()
            left = self.end - time.monotonic()
            if left <= 0:
                raise BadRequest("no more bytes inside the " + where)
            ready, _, _ = select.select([self.sock], [], [], min(left, STOP_POLL))
            if ready:
                break
        chunk = self.sock.recv(4096)
        if not chunk:
            raise BadRequest("connection closed inside the " + where)
        return chunk


def read_head(reader):
    """The bytes up to the blank line and what came after them."""
    data = b""
    while True:
        end = data.find(b"\r\n\r\n")
        if end >= 0:
            if end + 4 > MAX_HEAD:
                raise BadRequest("head too long")
            return data[:end], data[end + 4:]
        if len(data) > MAX_HEAD:
            raise BadRequest("head too long")
        # A head of bare line feeds, or one the request's closing 0 byte
        # ends, would never see its blank line.
        if b"\n\n" in data:
            raise BadRequest("head lines end in bare line feeds")
        if b"\0" in data:
            raise BadRequest("request ended inside the head")
        data += reader.receive("head")


def read_request(reader):
    """(method, path, query, body) of one request."""
    head, rest = read_head(reader)
    try:
        lines = head.decode("ascii").split("\r\n")
    except UnicodeDecodeError:
        raise BadRequest("head is not ASCII")
    parts = lines[0].split(" ")
    if len(parts) != 3 or parts[2] not in ("HTTP/1.0", "HTTP/1.1"):
        raise BadRequest("bad request line")
    method, target = parts[0], parts[1]
    length = None
    for line in lines[1:]:
        name, sep, value = line.partition(":")
        # Blanks round the name would let a header pass as another.
        if not sep or not HEADER_NAME.match(name):
            raise BadRequest("bad header line")
        name = name.lower()
        if name == "content-length":
            # Two lengths leave the body's end in doubt, agreeing or not.
            if length is not None:
                raise BadRequest("more than one Content-Length")
            length = parse_unsigned(value.strip(" \t"), 1 << 62)
        elif name == "transfer-encoding":
            # A coded body is not read: its end is not the length's.
            raise BadRequest("transfer coding")
    body = b""
    if method == "POST":
        if length is None:
            raise BadRequest("post without Content-Length")
        if length > MAX_BODY:
            raise BadRequest("post body too long")
        body = rest
        while len(body) < length:
            # The request's closing 0 byte before the length is reached: a
            # body shorter than it says.
            if b"\0" in body:
                raise BadRequest("post body shorter than its Content-Length")
            body += reader.receive("body")
        body = body[:length]
    elif method != "GET":
        raise BadRequest("unknown method")
    path, _, query = target.partition("?")
    return method, path, query, body


# --- Records and ranks -----------------------------------------------------

def to_vector(lon, lat):
    lo, la = math.radians(lon), math.radians(lat)
    return (math.cos(la) * math.cos(lo), math.cos(la) * math.sin(lo), math.sin(la))


def central_angle(a, b):
    """The angle between two unit vectors, well conditioned at 0 and pi."""
    cross = (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])
    dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2]
    return math.atan2(math.sqrt(cross[0] ** 2 + cross[1] ** 2 + cross[2] ** 2), dot)


class Store:
    """The records of all boards; board -1 is the campaign, 0-69 the levels."""

    def __init__(self, path):
        self.lock = threading.Lock()
        self.db = sqlite3.connect(path, check_same_thread=False, isolation_level=None)
        self.db.execute(
            "CREATE TABLE IF NOT EXISTS records (board INTEGER NOT NULL, guid TEXT NOT NULL,"
            " score INTEGER NOT NULL, lon REAL NOT NULL, lat REAL NOT NULL,"
            " updated REAL NOT NULL, PRIMARY KEY (board, guid))")
        self.db.execute("CREATE INDEX IF NOT EXISTS records_score ON records (board, score)")

    def close(self, timeout):
        """Closes the database unless a connection still holds it after
        `timeout` seconds (the process's end closes it then)."""
        if self.lock.acquire(timeout=timeout):
            try:
                self.db.close()
            finally:
                self.lock.release()

    def seed(self, count, rng_seed):
        rng = random.Random(rng_seed)

        def rows():
            for board in range(CAMPAIGN, LEVELS):
                for i in range(count):
                    score = rng.randrange(0, 100000)
                    lon = rng.uniform(-180.0, 180.0)
                    # Uniform over the sphere's area, not crowded at the poles.
                    lat = math.degrees(math.asin(rng.uniform(-1.0, 1.0)))
                    yield (board, "seed%d" % i, score, lon, lat, float(i))

        with self.lock:
            # One transaction, the score index made again after it: far
            # quicker than keeping it up to date row by row.
            self.db.execute("DROP INDEX IF EXISTS records_score")
            self.db.execute("BEGIN")
            self.db.executemany("INSERT OR REPLACE INTO records VALUES (?, ?, ?, ?, ?, ?)", rows())
            self.db.execute("COMMIT")
            self.db.execute("CREATE INDEX records_score ON records (board, score)")

    def post(self, board, guid, score, lon, lat):
        """Keeps the higher score of the player; returns the record kept."""
        with self.lock:
            row = self.db.execute("SELECT score, lon, lat FROM records WHERE board = ? AND guid = ?",
                                  (board, guid)).fetchone()
            if row is not None and row[0] >= score:
                return row
            self.db.execute("INSERT OR REPLACE INTO records VALUES (?, ?, ?, ?, ?, ?)",
                            (board, guid, score, lon, lat, time.time()))
            return (score, lon, lat)

    def rank(self, board, guid, score, lon, lat):
        """The nine fields of the rank line for (score, lon, lat) on the board."""
        with self.lock:
            higher = self.db.execute(
                "SELECT score, lon, lat FROM records WHERE board = ? AND guid != ? AND score > ?",
                (board, guid, score)).fetchall()
            best = self.db.execute(
                "SELECT score, lon, lat FROM records WHERE board = ? AND guid != ?"
                " ORDER BY score DESC, updated, guid LIMIT 1", (board, guid)).fetchone()
            if higher:
                here = to_vector(lon, lat)
                angle, b_score, b_lon, b_lat = min(
                    (central_angle(here, to_vector(r[1], r[2])), -r[0], r[1], r[2])
                    for r in higher)
                b_score = -b_score
                b_rank = self.db.execute(
                    "SELECT COUNT(*) FROM records WHERE board = ? AND guid != ? AND score > ?",
                    (board, guid, b_score)).fetchone()[0]
            else:
                angle, b_lon, b_lat, b_rank, b_score = math.pi, 0.0, 0.0, 0, 0
        # The caller counts as the latest: an earlier equal score stays first.
        if best is None or score > best[0]:
            best = (score, lon, lat)
        return (len(higher), angle, b_lon, b_lat, b_rank, b_score, best[1], best[2], best[0])

    def records(self, board):
        with self.lock:
            return self.db.execute(
                "SELECT lon, lat FROM records WHERE board = ? ORDER BY score DESC, updated, guid"
                " LIMIT ?", (board, MAX_RECORDS)).fetchall()


RANK_FORMAT = "%d %.6f %.6f %.6f %d %d %.6f %.6f %d"


def rank_lines(fields, fault):
    fields = list(fields)
    if fault == "nanAngle":
        fields[1] = float("nan")
    elif fault == "negAngle":
        fields[1] = -3.5
    elif fault == "negRank":
        fields[0] = -5
    elif fault == "hugeLatitude":
        fields[3] = 1e30
    line = RANK_FORMAT % tuple(fields)
    if fault == "twoLines":
        return [line, line]
    if fault == "badLine":
        return [line.rsplit(" ", 1)[0]]
    return [line]


def record_lines(rows, fault):
    if fault == "records1001":
        rows = [(-180.0 + 0.25 * i, (i % 181) - 90.0) for i in range(MAX_RECORDS + 1)]
    elif fault == "hugeLatitude":
        rows = list(rows) + [(0.0, 1e30)]
    lines = ["%.6f %.6f" % (lon, lat) for lon, lat in rows]
    if fault == "recordsBad":
        lines.append("12.500000")
    elif fault == "twoLines" and len(lines) < 2:
        lines = (lines + ["0.000000 0.000000"] * 2)[:2]
    elif fault == "badLine":
        lines.append("x y")
    return lines


def answer_lines(store, method, path, query, body, fault):
    """The answer lines of a valid request; raises BadRequest or NotFound."""
    if not path.startswith(PREFIX):
        raise NotFound()
    name = path[len(PREFIX):]
    if name == "getCampaignRank.pl" or name == "getLevelRank.pl":
        if method != "GET":
            raise BadRequest("rank requests are GETs")
        guid, level, lon, lat, score = parse_query(
            query, ("GUID", "level", "longitude", "latitude", "score"))
        if name == "getCampaignRank.pl":
            if level != "-1":
                raise BadRequest("campaign rank of a level")
            board = CAMPAIGN
        else:
            board = parse_level(level)
        guid = parse_id(guid)
        lon = parse_number(lon, -180.0, 180.0)
        lat = parse_number(lat, -90.0, 90.0)
        score = parse_unsigned(score, MAX_SCORE)
        return rank_lines(store.rank(board, guid, score, lon, lat), fault)
    if name == "postCampaignRecord.pl" or name == "postLevelRecord.pl":
        if method != "POST" or query:
            raise BadRequest("posts carry their fields in the body")
        fields = parse_body(body, name == "postLevelRecord.pl")
        guid = parse_id(fields[0])
        lon = parse_number(fields[1], -180.0, 180.0)
        lat = parse_number(fields[2], -90.0, 90.0)
        board = parse_level(fields[3]) if len(fields) == 5 else CAMPAIGN
        score = parse_unsigned(fields[-1], MAX_SCORE)
        kept = store.post(board, guid, score, lon, lat)
        return rank_lines(store.rank(board, guid, *kept), fault)
    if name == "getCampaignRecords.pl":
        if method != "GET" or query:
            raise BadRequest("campaign records take no fields")
        return record_lines(store.records(CAMPAIGN), fault)
    if name == "getLevelRecords.pl":
        if method != "GET":
            raise BadRequest("records requests are GETs")
        (level,) = parse_query(query, ("level",))
        return record_lines(store.records(parse_level(level)), fault)
    raise NotFound()


# --- Answering -------------------------------------------------------------

def head_bytes(status):
    return ("HTTP/1.0 %s\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n" % status).encode()


def answer_bytes(lines, fault):
    status = {"status404": "404 Not Found", "status204": "204 No Content"}.get(fault, "200 OK")
    body = "" if fault == "noBegin" else "BEGIN_RESPONSE:\r\n"
    body += "".join(line + "\n" for line in lines)
    data = head_bytes(status) + body.encode("ascii")
    if fault == "oversize":
        # Blank lines: the client drops them, so the answer still reads.
        data += b"\n" * (300 * 1024 - len(data))
    assert b'"' not in data
    return data


class Handler(socketserver.BaseRequestHandler):
    def setup(self):
        self.sent = False

    def handle(self):
        # Whatever goes wrong, a request not yet answered gets 400 and the
        # connection is closed: none is dropped without a word.
        try:
            self.answer()
        except Stopping:
            pass
        except Exception as error:
            if not isinstance(error, (BadRequest, OSError)):
                sys.stderr.write("scoreserver: request refused: %r\n" % (error,))
            if not self.sent:
                try:
                    self.send(head_bytes("400 Bad Request") + b"bad request\n")
                    self.close_after_answer()
                except Exception:
                    pass

    def send(self, data):
        self.sent = True
        self.request.sendall(data)

    def answer(self):
        sock = self.request
        server = self.server
        fault = server.fault
        # Every wait on the socket ends: sends included.
        sock.settimeout(server.read_seconds)
        if fault == "resetEarly":
            # Wait for the request to arrive, then close with it unread: the
            # kernel answers with a reset.
            self.sent = True
            select.select([sock], [], [], server.read_seconds)
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            # Closed here: the server's own shutdown would send an orderly end first.
            sock.close()
            return
        try:
            method, path, query, body = read_request(
                Reader(sock, server.read_seconds, server.stopping))
            lines = answer_lines(server.store, method, path, query, body, fault)
            data = b"" if fault == "empty" else answer_bytes(lines, fault)
        except NotFound:
            data = head_bytes("404 Not Found") + b"not found\n"
            fault = None
        if fault == "hang":
            self.sent = True
            self.wait_for_close(None)
            return
        if fault == "dripSlow":
            for i in range(len(data)):
                if server.stopping.wait(0.1):
                    return
                self.send(data[i:i + 1])
        else:
            self.send(data)
        self.close_after_answer()

    def close_after_answer(self):
        # Shut down the sending side and read until the client closes:
        # closing with its trailing bytes unread would reset the connection
        # before the client has read the answer.
        self.request.shutdown(socket.SHUT_WR)
        self.wait_for_close(DRAIN_TIMEOUT)

    def wait_for_close(self, limit):
        """Reads and drops bytes until the client closes, the server stops
        or `limit` seconds have passed (None: no limit)."""
        sock = self.request
        end = None if limit is None else time.monotonic() + limit
        while not self.server.stopping.is_set():
            wait = STOP_POLL if end is None else min(STOP_POLL, end - time.monotonic())
            if wait <= 0:
                return
            ready, _, _ = select.select([sock], [], [], wait)
            if ready and not sock.recv(4096):
                return


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    # Closing does not wait for the connections: stop() waits a bounded time.
    block_on_close = False
    allow_reuse_address = False
    request_queue_size = BACKLOG

    def __init__(self, store, fault, read_seconds=READ_TIMEOUT):
        self.store = store
        self.fault = fault
        self.read_seconds = read_seconds
        self.stopping = threading.Event()
        self.handlers = set()
        self.handlers_lock = threading.Lock()
        super().__init__(("127.0.0.1", 0), Handler)

    def process_request_thread(self, request, client_address):
        with self.handlers_lock:
            self.handlers.add(threading.current_thread())
        try:
            super().process_request_thread(request, client_address)
        finally:
            with self.handlers_lock:
                self.handlers.discard(threading.current_thread())

    def handle_error(self, request, client_address):
        sys.stderr.write("scoreserver: connection failed: %r\n" % (sys.exc_info()[1],))

    def stop(self, serving):
        """Stops accepting, gives the connections STOP_SECONDS to end, then
        closes the store."""
        self.stopping.set()
        self.shutdown()
        serving.join()
        self.server_close()
        end = time.monotonic() + STOP_SECONDS
        with self.handlers_lock:
            handlers = list(self.handlers)
        for handler in handlers:
            handler.join(max(0.0, end - time.monotonic()))
        self.store.close(max(0.0, end - time.monotonic()))


def write_port_file(path, port):
    temporary = path + ".tmp"
    with open(temporary, "w") as f:
        f.write("%d\n" % port)
    os.replace(temporary, path)


def end_after(seconds):
    """The kernel ends the process after `seconds` (SIGALRM's default action
    is to terminate): no thread, lock or blocked call can hold it back."""
    signal.signal(signal.SIGALRM, signal.SIG_DFL)
    signal.setitimer(signal.ITIMER_REAL, seconds)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--port-file", required=True,
                        help="file that receives the port chosen by the system")
    parser.add_argument("--db", default=":memory:", help="SQLite database file (in memory by default)")
    parser.add_argument("--seed", type=int, default=0, metavar="N",
                        help="fill every board with N deterministic records")
    parser.add_argument("--seed-rng", type=int, default=1, metavar="S", help="seed of those records")
    parser.add_argument("--fault", choices=FAULTS, help="answer every request with this fault")
    parser.add_argument("--max-seconds", type=float, default=None,
                        help="stop after this many seconds")
    parser.add_argument("--read-seconds", type=float, default=READ_TIMEOUT,
                        help="how long a connection may take to send its request")
    args = parser.parse_args(argv)
    if args.seed < 0:
        parser.error("--seed must not be negative")
    if args.max_seconds is not None and not args.max_seconds > 0:
        parser.error("--max-seconds must be positive")
    if not args.read_seconds > 0:
        parser.error("--read-seconds must be positive")

    store = Store(args.db)
    if args.seed:
        store.seed(args.seed, args.seed_rng)
    server = Server(store, args.fault, args.read_seconds)
    # SIGTERM and SIGINT are taken by the wait below alone, never by a
    # handler: a handler runs between two steps of the main thread, even
    # inside a lock it holds, and would wait on that lock forever. Blocked
    # before the serving threads start, so that they inherit the mask.
    stop_signals = {signal.SIGTERM, signal.SIGINT}
    signal.pthread_sigmask(signal.SIG_BLOCK, stop_signals)
    if args.max_seconds is not None:
        end_after(args.max_seconds + KILL_GRACE)
    serving = threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.1})
    serving.start()
    try:
        write_port_file(args.port_file, server.server_address[1])
        if args.max_seconds is None:
            signal.sigwait(stop_signals)
        else:
            signal.sigtimedwait(stop_signals, args.max_seconds)
    finally:
        end_after(KILL_GRACE)
        # A second SIGTERM ends the process at once.
        for number in stop_signals:
            signal.signal(number, signal.SIG_DFL)
        signal.pthread_sigmask(signal.SIG_UNBLOCK, stop_signals)
        server.stop(serving)
        try:
            os.remove(args.port_file)
        except OSError:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
