"""The engine's start-up: log beside the executable, fatal path, exit codes."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from cli_support import Cli, eq  # noqa: E402

cli = Cli()


def read_log(engine_dir):
    return cli.engine_log(engine_dir)


def test_missing_archive_is_fatal():
    engine_dir = os.path.join(cli.work, "engine-missing")
    engine = cli.copy_engine(engine_dir)
    empty = cli.fixture("empty")
    r = cli.run(engine, "-data", empty, "-background")
    eq(r.returncode, 1, "exit code")
    lines = read_log(engine_dir).splitlines()
    eq(lines[0], "zorbit: Spielverzeichnis " + empty, "first line")
    eq(lines[-1], "Abbruch: Datei nicht lesbar: " + empty + "\\ZORBIT.REZ", "fatal line")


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
