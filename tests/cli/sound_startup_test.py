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
    # The title screen asks for its music, which this folder lacks.
    eq(sound[3], "Ton: STATEZ/ATTRACT/SOUNDZ/TITLE.WAV: nicht im Archiv", "the menus are heard")
    eq(sound[-1].startswith("Ton: 0.0 s ausgegeben, 0 Aussetzer"), True, "end line: %r" % sound)
    eq(lines[-1], sound[-1], "the sound output closes last")


def test_real_directsound_path_feeds_its_buffer():
    # Wine's ALSA driver on ALSA's null device: every DirectSound call
    # succeeds and the play cursor moves, so the output thread really
    # locks, mixes into and advances the looping buffer.
    if not cli.is_wine:
        print("skipped: DirectSound exists only in the Windows build")
        return
    demo = os.path.join(cli.work, "demo")
    r = cli.tool_run("demo", demo)
    eq(r.returncode, 0, "demo folder: " + r.err)
    conf = os.path.join(cli.work, "asound-null.conf")
    with open(conf, "w") as f:
        f.write("pcm.!default { type null }\n")
    env = {"WINEDLLOVERRIDES": "mscoree,mshtml,winemenubuilder.exe=;winepulse.drv=d", "ALSA_CONFIG_PATH": conf}
    engine_dir = os.path.join(cli.work, "engine-directsound")
    engine = cli.copy_engine(engine_dir)
    shot = os.path.join(engine_dir, "shot.bmp")
    r = cli.run(engine, "-data", demo, "-headless", "-shot", shot, "-shot-at", "1.0", "-sound", "GAME/SOUNDZ/NOPE",
                env=env, timeout=120)
    eq(r.returncode, 0, "exit code: " + r.err)
    lines = read_log(os.path.join(engine_dir, "zorbit.log")).splitlines()
    if not any(l.startswith("Ton: DirectSound ") for l in lines):
        print("skipped: Wine offers no DirectSound device here: %r" % [l for l in lines if l.startswith("Ton")])
        return
    eq("Ton: DirectSound 22050 Hz 16 Bit Stereo, Puffer 500 ms, Vorlauf 100 ms" in lines, True, "device line")
    end = [l for l in lines if l.startswith("Ton: ") and " s ausgegeben, " in l]
    eq(len(end), 1, "closing line")
    seconds = float(end[0].split()[1])
    eq(seconds >= 0.1, True, "frames written: " + end[0])


cli.run_all(globals())
