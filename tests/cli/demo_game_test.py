"""The demo game folder through the inspector: it is the same on every run,
every level loads in `wwd` and runs in `sim`, and level 1's grunt with the
warpstone piece walks to the exit."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from cli_support import Cli, eq  # noqa: E402

cli = Cli()
LEVELS = ["AREA1/WORLDZ/LEVEL1.WWD", "AREA1/WORLDZ/LEVEL2.WWD", "AREA1/WORLDZ/LEVEL3.WWD",
          "AREA1/WORLDZ/LEVEL4.WWD", "AREA1/WORLDZ/TRAINING1.WWD"]


def make_demo(name):
    dest = os.path.join(cli.work, name)
    r = cli.tool_run("demo", dest)
    eq(r.returncode, 0, "demo: " + r.err)
    return dest


demo = make_demo("demo")


write_record = cli.write_record


def sim(record):
    return cli.sim(demo, record)


def test_same_bytes_on_every_run():
    again = make_demo("demo-again")
    for name in ("ZORBIT.REZ", "ZORBIT.ZZZ"):
        with open(os.path.join(demo, name), "rb") as a, open(os.path.join(again, name), "rb") as b:
            eq(a.read() == b.read(), True, name)


def test_every_level_loads_and_runs():
    for level in LEVELS:
        r = cli.tool_run("wwd", demo, level)
        eq(r.returncode, 0, level + ": " + r.err)
        wwd = json.loads(r.out.decode("utf-8"))
        eq(wwd["area"], 1, level + " area")
        logics = [o["logic"] for p in wwd["planes"] for o in p["objects"]]
        eq(logics.count("ExitTrigger"), 1, level + " exit")
        state = sim(write_record("idle.txt", level, 8000, []))
        eq(state["time"], 8000, level + " time")
        players = [g for g in state["grunts"] if g["owner"] == 0]
        eq(len(players) >= 2, True, level + " grunts")
        eq(all(not g["dead"] for g in players), True, level + " nobody dies standing still")


def test_level_one_is_won_at_the_exit():
    record = write_record("exit.txt", LEVELS[0], 30000, ["7000 S 2 0 0 0 0", "7010 M 624 144 0 0 0"])
    state = sim(record)
    carrier = [g for g in state["grunts"] if g["id"] == 2][0]
    eq(carrier["tool"], "WARPSTONE", "the piece in hand")
    eq((carrier["column"], carrier["row"]), (19, 4), "next to the exit")
    eq(carrier["dead"], False, "alive")
    eq(state["outcome"], 1, "won")
    eq([n["kind"] for n in state["notices"]].count(10), 1, "one won notice")


def test_level_one_timed_bridge_rises_and_sinks():
    state = sim(write_record("bridge.txt", LEVELS[0], 12000, []))
    changes = [tuple(c) for c in state["tileChanges"] if c[1] == 10 and 14 <= c[0] <= 16]
    eq(len(changes) >= 6, True, "the bridge toggles: %r" % changes)
    eq(set(c[2] for c in changes), {263, 264}, "raised and sunk")


def test_level_three_switch_raises_the_sunken_bridge():
    state = sim(write_record("switch.txt", LEVELS[2], 20000, ["7000 S 1 0 0 0 0", "7010 M 176 80 0 0 0"]))
    changes = [tuple(c) for c in state["tileChanges"]]
    eq((5, 2, 222) in changes, True, "the switch goes down")
    eq(all((col, 3, 257) in changes for col in range(13, 19)), True, "every sunken tile rises: %r" % changes)


cli.run_all(globals())
