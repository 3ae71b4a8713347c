"""Levels of the demo game folder played by test scripts, headless: won by
clicks and keys, lost, left through the quit question, paused, and the
status bar moved, folded and switched between its tabs. The same scripts
give the same log lines and checksums in the native and the Windows build.

Set CLAYFORGE_REWRITE_GOLDEN=1 to rewrite the golden picture (look at it
before committing)."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
from cli_support import Cli, eq  # noqa: E402

cli = Cli()
LEVEL1 = "AREA1/WORLDZ/LEVEL1.WWD"
demo = cli.demo_folder()


def play(name, script, *args):
    """Runs demo level 1 (or the level in args) headless with the script in
    a private copy of the engine; gives the log lines."""
    engine_dir = os.path.join(cli.work, name)
    engine = cli.copy_engine(engine_dir)
    level = [] if "-level" in args else ["-level", "1"]
    data = [] if "-data" in args else ["-data", demo]
    r = cli.run(engine, *data, *level, "-headless", "-script", script, *args)
    log = cli.engine_log(engine_dir).splitlines()
    eq(r.returncode, 0, name + " exit code: " + r.err + "\n" + "\n".join(log))
    return log


def lines_starting(log, prefix):
    return [line for line in log if line.startswith(prefix)]


# The carrier of the warpstone piece is the second grunt; the exit's
# neighbour tile (19, 4) lies right of the first screen, so the camera
# moves first.
WIN_BY_CLICKS = "grunt 2; +100: cam 288 0; +100: tile 19 4; t=25000: quit"


def test_level_one_is_won_by_clicks():
    log = play("won-clicks", WIN_BY_CLICKS)
    ended = lines_starting(log, "Level %s beendet" % LEVEL1)
    eq(len(ended), 1, "one end line: %r" % log)
    eq(re.match(r"Level \S+ beendet \(geschafft\): \d+ ms, Münzen 0 von 0, Geheimnisse 0 von 0, 0 Tode$",
                ended[0]) is not None, True, ended[0])
    last = log[-1]
    m = re.match(r"zorbit: Ende nach 1250 Bildern, 1250 Schritten, Spielzeit 25000 ms, Level %s bei (\d+) ms, "
                 r"Prüfsumme ([0-9A-F]{8})$" % LEVEL1, last)
    eq(m is not None, True, last)
    # The level ended when it was won: its time and checksum stay what they were then,
    # and are the same in both builds.
    eq(m.group(1), WON_TIME, "level time at the end")
    eq(m.group(2), WON_CHECKSUM, "checksum")


def test_level_one_is_won_by_a_box_and_a_right_click():
    # A box around the carrier alone, C centres the camera on it, H on the
    # exit, and a right click beside the exit sends the carrier there.
    script = "t=100: drag 100 100 125 125; +100: key 67; +100: key 72; +100: rtile 19 4; t=25000: quit"
    log = play("won-keys", script + "")
    eq(len(lines_starting(log, "Level %s beendet (geschafft)" % LEVEL1)), 1, "\n".join(log))


def test_destruct_loses_the_level_two_seconds_after_the_loss():
    log = play("lost", "t=100: key 71; +100: button DESTRUCT; t=10000: quit")
    eq("Seitenleiste: Destruct" in log, True, "button line")
    eq("Destruct" in log, True, "destruct line")
    ended = lines_starting(log, "Level %s beendet" % LEVEL1)
    eq(len(ended), 1, "\n".join(log))
    eq(ended[0].startswith("Level %s beendet (verloren): " % LEVEL1), True, ended[0])


def test_quit_question_opens_closes_and_leaves():
    log = play("quit", "t=100: esc; +200: button NO; +200: esc; +200: button YES; +200: quit")
    eq(log.count("Esc: Rückfrage zum Verlassen"), 2, "asked twice")
    eq("Level %s verlassen" % LEVEL1 in log, True, "left")
    eq(lines_starting(log, "Level %s beendet" % LEVEL1), [], "not finished")


def test_pause_and_resume_by_key_and_button():
    log = play("pause", "t=100: key 80; +200: key 80; +200: key 71; +100: button PAUSE; +200: button PAUSE; "
                        "+200: quit")
    eq([line for line in log if line in ("Pause", "weiter", "Seitenleiste: Pause")],
       ["Pause", "weiter", "Seitenleiste: Pause", "Pause", "Seitenleiste: Pause", "weiter"], "pause lines")


def test_a_missing_button_is_logged_and_the_script_goes_on():
    log = play("missing", "button NOSUCHBUTTON; +100: quit")
    eq("Skript: Ziel nicht gefunden (button NOSUCHBUTTON)" in log, True, "\n".join(log))


def test_teleport_and_give_report_what_they_cannot_do():
    log = play("actions", "teleport 3 3; +100: give NOSUCHTOOL; +100: teleport 8 8; +100: give SHOVEL; +100: quit")
    eq(lines_starting(log, "Skript: "), ["Skript: teleport nicht möglich (Grunt läuft oder Kachel belegt)",
                                         "Skript: give nicht möglich (kein Grunt oder unbekanntes Werkzeug)"],
       "only the impossible ones")


def test_a_secret_level_is_entered_when_the_archive_has_it():
    # The first grunt walks onto the trigger two tiles to its right.
    for fixture, entered in [("secret-level", True), ("secret-level-missing", False)]:
        game = cli.fixture(fixture)
        # The grunts drop in first; the order waits for them.
        log = play("secret-" + fixture, "t=100: grunt 1; +100: tile 4 1; t=15000: quit", "-data", game)
        eq("Geheimlevel AREA1/WORLDZ/LEVEL101.WWD" in log, True, "\n".join(log))
        started = lines_starting(log, "Level AREA1/WORLDZ/LEVEL101.WWD: ")
        missing = "Geheimlevel AREA1/WORLDZ/LEVEL101.WWD liegt nicht im Archiv" in log
        eq((len(started), missing), (1, False) if entered else (0, True), fixture)
        eq(log[-1].startswith("zorbit: Ende nach 750 Bildern, 750 Schritten, Spielzeit 15000 ms, Level AREA1/WORLDZ/%s"
                              % ("LEVEL101.WWD" if entered else "LEVEL1.WWD")), True, log[-1])


SHOWCASE = ["-level", "5"]


def test_checkpoint_is_saved_on_its_switch_and_f9_returns_to_it():
    # A grunt walks onto the checkpoint switch (13, 6); F9 later takes the
    # level back there, and twice gives the same state.
    script = "t=100: tile 8 4; +100: tile 13 6; t=14000: key 120; +100: key 120; t=15000: quit"
    log = play("checkpoint", script, *SHOWCASE)
    saved = lines_starting(log, "Kontrollpunkt gesichert (Levelzeit ")
    back = lines_starting(log, "zurück zum Kontrollpunkt (Levelzeit ")
    eq((len(saved), back), (1, ["zurück zum Kontrollpunkt (Levelzeit 13980 ms)",
                                "zurück zum Kontrollpunkt (Levelzeit 14080 ms)"]), "\n".join(log))
    # Without a checkpoint F9 does nothing.
    log = play("no-checkpoint", "t=100: key 120; +100: quit", *SHOWCASE)
    eq(lines_starting(log, "zurück zum Kontrollpunkt"), [], "no checkpoint yet")


def test_the_help_book_text_shows_after_its_pickup_and_a_click_closes_it():
    script = "t=100: tile 8 2; +100: tile 11 2; t=13000: click 100 100; +100: click 100 100; t=14000: quit"
    log = play("help", script, *SHOWCASE)
    shown = lines_starting(log, "Hilfebuch: ")
    eq(shown, ["Hilfebuch: 54 Zeichen"], "\n".join(log))


def test_a_headless_script_without_quit_is_refused():
    engine_dir = os.path.join(cli.work, "endless")
    engine = cli.copy_engine(engine_dir)
    r = cli.run(engine, "-data", demo, "-level", "1", "-headless", "-script", "grunt 1")
    eq(r.returncode, 1, "exit code")
    log = cli.engine_log(engine_dir).splitlines()
    eq(log[-1], "Abbruch: -headless mit -script braucht einen quit-Schritt oder -quit, sonst endet der Lauf nie", "log")


def shot_of(name, script, *args):
    log = play(name, script, *args)
    shots = lines_starting(log, "Bild gespeichert: ")
    eq(len(shots), 1, "\n".join(log))
    path = os.path.join(cli.work, name, "shot.bmp")
    eq(re.match(r"Bild gespeichert: %s \(Ablaufzeit \d+ ms, Level\)$" % re.escape(path), shots[0]) is not None, True,
       shots[0])
    with open(path, "rb") as f:
        return f.read()


def bar_column(bmp, width, height, x0, x1):
    """The pixels of columns x0..x1 of a 24-bit bottom-up BMP."""
    row = (width * 3 + 3) & ~3
    return b"".join(bmp[54 + y * row + x0 * 3:54 + y * row + x1 * 3] for y in range(height))


def test_the_bar_moves_folds_and_shows_each_tab():
    # The same moment of the level with the bar on the right, on the left,
    # folded, and on each tab: every picture differs from the others.
    pictures = {}
    for name, keys in [("right", ""), ("left", "t=100: key 219; "), ("folded", "t=100: key 189; "),
                       ("resources", "t=100: key 83; "), ("statistics", "t=100: key 68; "), ("game", "t=100: key 71; ")]:
        shot = os.path.join(cli.work, "bar-" + name, "shot.bmp")
        pictures[name] = shot_of("bar-" + name, "%st=400: shot %s; +20: quit" % (keys, shot), "-res", "320x240")
    names = list(pictures)
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            eq(pictures[a] != pictures[b], True, "%s and %s look the same" % (a, b))
    # On the left the bar's column holds what the right column held before.
    eq(bar_column(pictures["left"], 320, 240, 0, 160), bar_column(pictures["right"], 320, 240, 160, 320),
       "the bar on the left is the bar on the right, moved")


def test_golden_level_picture():
    shot = os.path.join(cli.work, "golden", "shot.bmp")
    picture = shot_of("golden", "t=100: grunt 2; +100: rtile 3 5; t=1000: shot %s; +20: quit" % shot, "-res", "320x240")
    cli.compare_golden("level-run-level1.bmp", picture)


# Frozen from the native build; the Windows build must give the same.
WON_TIME = "20940"
WON_CHECKSUM = "D38885A3"

cli.run_all(globals())
