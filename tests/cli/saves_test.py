"""Recordings, replays, the autopilot and the player's files through the
engine, in both builds: a recording of a scripted run replays to the same
checksum and level time, a recording made by one build replays in the other
to the frozen checksum, the autopilot wins every demo campaign level,
background runs leave the player's files alone, and a normal run unlocks the
next level when one is won."""
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from cli_support import Cli, eq  # noqa: E402

cli = Cli()
LEVEL1 = "AREA1/WORLDZ/LEVEL1.WWD"

demo = os.path.join(cli.work, "demo")
r = cli.tool_run("demo", demo)
if r.returncode != 0:
    raise SystemExit("demo folder: " + r.err)

# Selects the second grunt, sends it down the map and the first one after
# it; the level is still running at the end.
SCRIPT = "grunt 2; +100: rtile 6 9; +200: grunt 1; +100: rtile 4 8; t=3000: quit"
# The recording of SCRIPT, as both builds write it (CR LF), and the checksum
# at its end and one step after it. Written by the Windows build, replayed
# by the native one, and the other way round.
FROZEN_RECORD = (b"clayforge save 1\r\nlevel AREA1/WORLDZ/LEVEL1.WWD\r\ntime 3000\r\ncamera 0 0\r\n"
                 b"40 S 2 0 0 0 0\r\n100 M 208 304 0 0 0\r\n320 S 1 0 0 0 0\r\n400 M 144 272 0 0 0\r\n")
FROZEN_CHECKSUM = "3F1E9D8F"
FROZEN_REPLAY_CHECKSUM = "3ECC3953"


def read_log(engine_dir):
    return cli.engine_log(engine_dir).splitlines()


def run(name, *args, code=0):
    engine_dir = os.path.join(cli.work, name)
    engine = cli.copy_engine(engine_dir)
    r = cli.run(engine, "-data", demo, *args)
    log = read_log(engine_dir)
    eq(r.returncode, code, name + " exit code: " + r.err + "\n" + "\n".join(log))
    return log


def end_of(log):
    m = re.match(r"zorbit: Ende nach \d+ Bildern, \d+ Schritten, Spielzeit \d+ ms, Level (\S+) bei (\d+) ms, "
                 r"Prüfsumme ([0-9A-F]{8})$", log[-1])
    eq(m is not None, True, "end line: %r" % log[-1:])
    return m.group(1), int(m.group(2)), m.group(3)


def test_a_recording_replays_to_the_same_checksum_and_level_time():
    record = os.path.join(cli.work, "scripted.txt")
    original = run("record", "-level", "1", "-headless", "-script", SCRIPT, "-record", record)
    level, at, checksum = end_of(original)
    eq((level, at), (LEVEL1, 3000), "the recorded run")
    with open(record, "rb") as f:
        text = f.read()
    eq(text.startswith(b"clayforge save 1\r\nlevel AREA1/WORLDZ/LEVEL1.WWD\r\ntime 3000\r\n"), True, text)
    # The replay takes one more step of 20 ms before its script quits; the
    # original run taken that far gives the same end.
    later = run("record-later", "-level", "1", "-headless", "-script", SCRIPT.replace("t=3000", "t=3020"))
    replayed = run("replay", "-replay", record, "-headless", "-script", "quit")
    # A replay is a load: the same line as for a saved game, and no other.
    lines = text.decode("ascii").replace("\r\n", "\n").splitlines()
    commands = len(lines) - 1 - next(i for i, l in enumerate(lines) if l.startswith("camera "))
    eq([line for line in replayed if line.startswith(("Spielstand geladen: ", "Aufnahme geladen: "))],
       ["Spielstand geladen: %d Befehle, Levelzeit 3000 ms" % commands], "\n".join(replayed))
    eq(end_of(replayed), end_of(later), "replayed and played on")
    eq(text, FROZEN_RECORD, "the recording is the same in both builds")
    eq(checksum, FROZEN_CHECKSUM, "the checksum is the same in both builds")


def test_a_recording_of_the_other_build_replays_to_its_checksum():
    # FROZEN_RECORD was written by the Windows build and FROZEN_CHECKSUM
    # seen by the native one (and the other way round): each build replays
    # the other's recording to the same state.
    path = os.path.join(cli.work, "frozen.txt")
    with open(path, "wb") as f:
        f.write(FROZEN_RECORD)
    log = run("replay-frozen", "-replay", path, "-headless", "-script", "quit")
    eq(end_of(log), (LEVEL1, 3020, FROZEN_REPLAY_CHECKSUM), "the replayed state one step on")


def test_a_return_to_the_checkpoint_is_recorded_as_the_state_it_gave():
    # F9 takes the level back to the checkpoint: the recording then holds
    # the simulation's time, not the level clock, and loads to the same state.
    script = "t=100: tile 8 4; +100: tile 13 6; t=14000: key 120; t=15000: quit"
    record = os.path.join(cli.work, "checkpoint.txt")
    original = run("checkpoint-record", "-level", "5", "-headless", "-script", script, "-record", record)
    eq(any(line.startswith("zurück zum Kontrollpunkt") for line in original), True, "\n".join(original))
    later = run("checkpoint-later", "-level", "5", "-headless", "-script", script.replace("t=15000", "t=15020"))
    replayed = run("checkpoint-replay", "-replay", record, "-headless", "-script", "quit")
    eq(end_of(replayed)[2], end_of(later)[2], "checksum after one more step")


def test_teleport_and_give_warn_that_the_recording_differs():
    record = os.path.join(cli.work, "teleported.txt")
    log = run("teleported", "-level", "1", "-headless", "-script", "t=100: give SHOVEL; +100: quit", "-record", record)
    eq([line for line in log if line.startswith("Aufnahme: ")],
       ["Aufnahme: teleport und give sind keine Befehle, die Wiedergabe von %s weicht ab" % record], "\n".join(log))


def test_a_replay_that_cannot_be_read_stops_the_run():
    bad = cli.write_record("foreign.txt", "../../secret.wwd", 100, [])
    log = run("replay-foreign", "-replay", bad, "-headless", "-quit", "1", code=1)
    eq(log[-1], "Abbruch: Aufnahme nicht lesbar: " + bad, "log")


def test_the_autopilot_wins_every_demo_campaign_level():
    for n in range(1, 6):
        log = run("solve-%d" % n, "-level", str(n), "-solve", "-headless")
        won = [line for line in log if line.startswith("Autopilot: ")]
        eq(len(won), 1, "\n".join(log))
        eq(re.match(r"Autopilot: gewonnen nach \d+ ms Spielzeit $", won[0]) is not None, True, won[0])


def test_background_runs_leave_the_players_files_alone():
    engine_dir = os.path.join(cli.work, "background")
    engine = cli.copy_engine(engine_dir)
    files = {"progress.ini": b"unlocked = 3\r\n", "options.ini": b"sound_volume = 4\r\n",
             "savegame.txt": b"clayforge save 1\r\nlevel AREA1/WORLDZ/LEVEL2.WWD\r\ntime 0\r\ncamera 0 0\r\n"}
    for name, data in files.items():
        with open(os.path.join(engine_dir, name), "wb") as f:
            f.write(data)
    # Won by the autopilot, then F2 and F3 in a level started afresh.
    r1 = cli.run(engine, "-data", demo, "-level", "1", "-solve", "-headless", "-script", "t=7000: quit")
    log = read_log(engine_dir)
    r2 = cli.run(engine, "-data", demo, "-level", "1", "-headless", "-script", "t=100: key 113; +100: key 114; +100: quit")
    log += read_log(engine_dir)
    eq((r1.returncode, r2.returncode), (0, 0), "\n".join(log))
    eq(any(line.startswith("Level %s beendet (geschafft)" % LEVEL1) for line in log), True, "won: " + "\n".join(log))
    for name, data in files.items():
        with open(os.path.join(engine_dir, name), "rb") as f:
            eq(f.read(), data, name + " untouched")
    eq([line for line in log if line.startswith("Spielstand")], [], "nothing saved, loaded or unlocked")


def normal_run(name, *args, until, seconds=60):
    """A normal (not background) run, ended once its log shows a line
    starting with `until`; gives the folder and the log."""
    engine_dir = os.path.join(cli.work, name)
    engine = cli.copy_engine(engine_dir)
    env = dict(os.environ)
    env.pop("ZORBIT_BACKGROUND", None)
    if not cli.is_wine:
        # The native window on SDL's invisible driver, asked for by name:
        # a normal run needs no display to be tested.
        env.update({"SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "dummy"})
    proc = subprocess.Popen(cli.runner + [engine, "-data", demo] + list(args), env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        end = time.time() + seconds
        log = []
        while time.time() < end and proc.poll() is None:
            try:
                log = read_log(engine_dir)
            except OSError:
                log = []
            if any(line.startswith(until) for line in log):
                break
            time.sleep(0.2)
    finally:
        if proc.poll() is None:
            proc.kill()
        proc.wait(timeout=20)
    return engine_dir, log


def test_a_normal_run_unlocks_the_next_level_when_one_is_won():
    if cli.is_wine and not os.environ.get("DISPLAY"):
        print("skipped: the window of a normal run needs an X display under Wine")
        return
    engine_dir, log = normal_run("normal-win", "-level", "1", "-solve", until="Spielstand: Level 1 bis")
    path = os.path.join(engine_dir, "progress.ini")
    unlocked = [line for line in log if line.startswith("Spielstand: ")]
    eq(len(unlocked) == 1 and re.match(r"Spielstand: Level 1 bis 2 frei \(.*progress\.ini\)$", unlocked[0]) is not None,
       True, "\n".join(log))
    with open(path, "rb") as f:
        eq(f.read().startswith(b"unlocked = 2\r\n"), True, "progress.ini")


def test_a_progress_file_in_a_folders_place_is_never_replaced():
    if cli.is_wine and not os.environ.get("DISPLAY"):
        print("skipped: the window of a normal run needs an X display under Wine")
        return
    engine_dir = os.path.join(cli.work, "normal-locked")
    os.makedirs(os.path.join(engine_dir, "progress.ini", "keep"))
    engine_dir, log = normal_run("normal-locked", "-level", "1", "-solve", until="Level %s beendet" % LEVEL1)
    eq(os.path.isdir(os.path.join(engine_dir, "progress.ini", "keep")), True, "the folder stays")
    eq([line for line in log if line.startswith("Spielstand: ")], [], "\n".join(log))

OPTIONS_MUSIC_OFF = (
    b"# clayforge, Optionen aus dem Men\xc3\xbc (0 bis 10, Scrollgeschwindigkeit 1 bis 5)\r\n"
    b"sound_volume = 10\r\nvoice_volume = 10\r\nmusic_volume = 0\r\nscroll_speed = 3\r\n"
    b"# Battlez Setup: Gegner 1 bis 3 (0 none, 1 easy, 2 normal, 3 difficult), MaxZorbit 1 bis 15\r\n"
    b"battle_opponent1 = 2\r\nbattle_opponent2 = 2\r\nbattle_opponent3 = 2\r\nbattle_max_zorbit = 8\r\n"
    b"# Logo und Intro beim Start ueberspringen (1) oder wie im Original zeigen (0)\r\nskip_intro = 1\r\n")


def window_skip_reason():
    if not cli.is_wine:
        return "keys reach a normal run only through the real window of the Windows build"
    if not os.environ.get("DISPLAY"):
        return "no X display in DISPLAY"
    if not shutil.which("xdotool"):
        return "xdotool is not installed"
    return None


def xdotool(*args):
    return subprocess.run(["xdotool"] + [str(a) for a in args], capture_output=True, timeout=10).stdout.decode()


def press(*keys):
    # Held across a few frames: the window reports its keys once per frame.
    for key in keys:
        xdotool("keydown", key)
    time.sleep(0.3)
    for key in reversed(keys):
        xdotool("keyup", key)


def wait_for_line(engine_dir, start, seconds=30):
    end = time.time() + seconds
    while time.time() < end:
        try:
            log = read_log(engine_dir)
        except OSError:
            log = []
        found = [line for line in log if line.startswith(start)]
        if found:
            return found
        time.sleep(0.2)
    raise AssertionError("no line %r in the log:\n%s" % (start, "\n".join(read_log(engine_dir))))


def test_keys_of_a_normal_run_save_load_and_write_the_options():
    reason = window_skip_reason()
    if reason:
        print("skipped: " + reason)
        return
    engine_dir = os.path.join(cli.work, "normal-keys")
    engine = cli.copy_engine(engine_dir)
    env = dict(os.environ)
    env.pop("ZORBIT_BACKGROUND", None)
    proc = subprocess.Popen(cli.runner + [engine, "-data", demo, "-level", "1"], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        end = time.time() + 30
        wid = []
        while not wid and time.time() < end:
            wid = xdotool("search", "--name", r"^Zorbit \(clayforge\)$").split()
            time.sleep(0.2)
        eq(bool(wid), True, "the window")
        xdotool("windowactivate", "--sync", wid[-1])
        xdotool("windowfocus", "--sync", wid[-1])
        press("F2")
        wait_for_line(engine_dir, "Spielstand gespeichert: ")
        with open(os.path.join(engine_dir, "savegame.txt"), "rb") as f:
            eq(f.read().startswith(b"clayforge save 1\r\nlevel AREA1/WORLDZ/LEVEL1.WWD\r\ntime "), True, "savegame.txt")
        press("F3")
        loaded = wait_for_line(engine_dir, "Spielstand geladen: ")
        eq(re.match(r"Spielstand geladen: \d+ Befehle, Levelzeit \d+ ms$", loaded[0]) is not None, True, loaded[0])
        press("Control_L", "m")
        end = time.time() + 10
        text = b""
        while time.time() < end and text != OPTIONS_MUSIC_OFF:
            try:
                with open(os.path.join(engine_dir, "options.ini"), "rb") as f:
                    text = f.read()
            except OSError:
                pass
            time.sleep(0.2)
        eq(text, OPTIONS_MUSIC_OFF, "options.ini with the exact twelve lines")
    finally:
        if proc.poll() is None:
            proc.kill()
        proc.wait(timeout=20)


cli.run_all(globals())
