"""What the Windows build plays through DirectSound is what its mixer mixed.
A private PulseAudio server, running at the output's own rate of 22050 Hz,
records everything Wine's DirectSound hands it into a pipe; the engine's
level preview loops a 16-bit sound of the demo at full volume and centred,
which the mixer passes through sample for sample. The capture must hold
that sound, left and right alike, apart from silence the device may insert
while it starts or stalls. Where there is no Windows build or no PulseAudio
the test says so and is skipped."""
import array
import os
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from cli_support import Cli, eq  # noqa: E402

cli = Cli()

SOUND = "GAME/SOUNDZ/FINISHLEVEL.WAV"


def skip_reason():
    if not cli.is_wine:
        return "DirectSound exists only in the Windows build (run with --runner wine)"
    if not os.environ.get("DISPLAY"):
        return "no X display in DISPLAY (scripts/test starts Xvfb)"
    for tool in ("pulseaudio", "pactl"):
        if not shutil.which(tool):
            return tool + " is not installed (scripts/deps installs it)"
    return None


class NoDevice(Exception):
    """PulseAudio could not be started on this machine."""


class PulseCapture:
    """A PulseAudio server of its own whose only sink writes 16-bit stereo
    at 22050 Hz into a pipe that a reader empties into a file."""

    def __init__(self, folder):
        self.folder = folder
        os.makedirs(folder, mode=0o700, exist_ok=True)
        os.chmod(folder, 0o700)
        self.raw = os.path.join(folder, "capture.raw")
        fifo = os.path.join(folder, "capture.fifo")
        with open(os.path.join(folder, "pulse.pa"), "w") as f:
            f.write("load-module module-native-protocol-unix auth-anonymous=1 socket=%s/native\n" % folder)
            f.write("load-module module-pipe-sink sink_name=capture file=%s format=s16le rate=22050 channels=2 "
                    "use_system_clock_for_timing=yes\n" % fifo)
            f.write("set-default-sink capture\n")
        with open(os.path.join(folder, "client.conf"), "w") as f:
            f.write("autospawn = no\n")
        # The server's own rate and format, so that nothing between the
        # engine's buffer and the pipe resamples or converts.
        with open(os.path.join(folder, "daemon.conf"), "w") as f:
            f.write("default-sample-rate = 22050\nalternate-sample-rate = 22050\n"
                    "default-sample-format = s16le\ndefault-sample-channels = 2\n")
        self.env = {"XDG_RUNTIME_DIR": folder, "PULSE_SERVER": "unix:%s/native" % folder,
                    "PULSE_CLIENTCONFIG": os.path.join(folder, "client.conf"),
                    "PULSE_CONFIG": os.path.join(folder, "daemon.conf")}
        env = dict(os.environ)
        env.update(self.env)
        env["HOME"] = folder
        self.server = subprocess.Popen(
            ["pulseaudio", "--daemonize=no", "-n", "-F", os.path.join(folder, "pulse.pa"), "--exit-idle-time=-1",
             "--realtime=no", "--high-priority=no"],
            env=env, stdout=subprocess.DEVNULL, stderr=open(os.path.join(folder, "pulseaudio.log"), "wb"))
        self.reader = None
        end = time.time() + 10
        while time.time() < end:
            if subprocess.run(["pactl", "info"], env=env, capture_output=True).returncode == 0 and os.path.exists(fifo):
                break
            if self.server.poll() is not None:
                break
            time.sleep(0.05)
        else:
            self.stop()
            raise NoDevice("PulseAudio did not answer within 10 s (see %s/pulseaudio.log)" % folder)
        if self.server.poll() is not None:
            raise NoDevice("PulseAudio ended at once (see %s/pulseaudio.log)" % folder)
        self.out = open(self.raw, "wb")
        self.reader = subprocess.Popen(["cat", fifo], stdout=self.out)

    def stop(self):
        for proc in (self.reader, self.server):
            if proc is None or proc.poll() is not None:
                continue
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait(timeout=10)
        if self.reader is not None:
            self.out.close()

    def frames(self):
        with open(self.raw, "rb") as f:
            data = f.read()
        samples = array.array("h")
        samples.frombytes(data[:len(data) // 4 * 4])
        if sys.byteorder != "little":
            samples.byteswap()
        return list(zip(samples[0::2], samples[1::2]))


def clip_samples(demo, work):
    """The sound as the mixer receives it, through the tool of the same build."""
    out = os.path.join(work, "reference.wav")
    r = cli.tool_run("wav", demo, SOUND, out)
    eq(r.returncode, 0, "wav: " + r.err)
    with open(out, "rb") as f:
        data = f.read()
    at = data.find(b"data")
    samples = array.array("h")
    samples.frombytes(data[at + 8:])
    if sys.byteorder != "little":
        samples.byteswap()
    return list(samples)


def matched_frames(captured, clip):
    """How many captured sound frames continue the looping clip from where
    the previous one was; silence in between (the device starting or
    stalling) is skipped, and after a break the match starts anew."""
    loop = [s for s in clip if s != 0]
    where = {}
    for i in range(len(loop) - 3):
        where.setdefault(tuple(loop[i:i + 4]), []).append(i)
    sound = [l for l, _ in captured if l != 0]
    matched, pos, i = 0, None, 0
    while i < len(sound):
        if pos is not None and sound[i] == loop[pos]:
            matched += 1
            pos = (pos + 1) % len(loop)
            i += 1
            continue
        starts = where.get(tuple(sound[i:i + 4]), [])
        pos = starts[0] if len(starts) == 1 else None
        if pos is None:
            i += 1
    return matched, len(sound)


def test_directsound_plays_what_the_mixer_mixed():
    reason = skip_reason()
    if reason:
        print("skipped: " + reason)
        return
    demo = cli.demo_folder()
    clip = clip_samples(demo, cli.work)
    eq(len(clip) > 10000, True, "reference sound")
    try:
        capture = PulseCapture(os.path.join(cli.work, "pulse"))
    except NoDevice as e:
        print("skipped: " + str(e))
        return
    try:
        env = dict(capture.env)
        env["WINEDLLOVERRIDES"] = "mscoree,mshtml,winemenubuilder.exe=;winealsa.drv=d"
        engine_dir = os.path.join(cli.work, "engine-capture")
        engine = cli.copy_engine(engine_dir)
        # With a window the preview runs in real time, so the device plays for the whole run.
        r = cli.run(engine, "-data", demo, "-quit", "2.5", "-sound", SOUND, env=env, timeout=120)
        eq(r.returncode, 0, "exit code: " + r.err)
        time.sleep(0.3)  # the sink's last period reaches the pipe
    finally:
        capture.stop()
    lines = cli.engine_log(engine_dir).splitlines()
    sound = [l for l in lines if l.startswith("Ton")]
    if not any(l.startswith("Ton: DirectSound ") for l in sound):
        print("skipped: Wine offers no DirectSound device on PulseAudio here: %r" % sound)
        return
    eq("Ton: DirectSound 22050 Hz 16 Bit Stereo, Puffer 500 ms, Vorlauf 100 ms" in sound, True, "device line")
    frames = capture.frames()
    eq(len(frames) > 22050 // 2, True, "captured frames: %d" % len(frames))
    eq([f for f in frames if f[0] != f[1]][:5], [], "a centred mono sound is the same on both sides")
    matched, heard = matched_frames(frames, clip)
    print("captured %d frames, %d of them sound, %d continuing the mixed sound" % (len(frames), heard, matched))
    # At least one whole pass of the sound, and nothing heard that was not mixed.
    eq(matched >= len([s for s in clip if s != 0]), True, "matched %d of %d sound frames" % (matched, heard))
    eq(heard - matched <= max(8, heard // 100), True,
       "frames that the mixer did not make: %d of %d" % (heard - matched, heard))


cli.run_all(globals())
