"""The level preview on the demo game folder: log lines, golden pictures,
and every demo level shown without a missing picture.

Set CLAYFORGE_REWRITE_GOLDEN=1 to rewrite the golden pictures (look at them
before committing)."""
import os
import re
import shutil
import sys

sys.path.insert(0, os.path.dirname(__file__))
from cli_support import Cli, eq  # noqa: E402

cli = Cli()
demo = cli.demo_folder()


def preview(name, *args):
    """Runs the preview headless in a private copy of the engine; gives the
    log lines and the screenshot's bytes."""
    engine_dir = os.path.join(cli.work, name)
    engine = cli.copy_engine(engine_dir)
    shot = os.path.join(engine_dir, "shot.bmp")
    r = cli.run(engine, "-data", demo, "-headless", "-shot", shot, *args)
    eq(r.returncode, 0, name + " exit code: " + r.err)
    log = cli.engine_log(engine_dir).splitlines()
    with open(shot, "rb") as f:
        return log, f.read()


def test_level_one_with_its_grunts():
    log, picture = preview("level1", "-level", "1", "-grunts", "-res", "320x240")
    eq(log[1], 'Level AREA1/WORLDZ/LEVEL1.WWD: "Demo 1: Over the River", 2 Ebenen, Start 80/80', "level line")
    eq(log[2], "Levelansicht: 768x480 Pixel, 5 Objekte sichtbar, 6 verborgen, 0 ohne Bild, 0 Kacheln fehlen",
       "view line")
    eq(log[3], "Animationen: 5 Objekte animiert, 0 als Standbild, 3 Vorschau-Grunts", "animation line")
    eq(log[-1], "Bild gespeichert: %s (Kamera 0/0)" % os.path.join(cli.work, "level1", "shot.bmp"), "shot line")
    cli.compare_golden("preview-level1.bmp", picture)


def test_grunt_gallery():
    log, picture = preview("gallery", "-level", "AREA1/WORLDZ/TRAINING1", "-grunt-gallery", "-cam", "0", "0", "-res", "320x240",
                           "-shot-at", "0.5")
    eq(log[3].endswith("48 Vorschau-Grunts"), True, log[3])
    cli.compare_golden("preview-gallery.bmp", picture)


def test_every_demo_level_shows_every_picture():
    for level in ["1", "2", "3", "4", "AREA1/WORLDZ/TRAINING1", "9"]:
        log, _ = preview("every-" + level.replace("/", "_"), "-level", level, "-grunts", "-shot-at", "0")
        view = [l for l in log if l.startswith("Levelansicht:")][0]
        m = re.search(r", (\d+) ohne Bild, (\d+) Kacheln fehlen$", view)
        eq((m.group(1), m.group(2)), ("0", "0"), level + ": " + view)
        eq([l for l in log if "ohne Animation" in l], [], level + " grunts")


def test_missing_sound_and_music_cost_only_themselves():
    log, _ = preview("preview-sound", "-sound", "GAME/SOUNDZ/NOPE", "-music", "NOPE/TUNE")
    for line in ["Ton: GAME/SOUNDZ/NOPE.WAV: nicht im Archiv", "Ton GAME/SOUNDZ/NOPE nicht spielbar",
                 "Musik: NOPE/TUNE.XMI: Datei fehlt in den Spieldaten: NOPE/TUNE.XMI", "Musik NOPE/TUNE nicht spielbar"]:
        eq(line in log, True, line)


cli.run_all(globals())
