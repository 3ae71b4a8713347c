"""The Windows setup under Wine: silent install and uninstall, the files,
registry values and shortcuts they leave, the dialog, and every exit code.

The runs use a Wine prefix and a HOME of their own (the desktop folder lies
in HOME), so they never touch the prefix the other tests share; each test
leaves that prefix without an installation."""
import os
import re
import shutil
import struct
import subprocess
import time

from cli_support import Cli, SYSTEM_PYTHON, eq

cli = Cli()
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SETUP = os.path.join(os.path.dirname(cli.engine), "setup", "clayforge-setup.exe")
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\clayforge"
USER_FILES = ["zorbit.ini", "launcher.ini", "options.ini", "progress.ini", "savegame.txt", "my notes.txt",
              "MOVIEZ/ZORBITLO.FEC"]


def project_version():
    with open(os.path.join(SOURCE, "CMakeLists.txt")) as f:
        return re.search(r"project\(clayforge VERSION ([0-9.]+)", f.read()).group(1)


def embedded_resources(exe):
    """The numbers of the data resources the setup carries."""
    r = subprocess.run([SYSTEM_PYTHON, "-c", "import sys, pefile\n"
                        "pe = pefile.PE(sys.argv[1])\n"
                        "for t in pe.DIRECTORY_ENTRY_RESOURCE.entries:\n"
                        "    if t.id == 10:\n"
                        "        print(' '.join(str(e.id) for e in t.directory.entries))\n", exe],
                       capture_output=True, check=True)
    return [int(n) for n in r.stdout.split()]


def read_link(path):
    """Target, arguments, working folder, description and icon of a shell
    link file, read by the layout of the shell link format."""
    with open(path, "rb") as f:
        b = f.read()
    eq(struct.unpack_from("<I", b, 0)[0], 0x4C, "header size of " + path)
    flags = struct.unpack_from("<I", b, 0x14)[0]
    pos = 0x4C
    if flags & 0x1:  # an item id list
        pos += 2 + struct.unpack_from("<H", b, pos)[0]
    link = {"target": None, "icon_index": struct.unpack_from("<i", b, 0x38)[0]}
    if flags & 0x2:  # link info with the local path
        size, header, info_flags, _, base, _, suffix = struct.unpack_from("<7I", b, pos)
        if info_flags & 1:
            if header >= 0x24:
                start = pos + struct.unpack_from("<I", b, pos + 28)[0]
                chars = []
                while b[start:start + 2] != b"\0\0":
                    chars.append(b[start:start + 2])
                    start += 2
                link["target"] = b"".join(chars).decode("utf-16-le")
            else:
                link["target"] = (b[pos + base:b.index(b"\0", pos + base)] +
                                  b[pos + suffix:b.index(b"\0", pos + suffix)]).decode("latin-1")
        pos += size
    for bit, name in ((0x4, "description"), (0x8, "relative"), (0x10, "workdir"), (0x20, "arguments"),
                      (0x40, "icon")):
        if flags & bit:
            n = struct.unpack_from("<H", b, pos)[0]
            pos += 2
            if flags & 0x80:
                text, pos = b[pos:pos + 2 * n].decode("utf-16-le"), pos + 2 * n
            else:
                text, pos = b[pos:pos + n].decode("latin-1"), pos + n
            link[name] = text.rstrip("\0")  # Wine counts the terminating zero
    link.setdefault("arguments", "")
    return link


class Wine:
    """A Wine prefix and HOME of this test's own."""

    def __init__(self, name):
        self.home = os.path.join(cli.work, name, "home")
        self.prefix = os.path.join(cli.work, name, "prefix")
        os.makedirs(self.home)
        self.env = {"HOME": self.home, "WINEPREFIX": self.prefix}
        # A persistent server and a plain boot keep every later run at about
        # a second (a second boot with -i can leave two service managers,
        # after which each run waits for seconds).
        os.makedirs(self.prefix)
        # (The server outlives the call: it must not hold our pipes.)
        subprocess.run(["wineserver", "-p"], env=self.environ(), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60)
        subprocess.run(["wineboot"], env=self.environ(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=120)

    def environ(self, extra=None):
        e = dict(os.environ)
        e.update(self.env)
        e.pop("ZORBIT_BACKGROUND", None)
        if extra:
            e.update(extra)
        return e

    def clean(self):
        """No installation left, whatever a failed test did."""
        self.setup("/S", "/uninstall")
        local = self.local_app_data()
        shutil.rmtree(os.path.join(local, "Programs", "clayforge"), ignore_errors=True)
        if os.path.isfile(os.path.join(local, "Programs", "clayforge")):
            os.remove(os.path.join(local, "Programs", "clayforge"))
        if os.path.exists(os.path.join(self.home, "clayforge.lnk")):
            os.remove(os.path.join(self.home, "clayforge.lnk"))

    def end(self):
        subprocess.run(["wineserver", "-k"], env=self.environ(), capture_output=True, timeout=60)

    def unix(self, path):
        """A Windows path of this prefix as a path here."""
        drive, rest = path[0].upper(), path[3:].replace("\\", "/")
        if drive == "Z":
            return "/" + rest
        return os.path.join(self.prefix, "drive_" + drive.lower(), rest)

    def local_app_data(self):
        users = os.path.join(self.prefix, "drive_c", "users")
        found = [os.path.join(users, n, "AppData", "Local") for n in sorted(os.listdir(users))
                 if n != "Public" and os.path.isdir(os.path.join(users, n, "AppData", "Local"))]
        eq(len(found), 1, "one user's local application data folder")
        return found[0]

    def setup(self, *args, exe=SETUP, extra=None, cwd=None, timeout=120):
        return subprocess.run(["wine", exe] + list(args), env=self.environ(extra), capture_output=True,
                              cwd=cwd, timeout=timeout)

    def registry(self):
        """The uninstall entry's values as {name: (type, text)}; None when the key is missing."""
        r = subprocess.run(["wine", "reg", "query", UNINSTALL_KEY], env=self.environ(), capture_output=True,
                           timeout=60)
        if r.returncode != 0:
            return None
        values = {}
        for line in r.stdout.decode("utf-8", "replace").replace("\r", "").split("\n"):
            m = re.match(r"^    (\S+)    (REG_\w+)    (.*)$", line)
            if m:
                values[m.group(1)] = (m.group(2), m.group(3))
        return values

    def log(self):
        for root, _, files in os.walk(os.path.join(self.prefix, "drive_c", "users")):
            if "clayforge-setup.log" in files:
                with open(os.path.join(root, "clayforge-setup.log"), "rb") as f:
                    return f.read().decode("utf-8").replace("\r", "").rstrip("\n").split("\n")
        return []


WINE = []


def private_wine():
    if not WINE:
        WINE.append(Wine("wine"))
    return WINE[0]


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def game_folder(name, vrz=True):
    """The demo game folder with a ZORBIT.VRZ of its own (the demo has none)."""
    dest = cli.demo_folder(name)
    if vrz:
        with open(os.path.join(dest, "ZORBIT.VRZ"), "wb") as f:
            f.write(b"VRZ")
    return dest


def read(path):
    with open(path, "rb") as f:
        return f.read()


def tree(folder):
    found = set()
    for root, dirs, files in os.walk(folder):
        for name in files + dirs:
            found.add(os.path.relpath(os.path.join(root, name), folder).replace(os.sep, "/"))
    return found


def needs_wine():
    if not cli.is_wine:
        print("skipped: the setup is a Windows program")
        return True
    if not os.path.exists(SETUP):
        raise AssertionError("no setup program at " + SETUP)
    return False


def has_launcher():
    if 2001 in embedded_resources(SETUP):
        return True
    print("skipped: this build carries no launcher, so an install stops at it")
    return False


def test_silent_install_and_uninstall():
    if needs_wine():
        return
    wine = private_wine()
    try:
        game = game_folder("game-install")
        if not has_launcher():
            r = wine.setup("/S", "/game", windows_path(game), "/force")
            eq(r.returncode, 1, "exit code without a launcher to install")
            eq(any(l.endswith("clayforge-launcher.exe. Is the launcher still running? Close it and try again.")
                   for l in wine.log()), True, "\n".join(wine.log()))
            return
        r = wine.setup("/S", "/game", windows_path(game) + "\\", "/force", "/desktop")
        eq(r.returncode, 0, "silent install:\n" + "\n".join(wine.log()))
        values = wine.registry()
        install_dir = values["InstallLocation"][1]
        folder = wine.unix(install_dir)
        version = project_version()

        # The files, byte for byte the built programs and documents.
        expected = {
            "clayforge.exe": read(cli.engine),
            "clayforge-setup.exe": read(SETUP),
            "LICENSE.txt": read(os.path.join(SOURCE, "setup", "documents", "LICENSE.txt")),
            "NOTICE.txt": read(os.path.join(SOURCE, "setup", "documents", "NOTICE.txt")),
            "THIRD_PARTY.txt": read(os.path.join(SOURCE, "setup", "documents", "THIRD_PARTY.txt")),
            "MOVIEZ/ZORBIT.FEC": read(os.path.join(game, "MOVIEZ", "ZORBIT.FEC")),
        }
        launcher = os.path.join(os.path.dirname(cli.engine), "clayforge-launcher.exe")
        expected["clayforge-launcher.exe"] = read(launcher)
        for name, data in expected.items():
            eq(read(os.path.join(folder, name)) == data, True, name + " is the built file")
        installed = tree(folder)
        eq(installed, set(expected) | {"MOVIEZ", "setup-record.txt"}, "installed files")

        # The uninstall entry.
        copy = '"%s\\clayforge-setup.exe"' % install_dir
        eq(values, {
            "DisplayName": ("REG_SZ", "clayforge"), "DisplayVersion": ("REG_SZ", version),
            "Publisher": ("REG_SZ", "clayforge"), "DisplayIcon": ("REG_SZ", install_dir + "\\clayforge.exe"),
            "InstallLocation": ("REG_SZ", install_dir), "UninstallString": ("REG_SZ", copy + " /uninstall"),
            "QuietUninstallString": ("REG_SZ", copy + " /S /uninstall"),
            "ZorbitDir": ("REG_SZ", windows_path(game) + "\\"),
            "NoModify": ("REG_DWORD", "0x1"), "NoRepair": ("REG_DWORD", "0x1")}, "registry")
        eq(install_dir.endswith("\\AppData\\Local\\Programs\\clayforge"), True, install_dir)

        # The shortcuts.
        start_menu = os.path.join(wine.prefix, "drive_c", "users")
        menu = [os.path.join(root, "clayforge") for root, dirs, _ in os.walk(start_menu)
                if root.endswith("Programs") and "clayforge" in dirs and "Start Menu" in root]
        eq(len(menu), 1, "one Start menu folder")
        links = {
            os.path.join(menu[0], "clayforge.lnk"): (install_dir + "\\clayforge-launcher.exe", ""),
            os.path.join(menu[0], "clayforge (direct).lnk"):
                (install_dir + "\\clayforge.exe", '-data "%s\\."' % windows_path(game)),
            os.path.join(wine.home, "clayforge.lnk"): (install_dir + "\\clayforge-launcher.exe", ""),
        }
        for path, (target, arguments) in links.items():
            link = read_link(path)
            eq((link["target"], link["arguments"], link["workdir"], link["description"], link["icon"],
                link["icon_index"]),
               (target, arguments, install_dir, "Zorbit with the clayforge engine", target, 0), path)

        log = wine.log()
        eq(log[0][20:], "clayforge-setup %s gestartet" % version, "first log line")
        eq(log[-2][20:], 'installiert, Verknüpfung: "%s\\clayforge.exe" -data "%s\\."'
           % (install_dir, windows_path(game)), "install log")
        eq(log[-1][20:], "Ende, Code 0", "last log line")
        eq(re.match(r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d ", log[0]) is not None, True, log[0])

        # A reinstall repairs a damaged program and keeps the player's files.
        for name in USER_FILES:
            with open(os.path.join(folder, name), "wb") as f:
                f.write(name.encode())
        with open(os.path.join(folder, "clayforge.exe"), "wb") as f:
            f.write(b"damaged")
        # (The game folder given relative to the current folder is stored whole.)
        r = wine.setup("/S", "/game", os.path.basename(game), "/force", cwd=os.path.dirname(game))
        eq(r.returncode, 0, "reinstall")
        eq(read(os.path.join(folder, "clayforge.exe")) == read(cli.engine), True, "the repaired engine")
        for name in USER_FILES:
            eq(read(os.path.join(folder, name)), name.encode(), name)
        eq(wine.registry()["ZorbitDir"], ("REG_SZ", windows_path(game)), "the game folder of the reinstall")
        eq(read_link(os.path.join(menu[0], "clayforge (direct).lnk"))["arguments"],
           '-data "%s"' % windows_path(game), "the rewritten direct shortcut")

        # A program whose new copy cannot be written fails the install, and
        # the old one stays whole (here a folder blocks the file beside it).
        with open(os.path.join(folder, "clayforge.exe"), "wb") as f:
            f.write(b"the old engine")
        os.makedirs(os.path.join(folder, "clayforge.exe.tmp", "blocked"))
        r = wine.setup("/S", "/game", windows_path(game), "/force")
        eq(r.returncode, 1, "install with the engine's new copy blocked")
        eq(wine.log()[-2][20:], "Fehler: Could not write %s\\clayforge.exe. Is clayforge still running? "
           "Close it and try again." % install_dir, "failure line")
        eq(read(os.path.join(folder, "clayforge.exe")), b"the old engine", "the engine is whole")
        shutil.rmtree(os.path.join(folder, "clayforge.exe.tmp"))
        eq(wine.setup("/S", "/game", windows_path(game), "/force").returncode, 0, "install")
        eq(read(os.path.join(folder, "clayforge.exe")) == read(cli.engine), True, "the repaired engine")
        eq([n for n in os.listdir(folder) if ".tmp" in n], [], "temporary files")

        # The silent uninstall removes exactly what was installed.
        with open(os.path.join(wine.home, "clayforge.lnk"), "wb") as f:
            f.write(b"the player's own file of that name")
        os.chmod(os.path.join(folder, "clayforge-launcher.exe"), 0o444)
        r = wine.setup("/S", "/uninstall")
        os.chmod(os.path.join(folder, "clayforge-launcher.exe"), 0o644)
        eq(r.returncode, 1, "uninstall while the launcher cannot be removed")
        eq(wine.log()[-2][20:], "Fehler: Could not remove %s\\clayforge-launcher.exe. Is clayforge or its launcher "
           "still running? Close it and try again." % install_dir, "failure line")
        r = wine.setup("/s", "/UNINSTALL")
        eq(r.returncode, 0, "silent uninstall")
        eq(tree(folder), set(USER_FILES) | {"MOVIEZ"}, "what stays in the install folder")
        eq(os.path.exists(menu[0]), False, "the Start menu folder")
        eq(read(os.path.join(wine.home, "clayforge.lnk")), b"the player's own file of that name", "own file")
        eq(wine.registry(), None, "the uninstall key")
        eq(wine.log()[-2][20:], "deinstalliert", "uninstall log")
    finally:
        wine.clean()


def test_uninstall_from_the_installed_copy_removes_it_afterwards():
    if needs_wine():
        return
    wine = private_wine()
    try:
        if not has_launcher():
            return
        game = game_folder("game-self")
        eq(wine.setup("/S", "/game", windows_path(game), "/force").returncode, 0, "install")
        install_dir = wine.registry()["InstallLocation"][1]
        folder = wine.unix(install_dir)
        r = wine.setup("/S", "/uninstall", exe=install_dir + "\\clayforge-setup.exe")
        eq(r.returncode, 0, "uninstall")
        end = time.time() + 15
        while os.path.exists(folder) and time.time() < end:
            time.sleep(0.25)
        eq(os.path.exists(folder), False, "the install folder, removed after the setup ended")
    finally:
        wine.clean()


def test_exit_codes():
    if needs_wine():
        return
    wine = private_wine()
    try:
        game = game_folder("game-codes")
        no_vrz = game_folder("game-no-vrz", vrz=False)
        version = project_version()
        cases = [
            (["/S", "/game", windows_path(no_vrz), "/force"], None, 3,
             "Prüfung %s: No Zorbit installation in this folder (ZORBIT.VRZ is missing). Choose the folder that "
             "contains ZORBIT.REZ and ZORBIT.VRZ." % windows_path(no_vrz)),
            (["/S"], None, 3, "Prüfung : Choose the folder where Zorbit is installed."),
            (["/S", "/game", windows_path(game)], None, 2, "Prüfung %s: Zorbit found, but this version is unknown."
             % windows_path(game)),
            ([], {"ZORBIT_BACKGROUND": "1"}, 1, "clayforge-setup %s gestartet" % version),
            (["/desktop", "/force"], {"ZORBIT_BACKGROUND": "yes"}, 1, "clayforge-setup %s gestartet" % version),
            (["/S", "/uninstall"], None, 0, "deinstalliert"),
        ]
        for args, extra, code, line in cases:
            r = wine.setup(*args, extra=extra)
            log = [l[20:] for l in wine.log()]
            eq(r.returncode, code, " ".join(args))
            eq(log[-1], "Ende, Code %d" % code, " ".join(args))
            eq(any(l.startswith(line) for l in log[-4:]), True, "%s: %s" % (line, "\n".join(log[-4:])))

        # An install folder that cannot be made fails the silent install.
        local = wine.local_app_data()
        os.makedirs(os.path.join(local, "Programs"), exist_ok=True)
        with open(os.path.join(local, "Programs", "clayforge"), "wb") as f:
            f.write(b"a file in the folder's place")
        r = wine.setup("/S", "/game", windows_path(game), "/force")
        eq(r.returncode, 1, "install into a file")
        eq(wine.log()[-2][20:].startswith("Fehler: Could not create C:\\"), True, wine.log()[-2])
        os.remove(os.path.join(local, "Programs", "clayforge"))

        if not os.environ.get("DISPLAY") or not shutil.which("xdotool"):
            print("skipped: the dialog needs an X display and xdotool")
            return
        # The dialog and the interactive uninstall end with 0.
        dialog = "^clayforge %s Setup$" % re.escape(version)
        box = "^clayforge Setup$"
        eq(dialog_run(wine, [], [(dialog, "Escape")]), 0, "dialog")
        if has_launcher():
            # Install from the dialog: the folder typed into the focused box,
            # Return for Install, Yes for the unknown version, No for opening
            # the launcher, Escape to close.
            steps = [(dialog, "type:" + windows_path(game)), (dialog, "Return"), (box, "y"), (box, "n"),
                     (dialog, "Escape")]
            eq(dialog_run(wine, [], steps), 0, "install from the dialog")
            values = wine.registry()
            eq(values["ZorbitDir"], ("REG_SZ", windows_path(game)), "the dialog's game folder")
            folder = wine.unix(values["InstallLocation"][1])
            eq(read(os.path.join(folder, "clayforge.exe")) == read(cli.engine), True, "installed from the dialog")
            eq(read_link(os.path.join(wine.home, "clayforge.lnk"))["target"],
               values["InstallLocation"][1] + "\\clayforge-launcher.exe", "the dialog's desktop shortcut")
            eq(dialog_run(wine, ["/uninstall"], [(box, "n")]), 0, "interactive uninstall declined")
            eq(os.path.exists(os.path.join(folder, "clayforge.exe")), True, "kept when declined")
            eq(dialog_run(wine, ["/uninstall"], [(box, "Return"), (box, "Return")]), 0, "interactive uninstall")
            eq(os.path.exists(os.path.join(folder, "clayforge.exe")), False, "removed by the interactive uninstall")
            eq(os.path.exists(os.path.join(wine.home, "clayforge.lnk")), False, "the desktop shortcut")
    finally:
        wine.clean()


def xdotool(*args):
    return subprocess.run(["xdotool"] + [str(a) for a in args], capture_output=True, timeout=10).stdout.decode()


def dialog_run(wine, args, steps):
    """Runs the setup with a window; for each (title, key) waits for a
    window of that title, presses the key (or types the text after
    "type:") in it, and gives the exit code."""
    proc = subprocess.Popen(["wine", SETUP] + args, env=wine.environ(), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        for title, key in steps:
            end = time.time() + 30
            wid = []
            while not wid and time.time() < end and proc.poll() is None:
                wid = xdotool("search", "--onlyvisible", "--name", title).split()
                time.sleep(0.3)
            eq(bool(wid), True, "a window titled %s for %s" % (title, key))
            xdotool("windowactivate", "--sync", wid[-1])
            xdotool("windowfocus", "--sync", wid[-1])
            time.sleep(0.3)
            if key.startswith("type:"):
                xdotool("type", "--delay", "20", key[5:])
                time.sleep(0.5)
                continue
            before = set(xdotool("search", "--onlyvisible", "--name", "clayforge").split())
            xdotool("key", key)
            # Each key closes a window or opens one.
            end = time.time() + 10
            while time.time() < end and proc.poll() is None and before == set(
                    xdotool("search", "--onlyvisible", "--name", "clayforge").split()):
                time.sleep(0.2)
        return proc.wait(timeout=30)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait(timeout=20)


try:
    cli.run_all(globals())
finally:
    for wine in WINE:
        wine.end()
