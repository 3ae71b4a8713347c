"""A full disk under the engine's files: the test runs itself again in a
mount namespace of its own (unshare, as root), mounts a small tmpfs there,
fills it to the last byte and lets the engine write the player's files into
it: options, progress, a save, a recording, screenshots, the log and the
display settings. For each: the old file stays byte for byte, the run goes
on, exactly one log line names the file, and no temporary file is left
behind. The engine runs from the full disk itself (its files sit beside the
executable, which is bound into the tmpfs), so its log file cannot take a
line either: every line still reaches the debugger output (stderr), which
is where these runs are read. Skipped, with the reason, where the mount
namespace or the tmpfs is not allowed; the keys of a normal run need Xvfb and
xdotool. The setup's install on a full disk is a unit test (the setup is a
Windows program)."""
import errno
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from cli_support import Cli, Xvfb, eq  # noqa: E402

INNER = "CLAYFORGE_FULL_DISK_INNER"
cli = Cli()


def skip_reason():
    if cli.is_wine:
        return "the mount namespace holds the native build only"
    if os.geteuid() != 0:
        return "not root: a tmpfs of the test's own needs root"
    if not shutil.which("unshare") or not shutil.which("mount"):
        return "unshare or mount is not installed"
    r = subprocess.run(["unshare", "--mount", "--propagation", "private", "sh", "-c",
                        "mount -t tmpfs -o size=64k tmpfs /mnt"], capture_output=True, timeout=30)
    if r.returncode != 0:
        return "no mount namespace with a tmpfs here: " + r.stderr.decode("utf-8", "replace").strip()
    return None


if os.environ.get(INNER) != "1":
    reason = skip_reason()
    if reason:
        print("skipped: " + reason)
        sys.exit(0)
    env = dict(os.environ, **{INNER: "1"})
    sys.stdout.flush()
    os.execvpe("unshare", ["unshare", "--mount", "--propagation", "private", sys.executable,
                           os.path.abspath(__file__)] + sys.argv[1:], env)

# From here on in the namespace of this test alone.
DISK = os.path.join(cli.work, "disk")
os.makedirs(DISK)
subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k,mode=0755", "tmpfs", DISK], check=True, timeout=30)
ENGINE = os.path.join(DISK, os.path.basename(cli.engine))
open(ENGINE, "w").close()
subprocess.run(["mount", "--bind", cli.engine, ENGINE], check=True, timeout=30)
demo = cli.demo_folder()
LEVEL1 = "AREA1/WORLDZ/LEVEL1.WWD"

OLD = {
    "options.ini": b"sound_volume = 7\r\nvoice_volume = 7\r\nmusic_volume = 7\r\nscroll_speed = 2\r\n",
    "progress.ini": b"unlocked = 1\r\n",
    "savegame.txt": b"clayforge save 1\r\nlevel AREA1/WORLDZ/LEVEL1.WWD\r\ntime 20\r\ncamera 0 0\r\n",
    "zorbit.ini": b"# clayforge, Anzeige\r\nwindow = windowed\r\n",
    "recording.txt": b"clayforge save 1\r\nlevel AREA1/WORLDZ/LEVEL1.WWD\r\ntime 40\r\ncamera 0 0\r\n",
    "shot.bmp": b"BM an older picture",
    "script.bmp": b"BM another older picture",
}


def fill_disk(keep):
    """Empties the disk but for the engine and the old files named in keep,
    then fills it up to the last byte."""
    for name in os.listdir(DISK):
        if name != os.path.basename(ENGINE):
            os.remove(os.path.join(DISK, name))
    for name in keep:
        with open(os.path.join(DISK, name), "wb") as f:
            f.write(OLD[name])
    with open(os.path.join(DISK, "filler"), "wb", buffering=0) as f:
        for size in (65536, 4096, 512, 1):
            try:
                while True:
                    f.write(b"\0" * size)
            except OSError as e:
                if e.errno != errno.ENOSPC:
                    raise
    try:
        with open(os.path.join(DISK, "probe"), "wb") as f:
            f.write(b"x")
        raise AssertionError("the disk is not full")
    except OSError as e:
        eq(e.errno, errno.ENOSPC, "a write to the full disk")
    os.remove(os.path.join(DISK, "probe"))


def check_disk(keep, lines, messages):
    """Every old file whole, no temporary file, and each failure named by
    exactly one line."""
    for name in keep:
        with open(os.path.join(DISK, name), "rb") as f:
            eq(f.read(), OLD[name], name + " byte for byte")
    allowed = set(keep) | {os.path.basename(ENGINE), "filler", "zorbit.log"}
    eq(sorted(set(os.listdir(DISK)) - allowed), [], "files left on the disk")
    for name, message in messages:
        path = os.path.join(DISK, name)
        naming = [line for line in lines if path in line]
        eq(naming, [message % path], "the lines naming " + name + " in\n" + "\n".join(lines))


def end_line(lines):
    return [line for line in lines if line.startswith("zorbit: Ende nach ")]


def test_a_headless_run_writes_its_recording_and_screenshots_to_a_full_disk_and_goes_on():
    # The engine and its log stay on a roomy disk; the files it is asked
    # for go to the full one. The -shot picture does not end a scripted run.
    keep = ("recording.txt", "shot.bmp", "script.bmp")
    fill_disk(keep)
    r = cli.run_engine("roomy", demo, "-level", "1", "-headless",
                       "-script", "t=300: shot %s; t=600: quit" % os.path.join(DISK, "script.bmp"),
                       "-shot", os.path.join(DISK, "shot.bmp"), "-shot-at", "0.1",
                       "-record", os.path.join(DISK, "recording.txt"))
    eq(r.returncode, 0, "exit code: " + "\n".join(r.log))
    ends = end_line(r.log)
    eq(len(ends), 1, "the run ended normally:\n" + "\n".join(r.log))
    m = re.match(r"zorbit: Ende nach \d+ Bildern, \d+ Schritten, Spielzeit (\d+) ms, Level (\S+) ", ends[0])
    eq(m is not None and int(m.group(1)) >= 600 and m.group(2) == LEVEL1, True,
       "the run went on to its script's end: %r" % ends[0])
    check_disk(keep, r.log, [("recording.txt", "Aufnahme nicht schreibbar: %s"),
                             ("shot.bmp", "Bild nicht schreibbar: %s"),
                             ("script.bmp", "Bild nicht schreibbar: %s")])


def test_the_log_on_a_full_disk_names_itself_once_on_the_debugger_output():
    fill_disk(())
    r = cli.run(ENGINE, "-data", demo, "-level", "1", "-headless", "-script", "t=200: quit")
    lines = r.err.splitlines()
    eq(r.returncode, 0, "exit code: " + r.err)
    eq(len(end_line(lines)), 1, "the end-of-run line on the debugger output:\n" + r.err)
    check_disk((), lines, [("zorbit.log", "Log nicht schreibbar: %s")])
    eq(os.path.getsize(os.path.join(DISK, "zorbit.log")), 0, "the log took nothing")


def normal_env(**extra):
    env = dict(os.environ)
    env.pop("ZORBIT_BACKGROUND", None)
    env["SDL_AUDIODRIVER"] = "dummy"
    env.update(extra)
    return env


class NormalRun:
    """A normal (not background) run of the engine on the full disk, with
    its debugger output kept on the roomy one."""

    def __init__(self, name, env, *args):
        self.err_path = os.path.join(cli.work, name + ".stderr")
        self.err = open(self.err_path, "wb")
        self.proc = subprocess.Popen([ENGINE, "-data", demo] + list(args), env=env,
                                     stdout=subprocess.DEVNULL, stderr=self.err)

    def lines(self):
        with open(self.err_path, "rb") as f:
            return f.read().decode("utf-8", "replace").splitlines()

    def wait_line(self, start, seconds=60):
        end = time.time() + seconds
        while time.time() < end:
            found = [line for line in self.lines() if line.startswith(start)]
            if found:
                return found
            if self.proc.poll() is not None:
                break
            time.sleep(0.2)
        raise AssertionError("no line %r; exit %r:\n%s" % (start, self.proc.poll(), "\n".join(self.lines())))

    def still_running(self):
        time.sleep(1.0)
        eq(self.proc.poll(), None, "the run goes on:\n" + "\n".join(self.lines()))

    def end(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait(timeout=30)
        self.err.close()


def test_a_won_level_on_a_full_disk_keeps_the_old_progress():
    keep = ("progress.ini", "options.ini", "savegame.txt", "zorbit.ini")
    fill_disk(keep)
    run = NormalRun("progress", normal_env(SDL_VIDEODRIVER="offscreen"), "-level", "1", "-solve")
    try:
        run.wait_line("Fortschritt nicht schreibbar: ")
        run.still_running()
    finally:
        run.end()
    check_disk(keep, run.lines(), [("progress.ini", "Fortschritt nicht schreibbar: %s")])


def display_skip_reason():
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            return "%s is not installed" % tool
    return None


def test_keys_of_a_normal_run_on_a_full_disk_keep_the_options_the_save_and_the_settings():
    reason = display_skip_reason()
    if reason:
        print("skipped: " + reason)
        return
    keep = ("options.ini", "savegame.txt", "zorbit.ini", "progress.ini")
    fill_disk(keep)
    xvfb = Xvfb("1024x768x24")
    display = xvfb.display
    run = None
    try:
        env = normal_env(DISPLAY=display)
        run = NormalRun("keys", env, "-level", "1")

        def xdotool(*args):
            return subprocess.run(["xdotool"] + list(args), capture_output=True, timeout=20,
                                  env=env).stdout.decode("utf-8", "replace")
        end = time.time() + 60
        wid = []
        while not wid and time.time() < end and run.proc.poll() is None:
            wid = xdotool("search", "--name", r"^Zorbit \(clayforge\)$").split()
            time.sleep(0.2)
        eq(bool(wid), True, "the window:\n" + "\n".join(run.lines()))
        run.wait_line("Level " + LEVEL1)
        xdotool("windowfocus", "--sync", wid[-1])
        time.sleep(0.5)
        for keys, line in (("F2", "Spielstand nicht schreibbar: "), ("ctrl+m", "Optionen nicht schreibbar: "),
                           ("alt+Return", "Einstellungen nicht schreibbar: ")):
            for _ in range(5):
                xdotool("key", "--delay", "200", keys)
                try:
                    run.wait_line(line, 4)
                    break
                except AssertionError:
                    pass
            run.wait_line(line, 1)
        run.still_running()
    finally:
        if run:
            run.end()
        xvfb.stop()
    check_disk(keep, run.lines(), [("savegame.txt", "Spielstand nicht schreibbar: %s"),
                                   ("options.ini", "Optionen nicht schreibbar: %s"),
                                   ("zorbit.ini", "Einstellungen nicht schreibbar: %s")])


cli.run_all(globals())
