"""clayforge-tool pid and ani on a test-kit game folder. The BMP files are
read back by PIL and ImageMagick and compared with pixels computed here from
the pictures' own recipe."""
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from cli_support import Cli, eq, pil_rgb  # noqa: E402

cli = Cli()
game = cli.fixture("pictures")


def pattern(w, h):
    """Indices and mask of the fixture's pictures."""
    return [[((x * 7 + y * 31) % 256, (x + y) % 5 != 0) for x in range(w)] for y in range(h)]


def ramp(i):
    return (i, 255 - i, i // 2)


def red_tool(i):
    return (200 + i, 0, i) if 1 <= i < 40 else ramp(i)


def expected(w, h, colour, all_drawn=False):
    """Raw RGB bytes of the picture drawn on black; colour(index) gives the
    drawn pixel's colour."""
    out = bytearray()
    for row in pattern(w, h):
        for idx, drawn in row:
            out += bytes(colour(idx) if drawn or all_drawn else (0, 0, 0))
    return bytes(out)


def brighten_black(a):
    v = (0 | 8) * (255 + 32 * (a // 16))
    c = 255 if v >= 65025 else v // 255
    return (c, c, c)


def test_pid_writes_bmps_that_standard_readers_decode_exactly():
    cases = [
        ("GAME/IMAGEZ/OWN.PID", [], 7, 5, lambda i: ramp(i), False),
        ("game\\imagez\\own.pid", ["RED"], 7, 5, red_tool, False),
        ("GAME/IMAGEZ/OWN.PID", ["#FF0000@50"], 7, 5, lambda i: (i * 50 // 100, 0, 0), False),
        ("GAME/IMAGEZ/OWN.PID", ["brighten"], 7, 5, brighten_black, False),
        ("GAME/IMAGEZ/GREY.PID", [], 33, 9, lambda i: (i, i, i), True),
        ("GAME/IMAGEZ/GREY.PID", ["RED"], 33, 9, lambda i: (i, i, i), True),
    ]
    for n, (path, variant, w, h, colour, all_drawn) in enumerate(cases):
        what = "%s %s" % (path, variant)
        out = os.path.join(cli.work, "pic%d.bmp" % n)
        r = cli.tool_run("pid", game, path, out, *variant)
        eq((r.returncode, r.err), (0, ""), what)
        want = expected(w, h, colour, all_drawn)
        pixels, size = pil_rgb(out)
        eq(size, "%dx%d" % (w, h), what + " size")
        eq(pixels, want, what + " pixels by PIL")
        if shutil.which("convert"):
            im = subprocess.run(["convert", out, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
            eq(im, want, what + " pixels by ImageMagick")
            raw = os.path.join(cli.work, "raw%d.rgb" % n)
            ref = os.path.join(cli.work, "ref%d.bmp" % n)
            with open(raw, "wb") as f:
                f.write(want)
            subprocess.run(["convert", "-size", "%dx%d" % (w, h), "-depth", "8", "rgb:" + raw,
                            "-type", "TrueColor", "BMP3:" + ref], check=True)
            with open(out, "rb") as a, open(ref, "rb") as b:
                eq(a.read(), b.read(), what + " bytes of ImageMagick's BMP3")


def test_pid_reports_errors_with_exit_code_1():
    cases = [
        ("GAME/IMAGEZ/NONE.PID", "Datei fehlt in den Spieldaten: GAME/IMAGEZ/NONE.PID"),
        ("GAME/IMAGEZ/BROKEN.PID", "PID: unplausible Bildgröße"),
        ("GAME/IMAGEZ/EMPTY.PID", "Surface: Größe muss positiv sein"),
    ]
    for path, message in cases:
        out = os.path.join(cli.work, "err.bmp")
        r = cli.tool_run("pid", game, path, out)
        eq((r.returncode, r.err.strip()), (1, message), path)
        eq(os.path.exists(out), False, path + " wrote no file")
    eq(cli.tool_run("pid", game, "GAME/IMAGEZ/OWN.PID").returncode, 2, "usage")


def test_ani_prints_the_animation_as_json():
    r = cli.tool_run("ani", game, "game/aniz/walk.ani")
    eq((r.returncode, r.err), (0, ""), "exit code")
    eq(json.loads(r.out.decode("latin-1")), {
        "imageSet": "GAME/IMAGEZ/WALK",
        "frames": [
            {"flags": 0, "picture": 1, "duration": 120, "event": ""},
            {"flags": 2, "picture": 2, "duration": 80, "event": 'GAME_STEP "L"\\'},
            {"flags": 32768, "picture": 0, "duration": 0, "event": ""},
        ],
        "totalDuration": 200,
    }, "json")
    cases = [("GAME/ANIZ/HUGE.ANI", "ANI: unplausible Bildanzahl"),
             ("GAME/ANIZ/NONE.ANI", "Datei fehlt in den Spieldaten: GAME/ANIZ/NONE.ANI")]
    for path, message in cases:
        r = cli.tool_run("ani", game, path)
        eq((r.returncode, r.err.strip()), (1, message), path)


cli.run_all(globals())
