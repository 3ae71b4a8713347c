"""Movies in scripted runs of the demo game folder: the movies screen plays
each movie, a screenshot at game time T shows the frame that the movie's
own clock gives (frame k from k × frame time on, counted from the step that
started it), scaled to the largest fitting size and centred, equal to the
frame that `clayforge-tool smk` writes; Esc or a click skips a movie and
the movies screen comes back; the movie pack is also found beside the
engine."""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(__file__))
from cli_support import Cli, eq, pil_rgb  # noqa: E402

cli = Cli()
demo = cli.demo_folder()
pack = os.path.join(demo, "MOVIEZ", "ZORBIT.FEC")
MOVIES = {"LOGO": 0, "INTRO": 1}


def movie_info(n):
    r = cli.tool_run("smk", pack, "--list")
    eq(r.returncode, 0, "smk --list")
    w = r.out.decode().splitlines()[n].split()
    return int(w[7]), float(w[9])


def frames_of(n):
    out = os.path.join(cli.work, "frames%d" % n)
    if not os.path.isdir(out):
        r = cli.tool_run("smk", pack, str(n), out)
        eq((r.returncode, r.err), (0, ""), "smk %d" % n)
    return out


def fitted(n, k, width, height):
    """Frame k of movie n as the tool writes it, nearest-neighbour scaled to
    the largest size of its aspect ratio inside width × height, centred on
    black."""
    rgb, size = pil_rgb(os.path.join(frames_of(n), "frame%04d.bmp" % k))
    mw, mh = (int(v) for v in size.split("x"))
    if width * mh <= height * mw:
        w, h = width, mh * width // mw
    else:
        w, h = mw * height // mh, height
    x0, y0 = (width - w) // 2, (height - h) // 2
    columns = [x * mw // w for x in range(w)]
    black = bytes(3 * width)
    rows = [black] * y0
    for y in range(h):
        line = rgb[(y * mh // h) * mw * 3:]
        row = b"".join(line[3 * c:3 * c + 3] for c in columns)
        rows.append(bytes(3 * x0) + row + bytes(3 * (width - w - x0)))
    rows += [black] * (height - h - y0)
    return b"".join(rows)


def shown(path):
    return pil_rgb(path)[0]


def run(name, script, *args):
    r = cli.run_engine(name, demo, "-headless", "-menu", "moviez", "-script", script, *args, timeout=180)
    eq(r.returncode, 0, name + " exit code: " + r.err + "\n".join(r.log))
    return r


def shot(name):
    return os.path.join(cli.work, name + ".bmp")


# A "button" step is a move, a press and a release in three 20 ms steps; the
# release, 40 ms after the step's time, starts the movie. Screenshots are
# taken at times when the script's queue is empty, so at their own time.
def test_each_movie_shows_frame_k_at_the_time_its_clock_says_and_gives_way_to_the_menu():
    logo_frames, logo_ms = movie_info(0)
    intro_frames, intro_ms = movie_info(1)
    eq((logo_frames, logo_ms, intro_frames, intro_ms), (16, 80.0, 20, 100.0), "demo movies")
    logo_start, intro_start = 140, 1640
    logo_times = [160, 200, 220, 300, 1400]  # frame boundaries and their neighbours
    intro_times = [1660, 1740, 1760, 3520, 3620]
    steps = ["t=0: move 5 5", "t=60: shot %s" % shot("menu-before"), "t=100: button LOGO"]
    steps += ["t=%d: shot %s" % (t, shot("logo-%d" % t)) for t in logo_times]
    steps += ["t=1440: move 5 5", "t=1500: shot %s" % shot("logo-after"), "t=1600: button INTRO"]
    steps += ["t=%d: shot %s" % (t, shot("intro-%d" % t)) for t in intro_times]
    steps += ["t=3660: move 5 5", "t=3700: shot %s" % shot("intro-after"), "t=3720: quit"]
    r = run("movies-timing", "; ".join(steps))
    # The Windows build joins the pack's path with backslashes.
    log = [line.replace("\\", "/") for line in r.log]
    for line in ("Filme: " + pack, "Film 0 aus %s: 160x120, 16 Bilder" % pack,
                 "Film 1 aus %s: 160x120, 20 Bilder" % pack):
        eq(line in log, True, line + "\n" + "\n".join(log))
    menu = shown(shot("menu-before"))
    for n, start, times, ms, count in ((0, logo_start, logo_times, logo_ms, logo_frames),
                                       (1, intro_start, intro_times, intro_ms, intro_frames)):
        for t in times:
            k = int((t - start) // ms)
            picture = shown(shot("%s-%d" % ("logo" if n == 0 else "intro", t)))
            if k >= count:
                eq(picture == menu, True, "movie %d over at %d ms" % (n, t))
            else:
                eq(picture == fitted(n, k, 640, 480), True, "movie %d at %d ms: frame %d" % (n, t, k))
    # Back on the movies screen, not the main menu.
    eq(shown(shot("logo-after")) == menu, True, "the movies screen after the logo")
    eq(shown(shot("intro-after")) == menu, True, "the movies screen after the intro")


def test_esc_or_a_click_skips_a_movie_and_neither_reaches_the_menus():
    steps = ["t=0: move 5 5", "t=60: shot %s" % shot("skip-before"),
             "t=100: button INTRO", "t=400: shot %s" % shot("skip-playing"),
             "t=500: esc",  # Esc on the movies screen would go back to the main menu
             "t=600: move 5 5", "t=700: shot %s" % shot("skip-esc"),
             "t=800: button LOGO", "t=900: click 5 5", "t=1000: shot %s" % shot("skip-click"),
             "t=1100: quit"]
    r = run("movies-skip", "; ".join(steps))
    menu = shown(shot("skip-before"))
    eq(shown(shot("skip-playing")) == fitted(1, 2, 640, 480), True, "the intro plays (frame 2 at 400 ms)")
    eq(shown(shot("skip-esc")) == menu, True, "Esc skipped the intro")
    eq(shown(shot("skip-click")) == menu, True, "a click skipped the logo")
    eq(len([l for l in r.log if l.startswith("Film ")]), 2, "\n".join(r.log))


def test_another_picture_size_fits_the_movie_and_centres_it():
    # 500 × 400: the width limits, 160 × 120 becomes 500 × 375 with 12 rows above.
    script = "t=100: button INTRO; t=200: shot %s; t=300: quit" % shot("intro-500x400")
    run("movies-size", script, "-res", "500x400")
    picture = shown(shot("intro-500x400"))
    eq(len(picture), 500 * 400 * 3, "picture size")
    eq(picture == fitted(1, 0, 500, 400), True, "frame 0 at 500x400")
    eq(picture[:3 * 500 * 12], bytes(3 * 500 * 12), "black bar above")


def test_the_pack_beside_the_engine_stands_in_for_the_game_folders():
    game = os.path.join(cli.work, "no-movies")
    shutil.copytree(demo, game)
    shutil.rmtree(os.path.join(game, "MOVIEZ"))
    r = cli.run_engine("movies-none", game, "-headless", "-menu", "moviez", "-quit", "0.1")
    eq(r.returncode, 0, "exit code")
    eq([l for l in r.log if l.startswith("Filme: ")], ["Filme: keine unter %s/MOVIEZ" % game], "\n".join(r.log))

    engine_dir = os.path.join(cli.work, "movies-beside")
    shutil.copytree(os.path.join(demo, "MOVIEZ"), os.path.join(engine_dir, "MOVIEZ"))
    script = "t=100: button LOGO; t=200: shot %s; t=300: quit" % shot("beside")
    r = cli.run_engine("movies-beside", game, "-headless", "-menu", "moviez", "-script", script)
    eq(r.returncode, 0, "exit code")
    found = [l for l in r.log if l.startswith("Filme: ")]
    eq(len(found) == 1 and found[0].replace("\\", "/").endswith("movies-beside/MOVIEZ/ZORBIT.FEC"), True,
       "\n".join(r.log))
    eq(shown(shot("beside")) == fitted(0, 0, 640, 480), True, "the logo plays from the pack beside the engine")


cli.run_all(globals())
