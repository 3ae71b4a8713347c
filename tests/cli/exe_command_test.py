"""clayforge-tool exe on test-kit executables and on the demo's
"Zorbit.exe". pefile reads the same files; windres and MinGW make one more
executable when they are installed."""
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from cli_support import SYSTEM_PYTHON, Cli, eq  # noqa: E402

cli = Cli()
exes = cli.fixture("exes")
IDS = [0, 1, 5, 15, 16, 33064, 33065, 33068, 33070, 33079, 40000, 40001, 4294967295]

# Prints {"version": ..., "strings": {id: text}} as pefile reads the file:
# pefile's own string parsing of the first language of each string block
# (pefile itself merges all languages), code units above 255 as "?".
PEFILE_READER = r"""
import json, sys, pefile
pe = pefile.PE(sys.argv[1])
ids = [int(a) for a in sys.argv[2:]]
version = None
if hasattr(pe, "VS_FIXEDFILEINFO"):
    f = pe.VS_FIXEDFILEINFO[0]
    version = "%d.%d.%d.%d" % (f.FileVersionMS >> 16, f.FileVersionMS & 0xFFFF,
                               f.FileVersionLS >> 16, f.FileVersionLS & 0xFFFF)
strings = {}
for t in pe.DIRECTORY_ENTRY_RESOURCE.entries if hasattr(pe, "DIRECTORY_ENTRY_RESOURCE") else []:
    if t.id != 6:
        continue
    for block in t.directory.entries:
        if block.id is None:
            continue
        first = block.directory.entries[0].data.struct
        pefile.parse_strings(pe.get_data(first.OffsetToData, first.Size), (block.id - 1) * 16, strings)
out = {str(i): "".join(c if ord(c) < 256 else "?" for c in strings.get(i, "")) for i in ids}
print(json.dumps({"version": version, "strings": out}))
"""


def pefile_view(path, ids):
    r = subprocess.run([SYSTEM_PYTHON, "-c", PEFILE_READER, path] + [str(i) for i in ids],
                       capture_output=True, check=True)
    return json.loads(r.stdout)


def tool_view(path, ids):
    r = cli.tool_run("exe", path, *[str(i) for i in ids])
    eq((r.returncode, r.err), (0, ""), path)
    return json.loads(r.out.decode("utf-8"))


def test_exe_reads_texts_and_version_as_pefile_does():
    for name, version in [("narrow.exe", "1.0.2.65535"), ("wide.exe", "1.0.2.65535"), ("noversion.exe", None)]:
        path = os.path.join(exes, name)
        ours = tool_view(path, IDS)
        eq(ours, pefile_view(path, IDS), name)
        eq(ours["version"], version, name + " version")
        eq(ours["strings"]["33068"], "PAUSED \u00fcber ?", name + " Latin-1 and beyond")
        eq(ours["strings"]["33064"], "Click to start", name + " first language")
        eq(ours["strings"]["40000"], "x" * 300, name + " long text")


def test_exe_fails_softly_on_damaged_files():
    for name in ["nodirectory.exe", "text.exe"]:
        eq(tool_view(os.path.join(exes, name), [33064]), {"version": None, "strings": {"33064": ""}}, name)
    r = cli.tool_run("exe", os.path.join(exes, "none.exe"))
    eq((r.returncode, r.out), (1, b""), "missing file")
    eq("none.exe" in r.err, True, "the message names the file")
    for args in [[], [os.path.join(exes, "narrow.exe"), "12x"], [os.path.join(exes, "narrow.exe"), "4294967296"]]:
        eq(cli.tool_run("exe", *args).returncode, 2, "usage %r" % args)


def test_demo_executable_carries_version_and_texts():
    demo = os.path.join(cli.work, "demo")
    r = cli.tool_run("demo", demo)
    eq((r.returncode, r.err), (0, ""), "demo")
    path = os.path.join(demo, "Zorbit.exe")
    ids = [33064, 33068, 33143, 33147, 33175, 33179, 33182, 33184, 33186, 33198, 33205, 33400, 33403]
    ours = tool_view(path, ids)
    eq(ours, pefile_view(path, ids), "as pefile reads it")
    eq(ours["version"], "0.1.0.0", "version")
    eq(all(ours["strings"][str(i)] for i in ids), True, "every text is there")
    for name in ["LARGE.FNT", "MEDIUM.FNT", "SMALL.FNT", "TINY.FNT"]:
        r = cli.tool_run("font", os.path.join(demo, name))
        eq((r.returncode, json.loads(r.out)["glyphs"]), (0, 256), name)


def test_windres_executable_reads_as_pefile_reads_it():
    windres, gcc = shutil.which("i686-w64-mingw32-windres"), shutil.which("i686-w64-mingw32-gcc")
    if not (windres and gcc):
        print("skipped: no MinGW windres")
        return
    rc = os.path.join(cli.work, "res.rc")
    with open(rc, "w", encoding="utf-8") as f:
        f.write('#pragma code_page(65001)\n'
                '1 VERSIONINFO FILEVERSION 3,1,4,15 PRODUCTVERSION 3,1,4,15 FILEOS 0x4 FILETYPE 0x1\n'
                'BEGIN BLOCK "StringFileInfo" BEGIN BLOCK "040904B0" BEGIN VALUE "ProductName", "windres"\n'
                'END END BLOCK "VarFileInfo" BEGIN VALUE "Translation", 0x409, 1200 END END\n'
                'STRINGTABLE BEGIN\n 33064 "Gr\u00fcn\u00e9 start"\n 33068 "Pause \u20ac"\n 33070 "last"\n'
                ' 17 "seventeen"\nEND\n')
    stub = os.path.join(cli.work, "stub.c")
    with open(stub, "w") as f:
        f.write("int main(void) { return 0; }\n")
    obj, exe = os.path.join(cli.work, "res.o"), os.path.join(cli.work, "windres.exe")
    subprocess.run([windres, "-c", "65001", rc, "-O", "coff", "-o", obj], check=True)
    subprocess.run([gcc, "-s", "-o", exe, stub, obj], check=True)
    ids = [16, 17, 33064, 33068, 33069, 33070]
    ours = tool_view(exe, ids)
    eq(ours, pefile_view(exe, ids), "as pefile reads it")
    eq(ours["version"], "3.1.4.15", "version")
    eq(ours["strings"]["33064"], "Gr\u00fcn\u00e9 start", "Latin-1 letters")
    eq(ours["strings"]["33068"], "Pause ?", "euro sign")


cli.run_all(globals())
