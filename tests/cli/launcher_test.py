"""clayforge-launcher under Wine: the engine command line it builds (seen by
a stand-in engine that records how it was started), the values it refuses,
the files it writes and never writes in background mode, and its dialog as
the resources hold it and as it runs. Needs the Windows build (runner wine)
and an X display in DISPLAY; without them it says why and passes."""
import json
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from cli_support import SYSTEM_PYTHON, Cli, eq  # noqa: E402

cli = Cli()
build = os.path.dirname(os.path.abspath(cli.engine))
LAUNCHER = os.path.join(build, "clayforge-launcher.exe")
STAND_IN = os.path.join(build, "clayforge-stand-in-engine.exe")
PROBE = os.path.join(build, "clayforge-dialog-probe.exe")


def skip_reason():
    if not cli.is_wine:
        return "the launcher is a Windows program (run with --runner wine)"
    if not os.environ.get("DISPLAY"):
        return "no X display in DISPLAY (scripts/test starts Xvfb)"
    for exe in (LAUNCHER, STAND_IN, PROBE):
        if not os.path.exists(exe):
            return "%s was not built" % exe
    return None


reason = skip_reason()
if reason:
    print("skipped: " + reason)
    sys.exit(0)

SETTINGS_FILES = ("launcher.ini", "zorbit.ini", "options.ini")
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\clayforge"


def winpath(path):
    """The Windows name of a Linux path (Wine maps / to drive Z:)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def game_folder(name, vrz_as_folder=False):
    path = os.path.join(cli.work, name)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, "ZORBIT.REZ"), "wb") as f:
        f.write(b"not a real archive")
    if vrz_as_folder:
        os.makedirs(os.path.join(path, "ZORBIT.VRZ"), exist_ok=True)
    else:
        with open(os.path.join(path, "ZORBIT.VRZ"), "wb") as f:
            f.write(b"not a real archive")
    return path


GAME = game_folder("game")


def install(name, engine_name="clayforge.exe"):
    """A folder with the launcher and, under engine_name, the stand-in."""
    path = os.path.join(cli.work, name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    shutil.copy2(LAUNCHER, path)
    if engine_name:
        shutil.copy2(STAND_IN, os.path.join(path, engine_name))
    return path


def launch(folder, *args, background=True, timeout=60):
    env = {"ZORBIT_BACKGROUND": "1" if background else "0", "CLAYFORGE_TEST_MARK": "passed on"}
    return cli.run(os.path.join(folder, "clayforge-launcher.exe"), *args, env=env, cwd=cli.work, timeout=timeout)


def engine_run(folder, seconds=10):
    """What the stand-in recorded, or None when it was not started."""
    path = os.path.join(folder, "engine-run.json")
    end = time.time() + seconds
    while time.time() < end:
        if os.path.exists(path):
            try:
                with open(path, encoding="latin-1") as f:
                    return json.load(f)
            except ValueError:
                pass  # still being written
        time.sleep(0.1)
    return None


def settings_files(folder):
    return [n for n in SETTINGS_FILES if os.path.exists(os.path.join(folder, n))]


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def test_background_play_passes_exactly_the_settings_and_writes_nothing():
    app = install("bg")
    # Files of an earlier normal run are neither read nor changed.
    with open(os.path.join(app, "launcher.ini"), "wb") as f:
        f.write(b"[launcher]\r\nres=1024x768\r\nname=Old\r\n")
    # -background alone puts the launcher, and the engine it starts, into background mode.
    r = launch(app, "-data", "game", "-play", "-level", "\"AREA1\\a b\\\"", "-solve", "-speed", "4", "-background",
               background=False)
    eq(r.returncode, 0, "exit code")
    run = engine_run(app)
    assert run, "the engine was not started"
    engine = winpath(os.path.join(app, "clayforge.exe"))
    eq(run["argv"], [engine, "-data", winpath(GAME), "-speed", "4", "-level", "AREA1\\a b\\", "-solve",
                     "-quit", "2"], "engine arguments")
    eq(run["commandLine"], '"%s" -data "%s" -speed 4 -level "AREA1\\a b\\\\" -solve -quit 2' % (engine, winpath(GAME)),
       "command line")
    eq(run["currentDir"], winpath(app), "engine's current folder")
    eq(run["environment"].get("ZORBIT_BACKGROUND"), "1", "the engine inherits the background mode")
    eq(run["environment"].get("CLAYFORGE_TEST_MARK"), "passed on", "the engine inherits the environment")
    eq(settings_files(app), ["launcher.ini"], "files in the launcher's folder")
    eq(read_bytes(os.path.join(app, "launcher.ini")), b"[launcher]\r\nres=1024x768\r\nname=Old\r\n", "launcher.ini")


def test_the_game_folder_comes_from_the_setups_registry_value():
    app = install("registry")
    # With a trailing backslash, which must not escape the closing quote.
    subprocess.run(cli.runner + ["reg", "add", UNINSTALL_KEY, "/v", "ZorbitDir", "/d", winpath(GAME) + "\\", "/f"],
                   check=True, capture_output=True, timeout=60)
    try:
        r = launch(app, "-play", "-background")
    finally:
        subprocess.run(cli.runner + ["reg", "delete", UNINSTALL_KEY, "/f"], capture_output=True, timeout=60)
    eq(r.returncode, 0, "exit code")
    run = engine_run(app)
    assert run, "the engine was not started"
    eq(run["argv"][1:3], ["-data", winpath(GAME) + "\\."], "folder from the registry")


def test_refused_values_and_missing_pieces_end_with_exit_code_1():
    bad_folder = game_folder("vrz-is-a-folder", vrz_as_folder=True)
    cases = [
        ("speed above 1000", "clayforge.exe", ["-data", GAME, "-speed", "1001"]),
        ("quote inside the level", "clayforge.exe", ["-data", GAME, "-level", 'a"b']),
        ("no game data", "clayforge.exe", ["-data", bad_folder]),
        ("no folder at all", "clayforge.exe", []),
        ("no engine", None, ["-data", GAME]),
        # The game's own program in the launcher's folder is never started.
        ("only the game's Zorbit.exe", "Zorbit.exe", ["-data", GAME]),
    ]
    for i, (what, engine_name, args) in enumerate(cases):
        app = install("refused%d" % i, engine_name)
        r = launch(app, *(args + ["-play"]))
        eq(r.returncode, 1, what + ": exit code")
        eq(engine_run(app, seconds=1), None, what + ": the engine must not start")
        eq(settings_files(app), [], what + ": files written")
    # A folder named like the engine is not a program, and a file that the
    # system cannot start fails Play as well.
    app = install("engine-folder", None)
    os.makedirs(os.path.join(app, "clayforge.exe"))
    eq(launch(app, "-data", GAME, "-play").returncode, 1, "engine path is a folder")
    app = install("engine-broken", None)
    with open(os.path.join(app, "clayforge.exe"), "wb") as f:
        f.write(b"MZ but nothing else")
    eq(launch(app, "-data", GAME, "-play").returncode, 1, "engine that cannot start")
    eq(settings_files(app), [], "files written")


def test_quit_closes_the_hidden_dialog_without_writing():
    app = install("quit")
    start = time.time()
    r = launch(app, "-data", GAME, "-quit", "1", background=False)
    eq(r.returncode, 0, "exit code")
    assert time.time() - start < 30, "the quit timer did not close the dialog"
    eq(engine_run(app, seconds=0.5), None, "engine started without -play")
    eq(settings_files(app), [], "files written")


def test_a_normal_run_reads_and_writes_the_three_files_in_the_engines_formats():
    app = install("normal")
    with open(os.path.join(app, "launcher.ini"), "wb") as f:
        f.write(("[launcher]\r\ngame=%s\r\nres=1024x768\r\nscale=3\r\nname=Ann Lee\r\nport=02000\r\n"
                 % winpath(GAME)).encode())
    with open(os.path.join(app, "options.ini"), "wb") as f:
        f.write(b"scroll_speed = 9\nbattle_max_zorbit = 12\nskip_intro = 0\nsound_volume = 4\n")
    with open(os.path.join(app, "zorbit.ini"), "wb") as f:
        f.write(b"window=fullscreen\nborders = black\n")
    r = launch(app, "-play", background=False)
    eq(r.returncode, 0, "exit code")
    run = engine_run(app)
    assert run, "the engine was not started"
    eq(run["argv"][1:], ["-data", winpath(GAME), "-name", "Ann Lee", "-port", "2000", "-res", "1024x768",
                         "-scale", "3"], "engine arguments")
    eq(run["environment"].get("ZORBIT_BACKGROUND"), "0", "a normal run stays normal")
    eq(read_bytes(os.path.join(app, "launcher.ini")).decode(),
       "[launcher]\r\ngame=%s\r\nres=1024x768\r\nscale=3x\r\nname=Ann Lee\r\nport=02000\r\n" % winpath(GAME),
       "launcher.ini")
    eq(read_bytes(os.path.join(app, "zorbit.ini")),
       b"# clayforge, Anzeige (Alt+Enter und der Launcher speichern hier)\r\nwindow = fullscreen\r\n"
       b"fullscreen = borderless\r\ninteger_scale = 1\r\nborders = black\r\n", "zorbit.ini")
    eq(read_bytes(os.path.join(app, "options.ini")).decode("utf-8"),
       "# clayforge, Optionen aus dem Menü (0 bis 10, Scrollgeschwindigkeit 1 bis 5)\r\n"
       "sound_volume = 4\r\nvoice_volume = 10\r\nmusic_volume = 10\r\nscroll_speed = 5\r\n"
       "# Battlez Setup: Gegner 1 bis 3 (0 none, 1 easy, 2 normal, 3 difficult), MaxZorbit 1 bis 15\r\n"
       "battle_opponent1 = 2\r\nbattle_opponent2 = 2\r\nbattle_opponent3 = 2\r\nbattle_max_zorbit = 12\r\n"
       "# Logo und Intro beim Start ueberspringen (1) oder wie im Original zeigen (0)\r\nskip_intro = 0\r\n",
       "options.ini")
    leftovers = [n for n in os.listdir(app) if n not in SETTINGS_FILES + ("clayforge-launcher.exe", "clayforge.exe",
                                                                          "engine-run.json")]
    eq(leftovers, [], "temporary files left behind")


# The dialog's controls: id, kind, text, position and size in dialog units,
# page ("all" for the controls outside the tabs).
CONTROLS = """
-1|label|Zorbit folder (the one with ZORBIT.REZ and ZORBIT.VRZ):|12,10,336,10|all
1001|edit||12,22,282,14|all
1002|push|Browse...|300,21,48,16|all
1003|label||12,42,336,22|all
1013|tabs||12,68,336,168|all
1009|check|Skip the logo and intro movies at start (Esc or a click skips a running movie)|20,90,316,10|Game
1100|label|Sound effects:|20,108,76,9|Game
1014|list||20,118,74,120|Game
1124|label|Voices:|100,108,76,9|Game
1038|list||100,118,74,120|Game
1101|label|Music:|180,108,76,9|Game
1015|list||180,118,74,120|Game
1102|label|Scroll speed:|260,108,76,9|Game
1016|list||260,118,74,100|Game
1103|label|Battlez setup (computer teams and team size):|20,142,300,9|Game
1104|label|Opponent 1:|20,156,100,9|Game
1017|list||20,166,100,80|Game
1105|label|Opponent 2:|128,156,100,9|Game
1018|list||128,166,100,80|Game
1106|label|Opponent 3:|236,156,100,9|Game
1019|list||236,166,100,80|Game
1107|label|Zorbit per team:|20,186,100,9|Game
1020|list||20,196,100,120|Game
1108|label|Display:|20,90,120,9|Graphics
1004|list||20,100,150,100|Graphics
1109|label|Alt+Enter switches to:|186,90,120,9|Graphics
1005|list||186,100,150,100|Graphics
1006|check|Scale pixels by whole factors (sharp)|20,122,316,10|Graphics
1007|check|Blurred borders around the 640x480 menus|20,136,316,10|Graphics
1110|label|Picture size (empty = 640x480):|20,154,150,9|Graphics
1021|combo||20,164,150,100|Graphics
1111|label|Window size factor:|186,154,150,9|Graphics
1022|list||186,164,150,80|Graphics
1112|label|Game speed (-speed):|20,86,100,9|Developer
1010|combo||20,96,100,100|Developer
1113|label|Start level (-level):|128,86,100,9|Developer
1011|edit||128,96,100,13|Developer
1114|label|Menu page (-menu):|236,86,100,9|Developer
1023|combo||236,96,100,140|Developer
1115|label|Camera x y (-cam):|20,111,100,9|Developer
1024|edit||20,121,100,13|Developer
1116|label|Quit after seconds (-quit):|128,111,100,9|Developer
1025|edit||128,121,100,13|Developer
1117|label|Shot at second (-shot-at):|236,111,100,9|Developer
1027|edit||236,121,100,13|Developer
1118|label|Screenshot .bmp (-shot):|20,136,100,9|Developer
1026|edit||20,146,100,13|Developer
1119|label|Input script (-script):|128,136,100,9|Developer
1028|edit||128,146,100,13|Developer
1120|label|Record to file (-record):|236,136,100,9|Developer
1029|edit||236,146,100,13|Developer
1121|label|Replay file (-replay):|20,161,100,9|Developer
1030|edit||20,171,100,13|Developer
1122|label|Music preview (-music):|128,161,100,9|Developer
1031|edit||128,171,100,13|Developer
1123|label|Sound preview (-sound):|236,161,100,9|Developer
1032|edit||236,171,100,13|Developer
1012|check|Autopilot wins (-solve)|20,190,105,10|Developer
1033|check|Hidden, fast (-headless)|128,190,105,10|Developer
1034|check|Background (-background)|236,190,108,10|Developer
1035|check|Preview (-grunts)|20,204,105,10|Developer
1036|check|Gallery (-grunt-gallery)|128,204,105,10|Developer
1037|check|Pass display and intro settings as switches|20,218,316,10|Developer
1125|label|Player name (-name):|20,90,150,9|Network
1039|edit||20,100,150,13|Network
1126|label|Port (-port, empty = 28800):|186,90,150,9|Network
1040|edit||186,100,150,13|Network
1041|check|Open a game lobby right away (-host)|20,124,316,10|Network
1127|label|Join the game at this address (-join):|20,142,316,9|Network
1042|edit||20,152,150,13|Network
1128|label|You can also leave these empty and use MULTIPLAYER in the main menu of the game. The host needs the port open in the firewall.|20,176,316,20|Network
1|default|Play|172,244,56,16|all
1008|push|Save|232,244,56,16|all
2|push|Exit|292,244,56,16|all
"""
CONTROL_ROWS = [line.split("|") for line in CONTROLS.strip().splitlines()]
VSCROLL = {1014, 1038, 1015, 1016, 1020, 1021, 1010, 1023}
PAGES = ["Game", "Graphics", "Developer", "Network"]

# Class ordinals of dialog templates and the style each kind must have.
KINDS = {
    "label": (0x82, 0, 0),
    "edit": (0x81, 0x80, 0x80),              # ES_AUTOHSCROLL
    "push": (0x80, 0xF, 0),                  # BS_PUSHBUTTON
    "default": (0x80, 0xF, 1),               # BS_DEFPUSHBUTTON
    "check": (0x80, 0xF, 3),                 # BS_AUTOCHECKBOX
    "list": (0x85, 3, 3),                    # CBS_DROPDOWNLIST
    "combo": (0x85, 3, 2),                   # CBS_DROPDOWN
    "tabs": ("SysTabControl32", 0, 0),
}

# Reads the launcher's resources with pefile: the dialog template (100),
# the manifest and the version strings, as one JSON object.
RESOURCE_READER = r'''
import json, struct, sys, pefile
pe = pefile.PE(sys.argv[1])
res = {}
for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
    for entry in kind.directory.entries:
        lang = entry.directory.entries[0]
        res[(kind.id, entry.id)] = pe.get_data(lang.data.struct.OffsetToData, lang.data.struct.Size)
data = res[(5, 100)]
at = 0
def word():
    global at
    at += 2
    return struct.unpack_from("<H", data, at - 2)[0]
def dword():
    global at
    at += 4
    return struct.unpack_from("<I", data, at - 4)[0]
def text():
    global at
    end = at
    while data[end:end + 2] != b"\0\0":
        end += 2
    s = data[at:end].decode("utf-16-le")
    at = end + 2
    return s
def sz_or_ord():
    global at
    first = struct.unpack_from("<H", data, at)[0]
    if first == 0:
        at += 2
        return ""
    if first == 0xFFFF:
        at += 2
        return word()
    return text()
def shorts(n):
    return [struct.unpack("<h", struct.pack("<H", word()))[0] for _ in range(n)]
version, signature = word(), word()
dword(); dword(); style = dword(); count = word(); box = shorts(4)
menu, cls, title = sz_or_ord(), sz_or_ord(), text()
points, weight = word(), word(); at += 2; face = text()
controls = []
for _ in range(count):
    at = (at + 3) & ~3
    dword(); dword(); cstyle = dword(); pos = shorts(4); cid = struct.unpack("<i", struct.pack("<I", dword()))[0]
    ccls = sz_or_ord(); ctext = sz_or_ord(); extra = word(); at += extra
    controls.append({"id": cid, "class": ccls, "text": ctext, "style": cstyle, "pos": pos})
strings = {}
for fi in getattr(pe, "FileInfo", [[]])[0]:
    for table in getattr(fi, "StringTable", []):
        strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
print(json.dumps({"style": style, "box": box, "font": [points, face], "controls": controls,
                  "manifest": res[(24, 1)].decode("utf-8"), "strings": strings}))
'''


def read_resources():
    r = subprocess.run([SYSTEM_PYTHON, "-c", RESOURCE_READER, LAUNCHER], capture_output=True, timeout=60)
    eq(r.returncode, 0, r.stderr.decode())
    return json.loads(r.stdout)


def read_version():
    return read_resources()["strings"]["ProductVersion"]


def test_the_dialog_resource_holds_every_control_with_its_text_and_place():
    res = read_resources()
    eq(res["box"], [0, 0, 360, 266], "dialog size")
    eq(res["font"], [9, "Segoe UI"], "dialog font")
    for flag, name in ((0x00C00000, "caption"), (0x00080000, "system menu"), (0x00020000, "minimise box"),
                       (0x0800, "centred")):
        assert res["style"] & flag == flag, "dialog style lacks " + name
    got = [(c["id"], c["text"], c["pos"]) for c in res["controls"]]
    eq(got, [(int(i), t, [int(v) for v in p.split(",")]) for i, _, t, p, _ in CONTROL_ROWS], "controls")
    for c, (_, kind, _, _, _) in zip(res["controls"], CONTROL_ROWS):
        cls, mask, value = KINDS[kind]
        # Class names are compared without regard to case (windres writes them in capitals).
        eq(c["class"].lower() if isinstance(cls, str) else c["class"], cls.lower() if isinstance(cls, str) else cls,
           "class of %d" % c["id"])
        eq(c["style"] & mask, value, "style of %d (%s)" % (c["id"], kind))
        eq(bool(c["style"] & 0x00200000), c["id"] in VSCROLL, "vertical scroll bar of %d" % c["id"])
    manifest = res["manifest"]
    for needed in ('name="clayforge.Launcher"', 'level="asInvoker"', 'name="Microsoft.Windows.Common-Controls"',
                   'version="6.0.0.0"', ">true</dpiAware>"):
        assert needed in manifest, "manifest lacks " + needed
    version = res["strings"]["ProductVersion"]
    eq(res["strings"]["FileVersion"], version, "file version")
    assert 'version="%s.0"' % version in manifest, "manifest version"


def probe(title, actions, seconds=20):
    r = cli.run(PROBE, title, str(seconds), *actions, timeout=60)
    eq(r.returncode, 0, "probe found no dialog: " + r.err)
    return json.loads(r.out.decode("latin-1"))


def with_dialog(app, args, steps, background=True):
    """Runs the launcher in app with args and hands the dialog's title to
    steps, which must close the dialog; the launcher must then end with exit
    code 0. Gives what steps gave."""
    proc = subprocess.Popen(cli.runner + [os.path.join(app, "clayforge-launcher.exe")] + args, cwd=cli.work,
                            env=dict(os.environ, ZORBIT_BACKGROUND="1" if background else "0"),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        result = steps("clayforge " + read_version())
        eq(proc.wait(timeout=30), 0, "exit code after Exit")
    finally:
        if proc.poll() is None:
            proc.kill()
    return result


def test_the_running_dialog_shows_its_lists_pages_and_folder_verdicts():
    app = install("dialog")
    empty = os.path.join(cli.work, "empty")
    os.makedirs(empty, exist_ok=True)
    bad = game_folder("vrz-folder", vrz_as_folder=True)
    title = "clayforge " + read_version()
    out = with_dialog(app, ["-data", GAME, "-quit", "30", "-speed", "8", "-level", "LEVEL3", "-solve"],
                      lambda t: probe(t, ["dump", "set:1001=", "set:1001=" + winpath(empty), "set:1001=" + winpath(bad),
                                          "set:1001=" + winpath(GAME), "set:1010=0", "click:1", "set:1010=2x",
                                          "set:1024=10", "click:1", "next-tab", "dump", "close"]))
    head, first, verdicts, refusals, later = out[0], out[1], out[2:6], [out[7], out[10]], out[12]
    eq(head["title"], title, "title")
    eq((head["left"], head["top"]), (-32000, -32000), "background mode keeps the dialog off-screen")
    by_id = {c["id"]: c for c in first if c["id"] != -1}
    page_of = {int(i): page for i, _, _, _, page in CONTROL_ROWS}
    for cid, page in page_of.items():
        if cid == -1:
            continue
        assert cid in by_id, "control %d missing" % cid
        eq(by_id[cid]["visible"], page in ("all", "Game"), "visible on the first page: %d" % cid)
    eq({c["id"]: c["visible"] for c in later if c["id"] in page_of and page_of[c["id"]] != "all"},
       {i: p == "Graphics" for i, p in page_of.items() if i != -1 and p != "all"}, "controls of the Graphics page")
    items = {cid: (c["items"], c["selection"]) for cid, c in by_id.items() if "items" in c}
    numbers = lambda a, b: [str(n) for n in range(a, b + 1)]  # noqa: E731
    opponents = ["None", "Easy", "Normal", "Difficult"]
    eq(items[1014], (numbers(0, 10), 10), "sound volume")
    eq(items[1038], (numbers(0, 10), 10), "voice volume")
    eq(items[1015], (numbers(0, 10), 10), "music volume")
    eq(items[1016], (numbers(1, 5), 2), "scroll speed")
    for cid in (1017, 1018, 1019):
        eq(items[cid], (opponents, 2), "opponent %d" % cid)
    eq(items[1020], (numbers(1, 15), 7), "team size")
    eq(items[1004], (["Window", "Borderless window", "Fullscreen (640x480)"], 0), "display")
    eq(items[1005], (["Borderless window", "Fullscreen (640x480)"], 0), "Alt+Enter")
    eq(items[1021][0], ["800x600", "1024x768", "1280x720", "1280x960"], "picture sizes")
    eq(items[1022], (["1x", "2x", "3x", "4x"], 0), "window factor")
    eq(items[1010][0], ["1x", "2x", "4x", "8x", "16x"], "game speeds")
    eq(items[1023][0], ["", "attract", "main", "single", "questz", "training"] + ["area%d" % n for n in range(1, 9)]
       + ["multi", "moviez", "options", "custom", "battlez", "battlesetup", "help", "credits", "loading", "booty"],
       "menu pages")
    eq(by_id[1010]["text"], "8x", "speed from the command line")
    eq(by_id[1011]["text"], "LEVEL3", "level from the command line")
    eq(by_id[1012]["checked"], 1, "solve from the command line")
    eq([by_id[i]["checked"] for i in (1009, 1006, 1007, 1037)], [1, 1, 1, 0], "boxes from the defaults")
    eq(by_id[1001]["text"], winpath(GAME), "folder")
    eq(by_id[1003]["text"], "Zorbit found, but this version is unknown to clayforge. It may not work.", "status")
    eq(verdicts, [
        {"status": "Choose the folder where Zorbit is installed.", "play": False},
        {"status": "No Zorbit installation here (ZORBIT.REZ is missing).", "play": False},
        {"status": "No Zorbit installation here (ZORBIT.VRZ is missing).", "play": False},
        {"status": "Zorbit found, but this version is unknown to clayforge. It may not work.", "play": True},
    ], "folder verdicts")
    # A refused value is named in the status line; the dialog stays open.
    eq(refusals, [{"status": "The value for -speed is not valid: 0", "play": True},
                  {"status": "The value for -cam is not valid: 10", "play": True}], "refused values")
    eq(engine_run(app, seconds=0.5), None, "engine started after a refused value")
    eq(settings_files(app), [], "files written in background mode")


def test_save_writes_the_dialogs_values_without_starting_the_engine():
    app = install("save")
    with_dialog(app, ["-data", "game"], lambda t: probe(t, ["set:1039=  Bea  ", "set:1021=1280x720",
                                                            "set:1040=\"28801\"", "click:1008", "close"]),
                background=False)
    eq(engine_run(app, seconds=0.5), None, "engine started by Save")
    eq(read_bytes(os.path.join(app, "launcher.ini")).decode(),
       "[launcher]\r\ngame=%s\r\nres=1280x720\r\nscale=1x\r\nname=Bea\r\nport=28801\r\n" % winpath(GAME),
       "launcher.ini")
    eq(read_bytes(os.path.join(app, "zorbit.ini")),
       b"# clayforge, Anzeige (Alt+Enter und der Launcher speichern hier)\r\nwindow = windowed\r\n"
       b"fullscreen = borderless\r\ninteger_scale = 1\r\nborders = blur\r\n", "zorbit.ini")
    eq(read_bytes(os.path.join(app, "options.ini")).count(b"\r\n"), 12, "options.ini lines")


def test_without_the_engine_beside_it_the_dialog_says_so_and_play_stays_off():
    app = install("no-engine", "zorbit.exe")
    out = with_dialog(app, ["-data", GAME, "-quit", "30"], lambda t: probe(t, ["set:1001=" + winpath(GAME), "close"]))
    eq(out[1], {"status": "Zorbit found, but this version is unknown to clayforge. It may not work.\r\n"
                          "clayforge.exe is missing next to the launcher.", "play": False}, "verdict")


def test_browse_opens_the_folder_browser_with_its_title_and_cancelling_keeps_the_folder():
    app = install("browse")
    out = with_dialog(app, ["-data", GAME, "-quit", "60"],
                      lambda t: probe(t, ["post:1002", "cancel-others", "dump", "close"]))
    browsers = out[2]
    eq(len(browsers), 1, "folder browsers")
    assert "Choose the folder where Zorbit is installed" in browsers[0]["texts"], browsers[0]
    eq([c["text"] for c in out[3] if c["id"] == 1001], [winpath(GAME)], "folder after cancelling")


def pixel(x, y):
    raw = os.path.join(cli.work, "pixel.rgb")
    subprocess.run(["import", "-window", "root", "-crop", "1x1+%d+%d" % (x, y), "-depth", "8", "rgb:" + raw],
                   check=True, capture_output=True, timeout=30)
    return tuple(read_bytes(raw)[:3])


def test_labels_and_boxes_on_the_pages_are_drawn_on_the_page_colour():
    if not shutil.which("import"):
        print("  (ImageMagick's import is missing: colours not checked)")
        return
    app = install("colours")

    def corners(title):
        rects = {c["id"]: c["rect"] for c in probe(title, ["dump"])[1]}
        # A corner inside each control, away from its text.
        found = {i: pixel(r[2] - 3, r[3] - 3) for i, r in rects.items() if i in (-1, 1100, 1009, 1103)}
        probe(title, ["close"])
        return found

    corner = with_dialog(app, ["-data", GAME], corners, background=False)
    for cid in (1100, 1009, 1103):
        eq(corner[cid], (249, 249, 249), "background of %d on the Game page" % cid)
    assert corner[-1] != (249, 249, 249), "the label above the tabs keeps the system's colour"


cli.run_all(globals())
