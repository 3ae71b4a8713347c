"""Test scripts at start-up: a script that cannot be read or parsed ends the
run through the fatal path, and a headless script run must be able to end."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from cli_support import Cli, eq  # noqa: E402

cli = Cli()
game = cli.fixture("archives")


def run_engine(name, *args):
    return cli.run_engine(name, game, *args)


def test_a_parse_error_is_fatal():
    r = run_engine("parse", "-headless", "-script", "esc;  click 1 ; quit")
    eq(r.returncode, 1, "exit code")
    eq(r.log, ["zorbit: Spielverzeichnis " + game,
               'Abbruch: Skriptschritt 2 ("click 1"): "click" erwartet 2 Werte, nicht 1'], "log")


def test_a_script_file_is_read_line_by_line():
    path = os.path.join(cli.work, "run.txt")
    with open(path, "w") as f:
        f.write("# first a pause\n  t=100: esc\n\nt=50: quit\n")
    r = run_engine("file", "-headless", "-script", "@" + path)
    eq(r.returncode, 1, "exit code")
    eq(r.log[-1], 'Abbruch: Skriptschritt 2 ("t=50: quit"): Zeit liegt vor dem vorigen Schritt', "fatal line")


def test_an_unreadable_script_file_is_fatal():
    path = os.path.join(cli.work, "missing", "run.txt")
    r = run_engine("missing", "-script", "@" + path)
    eq(r.returncode, 1, "exit code")
    eq(r.log[-1], "Abbruch: Skriptdatei nicht lesbar: " + path, "fatal line")


def test_a_headless_script_without_quit_is_refused():
    for name, args in [("noquit", ["-script", "click 5,5; +100: esc"]),
                       ("noquit-shot", ["-script", "esc", "-shot", os.path.join(cli.work, "never.bmp")])]:
        r = run_engine(name, "-headless", *args)
        eq(r.returncode, 1, name + " exit code")
        eq(r.log[-1], "Abbruch: -headless mit -script braucht einen quit-Schritt oder -quit, sonst endet der Lauf nie",
           name + " fatal line")


def test_a_headless_script_that_quits_ends_normally():
    r = run_engine("quits", "-headless", "-script", "quit")
    eq(r.returncode, 0, "exit code")
    eq(r.log[-1], "zorbit: Ende nach 1 Bildern, 1 Schritten, Spielzeit 20 ms", "last line")


cli.run_all(globals())
