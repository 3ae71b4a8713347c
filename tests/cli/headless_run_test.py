"""Unattended runs of the engine: they end by themselves, with the same log
lines in the native and the Windows build, and never touch zorbit.ini."""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(__file__))
from cli_support import Cli, eq  # noqa: E402

cli = Cli()
game = cli.fixture("archives")


def run_engine(name, *args):
    r = cli.run_engine(name, game, *args)
    # The fixture has no fonts, pointer or executable: the menus say so at
    # start-up and go on without them.
    startup = ("Frontend: ", "Texte aus Zorbit.exe nicht lesbar")
    r.menu_log = [line for line in r.log if line.startswith(startup)]
    r.log = [line for line in r.log if not line.startswith(startup)]
    return r


def test_headless_quit_ends_on_game_time():
    r = run_engine("quit", "-headless", "-quit", "2")
    eq(r.returncode, 0, "exit code")
    eq(r.log, ["zorbit: Spielverzeichnis " + game,
               "Filme: keine unter %s/MOVIEZ" % game,
               "zorbit: Ende nach 101 Bildern, 101 Schritten, Spielzeit 2020 ms"], "log")
    eq(os.path.exists(os.path.join(r.dir, "zorbit.ini")), False, "settings untouched")
    eq(len([line for line in r.menu_log if line.startswith("Frontend: Schrift fehlt (")]), 4, "missing fonts")


def test_headless_shot_is_taken_at_its_time_and_ends_the_run():
    shot = os.path.join(cli.work, "shot.bmp")
    r = run_engine("shot", "-headless", "-res", "400x300", "-shot", shot, "-shot-at", "0.5")
    eq(r.returncode, 0, "exit code")
    eq(r.log[1:], ["Filme: keine unter %s/MOVIEZ" % game,
                   "Bild gespeichert: %s (Menü)" % shot,
                   "zorbit: Ende nach 25 Bildern, 25 Schritten, Spielzeit 500 ms"], "log")
    with open(shot, "rb") as f:
        header = f.read(54)
    eq(header[:2], b"BM", "BMP signature")
    eq(struct.unpack("<ii", header[18:26]), (400, 300), "picture size")


def test_speed_runs_several_steps_per_frame():
    r = run_engine("speed", "-headless", "-speed", "4", "-quit", "1")
    eq(r.returncode, 0, "exit code")
    eq(r.log[-1], "zorbit: Ende nach 13 Bildern, 51 Schritten, Spielzeit 1020 ms", "last line")


def test_headless_without_an_end_is_fatal():
    r = run_engine("endless", "-headless")
    eq(r.returncode, 1, "exit code")
    eq(r.log[-1], "Abbruch: -headless braucht -script, -shot, -quit oder -solve, sonst endet der Lauf nie", "log")


cli.run_all(globals())
