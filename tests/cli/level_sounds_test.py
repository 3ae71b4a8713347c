"""clayforge-tool levelsounds in both builds: a record replayed with the
level's sound logic prints every call that reached the sound output, the
same lines in both builds. A level of the test kit with ambience and
voices gives frozen lines; a demo level gives its music and well-formed
lines whether the demo has sounds or not."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
from cli_support import Cli, eq  # noqa: E402

cli = Cli()
LINE = re.compile(r"^(\d+) (play|stop|gain|stopall|music|clip) (\S+) (-|-?\d+\.\d{3}) (-|-?\d+\.\d{3}) (-|[01]) (-|\d+)$")


def levelsounds(game, record, *more):
    r = cli.tool_run("levelsounds", game, record, *more)
    eq(r.returncode, 0, "levelsounds: " + r.err)
    lines = r.out.decode().splitlines()
    for line in lines:
        eq(LINE.match(line) is not None, True, "line format: %r" % line)
    times = [int(line.split()[0]) for line in lines]
    eq(times, sorted(times), "lines in time order")
    return lines


def test_ambience_and_voices_of_a_level_are_heard_alike_in_both_builds():
    game = cli.fixture("level-sounds")
    # Grunt 1 is selected at 40 ms and sent away at 100 ms.
    record = cli.write_record("heard.txt", "AREA3/WORLDZ/LEVEL9.WWD", 1500,
                              ["40 S 1 0 0 0 0", "100 M 304 208 0 0 0"])
    lines = levelsounds(game, record)
    # The loop's gain follows the listener at every step of 20 ms.
    gains = [l for l in lines if " gain " in l]
    eq([l.split(" ", 1)[1] for l in gains], ["gain AREA3/SOUNDZ/AMBIENT/RIVER 0.500 - - 1"] * 75, "the loop's gain")
    # The music and the loop from the start; the selected grunt answers and
    # its answer to the order cuts the first one short; the drip pauses
    # 500 ms, sounds, waits 300 ms, pauses 500 ms and sounds again.
    eq([l for l in lines if " gain " not in l], [
        "0 music AREA3/MIDIZ/INTRO0.XMI>AREA3/MIDIZ/AMBIENT0.XMI - - - -",
        "0 play AREA3/SOUNDZ/AMBIENT/RIVER 0.500 0.000 1 1",
        "40 play VOICES/ACKNOWLEDGE/SELECTGRUNT1E 1.000 -0.420 0 2",
        "100 stop VOICES/ACKNOWLEDGE/SELECTGRUNT1E - - - 2",
        "100 play VOICES/ACKNOWLEDGE/GOODCOMMANDA 1.000 -0.420 0 3",
        "500 play AREA3/SOUNDZ/AMBIENT/DRIP 0.200 0.000 0 4",
        "1300 play AREA3/SOUNDZ/AMBIENT/DRIP 0.200 0.000 0 5",
    ], "what was heard")
    until = levelsounds(game, record, "--until", "600")
    eq(until, [l for l in lines if int(l.split()[0]) <= 600], "--until stops the replay there")


def test_a_demo_level_plays_its_music_from_the_start():
    demo = cli.demo_folder()
    record = cli.write_record("demo.txt", "AREA1/WORLDZ/LEVEL1.WWD", 2000,
                              ["40 S 2 0 0 0 0", "100 M 208 304 0 0 0", "320 S 1 0 0 0 0", "400 M 144 272 0 0 0"])
    lines = levelsounds(demo, record)
    eq(lines[0], "0 music AREA1/MIDIZ/INTRO0.XMI>AREA1/MIDIZ/AMBIENT0.XMI - - - -", "the level's music")
    eq(all(int(l.split()[0]) <= 2000 for l in lines), True, "nothing after the record's time")


def test_records_that_cannot_be_replayed_fail():
    game = cli.fixture("level-sounds")
    foreign = cli.write_record("foreign.txt", "../../secret.wwd", 100, [])
    r = cli.tool_run("levelsounds", game, foreign)
    eq((r.returncode, r.err.strip()), (1, "Aufzeichnung nicht lesbar: " + foreign), "foreign level")
    eq(cli.tool_run("levelsounds", game).returncode, 2, "usage")
    eq(cli.tool_run("levelsounds", game, foreign, "--after", "5").returncode, 2, "usage")


cli.run_all(globals())
