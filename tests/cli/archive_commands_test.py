"""clayforge-tool ls, find, cat and extract on test-kit game folders."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from cli_support import Cli, eq  # noqa: E402

cli = Cli()
game = cli.fixture("archives")


def test_ls_merges_overlay_and_fallback():
    r = cli.tool_run("ls", game, "area1\\worldz")
    eq(r.returncode, 0, "exit code")
    eq(r.out.decode(), "AREA1/WORLDZ/LEVEL1.WWD\t25\nAREA1/WORLDZ/LEVEL2.WWD\t9\n", "listing")
    r = cli.tool_run("ls", game, "VOICEZ")
    eq(r.out.decode(), "VOICEZ/HELLO.WAV\t5\n", "VRZ-only directory")


def test_find_names_the_serving_archive():
    cases = [("area1/worldz/level1.wwd", "ZZZ\tAREA1/WORLDZ/LEVEL1.WWD\t25\n"),
             ("/ZORBIT//PALETTEZ/MAIN.PAL", "REZ\tZORBIT/PALETTEZ/MAIN.PAL\t768\n"),
             ("VOICEZ\\HELLO.WAV", "VRZ\tVOICEZ/HELLO.WAV\t5\n")]
    for path, line in cases:
        r = cli.tool_run("find", game, path)
        eq((r.returncode, r.out.decode()), (0, line), path)
    r = cli.tool_run("find", game, "nope/x.pid")
    eq(r.returncode, 1, "missing exit code")
    eq(r.err.strip(), "Datei fehlt in den Spieldaten: nope/x.pid", "missing message")


def test_cat_writes_the_bytes():
    r = cli.tool_run("cat", game, "AREA1/WORLDZ/LEVEL1.WWD")
    eq(r.stdout, b"level one patched by ZZZ!", "cat")
    r = cli.tool_run("cat", game, "ZORBIT/PALETTEZ/GREENTOOL.PAL")
    eq(r.stdout, b"\x22" * 768, "binary bytes unchanged")


def test_extract_writes_the_merged_tree():
    dest = os.path.join(cli.work, "out")
    os.makedirs(dest)
    r = cli.tool_run("extract", game, dest)
    eq(r.returncode, 0, "exit code: " + r.err)
    with open(os.path.join(dest, "AREA1", "WORLDZ", "LEVEL1.WWD"), "rb") as f:
        eq(f.read(), b"level one patched by ZZZ!", "overlay wins")
    eq(os.path.exists(os.path.join(dest, "VOICEZ", "HELLO.WAV")), True, "VRZ file")
    eq(os.path.exists(os.path.join(dest, "README")), True, "file without extension")


def files_below(dest):
    return sorted(os.path.relpath(os.path.join(d, f), dest) for d, _, fs in os.walk(dest) for f in fs)


def test_extract_creates_a_missing_destination():
    dest = os.path.join(cli.work, "new", "deeper", "out")
    r = cli.tool_run("extract", game, dest)
    eq(r.returncode, 0, "exit code: " + r.err)
    expected = ["AREA1/WORLDZ/LEVEL1.WWD", "AREA1/WORLDZ/LEVEL2.WWD", "AREA1/WORLDZ/LEVEL9.WWD", "README",
                "VOICEZ/HELLO.WAV", "ZORBIT/PALETTEZ/GREENTOOL.PAL", "ZORBIT/PALETTEZ/MAIN.PAL"]
    eq(files_below(dest), sorted(os.path.join(*p.split("/")) for p in expected), "the merged tree")
    # Paths are built with the platform's separator: no name holds the other one.
    names = [n for _, ds, fs in os.walk(os.path.join(cli.work, "new")) for n in ds + fs]
    eq([n for n in names if "\\" in n or "/" in n], [], "separators inside names")


def test_extract_skips_entries_without_a_name():
    blank = cli.fixture("blank-names")
    dest = os.path.join(cli.work, "blank")
    r = cli.tool_run("extract", blank, dest)
    eq(r.returncode, 0, "exit code: " + r.err)
    eq(r.err, "", "nothing to report")
    eq(files_below(dest), [os.path.join("A", "KEEP.TXT"), "KEEP.TXT", "TOP"], "the named files")
    r = cli.tool_run("ls", blank, "")
    eq((r.returncode, r.out.decode()), (0, "KEEP.TXT\t5\nTOP\t5\n"), "root listing")
    r = cli.tool_run("ls", blank, "A")
    eq((r.returncode, r.out.decode()), (0, "A/KEEP.TXT\t5\n"), "listing of A")


def test_extract_refuses_names_that_leave_the_destination():
    hostile = cli.fixture("hostile-names")
    dest = os.path.join(cli.work, "hostile", "out")  # created by extract
    r = cli.tool_run("extract", hostile, dest)
    eq(r.returncode, 0, "exit code")
    eq(os.path.exists(os.path.join(cli.work, "hostile", "ESCAPE.TXT")), False, "no escape")
    eq(r.err.count("übersprungen"), 2, "both refused: " + r.err)
    eq(files_below(dest), [os.path.join("SAFE", "OK.TXT")], "only the safe file")


def test_missing_main_archive_is_reported():
    empty = cli.fixture("empty")
    r = cli.tool_run("ls", empty, "")
    eq(r.returncode, 1, "exit code")
    if "Datei nicht lesbar: " not in r.err or "ZORBIT.REZ" not in r.err:
        raise AssertionError(r.err)


def test_the_tool_without_a_command_lists_every_command_in_whole_lines():
    for args in ([], ["no-such-command"]):
        r = cli.tool_run(*args)
        eq(r.returncode, 2, "exit code of %s" % args)
        eq(r.out, b"", "nothing on standard output")
        lines = r.err.split("\n")
        eq(lines[0], "clayforge-tool: Befehle:", "first line")
        eq(lines[-1], "", "the text ends with a line break")
        for command in ("ls", "find", "cat", "extract", "sim", "demo"):
            eq(any(line.startswith("  clayforge-tool %s " % command) for line in lines), True, command)


cli.run_all(globals())
