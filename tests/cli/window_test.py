"""The engine's real window under Wine on an X display: title and client
size, the picture on the screen, pointer and keys, Alt+Enter saved to
zorbit.ini, and closing. Needs the Windows build (runner wine), an X display
in DISPLAY (scripts/test starts Xvfb), xdotool and ImageMagick's import;
without them it says why and passes."""
import os
import shutil
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from cli_support import Cli, eq  # noqa: E402

cli = Cli()


def skip_reason():
    if not cli.is_wine:
        return "the real window exists only in the Windows build (run with --runner wine)"
    if not os.environ.get("DISPLAY"):
        return "no X display in DISPLAY (scripts/test starts Xvfb)"
    for tool in ("xdotool", "import"):
        if not shutil.which(tool):
            return "%s is not installed" % tool
    try:
        subprocess.run(["xdotool", "getdisplaygeometry"], check=True, capture_output=True, timeout=10)
    except (subprocess.SubprocessError, OSError):
        return "the X display %s does not answer" % os.environ["DISPLAY"]
    return None


reason = skip_reason()
if reason:
    print("skipped: " + reason)
    sys.exit(0)

TITLE = "Zorbit (clayforge)"
game = cli.fixture("archives")


def xdotool(*args, timeout=10):
    r = subprocess.run(["xdotool"] + [str(a) for a in args], capture_output=True, timeout=timeout)
    return r.stdout.decode("utf-8", "replace")


def wait_for(what, fn, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        value = fn()
        if value:
            return value
        time.sleep(0.2)
    raise AssertionError("timed out waiting for " + what)


def read_text(path):
    try:
        with open(path, "rb") as f:
            return f.read().decode("utf-8").replace("\r\n", "\n")
    except OSError:
        return ""


def bmp_pixels(path):
    """(width, height, rows of (r, g, b) from the top) of a 24-bit BMP."""
    with open(path, "rb") as f:
        data = f.read()
    width, height = struct.unpack("<ii", data[18:26])
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height):
        at = 54 + (height - 1 - y) * stride
        rows.append([(data[at + 3 * x + 2], data[at + 3 * x + 1], data[at + 3 * x]) for x in range(width)])
    return width, height, rows


def capture(x, y, w, h):
    raw = os.path.join(cli.work, "capture.rgb")
    subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y), "-depth", "8",
                    "rgb:" + raw], check=True, capture_output=True, timeout=30)
    with open(raw, "rb") as f:
        return f.read()


class Session:
    """One normal (not background) run of the engine with its window."""

    def __init__(self, name, *extra, data=None):
        self.dir = os.path.join(cli.work, name)
        self.engine = cli.copy_engine(self.dir)
        self.log = os.path.join(self.dir, "zorbit.log")
        self.ini = os.path.join(self.dir, "zorbit.ini")
        env = dict(os.environ)
        env.pop("ZORBIT_BACKGROUND", None)
        before = set(xdotool("search", "--name", r"^Zorbit \(clayforge\)$").split())
        self.proc = subprocess.Popen(cli.runner + [self.engine, "-data", data or game, "-res", "320x240", "-scale", "2"]
                                     + list(extra), env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The window of this run is the one of that name that was not there before.
        found = wait_for("the window", lambda: [w for w in xdotool("search", "--name", r"^Zorbit \(clayforge\)$").split()
                                                if w not in before])
        self.wid = found[-1]

    def geometry(self):
        values = {}
        for line in xdotool("getwindowgeometry", "--shell", self.wid).splitlines():
            key, _, value = line.partition("=")
            values[key] = int(value) if value.lstrip("-").isdigit() else value
        return values

    def end(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(timeout=10)


shot = os.path.join(cli.work, "frame.bmp")
session = None


def test_shot_of_the_same_frame():
    engine = cli.copy_engine(os.path.join(cli.work, "engine-shot"))
    r = cli.run(engine, "-data", game, "-res", "320x240", "-scale", "2", "-shot", shot, "-shot-at", "0.2",
                timeout=60)
    eq(r.returncode, 0, "exit code")
    eq(bmp_pixels(shot)[:2], (320, 240), "picture size")


def test_window_has_title_and_client_size():
    global session
    session = Session("engine-window")
    eq(xdotool("getwindowname", session.wid).strip(), TITLE, "title")
    g = session.geometry()
    eq((g["WIDTH"], g["HEIGHT"]), (640, 480), "client size")


def test_screen_shows_the_engine_picture():
    g = session.geometry()
    width, height, rows = bmp_pixels(shot)
    time.sleep(0.5)  # a few frames after the window appeared
    screen = capture(g["X"], g["Y"], g["WIDTH"], g["HEIGHT"])
    differing = 0
    for y in range(g["HEIGHT"]):
        for x in range(g["WIDTH"]):
            at = 3 * (y * g["WIDTH"] + x)
            if tuple(screen[at:at + 3]) != rows[y // 2][x // 2]:
                differing += 1
    eq(differing, 0, "pixels differing from the -shot picture scaled by 2")


def test_alt_enter_switches_display_mode_and_saves_it():
    xdotool("key", "--window", session.wid, "alt+Return")
    text = wait_for("zorbit.ini", lambda: "window = borderless" in read_text(session.ini) and read_text(session.ini),
                    10)
    eq(text, "# clayforge, Anzeige (Alt+Enter und der Launcher speichern hier)\nwindow = borderless\n"
             "fullscreen = borderless\ninteger_scale = 1\nborders = blur\n", "zorbit.ini")
    screen = xdotool("getdisplaygeometry").split()
    wait_for("the full-screen window", lambda: [str(session.geometry()["WIDTH"]),
                                                str(session.geometry()["HEIGHT"])] == screen, 10)
    xdotool("key", "--window", session.wid, "alt+Return")
    wait_for("the window mode saved again", lambda: "window = windowed" in read_text(session.ini), 10)
    wait_for("the window size back", lambda: (session.geometry()["WIDTH"], session.geometry()["HEIGHT"]) == (640, 480),
             10)


def test_closing_the_window_ends_with_exit_code_0():
    xdotool("key", "--window", session.wid, "alt+F4")
    try:
        code = session.proc.wait(timeout=20)
    finally:
        session.end()
    eq(code, 0, "exit code")
    # The sound output's closing lines follow the main loop's last line.
    lines = [l for l in read_text(session.log).splitlines() if not l.startswith(("Ton", "Musik"))]
    eq(lines[-1].startswith("zorbit: Ende nach "), True, "last log line")


def test_exclusive_full_screen_falls_back_to_borderless():
    # Xvfb refuses display mode changes, as some drivers do: the window
    # covers the screen borderless, and Alt+Enter keeps exclusive as the
    # full-screen kind to return to.
    full = Session("engine-fullscreen", "-mode", "fullscreen")
    try:
        screen = xdotool("getdisplaygeometry").split()
        wait_for("the full-screen window", lambda: [str(full.geometry()["WIDTH"]),
                                                    str(full.geometry()["HEIGHT"])] == screen, 10)
        xdotool("key", "--window", full.wid, "alt+Return")
        text = wait_for("zorbit.ini", lambda: read_text(full.ini), 10)
        eq(text.splitlines()[1:3], ["window = windowed", "fullscreen = exclusive"], "zorbit.ini")
        xdotool("key", "--window", full.wid, "alt+F4")
        eq(full.proc.wait(timeout=20), 0, "exit code")
    finally:
        full.end()


def test_pointer_and_keys_arrive_in_picture_pixels():
    # In a level of the demo folder: Esc (a key) opens the quit question, and
    # a click on its YES button, given in client pixels of the window scaled
    # by 2, leaves the level only when it arrives in picture pixels.
    level = Session("engine-level", "-level", "1", data=cli.demo_folder())
    try:
        wait_for("the level", lambda: "Level AREA1/WORLDZ/LEVEL1.WWD: " in read_text(level.log), 20)
        time.sleep(0.5)
        # Keys and buttons are held long enough to span frames: the window
        # reports their states once per frame.
        xdotool("mousemove", "--window", level.wid, 5, 5)
        xdotool("keydown", "Escape")
        time.sleep(0.2)
        xdotool("keyup", "Escape")
        wait_for("the quit question", lambda: "Esc: Rückfrage zum Verlassen\n" in read_text(level.log), 10)
        # YES stands 60 pixels left of the play area's centre (80/120 with the
        # bar on the right of a 320 x 240 picture) and 20 below it: 20/140.
        xdotool("mousemove", "--window", level.wid, 41, 281)
        time.sleep(0.3)
        xdotool("mousedown", 1)
        time.sleep(0.2)
        xdotool("mouseup", 1)
        wait_for("the level left", lambda: "Level AREA1/WORLDZ/LEVEL1.WWD verlassen\n" in read_text(level.log), 10)
    finally:
        level.end()

def entry_centre(data, target, entry):
    """The picture position of a menu entry: the pixels in which a headless
    shot with the pointer resting on the entry differs from one without it
    are the entry's hovered look and the pointer left of it, both centred on
    the entry's row; entries stand centred on x 320."""
    shots = []
    for name, menu in (("plain", target), ("hovered", target + ":" + entry)):
        engine = cli.copy_engine(os.path.join(cli.work, "engine-find-" + name))
        path = os.path.join(cli.work, "find-%s.bmp" % name)
        r = cli.run(engine, "-data", data, "-menu", menu, "-headless", "-shot", path, "-shot-at", "0.5", timeout=60)
        eq(r.returncode, 0, "shot of " + menu)
        shots.append(bmp_pixels(path)[2])
    rows = [y for y in range(480) if shots[0][y] != shots[1][y]]
    assert rows, "hovering %s changes nothing" % entry
    return 320, (rows[0] + rows[-1]) // 2


def test_a_quick_click_on_a_menu_entry_is_not_lost():
    # xdotool's click sends the press and the release at once, so both
    # arrive between two frames, as a quick tap on a touchpad does. The
    # window keeps the press for the next frame: Quit quits.
    demo = cli.demo_folder("demo-click")
    x, y = entry_centre(demo, "main", "QUIT")
    menu = Session("engine-click", "-res", "640x480", "-scale", "1", "-menu", "main", data=demo)
    try:
        wait_for("the menu", lambda: "Filme: " in read_text(menu.log), 20)
        time.sleep(0.5)
        xdotool("mousemove", "--window", menu.wid, x, y)
        time.sleep(0.5)  # the entry is hovered before it is clicked
        xdotool("click", 1)
        code = menu.proc.wait(timeout=20)
        eq(code, 0, "exit code")
        lines = [l for l in read_text(menu.log).splitlines() if not l.startswith(("Ton", "Musik"))]
        eq(lines[-1].startswith("zorbit: Ende nach "), True, "last log line")
    finally:
        menu.end()


try:
    cli.run_all(globals())
finally:
    if session:
        session.end()
