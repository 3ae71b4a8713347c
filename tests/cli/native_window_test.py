"""The native engine's SDL window on an Xvfb display of this test's own:
title and client size, the picture on the screen equal to the headless one,
Alt+Enter and back, real clicks (xdotool) through the menus into a level,
closing by the window manager's WM_DELETE_WINDOW with the end-of-run line,
sound and music through SDL's file-writing driver, and the runs without a
display or a sound device. Needs the native build; the display tests also
need Xvfb, xdotool, ImageMagick's import and python3-xlib, and say why they
are skipped without them."""
import array
import os
import re
import shutil
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from cli_support import Cli, Xvfb, eq, SYSTEM_PYTHON  # noqa: E402

cli = Cli()
TITLE = "Zorbit (clayforge)"
END_LINE = "zorbit: Ende nach "


def display_skip_reason():
    if cli.is_wine:
        return "the SDL window exists only in the native build"
    for tool in ("Xvfb", "xdotool", "import"):
        if not shutil.which(tool):
            return "%s is not installed" % tool
    if subprocess.run([SYSTEM_PYTHON, "-c", "import Xlib"], capture_output=True).returncode != 0:
        return "python3-xlib is not installed"
    return None


def native_env(**extra):
    env = dict(os.environ)
    env.pop("ZORBIT_BACKGROUND", None)
    # Tests name their sound driver; they never depend on the machine's.
    env["SDL_AUDIODRIVER"] = "dummy"
    env.update(extra)
    return env


def read_log(engine_dir):
    path = os.path.join(engine_dir, "zorbit.log")
    if not os.path.exists(path):
        return []
    return cli.engine_log(engine_dir).splitlines()


def wait_for(what, fn, seconds=30):
    end = time.time() + seconds
    while time.time() < end:
        value = fn()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError("timed out waiting for " + what)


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


class Session:
    """One normal (not background) run of the native engine in its window."""

    def __init__(self, x, name, data, *extra, env=None):
        self.x = x
        self.dir = os.path.join(cli.work, name)
        self.engine = cli.copy_engine(self.dir)
        self.ini = os.path.join(self.dir, "zorbit.ini")
        self.env = native_env(DISPLAY=x.display, **(env or {}))
        self.proc = subprocess.Popen([self.engine, "-data", data] + list(extra), env=self.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        found = wait_for("the window", lambda: self.xdotool("search", "--name", r"^Zorbit \(clayforge\)$").split()
                         or self.proc.poll() is not None, 60)
        if self.proc.poll() is not None:
            raise AssertionError("the engine ended: %s\n%s" % (self.proc.returncode, "\n".join(self.log())))
        self.wid = found[-1]

    def xdotool(self, *args):
        r = subprocess.run(["xdotool"] + [str(a) for a in args], capture_output=True, timeout=20,
                           env=dict(os.environ, DISPLAY=self.x.display))
        return r.stdout.decode("utf-8", "replace")

    def log(self):
        return read_log(self.dir)

    def geometry(self):
        values = {}
        for line in self.xdotool("getwindowgeometry", "--shell", self.wid).splitlines():
            key, _, value = line.partition("=")
            values[key] = int(value) if value.lstrip("-").isdigit() else value
        return values

    def capture(self):
        g = self.geometry()
        raw = os.path.join(cli.work, "capture.rgb")
        subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (g["WIDTH"], g["HEIGHT"], g["X"], g["Y"]),
                        "-depth", "8", "rgb:" + raw], check=True, capture_output=True, timeout=30,
                       env=dict(os.environ, DISPLAY=self.x.display))
        with open(raw, "rb") as f:
            return g, f.read()

    def click_until_the_screen_changes(self, x, y, tries=6):
        """Clicks as xdotool does (down and up within one frame) until the
        picture changes: a screen that is still starting takes no clicks."""
        self.xdotool("mousemove", "--window", self.wid, x, y)
        time.sleep(0.5)  # the entry under the pointer lights up first
        before = self.capture()[1]
        for _ in range(tries):
            self.xdotool("click", 1)
            end = time.time() + 3
            while time.time() < end:
                if self.capture()[1] != before:
                    time.sleep(1.0)  # the dissolve to the next screen
                    return
                time.sleep(0.2)
        raise AssertionError("the screen did not change at a click on %d/%d" % (x, y))

    def wait_line(self, start, seconds=30):
        return wait_for("a log line %r" % start, lambda: [l for l in self.log() if l.startswith(start)], seconds)

    def focus(self):
        """The keyboard's focus on the window, as SDL has taken it."""
        self.xdotool("windowfocus", "--sync", self.wid)
        time.sleep(0.5)  # SDL takes a focus change a moment after X reports it

    def close_as_window_manager(self):
        """WM_DELETE_WINDOW, as a window manager sends it for the close box."""
        script = ("import sys\nfrom Xlib import X, display, protocol\n"
                  "d = display.Display(sys.argv[1])\nw = d.create_resource_object('window', int(sys.argv[2]))\n"
                  "protocols = d.intern_atom('WM_PROTOCOLS')\ndelete = d.intern_atom('WM_DELETE_WINDOW')\n"
                  "w.send_event(protocol.event.ClientMessage(window=w, client_type=protocols,"
                  " data=(32, [delete, X.CurrentTime, 0, 0, 0])), event_mask=X.NoEventMask)\nd.flush()\n")
        subprocess.run([SYSTEM_PYTHON, "-c", script, self.x.display, self.wid], check=True, timeout=20)

    def end(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(timeout=10)


def headless_shot(name, data, *args):
    shot = os.path.join(cli.work, name + ".bmp")
    r = cli.run_engine(name, data, "-headless", "-shot", shot, *args, timeout=120)
    eq(r.returncode, 0, "headless shot: " + "\n".join(r.log))
    return shot


def picture_diff_centre(plain, marked):
    """The centre of the pixels in which two pictures differ."""
    _, _, a = bmp_pixels(plain)
    _, _, b = bmp_pixels(marked)
    points = [(x, y) for y in range(len(a)) for x in range(len(a[0])) if a[y][x] != b[y][x]]
    if not points:
        raise AssertionError("%s shows no highlighted entry" % marked)
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2


# Runs that need no display at all.

def test_without_a_display_the_run_ends_with_advice_to_run_headless():
    if cli.is_wine:
        print("skipped: the SDL window exists only in the native build")
        return
    engine_dir = os.path.join(cli.work, "no-display")
    engine = cli.copy_engine(engine_dir)
    env = native_env()
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        env.pop(name, None)
    r = subprocess.run([engine, "-data", cli.fixture("archives")], env=env, capture_output=True, timeout=60)
    eq(r.returncode, 1, "exit code")
    log = read_log(engine_dir)
    fatal = [l for l in log if l.startswith("Abbruch: ")]
    eq(len(fatal), 1, "one fatal line: %r" % log)
    eq(fatal[0].startswith("Abbruch: Fenster ließ sich nicht anlegen: keine Anzeige ("), True, fatal[0])
    eq(fatal[0].endswith("; ohne Anzeige läuft das Spiel mit -headless"), True, fatal[0])
    eq(fatal[0] in r.stderr.decode("utf-8", "replace"), True, "the player sees it on the terminal")


def test_any_scale_gives_a_window_size_without_overflow():
    # The client size is the picture times -scale; the sanitizers end the
    # run at a signed overflow, so a run that ends normally computed it safely.
    if cli.is_wine:
        print("skipped: the native build's sanitizers catch the overflow")
        return
    for scale in ("2000000000", "2147483647"):
        shot = os.path.join(cli.work, "huge.bmp")
        r = cli.run_engine("huge-" + scale, cli.fixture("archives"), "-headless", "-res", "320x240", "-scale", scale,
                           "-shot", shot, "-shot-at", "0.1", timeout=120)
        eq(r.returncode, 0, "-scale %s: %s" % (scale, r.err[-2000:]))


# Runs on the private display.

reason = display_skip_reason()
x = None
if not reason:
    try:
        x = Xvfb()
    except (RuntimeError, OSError) as e:
        reason = "Xvfb did not start here: %s" % e


def needs_display(fn):
    def wrapped():
        if reason:
            print("skipped: " + reason)
            return
        fn()
    return wrapped


@needs_display
def test_window_opens_at_the_size_asked_and_shows_the_headless_picture():
    game = cli.fixture("archives")
    shot = headless_shot("window-shot", game, "-res", "320x240", "-scale", "2", "-shot-at", "0.5")
    subprocess.run(["xdotool", "mousemove", "0", "0"], env=dict(os.environ, DISPLAY=x.display), timeout=20)
    s = Session(x, "window-picture", game, "-res", "320x240", "-scale", "2")
    try:
        eq(s.xdotool("getwindowname", s.wid).strip(), TITLE, "title")
        g = s.geometry()
        eq((g["WIDTH"], g["HEIGHT"]), (640, 480), "client size")
        width, height, rows = bmp_pixels(shot)
        eq((width, height), (320, 240), "the headless picture")
        time.sleep(1.0)  # a few frames after the window appeared

        def same():
            g, screen = s.capture()
            differing = 0
            for y in range(g["HEIGHT"]):
                for x_ in range(g["WIDTH"]):
                    at = 3 * (y * g["WIDTH"] + x_)
                    if tuple(screen[at:at + 3]) != rows[y // 2][x_ // 2]:
                        differing += 1
            return differing == 0 or differing
        eq(wait_for("the picture", lambda: same() is True, 20), True, "pixels differing from the headless picture")

        # Alt+Enter: borderless full screen, saved once; and back. (This
        # display has no window manager to carry out the full-screen request.)
        s.focus()
        s.xdotool("key", "alt+Return")
        text = wait_for("zorbit.ini", lambda: os.path.exists(s.ini) and "window = borderless" in open(s.ini).read()
                        and open(s.ini, "rb").read(), 20)
        eq(text, b"# clayforge, Anzeige (Alt+Enter und der Launcher speichern hier)\r\nwindow = borderless\r\n"
                 b"fullscreen = borderless\r\ninteger_scale = 1\r\nborders = blur\r\n", "zorbit.ini")
        time.sleep(1.0)
        eq("window = borderless" in open(s.ini).read(), True, "one switch for one press")
        s.xdotool("key", "alt+Return")
        wait_for("the window mode saved", lambda: "window = windowed" in open(s.ini).read(), 20)
        eq((s.geometry()["WIDTH"], s.geometry()["HEIGHT"]), (640, 480), "the window's size back")

        # The window manager's close: a clean end with the end-of-run line.
        s.close_as_window_manager()
        eq(s.proc.wait(timeout=60), 0, "exit code")
        lines = [l for l in s.log() if not l.startswith(("Ton", "Musik"))]
        eq(lines[-1].startswith(END_LINE), True, "last log line: %r" % lines[-3:])
    finally:
        s.end()


@needs_display
def test_a_run_started_in_exclusive_full_screen_returns_to_the_window_and_keeps_the_kind():
    # Xvfb offers no 640 x 480 mode, so the run goes borderless; Alt+Enter
    # brings the window back and keeps exclusive as the kind to return to.
    s = Session(x, "window-exclusive", cli.fixture("archives"), "-mode", "fullscreen")
    try:
        s.focus()
        s.xdotool("key", "alt+Return")
        text = wait_for("zorbit.ini", lambda: os.path.exists(s.ini) and open(s.ini).read(), 30)
        eq(text.splitlines()[1:3], ["window = windowed", "fullscreen = exclusive"], "zorbit.ini")
        s.close_as_window_manager()
        eq(s.proc.wait(timeout=60), 0, "exit code")
    finally:
        s.end()


@needs_display
def test_real_clicks_lead_through_the_menus_into_a_level():
    demo = cli.demo_folder()
    # Each entry's place: where the headless picture with the pointer on it
    # differs from the one without.
    path = [("main", "SINGLEPLAYER"), ("single", "QUICKSTART")]
    places = []
    for menu, item in path:
        plain = headless_shot("menu-" + menu, demo, "-menu", menu, "-shot-at", "1.0")
        marked = headless_shot("menu-%s-%s" % (menu, item), demo, "-menu", "%s:%s" % (menu, item), "-shot-at", "1.0")
        places.append(picture_diff_centre(plain, marked))
    record = os.path.join(cli.work, "window-clicks.txt")
    s = Session(x, "window-clicks", demo, "-skipintro", "-record", record)
    try:
        s.focus()
        s.click_until_the_screen_changes(320, 240)  # the title gives way to the main menu
        for px, py in places:
            s.click_until_the_screen_changes(px, py)
        # The loading screen goes on at a key once the level is ready.
        def started():
            s.xdotool("key", "space")
            time.sleep(0.5)
            return [l for l in s.log() if l.startswith("Level AREA1/WORLDZ/LEVEL1.WWD: ")]
        wait_for("the level", started, 60)
        # Orders by the mouse: a grunt picked by a box, sent off by right clicks.
        s.xdotool("mousemove", "--window", s.wid, 20, 20)
        s.xdotool("mousedown", 1)
        s.xdotool("mousemove", "--window", s.wid, 500, 460)
        time.sleep(0.3)
        s.xdotool("mouseup", 1)
        for px, py in ((300, 200), (120, 300)):
            time.sleep(0.5)
            s.xdotool("mousemove", "--window", s.wid, px, py)
            time.sleep(0.2)
            s.xdotool("click", 3)
        time.sleep(1.5)
        s.close_as_window_manager()
        eq(s.proc.wait(timeout=60), 0, "exit code")
    finally:
        s.end()
    log = s.log()
    end = [re.match(r"zorbit: Ende nach \d+ Bildern, \d+ Schritten, Spielzeit \d+ ms, Level (\S+) bei (\d+) ms, "
                    r"Prüfsumme ([0-9A-F]{8})$", l) for l in log if l.startswith(END_LINE)]
    eq(len(end) == 1 and end[0] is not None, True, "end line: %r" % log[-3:])
    level, at, checksum = end[0].groups()
    eq(level, "AREA1/WORLDZ/LEVEL1.WWD", "the level of the end line")
    # The game played by hand in the window is the game the tool computes
    # from its recording: the same simulation time (whole 10 ms steps of the
    # level time), the same checksum.
    state = cli.sim(demo, record)
    eq((state["time"], "%08X" % state["checksum"]), (int(at) // 10 * 10, checksum),
       "the recording replayed by the tool")
    with open(record, "rb") as f:
        print("recorded: %r" % f.read().decode().splitlines()[4:])


@needs_display
def test_sound_and_music_reach_the_device_and_failures_are_one_line_each():
    demo = cli.demo_folder()
    capture = os.path.join(cli.work, "title-sound.raw")
    s = Session(x, "window-sound", demo, "-skipintro",
                env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": capture})
    try:
        s.wait_line("Ton: SDL (disk), Musik: ")
        time.sleep(2.0)
        s.close_as_window_manager()
        eq(s.proc.wait(timeout=60), 0, "exit code")
    finally:
        s.end()
    log = s.log()
    eq("Ton: SDL (disk) 22050 Hz 16 Bit Stereo, Puffer 500 ms, Vorlauf 100 ms" in log, True, "\n".join(log))
    with open(capture, "rb") as f:
        data = f.read()
    samples = array.array("h")
    samples.frombytes(data[:len(data) // 2 * 2])
    eq(len(samples) > 22050, True, "half a second of sound at least: %d samples" % len(samples))
    eq(any(v != 0 for v in samples), True, "the title screen is heard")

    # Without a sound device, and with a SoundFont that cannot be loaded:
    # the run goes on silently, and the log says so once each.
    broken = os.path.join(cli.work, "broken.sf2")
    with open(broken, "wb") as f:
        f.write(b"RIFF\0\0\0\0sfbk")
    s = Session(x, "window-silent", demo, "-skipintro", env={"SDL_AUDIODRIVER": "nosuchdriver",
                                                             "ZORBIT_SOUNDFONT": broken})
    try:
        s.wait_line("Ton: ohne Ausgabe (still)")
        s.close_as_window_manager()
        eq(s.proc.wait(timeout=60), 0, "exit code")
    finally:
        s.end()
    sound = [l for l in s.log() if l.startswith(("Ton", "Musik"))]
    eq(sound[0].startswith("Ton aus (läuft still weiter): SDL: SDL_InitSubSystem(AUDIO) fehlgeschlagen ("), True,
       "no device: %r" % sound)
    eq(sound[1], "Musik aus (läuft still weiter): SoundFont %s nicht ladbar" % broken, "no SoundFont: %r" % sound)
    eq(sound[2], "Ton: ohne Ausgabe (still), Musik: ohne MIDI-Gerät (still)", "summary")


try:
    cli.run_all(globals())
finally:
    if x:
        x.stop()
