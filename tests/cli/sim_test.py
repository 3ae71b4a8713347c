"""clayforge-tool sim: a level played to its end through a save record."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from cli_support import Cli, eq  # noqa: E402

cli = Cli()
game = cli.fixture("exit-level")


def sim(name, commands, until, stop_at=None):
    path = os.path.join(cli.work, name + ".txt")
    with open(path, "w") as f:
        f.write("clayforge save 1\nlevel AREA1/WORLDZ/LEVEL1.WWD\ntime %d\ncamera 0 0\n" % until)
        f.write(commands)
    extra = [] if stop_at is None else ["--until", str(stop_at)]
    r = cli.tool_run("sim", game, path, *extra)
    eq((r.returncode, r.err), (0, ""), name)
    return json.loads(r.out)


def kinds(state):
    return [n["kind"] for n in state["notices"]]


def test_warpstone_at_the_exit_wins():
    s = sim("won", "2000 S 1 0 0 0 0\n2000 M 208 16 0 0 0\n", 20000)
    eq(s["outcome"], 1, "outcome")
    k = kinds(s)
    if 9 not in k or 10 not in k or 11 in k:
        raise AssertionError("notices %s" % k)
    eq([g["removed"] for g in s["grunts"]], [1, 1], "both grunts left the level")


def test_grunt_without_the_warpstone_does_not_win():
    s = sim("nothing", "2000 S 2 0 0 0 0\n2000 M 208 48 0 0 0\n", 20000)
    eq(s["outcome"], 0, "outcome")


def test_giving_up_loses():
    s = sim("given-up", "2500 K 0 0 0 0 0\n", 9000)
    eq(s["outcome"], 2, "outcome")
    eq([g["dead"] for g in s["grunts"]], [1, 1], "every grunt died")


def test_until_reports_the_state_at_that_time_and_later_commands_wait():
    walk = "2000 S 2 0 0 0 0\n2000 M 208 48 0 0 0\n"
    later = "6000 S 1 0 0 0 0\n6000 M 112 16 0 0 0\n9000 K 0 0 0 0 0\n"
    cut = sim("cut", walk + later, 20000, 5000)
    eq(cut["time"], 5000, "time")
    eq([g["dead"] for g in cut["grunts"]], [0, 0], "the give-up at 9000 waits")
    eq(cut, sim("walk-only", walk, 20000, 5000), "the same state as without the later commands")
    # A command at exactly the time replayed to is applied.
    at = sim("at", walk + later, 20000, 9000)
    eq(at["time"], 9000, "time")
    eq([g["dead"] for g in at["grunts"]], [1, 1], "the give-up at 9000 is applied")


cli.run_all(globals())
