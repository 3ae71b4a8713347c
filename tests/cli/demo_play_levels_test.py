"""The demo's play levels through the inspector, in both builds: the
showcase level's help book, checkpoint and secret spot are found by
commands and it is won at the exit; its secret level is won too."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from cli_support import Cli, eq  # noqa: E402

cli = Cli()
SHOWCASE = "AREA1/WORLDZ/LEVEL5.WWD"
SECRET = "AREA1/WORLDZ/LEVEL101.WWD"
BATTLE = "GAME/BATTLEZ/DEMOBATTLE.WWD"

demo = os.path.join(cli.work, "demo")
made = cli.tool_run("demo", demo)
eq(made.returncode, 0, "demo: " + made.err)


def centre(tile):
    return tile * 32 + 16


def sim(name, level, time, commands):
    return cli.sim(demo, cli.write_record(name, level, time, commands))


def go(at, grunt, column, row):
    return ["%d S %d 0 0 0 0" % (at, grunt), "%d M %d %d 0 0 0" % (at + 10, centre(column), centre(row))]


def test_play_levels_load():
    for level, area in ((SHOWCASE, 1), (SECRET, 1), (BATTLE, 1)):
        r = cli.tool_run("wwd", demo, level)
        eq(r.returncode, 0, level + ": " + r.err)
        eq(json.loads(r.out.decode("utf-8"))["area"], area, level + " area")


def test_showcase_finds_everything_and_is_won():
    commands = go(7000, 8, 11, 2) + go(7100, 16, 13, 6) + go(7200, 12, 30, 12) + go(45000, 17, 26, 7)
    state = sim("showcase.txt", SHOWCASE, 100000, commands)
    kinds = [n["kind"] for n in state["notices"]]
    help_books = [n for n in state["notices"] if n["kind"] == 7]
    eq(len(help_books) >= 1 and help_books[0]["id"] == 33400, True, "help book: %r" % help_books)
    eq(8 in kinds, True, "checkpoint raised")
    secrets = [n["text"] for n in state["notices"] if n["kind"] == 12]
    eq(secrets[:1], [SECRET], "secret spot")
    eq(state["outcome"], 1, "won")


def test_secret_level_is_won():
    state = sim("secret.txt", SECRET, 60000, go(7000, 2, 15, 3))
    eq(state["outcome"], 1, "won")


cli.run_all(globals())
