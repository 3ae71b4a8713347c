"""A normal engine run under Wine without a sound card or MIDI device: the
sound output and the music player fall back to silence with their log
lines, and the run ends normally. Background runs open no sound at all.
Needs the Windows build, an X display, and xdotool; without them it says
why and passes."""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from cli_support import Cli, eq  # noqa: E402

cli = Cli()


def read_log(path):
    with open(path, "rb") as f:
        return f.read().decode("utf-8").replace("\r\n", "\n")


def test_background_runs_stay_without_sound():
    engine_dir = os.path.join(cli.work, "engine-background")
    engine = cli.copy_engine(engine_dir)
    r = cli.run(engine, "-data", cli.fixture("archives"), "-headless", "-quit", "1")
    eq(r.returncode, 0, "exit code: " + r.err)
    text = read_log(os.path.join(engine_dir, "zorbit.log"))
    eq([l for l in text.splitlines() if l.startswith(("Ton", "Musik"))], [], "no sound lines")


def skip_reason():
    if not cli.is_wine:
        return "a normal run with a window needs the Windows build (run with --runner wine)"
    if not os.environ.get("DISPLAY"):
        return "no X display in DISPLAY (scripts/test starts Xvfb)"
    if not shutil.which("xdotool"):
        return "xdotool is not installed"
    return None


def test_without_a_device_the_run_is_silent_with_its_log_lines():
    reason = skip_reason()
    if reason:
        print("skipped: " + reason)
        return
    engine_dir = os.path.join(cli.work, "engine-silent")
    engine = cli.copy_engine(engine_dir)
    log = os.path.join(engine_dir, "zorbit.log")
    env = dict(os.environ)
    env.pop("ZORBIT_BACKGROUND", None)
    proc = subprocess.Popen(cli.runner + [engine, "-data", cli.fixture("archives"), "-res", "320x240"], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        end = time.time() + 30
        wid = []
        while time.time() < end and not wid:
            r = subprocess.run(["xdotool", "search", "--name", r"^Zorbit \(clayforge\)$"], capture_output=True)
            wid = r.stdout.decode().split()
            time.sleep(0.2)
        if not wid:
            raise AssertionError("timed out waiting for the window")
        time.sleep(0.5)
        subprocess.run(["xdotool", "key", "--window", wid[-1], "alt+F4"], capture_output=True, timeout=10)
        eq(proc.wait(timeout=20), 0, "exit code")
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait(timeout=10)
    lines = read_log(log).splitlines()
    sound = [l for l in lines if l.startswith(("Ton", "Musik"))]
    eq(sound[0].startswith("Ton aus (läuft still weiter): DirectSound: DirectSoundCreate8 fehlgeschlagen (HRESULT 0x"),
       True, "silent sound output: %r" % sound)
    eq(sound[1].startswith("Musik aus (läuft still weiter): midiOutOpen fehlgeschlagen (Fehler "), True,
       "silent music: %r" % sound)
    eq(sound[2], "Ton: ohne Ausgabe (still), Musik: ohne MIDI-Gerät (still)", "summary")
    eq(sound[3].startswith("Ton: 0.0 s ausgegeben, 0 Aussetzer"), True, "end line: %r" % sound)
    eq(lines[-1], sound[3], "the sound output closes last")


cli.run_all(globals())
