"""Tests of the local score server, as a raw client over loopback sees it."""

import math
import os
import select
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAM = os.path.join(HERE, "scoreserver.py")
PREFIX = "/cgi-bin/mod-perl/tumblix/"
PI = round(math.pi, 6)


# How long a test waits for a server to end before it kills it: far past
# the server's own bound on its stop.
END_WAIT = 60


def command(patch, *args):
    """The server's command line; with `patch`, Python run before its main
    that bends the server's insides (a test's way to make it fail)."""
    if patch is None:
        return [sys.executable, PROGRAM] + list(args)
    code = ("import sys\nsys.path.insert(0, %r)\nimport scoreserver\n%s\n"
            "sys.exit(scoreserver.main(sys.argv[1:]))\n" % (HERE, patch))
    return [sys.executable, "-c", code] + list(args)


def end_or_kill(process):
    """The exit status of the process once it ends; one that does not end
    within END_WAIT is killed, and the test fails."""
    try:
        return process.wait(END_WAIT)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        raise AssertionError("the score server did not end within %d s; killed" % END_WAIT)


class Running:
    """One server process with its own scratch folder; stopped by its id."""

    def __init__(self, test, *args, patch=None, log=False):
        """With `log`, the server's standard error goes to the file `log_file`."""
        self.folder = tempfile.TemporaryDirectory(prefix="scoreserver")
        test.addCleanup(self.folder.cleanup)
        self.port_file = os.path.join(self.folder.name, "port")
        self.log_file = os.path.join(self.folder.name, "log")
        stderr = open(self.log_file, "wb") if log else None
        try:
            # --max-seconds: a failed test cannot leave the server behind.
            self.process = subprocess.Popen(
                command(patch, "--port-file", self.port_file, "--max-seconds", "120", *args),
                stderr=stderr)
        finally:
            if stderr is not None:
                stderr.close()
        test.addCleanup(self.stop)
        deadline = time.monotonic() + 20
        while not os.path.exists(self.port_file):
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("the score server did not start")
            time.sleep(0.02)
        with open(self.port_file) as f:
            self.port = int(f.read())

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        return end_or_kill(self.process)

    def connect(self):
        sock = socket.create_connection(("127.0.0.1", self.port), timeout=10)
        return sock

    def exchange(self, request):
        """Sends the raw bytes and reads until the server closes."""
        with self.connect() as sock:
            sock.sendall(request)
            return read_all(sock)


def read_all(sock):
    data = b""
    while True:
        chunk = sock.recv(65536)
        if not chunk:
            return data
        data += chunk


def read_head_of(sock):
    """What arrives up to the end of the answer's head, or until the server
    closes."""
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = sock.recv(65536)
        if not chunk:
            break
        data += chunk
    return data


def get(path, query=None):
    target = PREFIX + path + ("?" + query if query is not None else "")
    # The client's own form: three CR LF pairs, no Host, then a 0 byte.
    return ("GET %s HTTP/1.0\r\n\r\n\r\n" % target).encode() + b"\0"


def post(path, body):
    return ("POST %s%s HTTP/1.0\r\nContent-Length: %d\r\n\r\n%s\r\n"
            % (PREFIX, path, len(body), body)).encode() + b"\0"


def post_with(path, headers, body):
    """A post with the given header lines in place of its Content-Length."""
    return ("POST %s%s HTTP/1.0\r\n%s\r\n%s\r\n"
            % (PREFIX, path, "".join(h + "\r\n" for h in headers), body)).encode() + b"\0"


def rank_query(guid, level, lon, lat, score):
    return "GUID=%s&level=%s&longitude=%s&latitude=%s&score=%s" % (guid, level, lon, lat, score)


def status_of(answer):
    return answer.split(b"\r\n", 1)[0].decode()


def lines_of(answer):
    """The answer's lines after the marker, as the client splits them."""
    text = answer.decode("latin-1")
    start = text.index("BEGIN_RESPONSE:") + len("BEGIN_RESPONSE:")
    return [line for line in text[start:].replace("\r", "\n").split("\n") if line]


def rank_of(answer):
    (line,) = lines_of(answer)
    fields = line.split(" ")
    assert len(fields) == 9, line
    kinds = (int, float, float, float, int, int, float, float, int)
    return tuple(kind(field) for kind, field in zip(kinds, fields))


class Requests(unittest.TestCase):
    """The six paths on one server; each test uses boards of its own."""

    def setUp(self):
        self.server = Running(self)

    def ask_rank(self, guid, level, lon, lat, score):
        path = "getCampaignRank.pl" if level == -1 else "getLevelRank.pl"
        answer = self.server.exchange(get(path, rank_query(guid, level, lon, lat, score)))
        self.assertEqual(status_of(answer), "HTTP/1.0 200 OK")
        return rank_of(answer)

    def post_score(self, guid, level, lon, lat, score):
        if level == -1:
            answer = self.server.exchange(
                post("postCampaignRecord.pl", "1 %s %s %s %s\n" % (guid, lon, lat, score)))
        else:
            answer = self.server.exchange(
                post("postLevelRecord.pl", "1 %s %s %s %d %s\n" % (guid, lon, lat, level, score)))
        self.assertEqual(status_of(answer), "HTTP/1.0 200 OK")
        return rank_of(answer)

    def test_the_clients_own_requests_as_raw_bytes(self):
        request = (b"GET /cgi-bin/mod-perl/tumblix/getCampaignRank.pl?GUID=Palm_0&level=-1"
                   b"&longitude=12.5&latitude=-3&score=4200 HTTP/1.0\r\n\r\n\r\n\0")
        answer = self.server.exchange(request)
        self.assertTrue(answer.startswith(b"HTTP/1.0 200 OK\r\n"), answer)
        self.assertNotIn(b'"', answer)
        self.assertEqual(rank_of(answer), (0, PI, 0, 0, 0, 0, 12.5, -3, 4200))
        self.assertEqual(lines_of(answer)[0],
                         "0 3.141593 0.000000 0.000000 0 0 12.500000 -3.000000 4200")

        body = b"1 Palm_0 12.5 -3 4200\n"
        self.assertEqual(len(body), 22)
        request = (b"POST /cgi-bin/mod-perl/tumblix/postCampaignRecord.pl HTTP/1.0\r\n"
                   b"Content-Length: 22\r\n\r\n" + body + b"\r\n\0")
        answer = self.server.exchange(request)
        self.assertTrue(answer.startswith(b"HTTP/1.0 200 OK\r\n"), answer)
        self.assertEqual(len(rank_of(answer)), 9)
        records = self.server.exchange(get("getCampaignRecords.pl"))
        self.assertEqual(lines_of(records), ["12.500000 -3.000000"])

    def test_ranks_on_small_boards(self):
        # Board 5: a few players; ties do not block; across the date line.
        self.post_score("a", 5, 90, 0, 300)
        self.post_score("b", 5, -179, 0, 200)
        self.post_score("c", 5, 170, 0, 200)
        self.post_score("d", 5, 0, 0, 100)
        self.post_score("e", 5, 10, 10, 300)  # ties with a, but a was first
        cases = [
            # name, (id, lon, lat, score), rank, blocking (lon, lat, rank, score) or None
            ("the nearest higher score lies across the date line",
             ("x", 178, 0, 150), 4, (-179, 0, 2, 200)),
            ("a tie is not above", ("x", 0, 0, 200), 2, (10, 10, 0, 300)),
            ("a lower score of the same place", ("x", 1, 0, 50), 5, (0, 0, 4, 100)),
            ("the best player", ("x", 0, 0, 301), 0, None),
            ("a player is never blocked by its own record", ("a", 179, 0, 250), 1, (10, 10, 0, 300)),
        ]
        for name, (guid, lon, lat, score), rank, blocking in cases:
            with self.subTest(name):
                got = self.ask_rank(guid, 5, lon, lat, score)
                self.assertEqual(got[0], rank)
                if blocking is None:
                    self.assertEqual(got[1:6], (PI, 0, 0, 0, 0))
                else:
                    b_lon, b_lat, b_rank, b_score = blocking
                    self.assertEqual(got[2:6], (b_lon, b_lat, b_rank, b_score))
                    here = (lon, lat)
                    expected = central_angle(here, (b_lon, b_lat))
                    self.assertAlmostEqual(got[1], expected, places=5)
        # The first place: the board's best, the caller counted.
        self.assertEqual(self.ask_rank("x", 5, 0, 0, 150)[6:], (90, 0, 300))
        self.assertEqual(self.ask_rank("x", 5, 1, 2, 301)[6:], (1, 2, 301))
        # An empty board.
        self.assertEqual(self.ask_rank("x", 6, 1, 2, 0), (0, PI, 0, 0, 0, 0, 1, 2, 0))
        # Asking stores nothing.
        self.assertEqual(lines_of(self.server.exchange(get("getLevelRecords.pl", "level=6"))), [])

    def test_a_post_keeps_the_higher_score(self):
        self.post_score("p", 3, 1, 1, 500)
        self.post_score("p", 3, 2, 2, 400)
        self.post_score("q", 3, 3, 3, 450)
        records = lines_of(self.server.exchange(get("getLevelRecords.pl", "level=3")))
        self.assertEqual(records, ["1.000000 1.000000", "3.000000 3.000000"])
        # Its answer is the rank of the record kept.
        self.assertEqual(self.post_score("q", 3, 4, 4, 100)[0], 1)
        self.assertEqual(self.post_score("q", 3, 4, 4, 600)[:1] + self.post_score("p", 3, 0, 0, 1)[:1],
                         (0, 1))

    def test_percent_encoded_ids(self):
        self.assertEqual(self.ask_rank("Palm%5F0", -1, 0, 0, 1)[0], 0)
        answer = self.server.exchange(get("getCampaignRank.pl", rank_query("a%20b", -1, 0, 0, 1)))
        self.assertEqual(status_of(answer), "HTTP/1.0 400 Bad Request")

    def test_bad_requests_get_400_and_unknown_paths_404(self):
        good_query = rank_query("id", 2, "1.5", "-2", 10)
        cases = [
            ("not HTTP", b"hello\r\n\r\n"),
            ("a head without end", b"GET / HTTP/1.0\r\n" + b"X-Pad: " + b"a" * 9000),
            ("an unknown method", get("getLevelRank.pl", good_query).replace(b"GET", b"PUT", 1)),
            ("a post to a get path", post("getLevelRank.pl", "1 id 0 0 2 10\n")),
            ("a get of a post path", get("postLevelRecord.pl")),
            ("a missing field", get("getLevelRank.pl", "GUID=id&level=2&longitude=1&latitude=2")),
            ("fields out of order",
             get("getLevelRank.pl", "level=2&GUID=id&longitude=1&latitude=2&score=1")),
            ("an empty id", get("getLevelRank.pl", rank_query("", 2, 1, 2, 1))),
            ("a long id", get("getLevelRank.pl", rank_query("a" * 65, 2, 1, 2, 1))),
            ("a quote in the id", get("getLevelRank.pl", rank_query("a%22b", 2, 1, 2, 1))),
            ("level 70", get("getLevelRank.pl", rank_query("id", 70, 1, 2, 1))),
            ("a level in a campaign request", get("getCampaignRank.pl", rank_query("id", 0, 1, 2, 1))),
            ("longitude 180.5", get("getLevelRank.pl", rank_query("id", 2, "180.5", 2, 1))),
            ("latitude -91", get("getLevelRank.pl", rank_query("id", 2, 1, -91, 1))),
            ("a latitude of nan", get("getLevelRank.pl", rank_query("id", 2, 1, "nan", 1))),
            ("an exponent", get("getLevelRank.pl", rank_query("id", 2, "1e2", 2, 1))),
            ("a negative score", get("getLevelRank.pl", rank_query("id", 2, 1, 2, -1))),
            ("a score past 32 bits", get("getLevelRank.pl", rank_query("id", 2, 1, 2, 2 ** 32))),
            ("a post without length",
             b"POST " + PREFIX.encode() + b"postCampaignRecord.pl HTTP/1.0\r\n\r\n1 a 0 0 1\n"),
            ("a post body of 5 KiB", post("postCampaignRecord.pl", "1 a 0 0 1" + " " * 5000 + "\n")),
            ("a post body without line feed", post("postCampaignRecord.pl", "1 a 0 0 1")),
            ("a post body not starting with 1", post("postCampaignRecord.pl", "2 a 0 0 1\n")),
            ("a campaign post with a level", post("postCampaignRecord.pl", "1 a 0 0 3 1\n")),
            ("records of level -1", get("getLevelRecords.pl", "level=-1")),
            # Each of these once raised in the handler and dropped the connection.
            ("an id that is not UTF-8", get("getLevelRank.pl", rank_query("%FF", 2, 1, 2, 1))),
            ("a score of 5,000 digits", get("getLevelRank.pl", rank_query("id", 2, 1, 2, "9" * 5000))),
            ("a level of 5,000 digits", get("getLevelRecords.pl", "level=" + "1" * 5000)),
            ("a posted id that is not UTF-8", post("postCampaignRecord.pl", "1 %FF 0 0 1\n")),
            ("a Content-Length of 5,000 digits",
             ("POST %spostCampaignRecord.pl HTTP/1.0\r\nContent-Length: %s\r\n\r\n1 a 0 0 1\n"
              % (PREFIX, "9" * 5000)).encode()),
            # The body's end must not be in doubt: each of these was once read
            # by one of its lengths, or by a header the client never sends.
            ("two Content-Lengths that disagree",
             post_with("postCampaignRecord.pl", ["Content-Length: 4", "Content-Length: 10"],
                       "1 a 0 0 1\n")),
            ("two Content-Lengths that agree",
             post_with("postCampaignRecord.pl", ["Content-Length: 10", "content-length: 10"],
                       "1 a 0 0 1\n")),
            ("a list of lengths",
             post_with("postCampaignRecord.pl", ["Content-Length: 10, 10"], "1 a 0 0 1\n")),
            ("a blank before the colon",
             post_with("postCampaignRecord.pl", ["Content-Length : 10"], "1 a 0 0 1\n")),
            ("a blank before the name",
             post_with("postCampaignRecord.pl", [" Content-Length: 10"], "1 a 0 0 1\n")),
            ("a chunked body",
             post_with("postCampaignRecord.pl", ["Transfer-Encoding: chunked", "Content-Length: 10"],
                       "1 a 0 0 1\n")),
            ("a negative length",
             post_with("postCampaignRecord.pl", ["Content-Length: -10"], "1 a 0 0 1\n")),
            ("a signed length",
             post_with("postCampaignRecord.pl", ["Content-Length: +10"], "1 a 0 0 1\n")),
            ("a hexadecimal length",
             post_with("postCampaignRecord.pl", ["Content-Length: 0xa"], "1 a 0 0 1\n")),
            ("an empty length", post_with("postCampaignRecord.pl", ["Content-Length:"], "1 a 0 0 1\n")),
        ]
        for name, request in cases:
            with self.subTest(name):
                answer = self.server.exchange(request)
                self.assertEqual(status_of(answer), "HTTP/1.0 400 Bad Request")
                self.assertNotIn(b"BEGIN_RESPONSE:", answer)
        for request in (get("getWorldRank.pl"), b"GET /index.html HTTP/1.0\r\n\r\n"):
            answer = self.server.exchange(request)
            self.assertEqual(status_of(answer), "HTTP/1.0 404 Not Found")
            self.assertNotIn(b"BEGIN_RESPONSE:", answer)
        # Nothing of the bad posts was stored.
        self.assertEqual(lines_of(self.server.exchange(get("getCampaignRecords.pl"))), [])

    def test_numbers_with_leading_zeros_are_read_as_their_value(self):
        # Thousands of zeros: more digits than Python converts in one piece.
        zeros = "0" * 5000
        body = "1 z 0 0 %s8 %s77\n" % ("0" * 1000, "0" * 2000)
        answer = self.server.exchange(
            post_with("postLevelRecord.pl", ["Content-Length: %s%d" % (zeros[:4000], len(body))],
                      body))
        self.assertEqual(status_of(answer), "HTTP/1.0 200 OK")
        self.assertEqual(rank_of(answer)[8], 77)
        answer = self.server.exchange(get("getLevelRecords.pl", "level=%s8" % zeros))
        self.assertEqual(status_of(answer), "HTTP/1.0 200 OK")
        self.assertEqual(lines_of(answer), ["0.000000 0.000000"])
        answer = self.server.exchange(
            get("getLevelRank.pl", rank_query("y", "08", 1, 2, zeros + "78")))
        self.assertEqual(status_of(answer), "HTTP/1.0 200 OK")
        self.assertEqual(rank_of(answer)[0::8], (0, 78))

    def test_scores_past_the_clients_signed_32_bits_get_400(self):
        top = 2 ** 31 - 1
        cases = [
            ("a rank of 2^31", get("getLevelRank.pl", rank_query("id", 2, 1, 2, top + 1))),
            ("a level post of 2^31", post("postLevelRecord.pl", "1 big 0 0 2 %d\n" % (top + 1))),
            ("a campaign post of 2^32 - 1",
             post("postCampaignRecord.pl", "1 big 0 0 %d\n" % (2 ** 32 - 1))),
        ]
        for name, request in cases:
            with self.subTest(name):
                self.assertEqual(status_of(self.server.exchange(request)),
                                 "HTTP/1.0 400 Bad Request")
        # Nothing was stored, and the largest score the client reads is taken.
        self.assertEqual(lines_of(self.server.exchange(get("getLevelRecords.pl", "level=2"))), [])
        rank = rank_of(self.server.exchange(post("postLevelRecord.pl", "1 big 0 0 2 %d\n" % top)))
        self.assertEqual(rank[8], top)
        rank = rank_of(self.server.exchange(
            get("getLevelRank.pl", rank_query("other", 2, 0, 0, 5))))
        self.assertEqual(rank[5], top)

    def test_requests_that_end_early_are_answered_400_without_waiting(self):
        # The client keeps its side open: only an answer ends the exchange.
        cases = [
            ("a body shorter than its length",
             b"POST " + PREFIX.encode() + b"postCampaignRecord.pl HTTP/1.0\r\n"
             b"Content-Length: 40\r\n\r\n1 a 0 0 1\n\r\n\0"),
            ("a get of bare line feeds",
             ("GET %sgetCampaignRecords.pl HTTP/1.0\n\n\n" % PREFIX).encode() + b"\0"),
            ("a post of bare line feeds",
             ("POST %spostCampaignRecord.pl HTTP/1.0\nContent-Length: 10\n\n1 a 0 0 1\n\n"
              % PREFIX).encode()),
        ]
        for name, request in cases:
            with self.subTest(name):
                with self.server.connect() as sock:
                    # Far past the server's own read time: an answer given
                    # only when that ran out would be no answer here.
                    sock.settimeout(60)
                    sock.sendall(request)
                    self.assertEqual(status_of(read_head_of(sock)), "HTTP/1.0 400 Bad Request")

    def test_fifty_players_at_once_are_all_answered(self):
        # The listening socket's queue, as the system reports it (ss shows a
        # listener's backlog as its Send-Q): fifty connections arriving
        # together fit in it, so none waits for a SYN to be sent again.
        try:
            listing = subprocess.run(["ss", "-ltnH", "sport = :%d" % self.server.port],
                                     capture_output=True, text=True, timeout=60).stdout
        except (OSError, subprocess.TimeoutExpired):
            listing = ""
        if listing.split():
            self.assertGreaterEqual(int(listing.split()[2]), 50, listing)
        sockets = [self.server.connect() for _ in range(50)]
        try:
            for i, sock in enumerate(sockets):
                sock.sendall(post("postLevelRecord.pl", "1 p%d 0 0 3 %d\n" % (i, i + 1)))
            ranks = [rank_of(read_all(sock)) for sock in sockets]
        finally:
            for sock in sockets:
                sock.close()
        self.assertEqual(sorted(r[8] for r in ranks)[-1], 50)
        self.assertEqual(len(lines_of(self.server.exchange(get("getLevelRecords.pl", "level=3")))),
                         50)

    def test_a_request_sent_in_pieces(self):
        with self.server.connect() as sock:
            for piece in (b"POST " + PREFIX.encode(), b"postLevelRecord.pl HTTP/1.0\r\nCont",
                          b"ent-Length: 13\r\n\r\n1 z 0 0 9", b" 77\n\r\n\0"):
                sock.sendall(piece)
                time.sleep(0.05)
            self.assertEqual(rank_of(read_all(sock))[8], 77)


def central_angle(p, q):
    def vector(lon, lat):
        lo, la = math.radians(lon), math.radians(lat)
        return (math.cos(la) * math.cos(lo), math.cos(la) * math.sin(lo), math.sin(la))
    a, b = vector(*p), vector(*q)
    return math.acos(max(-1.0, min(1.0, sum(x * y for x, y in zip(a, b)))))


class Failing(unittest.TestCase):
    """Whatever the handler cannot take is answered 400."""

    def test_an_error_inside_the_handler_gets_400(self):
        server = Running(self, patch="scoreserver.answer_lines = lambda *args: 1 / 0", log=True)
        for request in (get("getCampaignRecords.pl"), post("postCampaignRecord.pl", "1 a 0 0 1\n")):
            answer = server.exchange(request)
            self.assertEqual(status_of(answer), "HTTP/1.0 400 Bad Request")
            self.assertNotIn(b"BEGIN_RESPONSE:", answer)
        # Said in one line each, not in silence.
        self.assertEqual(server.stop(), 0)
        with open(server.log_file) as f:
            self.assertEqual(f.read().count("request refused: ZeroDivisionError"), 2)

    def test_a_request_that_never_ends_is_answered_400_in_its_time(self):
        # A client that sends a byte now and then, and one that stops short
        # of its length and waits: each is cut off once its second has run.
        server = Running(self, "--read-seconds", "1")
        cases = [
            ("a head that grows a byte at a time",
             b"GET " + PREFIX.encode() + b"getCampaignRecords.pl HTTP/1.0\r\nX-Pad: ", b"a"),
            ("a body that grows a byte at a time",
             b"POST " + PREFIX.encode() + b"postCampaignRecord.pl HTTP/1.0\r\n"
             b"Content-Length: 4000\r\n\r\n1 a 0 0 1", b" "),
            ("a body shorter than its length",
             b"POST " + PREFIX.encode() + b"postCampaignRecord.pl HTTP/1.0\r\n"
             b"Content-Length: 40\r\n\r\n1 a 0 0 1\n", None),
        ]
        for name, start, drip in cases:
            with self.subTest(name):
                with server.connect() as sock:
                    sock.sendall(start)
                    # Bounded: 600 drips, a minute in all.
                    for _ in range(600):
                        if select.select([sock], [], [], 0.1)[0]:
                            break
                        if drip is not None:
                            sock.sendall(drip)
                    sock.settimeout(60)
                    self.assertEqual(status_of(read_head_of(sock)), "HTTP/1.0 400 Bad Request")


class Stopping(unittest.TestCase):
    """The server ends whatever its connections are doing."""

    def test_a_connection_stuck_forever_does_not_hold_the_stop(self):
        # The stuck request holds the store's lock, as a query that never
        # ends would.
        patch = ("import os, threading\n"
                 "def stuck(self, board):\n"
                 "    self.lock.acquire()\n"
                 "    folder = os.path.dirname(sys.argv[sys.argv.index('--port-file') + 1])\n"
                 "    open(os.path.join(folder, 'stuck'), 'w').close()\n"
                 "    threading.Event().wait()\n"
                 "scoreserver.Store.records = stuck\n")
        server = Running(self, patch=patch)
        with server.connect() as sock:
            sock.sendall(get("getCampaignRecords.pl"))
            marker = os.path.join(server.folder.name, "stuck")
            for _ in range(6000):
                if os.path.exists(marker):
                    break
                time.sleep(0.01)
            self.assertEqual(server.stop(), 0)

    def test_a_stop_that_blocks_is_ended_by_the_kernel(self):
        # The server's own stop and the wait for a signal, each made to
        # block forever: the process still ends, by SIGALRM.
        forever = "lambda *args: threading.Event().wait()"
        cases = [
            # name, patch, --max-seconds, SIGTERM sent
            ("the stop after SIGTERM", "scoreserver.Server.stop = " + forever, "120", True),
            ("the wait for max-seconds", "signal.sigtimedwait = " + forever, "0.5", False),
        ]
        for name, patch, seconds, terminate in cases:
            with self.subTest(name):
                folder = tempfile.TemporaryDirectory(prefix="scoreserver")
                self.addCleanup(folder.cleanup)
                port_file = os.path.join(folder.name, "port")
                patch = "import signal, threading\nscoreserver.KILL_GRACE = 1\n" + patch
                process = subprocess.Popen(command(patch, "--port-file", port_file,
                                                   "--max-seconds", seconds))
                self.addCleanup(lambda p=process: p.poll() is None and end_or_kill(p))
                if terminate:
                    while not os.path.exists(port_file) and process.poll() is None:
                        time.sleep(0.01)
                    process.send_signal(signal.SIGTERM)
                self.assertEqual(end_or_kill(process), -signal.SIGALRM)


class Storage(unittest.TestCase):
    def test_records_survive_a_restart_on_a_file_database(self):
        folder = tempfile.TemporaryDirectory(prefix="scoreserverdb")
        self.addCleanup(folder.cleanup)
        db = os.path.join(folder.name, "scores.db")
        first = Running(self, "--db", db)
        first.exchange(post("postLevelRecord.pl", "1 keep 1.5 2.5 7 900\n"))
        self.assertEqual(first.stop(), 0)
        self.assertFalse(os.path.exists(first.port_file))
        second = Running(self, "--db", db)
        answer = second.exchange(get("getLevelRecords.pl", "level=7"))
        self.assertEqual(lines_of(answer), ["1.500000 2.500000"])

    def test_seeded_boards_answer_at_most_1000_records_best_first(self):
        server = Running(self, "--seed", "1200", "--seed-rng", "3")
        again = Running(self, "--seed", "1200", "--seed-rng", "3")
        for board in ("getCampaignRecords.pl", None), ("getLevelRecords.pl", "level=69"):
            lines = lines_of(server.exchange(get(*board)))
            self.assertEqual(len(lines), 1000)
            self.assertEqual(lines, lines_of(again.exchange(get(*board))))
        # Best first: a score just below the first record's rank is second.
        best = [float(x) for x in lines[0].split(" ")]
        first = rank_of(server.exchange(get("getLevelRank.pl", rank_query("x", 69, 0, 0, 0))))
        self.assertEqual((first[6], first[7]), (round(best[0], 6), round(best[1], 6)))
        self.assertEqual(first[0], 1200)

    def test_stops_after_max_seconds(self):
        folder = tempfile.TemporaryDirectory(prefix="scoreserver")
        self.addCleanup(folder.cleanup)
        port_file = os.path.join(folder.name, "port")
        process = subprocess.Popen([sys.executable, PROGRAM, "--port-file", port_file,
                                    "--max-seconds", "0.5"])
        self.addCleanup(lambda: process.poll() is None and end_or_kill(process))
        self.assertEqual(end_or_kill(process), 0)


class Faults(unittest.TestCase):
    """Each fault mode as a raw client sees it, on a rank and a records request."""

    RANK = get("getCampaignRank.pl", rank_query("Palm_0", -1, "12.5", -3, 4200))
    RECORDS = get("getLevelRecords.pl", "level=0")

    def answers(self, fault):
        server = Running(self, "--fault", fault, "--seed", "3")
        return server, server.exchange(self.RANK), server.exchange(self.RECORDS)

    def test_answers_that_the_client_must_refuse_or_mend(self):
        cases = {
            # fault: (status, rank lines check, records lines check)
            "status404": ("HTTP/1.0 404 Not Found", 1, 3),
            "status204": ("HTTP/1.0 204 No Content", 1, 3),
            "twoLines": ("HTTP/1.0 200 OK", 2, 3),
            "oversize": ("HTTP/1.0 200 OK", 1, 3),
        }
        for fault, (status, rank_count, record_count) in cases.items():
            with self.subTest(fault):
                _, rank, records = self.answers(fault)
                self.assertEqual(status_of(rank), status)
                self.assertEqual(len(lines_of(rank)), rank_count)
                self.assertEqual(len(lines_of(records)), record_count)
                if fault == "oversize":
                    self.assertEqual(len(rank), 300 * 1024)
                    self.assertEqual(len(records), 300 * 1024)

        for fault, check in [
            ("badLine", lambda r: len(r[0].split(" ")) == 8),
            ("nanAngle", lambda r: r[0].split(" ")[1] == "nan"),
            ("negAngle", lambda r: float(r[0].split(" ")[1]) == -3.5),
            ("negRank", lambda r: int(r[0].split(" ")[0]) < 0),
            ("hugeLatitude", lambda r: float(r[0].split(" ")[3]) > 90),
        ]:
            with self.subTest(fault):
                _, rank, records = self.answers(fault)
                self.assertEqual(status_of(rank), "HTTP/1.0 200 OK")
                self.assertTrue(check(lines_of(rank)), lines_of(rank))
                self.assertNotIn(b'"', rank)

        _, _, records = self.answers("records1001")
        self.assertEqual(len(lines_of(records)), 1001)
        _, _, records = self.answers("recordsBad")
        self.assertEqual(lines_of(records)[-1].split(" "), ["12.500000"])

    def test_answers_without_the_marker_or_without_anything(self):
        _, rank, records = self.answers("noBegin")
        self.assertEqual(status_of(rank), "HTTP/1.0 200 OK")
        self.assertNotIn(b"BEGIN_RESPONSE:", rank + records)
        _, rank, records = self.answers("empty")
        self.assertEqual((rank, records), (b"", b""))

    def test_a_slow_drip_a_hang_and_an_early_reset(self):
        server = Running(self, "--fault", "dripSlow")
        with server.connect() as sock:
            sock.sendall(self.RANK)
            received = b""
            end = time.monotonic() + 1.0
            while time.monotonic() < end:
                if select.select([sock], [], [], 0.05)[0]:
                    received += sock.recv(100)
            self.assertGreaterEqual(len(received), 3)
            self.assertLessEqual(len(received), 12)
            self.assertTrue(b"HTTP/1.0 200 OK".startswith(received), received)

        server = Running(self, "--fault", "hang")
        with server.connect() as sock:
            sock.sendall(self.RANK)
            self.assertEqual(select.select([sock], [], [], 1.5)[0], [])
            # A hanging connection does not keep the server from stopping.
            self.assertEqual(server.stop(), 0)

        server = Running(self, "--fault", "resetEarly")
        with server.connect() as sock:
            sock.sendall(self.RANK)
            with self.assertRaises(ConnectionResetError):
                sock.settimeout(10)
                read_all(sock)


if __name__ == "__main__":
    unittest.main()
