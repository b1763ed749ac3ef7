"""End-to-end harness: runs a real Windows program of the project under Wine on the
Xvfb display of tools/wine-env, drives it with xdotool and judges it by its exit
code, the files it wrote, its diagnostics and the pixels of screenshots.

Every wait is bounded. A message box that appears while the harness waits is
answered with Enter (its text is in the diagnostics: kavrion::os::messageBox logs
it), so no box can hang a run. Standard library only.
"""

import ctypes
import ctypes.util
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# Titles of the boxes the engine and the game show.
BOX_TITLES = ("Error", "Call Stack:", "Assert Failed!", "Orvu2 game error.")

# The engine's line when CreateWindowEx gives no window.
REFUSED_WINDOW = r"kavrion::windowsystem::Window::create: the system refused the window"
# How often a program whose first window Wine refused is started again.
RESTARTS = 3

_DEBUGSTR = re.compile(r'OutputDebugStringA "(.*)"\s*$')

# Every program started, so that a failed case leaves none running.
_started = []


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def require_wine_env():
    for name in ("DISPLAY", "WINEPREFIX"):
        if not os.environ.get(name):
            raise Failure("%s is not set: run inside tools/wine-env" % name)


def roaming_folder():
    """The roaming application-data folder of the prefix, on the Unix side."""
    user = os.environ.get("USER") or "root"
    return os.path.join(os.environ["WINEPREFIX"], "drive_c", "users", user, "AppData",
                        "Roaming")


def run_tool(args, timeout=10, check_rc=False):
    try:
        done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=timeout, text=True)
    except subprocess.TimeoutExpired:
        raise Failure("%s did not finish in %s s" % (args[0], timeout))
    if check_rc and done.returncode != 0:
        raise Failure("%s failed: %s" % (" ".join(args), done.stderr.strip()))
    return done.stdout


def unescape(text):
    """Undoes the C escapes of Wine's debug strings."""
    out, i = [], 0
    simple = {"n": "\n", "r": "\r", "t": "\t", "\\": "\\", '"': '"', "'": "'"}
    while i < len(text):
        c = text[i]
        if c != "\\" or i + 1 == len(text):
            out.append(c)
            i += 1
            continue
        n = text[i + 1]
        if n in simple:
            out.append(simple[n])
            i += 2
        elif n == "x" and re.match(r"[0-9a-fA-F]{2}", text[i + 2:i + 4]):
            out.append(chr(int(text[i + 2:i + 4], 16)))
            i += 4
        elif re.match(r"[0-7]{1,3}", text[i + 1:i + 4]):
            digits = re.match(r"[0-7]{1,3}", text[i + 1:i + 4]).group(0)
            out.append(chr(int(digits, 8)))
            i += 1 + len(digits)
        else:
            out.append(n)
            i += 2
    return "".join(out)


# --- windows -------------------------------------------------------------------

def find_windows(name=None, classname=None):
    """X windows whose title (or class name) matches the regular expression."""
    args = ["xdotool", "search", "--onlyvisible"]
    args += ["--name", name] if name else ["--classname", classname]
    return [int(w) for w in run_tool(args).split()]


def window_geometry(window):
    """(x, y, width, height) of an X window relative to its parent."""
    text = run_tool(["xdotool", "getwindowgeometry", str(window)], check_rc=True)
    pos = re.search(r"Position: (-?\d+),(-?\d+)", text)
    size = re.search(r"Geometry: (\d+)x(\d+)", text)
    check(pos and size, "no geometry for window %d: %r" % (window, text))
    return (int(pos.group(1)), int(pos.group(2)), int(size.group(1)), int(size.group(2)))


def key(sequence, window=None):
    """Sends a key sequence (xdotool names: alt+F4, alt+Return) to the focused window,
    focusing window first when given. (Events sent to a Wine window directly are
    refused, so keys always go through the focus.)"""
    if window:
        run_tool(["xdotool", "windowfocus", str(window)])
    run_tool(["xdotool", "key", sequence], check_rc=True)


def screenshot(path):
    """Saves the whole screen as PNG and returns its pixels as (width, height, rgb bytes)."""
    grab(path)
    return read_shot(path)


def grab(path):
    """Saves the whole screen as PNG only: a burst of grabs read afterwards (read_shot)
    comes closer together than a burst of screenshots."""
    run_tool(["import", "-window", "root", "-type", "TrueColor", "PNG24:" + path],
             timeout=20, check_rc=True)


def read_shot(path):
    """The pixels of a saved PNG as (width, height, rgb bytes)."""
    raw = path + ".rgb"
    run_tool(["convert", path, "-depth", "8", "RGB:" + raw], timeout=20, check_rc=True)
    size = run_tool(["identify", "-format", "%w %h", path], check_rc=True).split()
    with open(raw, "rb") as f:
        data = f.read()
    os.remove(raw)
    return int(size[0]), int(size[1]), data


def pixel(shot, x, y):
    width, _, data = shot
    i = (y * width + x) * 3
    return tuple(data[i:i + 3])


# --- pointer buttons ------------------------------------------------------------------

# The buttons xdotool presses in any case (left, middle, right, the wheels, back, forward).
BUTTONS = range(1, 10)


def _x_query_pointer_mask():
    """The modifier and button mask of the core pointer (XQueryPointer), or None when
    libX11 cannot be loaded. One connection per query: an open one would keep Xvfb
    from resetting when the last client leaves."""
    library = ctypes.util.find_library("X11")
    if not library:
        return None
    x = ctypes.CDLL(library)
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x.XOpenDisplay(None)
    if not display:
        return None
    root, child = ctypes.c_ulong(), ctypes.c_ulong()
    coords = [ctypes.c_int() for _ in range(4)]
    mask = ctypes.c_uint()
    x.XQueryPointer(display, x.XDefaultRootWindow(display), ctypes.byref(root),
                    ctypes.byref(child), *[ctypes.byref(c) for c in coords], ctypes.byref(mask))
    x.XCloseDisplay(display)
    return mask.value


def buttons_down():
    """The pointer buttons (1-5) X holds down, as far as the core pointer's mask tells."""
    mask = _x_query_pointer_mask()
    if mask is None:
        return []
    return [b for b in range(1, 6) if mask & (1 << (7 + b))]


def release_buttons():
    """Releases every pointer button. X ignores a press of a button it holds down, so
    one left down by a case that was killed or failed between mousedown and mouseup
    would swallow every later press on the shared display; a release of a button that
    is up is ignored."""
    for button in BUTTONS:
        run_tool(["xdotool", "mouseup", str(button)])
    down = buttons_down()
    check(not down, "X still holds buttons %s down after releasing them" % down)


def mouse_down(button):
    """xdotool mousedown, after making sure X has the button up (else the press would
    be dropped without a trace)."""
    down = buttons_down()
    check(button not in down, "button %d is already down in X before the press" % button)
    run_tool(["xdotool", "mousedown", str(button)], check_rc=True)


def mouse_up(button):
    run_tool(["xdotool", "mouseup", str(button)], check_rc=True)


def click(button, count=1, delay_ms=None):
    """xdotool click (count presses and releases), after making sure the button is up."""
    down = buttons_down()
    check(button not in down, "button %d is already down in X before the click" % button)
    args = ["xdotool", "click"]
    if count > 1:
        args += ["--repeat", str(count)]
    if delay_ms is not None:
        args += ["--delay", str(delay_ms)]
    run_tool(args + [str(button)], check_rc=True)


def point_until_seen(program, x, y, seen, attempts=10):
    """Moves the pointer to (x, y) by way of (x + 1, y + 1) until seen() tells that the
    program has it there. Motion sent while a new window is still being set up can
    reach no window; a move to where the X pointer already is sends none."""
    for _ in range(attempts):
        run_tool(["xdotool", "mousemove", str(x + 1), str(y + 1)], check_rc=True)
        run_tool(["xdotool", "mousemove", str(x), str(y)], check_rc=True)
        try:
            return program.wait_for("the pointer at %d,%d" % (x, y), seen, timeout=3)
        except Failure:
            if program.process.poll() is not None:
                raise
    raise Failure("the program did not see the pointer at %d,%d after %d moves" %
                  (x, y, attempts))


# --- screens of other sizes --------------------------------------------------------

def program_for_screen(exe, size, folder):
    """A copy of exe that Wine runs on a virtual desktop of its own size ("1920x1080").

    Wine picks a program's desktop by its file name (AppDefaults), so the copy's name
    carries the size."""
    stem = os.path.splitext(os.path.basename(exe))[0]
    name = "%s_%s.exe" % (stem, size)
    desktop = "e2e_" + size
    os.makedirs(folder, exist_ok=True)
    target = os.path.join(folder, name)
    shutil.copyfile(exe, target)
    wine_reg_add(r"HKCU\Software\Wine\AppDefaults\%s\Explorer" % name, "Desktop", desktop)
    wine_reg_add(r"HKCU\Software\Wine\Explorer\Desktops", desktop, size)
    return target


def wine_reg_add(key_path, value, data):
    run_tool(["wine", "reg", "add", key_path, "/v", value, "/d", data, "/f"], timeout=60,
             check_rc=True)


# --- sound -------------------------------------------------------------------------

SINK_RATE = 44100  # frames per second of the sink: S16_LE, 2 channels


class SoundSink:
    """An ALSA file sink of a run's own: a program started with env() plays into the
    raw file (S16_LE, 44100 Hz, stereo) instead of a sound card. Wine's ALSA driver
    writes into it as DirectSound mixes, about 3x faster than real time over the null
    device, so positions in the file are not a clock."""

    def __init__(self, folder, name="sound_sink"):
        os.makedirs(folder, exist_ok=True)
        self.path = os.path.join(folder, name + ".raw")
        self.config = os.path.join(folder, name + ".conf")
        if os.path.exists(self.path):
            os.remove(self.path)
        with open(self.config, "w") as f:
            f.write('pcm.!default {\n  type plug\n'
                    '  slave { pcm "orvu_sink" format S16_LE rate 44100 channels 2 }\n}\n'
                    'pcm.orvu_sink {\n  type file\n  slave.pcm "orvu_null"\n'
                    '  file "%s"\n  format "raw"\n}\n'
                    'pcm.orvu_null { type null }\n' % self.path)

    def env(self, base=None):
        """The environment for a program that plays into the sink."""
        env = dict(os.environ if base is None else base)
        env["ALSA_CONFIG_PATH"] = self.config
        return env

    def size(self):
        """Stereo frames written so far."""
        return os.path.getsize(self.path) // 4 if os.path.exists(self.path) else 0

    def levels(self, start=0, block=1024):
        """The RMS level (0..32768) of each block of frames from frame start on, both
        channels together."""
        import array
        if not os.path.exists(self.path):
            return []
        with open(self.path, "rb") as f:
            f.seek(start * 4)
            data = f.read()
        samples = array.array("h")
        samples.frombytes(data[:len(data) // 4 * 4])
        if sys.byteorder != "little":
            samples.byteswap()
        out = []
        step = block * 2
        for at in range(0, len(samples) - step + 1, step):
            part = samples[at:at + step]
            out.append((sum(v * v for v in part) / len(part)) ** 0.5)
        return out


# --- programs ----------------------------------------------------------------------

class Program:
    """One run of a Windows program with its diagnostics collected from stderr."""

    def __init__(self, exe, log_path, args=(), command=None, env=None):
        """command, when given, starts the program instead of "wine exe args" (a script
        that runs it under Wine itself, such as tools/play); it is ended with TERM, so
        that it can end what it started. env replaces the environment."""
        self.exe = exe
        self.log_path = log_path
        env = dict(os.environ if env is None else env)
        env["WINEDEBUG"] = "-all,+debugstr,err+all"
        self.log_file = open(log_path, "w")
        self.script = command is not None
        self._command = command or ["wine", exe] + list(args)
        self._env = env
        self._restarted = 0  # starts again after a refused first window
        self._start()
        self.answered = []
        _started.append(self)

    def _start(self):
        self.process = subprocess.Popen(self._command, stdin=subprocess.DEVNULL,
                                        stdout=self.log_file, stderr=self.log_file,
                                        env=self._env, cwd=os.path.dirname(self.exe) or None)

    def _restart_refused_start(self):
        """Starts the program once more when Wine refused its first window: with several
        fresh prefixes starting at once, the desktop of one now and then comes up too
        late for the first window. True when it started again."""
        if self._restarted >= RESTARTS or self.script or not self.find_line(REFUSED_WINDOW):
            return False
        self._restarted += 1
        print("warning: %s: Wine refused the first window; starting it again" %
              os.path.basename(self.exe), file=sys.stderr)
        self.log_file.close()
        os.replace(self.log_path, "%s.refused%d" % (self.log_path, self._restarted))
        # The prefix's desktop may need a moment more before it takes a window.
        time.sleep(2 * self._restarted)
        self.log_file = open(self.log_path, "w")
        self._start()
        return True

    def diagnostics(self):
        """The program's log lines so far."""
        lines = []
        with open(self.log_path, errors="replace") as f:
            for line in f:
                m = _DEBUGSTR.search(line)
                if m:
                    lines.extend(unescape(m.group(1)).rstrip("\n").split("\n"))
        return lines

    def find_line(self, pattern):
        """The first match of a regular expression in the diagnostics, or None."""
        for line in self.diagnostics():
            m = re.search(pattern, line)
            if m:
                return m
        return None

    def answer_boxes(self, keep=None):
        """Presses Enter on every message box showing, except those whose title matches
        the regular expression keep; returns how many there were."""
        count = 0
        for title in BOX_TITLES:
            if keep and re.search(keep, title):
                continue
            for window in find_windows(name="^%s$" % re.escape(title)):
                self.answered.append(title)
                key("Return", window)
                count += 1
        return count

    def wait_for(self, what, probe, timeout=30, answer_boxes=True, keep=None, interval=0.2):
        """Polls probe() every interval seconds until it gives a true value; fails on
        timeout or an early exit. Boxes are answered meanwhile, except those whose title
        matches keep."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            result = probe()
            if result:
                return result
            if answer_boxes and self.answer_boxes(keep):
                continue
            if self.process.poll() is not None:
                if self._restart_refused_start():
                    continue
                raise Failure("the program ended (code %d) before %s" %
                              (self.process.returncode, what))
            time.sleep(interval)
        raise Failure("timed out after %s s waiting for %s" % (timeout, what))

    def wait_screenshot(self, path, ready, what, timeout=30):
        """Takes screenshots until ready(shot) holds: a window just mapped may not be placed
        or painted yet, so a single screenshot races the window manager."""
        def probe():
            shot = screenshot(path)
            return shot if ready(shot) else None
        return self.wait_for(what, probe, timeout)

    def held_screenshot(self, path):
        """A screenshot with the program held still (SIGSTOP) for the grab: on a busy
        machine a grab can take longer than a fade or a frame's change."""
        os.kill(self.process.pid, signal.SIGSTOP)
        try:
            grab(path)
        finally:
            os.kill(self.process.pid, signal.SIGCONT)
        return read_shot(path)

    def wait_held_screenshot(self, path, ready, what, timeout=60):
        """wait_screenshot with every shot taken by held_screenshot."""
        def probe():
            shot = self.held_screenshot(path)
            return shot if ready(shot) else None
        return self.wait_for(what, probe, timeout)

    def wait_window(self, name=None, classname=None, timeout=30):
        what = "a window named %r" % name if name else "a window of class %r" % classname
        # A box that shows between two probes must not be answered before it is seen.
        return self.wait_for(what, lambda: find_windows(name, classname), timeout, keep=name)[0]

    def wait_line(self, pattern, timeout=30, interval=0.2):
        return self.wait_for("a log line %r" % pattern, lambda: self.find_line(pattern), timeout,
                             interval=interval)

    def wait_exit(self, timeout=30, answer_boxes=True):
        """The exit code; a program still running after the timeout is killed."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                self.log_file.close()
                return self.process.returncode
            if answer_boxes:
                self.answer_boxes()
            time.sleep(0.2)
        self.kill()
        raise Failure("the program did not end within %s s" % timeout)

    def kill(self):
        if self.process.poll() is None and self.script:
            self.process.terminate()
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                pass
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=10)
        self.log_file.close()


def kill_all():
    """Ends every program this harness started that still runs."""
    for program in _started:
        program.kill()


# --- case scripts --------------------------------------------------------------------

def cases_in_runs(run_class, cases):
    """Case functions for main from (name, case) pairs: each starts
    run_class(exe, folder, name), hands it to case and then calls its close()."""
    def in_run(label, case):
        def run_case(exe, folder):
            run = run_class(exe, folder, label)
            case(run)
            run.close()
        return run_case
    return {name: in_run(name, case) for name, case in cases}


def release_buttons_quietly():
    """release_buttons for a case that ends anyway: a failure here is only printed."""
    try:
        release_buttons()
    except Failure as failure:
        print("warning: %s" % failure, file=sys.stderr)


def main(argv, usage, cases):
    """The command line of a case script: <exe> <case> [<artifact folder>].

    Runs cases[case](exe, folder) with the case's own artifact folder, then ends every
    program still running; 0 when the case holds, 1 with the reason, 2 for a bad
    command line. The pointer buttons are released before and after, so that no case
    inherits a button another one left down."""
    if len(argv) < 3 or argv[2] not in cases:
        print(usage.strip() + "\ncases: " + " ".join(cases), file=sys.stderr)
        return 2
    exe = os.path.abspath(argv[1])
    folder = argv[3] if len(argv) > 3 else tempfile.mkdtemp(prefix="e2e-")
    folder = os.path.join(os.path.abspath(folder), argv[2])
    os.makedirs(folder, exist_ok=True)
    try:
        require_wine_env()
        release_buttons()
        cases[argv[2]](exe, folder)
    except Failure as failure:
        print("FAIL %s: %s (artifacts in %s)" % (argv[2], failure, folder), file=sys.stderr)
        return 1
    finally:
        if os.environ.get("DISPLAY"):
            release_buttons_quietly()
        kill_all()
    print("PASS %s" % argv[2])
    return 0
