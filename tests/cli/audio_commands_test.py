"""clayforge-tool wav, xmi and midi on test-kit sounds and music. Decoded
PCM equals sox's decoding of the same files; converted music parses in mido
with the same event times and agrees with wildmidi's own XMI conversion."""
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from cli_support import Cli, eq  # noqa: E402

cli = Cli()
game = cli.fixture("sounds")
PY = "/usr/bin/python3"


def have_mido():
    return os.path.exists(PY) and subprocess.run([PY, "-c", "import mido"], capture_output=True).returncode == 0


def test_wav_writes_the_mixers_pcm_as_sox_decodes_it():
    cases = [("MONO8", 1, 8, 11025, 700), ("STEREO8", 2, 8, 8000, 333), ("MONO16", 1, 16, 22050, 1001),
             ("STEREO16", 2, 16, 44100, 640), ("EDGE96K", 1, 16, 96000, 97)]
    for name, channels, bits, rate, frames in cases:
        out = os.path.join(cli.work, name + ".wav")
        r = cli.tool_run("wav", game, "game/soundz/%s.wav" % name.lower(), out)
        eq((r.returncode, r.err), (0, ""), name)
        header = json.loads(r.out.decode())
        eq((header["channels"], header["bitsPerSample"], header["sampleRate"], header["frames"], header["chunks"]),
           (channels, bits, rate, frames, ["fmt ", "data"]), name + " header")
        with open(out, "rb") as f:
            ours = f.read()
        eq(ours[22:24], bytes([channels, 0]), name + " channels written")
        eq(int.from_bytes(ours[24:28], "little"), rate, name + " rate written")
        eq(ours[34:36], bytes([16, 0]), name + " always 16 bit")
        if shutil.which("sox"):
            loose = os.path.join(game, "loose", name + ".WAV")
            sox = subprocess.run(["sox", loose, "-t", "raw", "-e", "signed", "-b", "16", "-L", "-"],
                                 capture_output=True, check=True).stdout
            eq(ours[44:], sox, name + " PCM as sox decodes it")


def test_wav_and_xmi_report_errors_with_exit_code_1():
    cases = [("wav", "GAME/SOUNDZ/BROKEN.WAV", "WAV: 24 Bit nicht unterstützt"),
             ("wav", "GAME/SOUNDZ/NONE.WAV", "Datei fehlt in den Spieldaten: GAME/SOUNDZ/NONE.WAV"),
             ("xmi", "MUSIC/BROKEN.XMI", "XMI: keine Endmarke (FF 2F) im EVNT-Block")]
    for command, path, message in cases:
        out = os.path.join(cli.work, "broken.out")
        r = cli.tool_run(command, game, path, out)
        eq((r.returncode, r.err.strip()), (1, message), path)
        eq(os.path.exists(out), False, path + " wrote nothing")
    r = cli.tool_run("xmi", game, "MUSIC/TWO.XMI", os.path.join(cli.work, "x.mid"), "--sequence", "2")
    eq((r.returncode, r.err.strip()), (1, "XMI: Stück 2 gibt es nicht (2 vorhanden)"), "sequence 2")
    eq(cli.tool_run("xmi", game, "MUSIC/TWO.XMI", "x.mid", "--sequence").returncode, 2, "usage")
    eq(cli.tool_run("midi").returncode, 2, "usage")


def converted(path, sequence):
    out = os.path.join(cli.work, "%s-%d.mid" % (os.path.basename(path), sequence))
    r = cli.tool_run("xmi", game, path, out, "--sequence", str(sequence))
    eq((r.returncode, r.err), (0, ""), path)
    stats = json.loads(r.out.decode())
    r = cli.tool_run("midi", out)
    eq((r.returncode, r.err), (0, ""), out)
    return out, stats, json.loads(r.out.decode())


def test_converted_music_parses_in_mido_with_the_same_times():
    for path, sequence, notes in [("MUSIC/TUNE.XMI", 0, 20), ("MUSIC/TWO.XMI", 0, 3), ("MUSIC/TWO.XMI", 1, 10)]:
        out, stats, song = converted(path, sequence)
        eq((stats["notes"], song["format"], song["division"], song["tracks"]), (notes, 0, 60, 1), path)
        with open(out, "rb") as f:
            data = f.read()
        eq(data[22:29], bytes([0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20]), path + " starts with the tempo")
        eq(data[-3:], bytes([0xFF, 0x2F, 0x00]), path + " ends with the end marker")
        if not have_mido():
            continue
        script = ("import json,sys,mido\nm=mido.MidiFile(sys.argv[1])\nt=0.0\nev=[]\n"
                  "for x in m:\n t+=x.time\n if not x.is_meta: ev.append([t,list(x.bytes())])\n"
                  "print(json.dumps({'length':m.length,'events':ev}))")
        theirs = json.loads(subprocess.run([PY, "-c", script, out], capture_output=True, check=True).stdout)
        eq(len(song["events"]), len(theirs["events"]), path + " event count")
        for ours, their in zip(song["events"], theirs["events"]):
            eq(ours["bytes"], their[1], path + " message")
            if abs(ours["time"] - their[0]) > 1e-6:
                raise AssertionError("%s: time %r, mido %r" % (path, ours["time"], their[0]))
        if abs(song["duration"] - theirs["length"]) > 1e-6:
            raise AssertionError("%s: duration %r, mido %r" % (path, song["duration"], theirs["length"]))


def test_converted_music_agrees_with_wildmidi():
    if not shutil.which("wildmidi") or not have_mido():
        return
    # Sequences without notes of duration 0 (wildmidi ends those at the
    # same tick; the engine one tick later).
    for name, sequence in [("TUNE", 0), ("TWO", 1)]:
        _, _, song = converted("MUSIC/%s.XMI" % name, sequence)
        ref = os.path.join(cli.work, "wildmidi-%s.mid" % name)
        subprocess.run(["wildmidi", "-x", ref, os.path.join(game, "loose", name + ".XMI")],
                       capture_output=True, check=True, cwd=cli.work)
        script = ("import json,sys,mido\nm=mido.MidiFile(sys.argv[1])\nt=m.tracks[int(sys.argv[2])]\nk=0\nev=[]\n"
                  "for x in t:\n k+=x.time\n if not x.is_meta: ev.append([k//3,list(x.bytes())])\n"
                  "print(json.dumps(ev))")
        theirs = json.loads(subprocess.run([PY, "-c", script, ref, str(sequence)], capture_output=True,
                                           check=True).stdout)

        def norm(tick, b):
            # A note-off and a note-on of velocity 0 mean the same.
            if b[0] & 0xF0 == 0x80 or (b[0] & 0xF0 == 0x90 and b[2] == 0):
                return (tick, 0x80 | (b[0] & 0x0F), b[1])
            return tuple([tick] + b)
        ours = sorted(norm(e["tick"], e["bytes"]) for e in song["events"])
        eq(ours, sorted(norm(t, b) for t, b in theirs), name + " events in XMI ticks")


cli.run_all(globals())
