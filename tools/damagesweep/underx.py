"""A run of the game under an X server of its own (Xvfb), for a case that
must press a button no tester presses: the pause card's Continue, over a
resumed game. The window's pixels say whether the card shows; xdotool
clicks. Needs Xvfb and xdotool (tools/setup/deps.sh installs both)."""

import ctypes
import ctypes.util
import os
import shutil
import signal
import subprocess
import time

# The game's window is 320 x 480 at the screen's top left. The pause card's
# sky-blue rim at its left edge, and Continue's plum face below its caption,
# counted from the window's top; Continue is clicked at its middle.
WINDOW_HEIGHT = 480
CARD_RIM = (11, WINDOW_HEIGHT - 1 - 398)
CONTINUE_FACE = (100, WINDOW_HEIGHT - 1 - 224)
CONTINUE = (100, 240)
# libX11 keeps a string the leak checker reports; it is not the game's.
SUPPRESSIONS = "leak:libX11\nleak:libxcb\n"


def missing():
    """Why no run can go under X here, or None."""
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            return "no %s (tools/setup/deps.sh installs it)" % tool
    if not ctypes.util.find_library("X11"):
        return "no libX11"
    return None


class Display:
    """A private Xvfb: started with -noreset (SDL 1.2 probes the display
    with a connection of its own first), ended with the case."""

    def __init__(self):
        self.process = None
        self.name = None
        # Two servers starting at once may pick the same number, and the
        # loser exits without writing it: a few tries.
        for attempt in range(5):
            if attempt:
                time.sleep(0.1 * attempt)
            if self._start():
                break

    def _start(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             "-noreset"], pass_fds=(write, ), stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write)
        number = b""
        with os.fdopen(read, "rb") as f:
            while len(number) < 16:
                c = f.read(1)
                if not c or c == b"\n":
                    break
                number += c
        if number.isdigit():
            self.name = ":" + number.decode()
            return True
        self.stop()
        return False

    def stop(self):
        if self.process and self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
        self.process = None


def environment(display, folder):
    """The variables of a run on the display: X for video, leaks of libX11
    suppressed through a file in the case's folder."""
    path = os.path.join(folder, "lsan-suppressions.txt")
    with open(path, "w") as f:
        f.write(SUPPRESSIONS)
    return {"DISPLAY": display, "SDL_VIDEODRIVER": "x11", "LSAN_OPTIONS": "suppressions=" + path}


class _Pixels:
    def __init__(self):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.c_void_p
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XGetPixel.restype = ctypes.c_ulong
        self.x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.x.XDestroyImage.argtypes = [ctypes.c_void_p]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]

    def read(self, display, points):
        """The (r, g, b) at each screen point, or None."""
        server = self.x.XOpenDisplay(display.encode())
        if not server:
            return None
        try:
            root = self.x.XDefaultRootWindow(server)
            found = []
            for px, py in points:
                # AllPlanes, ZPixmap.
                image = self.x.XGetImage(server, root, px, py, 1, 1, 0xFFFFFFFF, 2)
                if not image:
                    return None
                value = self.x.XGetPixel(image, 0, 0)
                self.x.XDestroyImage(image)
                found.append(((value >> 16) & 255, (value >> 8) & 255, value & 255))
            return found
        finally:
            self.x.XCloseDisplay(server)


_PIXELS = None


def pause_card_shown(display):
    """Whether the pause card and its Continue show on the display."""
    global _PIXELS
    if _PIXELS is None:
        _PIXELS = _Pixels()
    found = _PIXELS.read(display, [CARD_RIM, CONTINUE_FACE])
    if not found:
        return False
    (r, g, b), (fr, fg, fb) = found
    rim = b > 200 and g > 140 and r < 110
    face = fr > fg + 20 and fb > fg + 20 and fg < 80
    return rim and face


def click(display, point):
    """A click at the window's point (counted from its top)."""
    env = dict(os.environ, DISPLAY=display)
    done = subprocess.run(["xdotool", "mousemove", str(point[0]), str(point[1]), "click", "1"],
                          env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, timeout=60)
    return done.returncode == 0
