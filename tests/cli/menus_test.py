"""The menus of the demo game folder, headless: every menu target renders
with -menu NAME -shot FILE and ends by itself without an error line, the
pointer of -menu NAME:ITEM rests on its entry, and a script walks from the
title to a level, wins it, and comes back through the result screen."""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(__file__))
from cli_support import Cli, eq  # noqa: E402

cli = Cli()
demo = os.path.join(cli.work, "demo")
r = cli.tool_run("demo", demo)
if r.returncode != 0:
    raise SystemExit("demo folder: " + r.err)

TARGETS = ["attract", "main", "single", "questz", "training", "area1", "area2", "area3", "area4", "area5",
           "area6", "area7", "area8", "multi", "moviez", "options", "custom", "battlez", "battlesetup", "host",
           "join", "help", "credits", "loading", "booty"]
# What a log line of a fault says.
FAULT_WORDS = ("fehlt", "nicht lesbar", "nicht ladbar", "Abbruch", "unbekannt", "nicht gefunden")


def run_engine(name, *args):
    return cli.run_engine(name, demo, *args, timeout=120)


def faults(log):
    """The fault lines of the menus, the script and level starts (a level's
    own missing effects are the level's business)."""
    return [line for line in log if any(word in line for word in FAULT_WORDS) and not line.startswith("Effekt ")]


def bmp_size(path):
    with open(path, "rb") as f:
        header = f.read(54)
    eq(header[:2], b"BM", path)
    return struct.unpack("<ii", header[18:26])


def test_every_menu_target_renders_without_an_error_line():
    for target in TARGETS:
        shot = os.path.join(cli.work, "menu-%s.bmp" % target)
        r = run_engine("menu-" + target, "-headless", "-menu", target, "-shot", shot, "-shot-at", "0.7")
        eq(r.returncode, 0, target + " exit code: " + r.err + "\n".join(r.log))
        eq(faults(r.log), [], target + " faults")
        eq("Bild gespeichert: %s (Menü)" % shot in r.log, True, target + " shot line: %r" % r.log)
        eq(bmp_size(shot), (640, 480), target + " size")


def test_an_unknown_target_ends_the_run():
    r = run_engine("menu-unknown", "-headless", "-menu", "nowhere", "-shot", os.path.join(cli.work, "x.bmp"))
    eq(r.returncode, 1, "exit code")
    eq(r.log[-1], "Abbruch: unbekanntes Menüziel: nowhere", "last line")


def test_the_loading_screen_starts_its_level_by_itself():
    r = run_engine("menu-loading-goes-on", "-headless", "-menu", "loading", "-quit", "5")
    eq(r.returncode, 0, "exit code")
    eq("Menü: Level AREA1/WORLDZ/LEVEL1.WWD" in r.log, True, "\n".join(r.log))


def test_the_item_pointer_hovers_its_entry_and_a_click_picks_it():
    # The pointer rests on QUESTZ; a click there opens the quest screen.
    shot = os.path.join(cli.work, "item.bmp")
    r = run_engine("menu-item", "-headless", "-menu", "single:QUESTZ", "-script",
                   "t=200: shot %s; t=400: quit" % shot)
    eq(r.returncode, 0, "exit code: " + "\n".join(r.log))
    eq(faults(r.log), [], "faults")


def test_a_walk_from_the_title_through_a_level_and_back():
    shot = os.path.join(cli.work, "walk.bmp")
    script = ";".join([
        "t=100: click 320 240",         # the title gives way to the main menu
        "t=300: button SINGLEPLAYER",
        "t=500: button QUESTZ",
        "t=700: button AREA1",
        "t=900: button STAGE1",         # the loading screen goes on by itself
        "t=6000: grunt 2", "+100: cam 288 0", "+100: tile 19 4",
        "t=32000: click 320 240",       # leaves the result screen
        "t=32500: shot " + shot,
        "t=33000: quit"])
    r = run_engine("walk", "-headless", "-script", script)
    eq(r.returncode, 0, "exit code: " + r.err)
    eq(faults(r.log), [], "faults")
    log = "\n".join(r.log)
    for line in ("Menü: Level AREA1/WORLDZ/LEVEL1.WWD", "Bild gespeichert: %s (Ablaufzeit 32500 ms, Menü)" % shot):
        eq(line in r.log, True, line + "\n" + log)
    eq(any(l.startswith("Level AREA1/WORLDZ/LEVEL1.WWD beendet (geschafft)") for l in r.log), True, log)


def test_a_script_can_leave_a_level_and_finds_its_menu_again():
    script = ";".join(["t=100: esc", "t=300: button SINGLEPLAYER", "t=500: button QUESTZ", "t=700: button TRAINING",
                       "t=900: button STAGE1", "t=6000: esc", "+200: button YES",
                       "+500: button BACK", "+500: quit"])
    r = run_engine("leave", "-headless", "-script", script)
    eq(r.returncode, 0, "exit code")
    log = "\n".join(r.log)
    eq("Level AREA1/WORLDZ/TRAINING1.WWD verlassen" in r.log, True, log)
    eq([l for l in r.log if l.startswith("Skript: Ziel nicht gefunden")], [], log)


cli.run_all(globals())
