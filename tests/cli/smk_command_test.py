"""clayforge-tool smk on a test-kit movie pack: the movies found in it, and
every frame and the sound of each movie equal to ffmpeg's decoding of the
same bytes inside the pack."""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from cli_support import Cli, eq, pil_rgb  # noqa: E402

cli = Cli()
game = cli.fixture("smk")
pack = os.path.join(game, "MOVIEZ", "ZORBIT.FEC")
names = open(os.path.join(game, "movies.txt")).read().split()


def listed():
    r = cli.tool_run("smk", pack, "--list")
    eq((r.returncode, r.err), (0, ""), "list")
    movies = []
    for line in r.out.decode().splitlines():
        w = line.split()
        movies.append({"n": int(w[1]), "offset": int(w[3]), "size": int(w[5]), "frames": int(w[7]),
                       "ms": float(w[9])})
    return movies


def test_list_finds_every_movie_between_garbage_and_damaged_headers():
    movies = listed()
    eq(len(movies), len(names), "movies")
    offset = 7  # the garbage before the first movie
    for n, m in enumerate(movies):
        size = os.path.getsize(os.path.join(game, names[n] + ".smk"))
        eq((m["n"], m["offset"], m["size"]), (n, offset, size), names[n])
        offset += size + (104 if n == 0 else 4)
    eq((movies[0]["ms"], movies[1]["ms"], movies[2]["frames"]), (66.0, 66.67, 5), "frame times, ring frame")


def ffmpeg(offset, *args):
    return subprocess.run(["ffmpeg", "-v", "error", "-f", "smk", "-skip_initial_bytes", str(offset), "-i", pack]
                          + list(args), capture_output=True, check=True).stdout


def test_frames_and_sound_equal_ffmpeg():
    for n, m in enumerate(listed()):
        out = os.path.join(cli.work, "movie%d" % n)
        r = cli.tool_run("smk", pack, str(n), out)
        eq((r.returncode, r.err), (0, ""), names[n])
        frames = sorted(f for f in os.listdir(out) if f.startswith("frame"))
        eq(frames, ["frame%04d.bmp" % i for i in range(m["frames"])], names[n] + " frame files")
        wav = open(os.path.join(out, "audio.wav"), "rb").read()
        eq(wav[:4] + wav[8:16], b"RIFFWAVEfmt ", names[n] + " wav header")
        if not shutil.which("ffmpeg"):
            continue
        video = ffmpeg(m["offset"], "-map", "0:v:0", "-fps_mode", "passthrough", "-f", "rawvideo",
                       "-pix_fmt", "rgb24", "-")
        size = len(video) // m["frames"]
        for i, f in enumerate(frames):
            ours, _ = pil_rgb(os.path.join(out, f))
            eq(ours, video[i * size:(i + 1) * size], "%s frame %d" % (names[n], i))
        audio = ffmpeg(m["offset"], "-map", "0:a:0", "-f", "s16le", "-")
        eq(wav[44:], audio, names[n] + " samples")
        probe = subprocess.run(["ffprobe", "-v", "error", "-f", "smk", "-skip_initial_bytes", str(m["offset"]),
                                "-select_streams", "a:0", "-show_entries", "stream=channels,sample_rate",
                                "-of", "csv=p=0", pack], capture_output=True, check=True).stdout
        ours = [int.from_bytes(wav[22:24], "little"), int.from_bytes(wav[24:28], "little")]
        eq(sorted(ours), sorted(int(v) for v in probe.decode().strip().split(",")), names[n] + " channels, rate")


def test_missing_movie_and_usage():
    r = cli.tool_run("smk", pack, "6", os.path.join(cli.work, "none"))
    eq((r.returncode, r.err.strip()), (1, "Film 6 fehlt in " + pack), "missing movie")
    eq(cli.tool_run("smk", pack).returncode, 2, "usage")
    eq(cli.tool_run("smk", pack, "x", cli.work).returncode, 2, "usage: number")


cli.run_all(globals())
