"""The engine's start-up: log beside the executable, fatal path, exit codes."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from cli_support import Cli, eq  # noqa: E402

cli = Cli()


def read_log(engine_dir):
    return cli.engine_log(engine_dir)


# Paths in messages are joined as the system writes them.
SEP = "\\" if cli.is_wine else "/"
VERSION = "0.5.0"
MISSING_GAME_HINT = (" (kein Spielverzeichnis: -data ORDNER nennt den Ordner einer installierten Zorbit-Kopie, der "
                     "ZORBIT.REZ enthält, dazu ZORBIT.VRZ, Zorbit.exe und die Schriften *.FNT; ohne -data ist es "
                     "der Ordner von clayforge; clayforge --help zeigt alle Optionen)")


def test_missing_archive_is_fatal_and_says_how_to_name_the_game_folder():
    engine_dir = os.path.join(cli.work, "engine-missing")
    engine = cli.copy_engine(engine_dir)
    empty = cli.fixture("empty")
    r = cli.run(engine, "-data", empty, "-background")
    eq(r.returncode, 1, "exit code")
    lines = read_log(engine_dir).splitlines()
    eq(lines[0], "zorbit: Spielverzeichnis " + empty, "first line")
    eq(lines[-1], "Abbruch: Datei nicht lesbar: " + empty + SEP + "ZORBIT.REZ" + MISSING_GAME_HINT, "fatal line")


def test_a_first_run_without_data_names_the_engines_own_folder():
    # No -data and nothing beside the engine: the folder searched is the
    # engine's own, and the message says how to name another.
    engine_dir = os.path.join(cli.work, "engine-first-run")
    engine = cli.copy_engine(engine_dir)
    r = cli.run(engine, "-background")
    eq(r.returncode, 1, "exit code")
    last = read_log(engine_dir).splitlines()[-1]
    eq(last.startswith("Abbruch: Datei nicht lesbar: "), True, last)
    eq(last.endswith(SEP + "ZORBIT.REZ" + MISSING_GAME_HINT), True, last)


def test_a_broken_archive_keeps_its_own_message():
    # The folder has its archive, so the hint about -data would mislead.
    engine_dir = os.path.join(cli.work, "engine-broken")
    engine = cli.copy_engine(engine_dir)
    broken = os.path.join(cli.work, "broken-game")
    os.makedirs(broken, exist_ok=True)
    with open(os.path.join(broken, "ZORBIT.REZ"), "wb") as f:
        f.write(b"not an archive")
    r = cli.run(engine, "-data", broken, "-background")
    eq(r.returncode, 1, "exit code")
    last = read_log(engine_dir).splitlines()[-1]
    eq(last.startswith("Abbruch: REZ"), True, last)
    eq("-data" in last, False, last)


OPTIONS = ["-data DIR", "-level NAME", "-res WxH", "-mode M", "-integer N", "-borders B", "-scale N", "-cam X Y",
           "-quit S", "-shot FILE", "-shot-at S", "-script STEPS", "-speed N", "-headless", "-solve",
           "-record FILE", "-replay FILE", "-host", "-join ADDRESS", "-port N", "-name NAME", "-skipintro",
           "-intro", "-grunts", "-grunt-gallery", "-music NAME", "-sound NAME", "-menu [NAME[:ITEM]]",
           "-background", "--version"]


def test_help_and_version_need_no_game_folder():
    # A newcomer's first try: no game folder anywhere, no -data. The text
    # comes on standard output, the run ends with 0 and leaves no log.
    cases = [(["--help"], "usage"), (["-help"], "usage"), (["-?"], "usage"), (["/?"], "usage"),
             (["-data", "/nowhere", "--help", "-level", "3"], "usage"), (["--version"], "version")]
    usage = None
    for args, kind in cases:
        engine_dir = os.path.join(cli.work, "engine-help-%s" % "".join(c for c in "".join(args) if c.isalnum()))
        engine = cli.copy_engine(engine_dir)
        r = cli.run(engine, *args, env={"ZORBIT_BACKGROUND": ""})
        eq(r.returncode, 0, "exit code of %s: %s" % (args, r.err))
        text = r.out.decode("utf-8")
        if kind == "version":
            eq(text, "clayforge %s\n" % VERSION, "version")
        else:
            eq(text.startswith("clayforge %s - " % VERSION), True, text[:80])
            eq(text.endswith("\n"), True, "ends with a line break")
            for option in OPTIONS:
                eq(any(line.startswith("  " + option + " ") for line in text.splitlines()), True, option)
            eq("ZORBIT.REZ" in text, True, "what the game folder holds")
            if usage is not None:
                eq(text, usage, "the same text for %s" % args)
            usage = text
        eq(os.path.exists(os.path.join(engine_dir, "zorbit.log")), False, "no log for %s" % args)


def test_opened_archives_end_normally():
    engine_dir = os.path.join(cli.work, "engine-ok")
    engine = cli.copy_engine(engine_dir)
    game = cli.fixture("archives")
    r = cli.run(engine, "-data", game, "-headless", "-quit", "1")
    eq(r.returncode, 0, "exit code: " + r.err)
    eq(read_log(engine_dir).splitlines()[0], "zorbit: Spielverzeichnis " + game, "log")


def test_log_is_replaced_by_each_run():
    engine_dir = os.path.join(cli.work, "engine-twice")
    engine = cli.copy_engine(engine_dir)
    empty = cli.fixture("empty")
    cli.run(engine, "-data", empty, "-background")
    cli.run(engine, "-data", empty, "-background")
    eq(read_log(engine_dir).count("Abbruch"), 1, "one run's lines")


cli.run_all(globals())
