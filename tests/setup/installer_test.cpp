/*
 * Tests the setup program against an in-memory system from the test kit. Setup's parts are covered
 * one by one: parsing arguments, choosing a run, deriving install places, installing and
 * uninstalling through Installer, the record file, the deferred self-removal command, the silent
 * entry points with their exit codes, and the status and log texts. Most tests install once and
 * then change the system: they make writes fail, lock files, drop resources or edit the record.
 * They then check the returned error and every file, shortcut and registry value left behind.
 */
#include "engine/setup/installer.h"

#include <map>

#include <gtest/gtest.h>

#include "clayforge_version.h"
#include "testkit/fake_setup_system.h"

namespace zorbit {
namespace {

using testkit::FakeSetupSystem;

// These are the user's shell folders as the tests pass them to setupPlaces; dir and menu are what
// setupPlaces is expected to derive from them.
const std::string local = "C:\\Users\\ann\\AppData\\Local";
const std::string programs = "C:\\Users\\ann\\Start Menu\\Programs";
const std::string desktop = "C:\\Users\\ann\\Desktop";
const std::string dir = local + "\\Programs\\clayforge";
const std::string menu = programs + "\\clayforge";
const std::string game = "D:\\Games\\Zorbit";

// The system stores file contents as bytes; its text() reads them back as a string for comparison.
std::vector<uint8_t> bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

struct SetupTest : ::testing::Test {
    FakeSetupSystem sys;
    // sys is declared before installer, so it is constructed first and is ready when the Installer
    // is built over it.
    Installer installer{sys, setupPlaces(local, programs, desktop)};

    SetupTest() {
        // Ids 2000 to 2004 are the five program and document files, in the order the install test
        // lists them; distinct contents show which resource landed in which file.
        for (int id = 2000; id <= 2004; ++id) sys.resources[id] = bytes("resource " + std::to_string(id));
        // sys.running is the path of the running setup, and its contents are what install copies
        // as the setup copy.
        sys.files[sys.running] = bytes("the setup itself");
        sys.createFolders("C:\\Downloads");
        sys.createFolders(desktop);
        // The game folder carries a full movie pack, which install copies when no movies folder is
        // given.
        sys.createFolders(game + "\\MOVIEZ");
        sys.files[game + "\\MOVIEZ\\ZORBIT.FEC"] = bytes("movies");
    }
    std::string in(const std::string& name) const { return dir + "\\" + name; }
};

// A quoted value loses its quotes and the spaces around it, while an unquoted value keeps its
// trailing tab. A value switch takes the next argument whatever it is, so in the last case /S
// becomes the game folder and silent stays off.
TEST(SetupArgsTest, SwitchesAreReadWithoutRegardToCase) {
    struct Case {
        std::vector<std::string> args;
        bool silent, uninstall, desktop, force;
        std::string gameDir, moviesDir;
    } cases[] = {
        {{}, false, false, false, false, "", ""},
        {{"/s", "/UNINSTALL"}, true, true, false, false, "", ""},
        {{"/S", "/game", " \"C:\\Zorbit\\\" ", "/Desktop", "/FORCE"}, true, false, true, true, "C:\\Zorbit\\", ""},
        {{"/movies", "\"E:\\\"", "/GAME", "D:\\Z\t"}, false, false, false, false, "D:\\Z\t", "E:\\"},
        {{"/S", "/game"}, true, false, false, false, "", ""},          // a value switch as the last argument
        {{"-S", "/silent", "/game=C:\\x", "/S"}, true, false, false, false, "", ""},  // unknown ones are ignored
        {{"/game", "/S"}, false, false, false, false, "/S", ""},       // the next argument is the value
    };
    for (const Case& c : cases) {
        SetupArgs a = parseSetupArgs(c.args);
        // PrintToString labels each failure with the argument list of its case.
        std::string what = ::testing::PrintToString(c.args);
        EXPECT_EQ(a.silent, c.silent) << what;
        EXPECT_EQ(a.uninstall, c.uninstall) << what;
        EXPECT_EQ(a.desktop, c.desktop) << what;
        EXPECT_EQ(a.force, c.force) << what;
        EXPECT_EQ(a.gameDir, c.gameDir) << what;
        EXPECT_EQ(a.moviesDir, c.moviesDir) << what;
    }
}

// Silent decides first, then uninstall; the background flag only matters when both are off. An
// interactive uninstall wins over background, as the third case shows.
TEST(SetupArgsTest, TheRunFollowsSilentThenUninstallThenBackground) {
    struct Case {
        bool silent, uninstall, background;
        SetupRun run;
    } cases[] = {
        {true, false, true, SetupRun::SilentInstall},
        {true, true, false, SetupRun::SilentUninstall},
        {false, true, true, SetupRun::InteractiveUninstall},
        {false, false, true, SetupRun::Background},
        {false, false, false, SetupRun::Dialog},
    };
    for (const Case& c : cases) {
        // Only silent and uninstall are set, so the other switches keep their defaults.
        SetupArgs a;
        a.silent = c.silent;
        a.uninstall = c.uninstall;
        EXPECT_EQ(chooseSetupRun(a, c.background), c.run) << c.silent << c.uninstall << c.background;
    }
}

TEST(SetupPlacesTest, FoldersThatAreEmptyOrRelativeGiveNoPlace) {
    // A trailing backslash on the programs folder is not doubled when the Start menu folder is
    // joined.
    SetupPlaces p = setupPlaces(local, programs + "\\", desktop);
    EXPECT_EQ(p.installDir, dir);
    EXPECT_EQ(p.startMenuDir, menu);
    EXPECT_EQ(p.desktopLink, desktop + "\\clayforge.lnk");
    // Empty, driveless, rooted-without-drive, drive-relative and malformed UNC folders are each
    // rejected for all three places.
    for (const std::string& bad : {std::string(), std::string("Users\\ann"), std::string("\\Users"),
                                   std::string("C:relative"), std::string("\\\\\\x")}) {
        SetupPlaces q = setupPlaces(bad, bad, bad);
        EXPECT_EQ(q.installDir, "") << bad;
        EXPECT_EQ(q.startMenuDir, "") << bad;
        EXPECT_EQ(q.desktopLink, "") << bad;
    }
    // A UNC folder with a server and a share counts as absolute.
    EXPECT_EQ(setupPlaces("\\\\server\\home", "", "").installDir, "\\\\server\\home\\Programs\\clayforge");
}

TEST_F(SetupTest, AnEmptyLocalAppDataFolderFailsTheInstallWithoutWritingAnything) {
    // A separate bare system keeps the fixture's folders and files out of the emptiness checks.
    FakeSetupSystem bare;
    Installer noPlace(bare, setupPlaces("", programs, desktop));
    EXPECT_EQ(noPlace.install(game, true, ""), "Could not find your local application data folder.");
    EXPECT_TRUE(bare.files.empty());
    EXPECT_TRUE(bare.folders.empty());
    // Uninstall fails with the same message when there is no install folder to work in.
    EXPECT_EQ(noPlace.uninstall("C:\\windows\\system32").error, "Could not find your local application data folder.");
}

TEST_F(SetupTest, AnEmptyStartMenuOrDesktopFolderFailsItsStep) {
    Installer noMenu(sys, setupPlaces(local, "", desktop));
    // The Start menu step fails before any shortcut is saved.
    EXPECT_EQ(noMenu.install(game, true, ""), "Could not create the Start menu shortcuts.");
    EXPECT_TRUE(sys.links.empty());
    Installer noDesktop(sys, setupPlaces(local, programs, ""));
    EXPECT_EQ(noDesktop.install(game, true, ""), "Could not create the desktop shortcut.");
    // The second argument asks for the desktop shortcut; without it, a missing desktop folder does
    // not matter.
    EXPECT_EQ(noDesktop.install(game, false, ""), "");
}

TEST_F(SetupTest, AShortcutThatCannotBeSavedFailsItsStep) {
    struct Case {
        std::string link;
        std::string error;
    } cases[] = {
        {menu + "\\clayforge.lnk", "Could not create the Start menu shortcuts."},
        {menu + "\\clayforge (direct).lnk", "Could not create the Start menu shortcuts."},
        {desktop + "\\clayforge.lnk", "Could not create the desktop shortcut."},
    };
    for (const Case& c : cases) {
        // Each case works on its own copy of the fixture's system, so one case's failing link does
        // not carry into the next.
        FakeSetupSystem s = sys;
        s.failLinks.insert(c.link);
        Installer inst(s, installer.places());
        EXPECT_EQ(inst.install(game, true, ""), c.error) << c.link;
        // After a failed shortcut step, no uninstall registry key is left behind.
        EXPECT_FALSE(s.keyExists) << c.link;
    }
}

TEST_F(SetupTest, InstallWritesProgramsDocumentsShortcutsAndTheUninstallEntry) {
    // The game folder's trailing backslash is kept in ZorbitDir. In the direct shortcut it appears
    // as one backslash and a dot, so no backslash stands right before the closing quote of the
    // argument.
    ASSERT_EQ(installer.install(game + "\\", true, ""), "");
    const char* names[] = {"clayforge.exe", "clayforge-launcher.exe", "LICENSE.txt", "NOTICE.txt", "THIRD_PARTY.txt"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(sys.text(in(names[i])), "resource " + std::to_string(2000 + i));
    EXPECT_EQ(sys.text(in("clayforge-setup.exe")), "the setup itself");
    EXPECT_EQ(sys.text(in("MOVIEZ\\ZORBIT.FEC")), "movies");
    // Writes go through a .tmp file beside each target, and after a successful install none of
    // them remain.
    for (const auto& f : sys.files) EXPECT_EQ(f.first.find(".tmp"), std::string::npos) << f.first;

    struct LinkCase {
        std::string path, target, arguments;
    } links[] = {
        {menu + "\\clayforge.lnk", in("clayforge-launcher.exe"), ""},
        {menu + "\\clayforge (direct).lnk", in("clayforge.exe"), "-data \"D:\\Games\\Zorbit\\.\""},
        {desktop + "\\clayforge.lnk", in("clayforge-launcher.exe"), ""},
    };
    ASSERT_EQ(sys.links.size(), 3u);
    for (const LinkCase& c : links) {
        const Shortcut& s = sys.links.at(c.path);
        EXPECT_EQ(s.target, c.target) << c.path;
        EXPECT_EQ(s.arguments, c.arguments) << c.path;
        // Every shortcut uses the install folder as its working folder.
        EXPECT_EQ(s.workDir, dir) << c.path;
        EXPECT_EQ(s.description, "Zorbit with the clayforge engine") << c.path;
    }

    // Both uninstall commands run the quoted setup copy. The quiet one adds /S, which
    // parseSetupArgs reads as silent.
    std::string copy = "\"" + in("clayforge-setup.exe") + "\"";
    std::map<std::string, std::string> strings = {
        {"DisplayName", "clayforge"}, {"DisplayVersion", CLAYFORGE_VERSION_TEXT}, {"Publisher", "clayforge"},
        {"DisplayIcon", in("clayforge.exe")}, {"InstallLocation", dir}, {"UninstallString", copy + " /uninstall"},
        {"QuietUninstallString", copy + " /S /uninstall"}, {"ZorbitDir", game + "\\"}};
    // Besides the eight strings, only the two numbers NoModify and NoRepair are written.
    EXPECT_EQ(sys.values.size(), strings.size() + 2);
    for (const auto& [name, value] : strings) {
        EXPECT_FALSE(sys.values.at(name).isNumber) << name;
        EXPECT_EQ(sys.values.at(name).text, value) << name;
    }
    for (const char* name : {"NoModify", "NoRepair"}) {
        EXPECT_TRUE(sys.values.at(name).isNumber) << name;
        EXPECT_EQ(sys.values.at(name).number, 1u) << name;
    }
    EXPECT_EQ(sys.logLines.front(), "Installieren nach " + dir + ", Spiel " + game + "\\");
    EXPECT_EQ(sys.logLines.back(), "installiert, Verknüpfung: \"" + in("clayforge.exe") +
                                       "\" -data \"D:\\Games\\Zorbit\\.\"");
    // The record is a header line, then one name relative to the install folder per item, each
    // ended by CR LF, in install order. Shortcuts are named under startmenu and desktop.
    EXPECT_EQ(sys.text(in("setup-record.txt")),
              "clayforge setup record 1\r\nclayforge.exe\r\nclayforge-launcher.exe\r\nLICENSE.txt\r\nNOTICE.txt\r\n"
              "THIRD_PARTY.txt\r\nMOVIEZ\\ZORBIT.FEC\r\nclayforge-setup.exe\r\nstartmenu\\clayforge.lnk\r\n"
              "startmenu\\clayforge (direct).lnk\r\ndesktop\\clayforge.lnk\r\n");
}

TEST_F(SetupTest, AFailedWriteLeavesTheOldProgramWholeAndNoTemporaryFile) {
    ASSERT_EQ(installer.install(game, false, ""), "");
    sys.resources[2000] = bytes("a newer engine");
    sys.resources[2001] = bytes("a newer launcher");
    // Only the launcher's temporary file fails to be written, so the engine, written earlier, is
    // already replaced.
    sys.failWrites.insert(in("clayforge-launcher.exe.tmp"));
    EXPECT_EQ(installer.install(game, false, ""),
              "Could not write " + in("clayforge-launcher.exe") + ". Is the launcher still running? Close it and try again.");
    EXPECT_EQ(sys.text(in("clayforge.exe")), "a newer engine");
    // The launcher keeps its old contents, and its partial temporary file is removed.
    EXPECT_EQ(sys.text(in("clayforge-launcher.exe")), "resource 2001");
    EXPECT_FALSE(sys.fileExists(in("clayforge-launcher.exe.tmp")));

    // A program that cannot be replaced (it is running) stays as it was too.
    sys.failWrites.clear();
    // A locked target cannot be replaced. The message's hint depends on which program is locked.
    sys.lockedFiles.insert(in("clayforge.exe"));
    sys.resources[2000] = bytes("newest");
    EXPECT_EQ(installer.install(game, false, ""),
              "Could not write " + in("clayforge.exe") + ". Is clayforge still running? Close it and try again.");
    EXPECT_EQ(sys.text(in("clayforge.exe")), "a newer engine");
    EXPECT_FALSE(sys.fileExists(in("clayforge.exe.tmp")));

    // The setup's copy and the movie pack go the same way.
    sys.lockedFiles.clear();
    sys.files[sys.running] = bytes("a newer setup");
    sys.files[game + "\\MOVIEZ\\ZORBIT.FEC"] = bytes("new movies");
    // The movie pack is copied before the setup copy. Its failure is only logged and the install
    // goes on, and the setup copy's failure becomes the returned error, which carries no hint.
    sys.failWrites = {in("clayforge-setup.exe.tmp"), in("MOVIEZ\\ZORBIT.FEC.tmp")};
    EXPECT_EQ(installer.install(game, false, ""), "Could not write " + in("clayforge-setup.exe") + ".");
    EXPECT_EQ(sys.text(in("clayforge-setup.exe")), "the setup itself");
    EXPECT_EQ(sys.text(in("MOVIEZ\\ZORBIT.FEC")), "movies");
    EXPECT_TRUE(sys.logged("Filme nicht kopiert, Fehler 112"));
    for (const auto& f : sys.files) EXPECT_EQ(f.first.find(".tmp"), std::string::npos) << f.first;
}

TEST_F(SetupTest, AFullDiskKeepsEveryOldFileWholeAndNamesTheFileItStoppedAt) {
    // An older install; then a newer setup runs on a disk with little room.
    ASSERT_EQ(installer.install(game, false, ""), "");
    // Snapshot of the older install; each file may later hold only these contents or the newer
    // ones.
    const std::map<std::string, std::vector<uint8_t>> old = sys.files;
    for (int id = 2000; id <= 2004; ++id) sys.resources[id] = bytes("newer resource " + std::to_string(id) + "!");
    sys.files[sys.running] = bytes("a newer setup itself");
    sys.files[game + "\\MOVIEZ\\ZORBIT.FEC"] = bytes("newer movies");
    // The same newer inputs on a disk with room give the expected newer contents of every file.
    FakeSetupSystem roomy = sys;
    Installer roomyInstaller(roomy, installer.places());
    ASSERT_EQ(roomyInstaller.install(game, false, ""), "");

    SetupArgs args;
    args.gameDir = game;
    // A known version lets silentInstall go on to the install itself.
    const InstallCheck check{InstallState::known, "1.01", "", "", ""};
    bool sawFailure = false, sawSuccess = false;
    // Free space grows in steps of 5 bytes; the loop must see both a failing and a succeeding
    // install.
    for (size_t space = 0; space <= 400; space += 5) {
        FakeSetupSystem s = sys;
        s.logLines.clear();
        s.spaceLeft = space;
        Installer inst(s, installer.places());
        const int code = silentInstall(inst, s, args, check);
        const std::string what = "with " + std::to_string(space) + " bytes free";
        for (const auto& f : s.files) {
            EXPECT_EQ(f.first.find(".tmp"), std::string::npos) << f.first << " " << what;
            // Only files inside the install folder are checked for being whole.
            if (f.first.compare(0, dir.size(), dir) != 0) continue;
            // Each installed file is the old one or the new one, whole.
            EXPECT_TRUE(old.count(f.first) && (f.second == old.at(f.first) || f.second == roomy.files.at(f.first)))
                << f.first << " " << what;
        }
        if (code == setup_exit::done) {
            sawSuccess = true;
            continue;
        }
        sawFailure = true;
        EXPECT_EQ(code, setup_exit::failed) << what;
        // The file the install stopped at is named by exactly one line.
        const std::string& last = s.logLines.back();
        const std::string prefix = "Fehler: Could not write ";
        ASSERT_EQ(last.compare(0, prefix.size(), prefix), 0) << last << " " << what;
        // The path runs up to the first space, which holds because the install folder has no
        // spaces. When the message ends right after the path, the period is part of it, and the
        // next line strips it.
        const std::string path = last.substr(prefix.size(), last.find(' ', prefix.size()) - prefix.size());
        const std::string named = path.back() == '.' ? path.substr(0, path.size() - 1) : path;
        size_t lines = 0;
        for (const std::string& l : s.logLines)
            if (l.find(named) != std::string::npos) ++lines;
        // The failure is logged once, and no earlier line names the file it stopped at.
        EXPECT_EQ(lines, 1u) << named << " " << what;
    }
    EXPECT_TRUE(sawFailure);
    EXPECT_TRUE(sawSuccess);
}

TEST_F(SetupTest, AMissingResourceFailsItsStep) {
    sys.resources.erase(2003);
    EXPECT_EQ(installer.install(game, false, ""), "Could not write " + in("NOTICE.txt") + ".");
    // An empty resource fails exactly like a missing one.
    sys.resources[2003] = {};
    EXPECT_EQ(installer.install(game, false, ""), "Could not write " + in("NOTICE.txt") + ".");
    EXPECT_FALSE(sys.fileExists(in("NOTICE.txt")));
    // Files written before the failing step stay; the failing file is not created.
    EXPECT_TRUE(sys.fileExists(in("LICENSE.txt")));
}

TEST_F(SetupTest, ARegistryValueThatCannotBeWrittenFailsTheInstallWithALogLine) {
    // failValue makes writing just that one value fail, with the logged code.
    sys.failValue = "ZorbitDir";
    EXPECT_EQ(installer.install(game, false, ""), "Could not write the uninstall entry in the registry.");
    EXPECT_TRUE(sys.logged("Registrierung: Wert ZorbitDir nicht geschrieben, Fehler 5"));
    sys.failValue.clear();
    sys.keyError = 5;
    // Clearing keyExists makes the next install create the key, and keyError fails that creation.
    sys.keyExists = false;
    EXPECT_EQ(installer.install(game, false, ""), "Could not write the uninstall entry in the registry.");
    EXPECT_TRUE(sys.logged("Registrierung: Schlüssel nicht angelegt, Fehler 5"));
}

TEST_F(SetupTest, TheMoviePackIsLookedForInOrderAndThePlayersOwnIsKept) {
    struct Case {
        // Contents of each source file are its own path, so the copied file shows which source was
        // chosen.
        std::vector<std::string> sources;  // files that exist
        std::string moviesDir;
        std::string expectedSource;        // "" when none
    } cases[] = {
        {{game + "\\MOVIEZ\\ZORBIT.FEC", "E:\\MOVIEZ\\ZORBIT.FEC", "F:\\m\\MOVIEZ\\ZORBIT.FEC"}, "F:\\m",
         "F:\\m\\MOVIEZ\\ZORBIT.FEC"},
        {{game + "\\MOVIEZ\\ZORBIT.FEC", "E:\\MOVIEZ\\ZORBIT.FEC"}, "F:\\m", game + "\\MOVIEZ\\ZORBIT.FEC"},
        {{"E:\\MOVIEZ\\ZORBIT.FEC", "F:\\MOVIEZ\\ZORBIT.FEC"}, "", "E:\\MOVIEZ\\ZORBIT.FEC"},
        {{game + "\\MOVIEZ\\ZORBITLO.FEC", "F:\\MOVIEZ\\ZORBIT.FEC"}, "", "F:\\MOVIEZ\\ZORBIT.FEC"},
        {{game + "\\MOVIEZ\\ZORBITLO.FEC"}, "", game + "\\MOVIEZ\\ZORBITLO.FEC"},
        {{}, "", ""},
    };
    for (const Case& c : cases) {
        // A fresh system per case, without the fixture's game movie pack.
        FakeSetupSystem s;
        s.resources = sys.resources;
        s.files[s.running] = bytes("setup");
        s.createFolders(desktop);
        s.cdDrives = {"E:", "F:"};
        for (const std::string& f : c.sources) s.files[f] = bytes(f);
        Installer inst(s, setupPlaces(local, programs, desktop));
        // An install without any movie pack still succeeds.
        ASSERT_EQ(inst.install(game, false, c.moviesDir), "") << c.expectedSource;
        if (c.expectedSource.empty()) {
            EXPECT_TRUE(s.logged("keine Filme gefunden (MOVIEZ\\ZORBIT.FEC auf der CD); ohne Filme installiert"));
            continue;
        }
        std::string name = c.expectedSource.substr(c.expectedSource.rfind('\\') + 1);
        // The copy keeps the source's file name, so a low pack installs as ZORBITLO.FEC.
        std::string dest = dir + "\\MOVIEZ\\" + name;
        EXPECT_TRUE(s.logged("Filme: " + c.expectedSource + " -> " + dest)) << c.expectedSource;
        EXPECT_EQ(s.text(dest), c.expectedSource);
    }

    // A pack the player put into the install folder is neither replaced nor removed.
    sys.createFolders(dir + "\\MOVIEZ");
    sys.files[in("MOVIEZ\\ZORBIT.FEC")] = bytes("my own movies");
    ASSERT_EQ(installer.install(game, false, ""), "");
    EXPECT_EQ(sys.text(in("MOVIEZ\\ZORBIT.FEC")), "my own movies");
    EXPECT_TRUE(sys.logged("Filme: " + in("MOVIEZ\\ZORBIT.FEC") + " ist schon vorhanden und bleibt"));
    ASSERT_EQ(installer.uninstall("C:\\windows\\system32").error, "");
    // The player's pack also survives the uninstall, unlike the installed files.
    EXPECT_EQ(sys.text(in("MOVIEZ\\ZORBIT.FEC")), "my own movies");
}

TEST_F(SetupTest, UninstallRemovesExactlyWhatWasInstalledAndKeepsThePlayersFiles) {
    FakeSetupSystem before = sys;
    ASSERT_EQ(installer.install(game, true, ""), "");
    // Player files: settings, saves, an uninstalled low pack and an unrelated note.
    const char* players[] = {"zorbit.ini", "launcher.ini", "options.ini", "progress.ini", "savegame.txt",
                             "MOVIEZ\\ZORBITLO.FEC", "my notes.txt"};
    for (const char* name : players) sys.files[in(name)] = bytes(name);
    // The engine's log is absent from the expected files, so uninstall removes it although install
    // never wrote it.
    sys.files[in("zorbit.log")] = bytes("the engine's log");
    sys.createFolders(menu);
    sys.files[menu + "\\readme.lnk"] = bytes("not ours");

    Uninstalled result = installer.uninstall("C:\\windows\\system32");
    ASSERT_EQ(result.error, "");
    EXPECT_FALSE(result.deferred);
    std::map<std::string, std::vector<uint8_t>> expected = before.files;
    for (const char* name : players) expected[in(name)] = bytes(name);
    expected[menu + "\\readme.lnk"] = bytes("not ours");
    // Exact equality means all installed files, shortcuts, the record and the log are gone, and
    // nothing else was touched.
    EXPECT_EQ(sys.files, expected);
    EXPECT_TRUE(sys.links.empty());
    EXPECT_FALSE(sys.keyExists);
    // The install folder stays while the player's files remain in it.
    EXPECT_TRUE(sys.folderExists(dir));
    EXPECT_EQ(sys.logLines.back(), "deinstalliert");
    EXPECT_TRUE(sys.logged("Deinstallieren aus " + dir));

    // Nothing of the player's left: the folders go too, with what a killed
    // install left beside its targets.
    for (const char* name : players) sys.files.erase(in(name));
    sys.files.erase(menu + "\\readme.lnk");
    // No record is left at this point, yet these .tmp files beside known items are removed, and
    // then the emptied install and Start menu folders.
    for (const char* name : {"clayforge.exe.tmp", "MOVIEZ\\ZORBITLO.FEC.tmp", "setup-record.txt.tmp"})
        sys.files[in(name)] = bytes("part");
    ASSERT_EQ(installer.uninstall("C:\\windows\\system32").error, "");
    EXPECT_FALSE(sys.folderExists(dir));
    EXPECT_FALSE(sys.folderExists(menu));
    EXPECT_EQ(sys.files, before.files);
}

TEST_F(SetupTest, WithoutARecordUninstallRemovesNoFile) {
    ASSERT_EQ(installer.install(game, true, ""), "");
    // An empty record and one without its header are both read as no record.
    for (const std::string& damaged : {std::string(), std::string("clayforge.exe\r\nLICENSE.txt\r\n")}) {
        sys.files[in("setup-record.txt")] = bytes(damaged);
        // Snapshot before uninstalling; the only expected removals are the record and the desktop
        // shortcut.
        FakeSetupSystem kept = sys;
        ASSERT_EQ(installer.uninstall("C:\\windows\\system32").error, "");
        kept.files.erase(in("setup-record.txt"));
        kept.files.erase(desktop + "\\clayforge.lnk");  // it leads to the installed launcher
        EXPECT_EQ(sys.files, kept.files);
    }
}

TEST_F(SetupTest, ADesktopShortcutIsRemovedOnlyWhenItLeadsToTheInstalledLauncher) {
    ASSERT_EQ(installer.install(game, true, ""), "");
    // Pointed elsewhere, the desktop shortcut is the player's and is kept.
    sys.links[desktop + "\\clayforge.lnk"].target = "C:\\Other\\clayforge-launcher.exe";
    ASSERT_EQ(installer.uninstall("C:\\windows\\system32").error, "");
    EXPECT_TRUE(sys.fileExists(desktop + "\\clayforge.lnk"));

    // Installed without the desktop shortcut, so the shortcut made below is not one install made.
    ASSERT_EQ(installer.install(game, false, ""), "");
    // The target differs from the installed launcher's path only in case; the match ignores case.
    Shortcut own{desktop + "\\clayforge.lnk", dir + "\\CLAYFORGE-launcher.exe", "", "", ""};
    sys.createShortcut(own);  // made by the player, but to the installed launcher
    ASSERT_EQ(installer.uninstall("C:\\windows\\system32").error, "");
    EXPECT_FALSE(sys.fileExists(desktop + "\\clayforge.lnk"));
}

TEST_F(SetupTest, AProgramThatCannotBeRemovedStopsTheUninstall) {
    ASSERT_EQ(installer.install(game, false, ""), "");
    sys.lockedFiles.insert(in("clayforge-launcher.exe"));
    Uninstalled result = installer.uninstall("C:\\windows\\system32");
    EXPECT_EQ(result.error, "Could not remove " + in("clayforge-launcher.exe") +
                                ". Is clayforge or its launcher still running? Close it and try again.");
    // Removal goes in record order: the engine before the launcher is already gone, while the
    // files after it and the registry key remain.
    EXPECT_FALSE(sys.fileExists(in("clayforge.exe")));
    EXPECT_TRUE(sys.fileExists(in("LICENSE.txt")));
    EXPECT_TRUE(sys.keyExists);
    // The record still names what is left, so a later run removes it.
    sys.lockedFiles.clear();
    ASSERT_EQ(installer.uninstall("C:\\windows\\system32").error, "");
    // The second run removes the rest and then the empty install folder.
    EXPECT_FALSE(sys.fileExists(in("clayforge-launcher.exe")));
    EXPECT_FALSE(sys.fileExists(in("LICENSE.txt")));
    EXPECT_FALSE(sys.folderExists(dir));
}

TEST_F(SetupTest, ReinstallRepairsAndKeepsTheRecordOfEarlierFiles) {
    // The first install adds the desktop shortcut and copies the movie pack.
    ASSERT_EQ(installer.install(game, true, ""), "");
    sys.files[in("clayforge.exe")] = bytes("damaged");
    sys.files[in("zorbit.ini")] = bytes("mode = fullscreen");
    sys.files.erase(game + "\\MOVIEZ\\ZORBIT.FEC");
    // The second install requests neither the desktop shortcut nor finds a movie pack, but the
    // record keeps both earlier items so a later uninstall still removes them.
    ASSERT_EQ(installer.install(game, false, ""), "");
    EXPECT_EQ(sys.text(in("clayforge.exe")), "resource 2000");
    // Player settings in the install folder survive a reinstall.
    EXPECT_EQ(sys.text(in("zorbit.ini")), "mode = fullscreen");
    InstallRecord r = parseInstallRecord(sys.text(in("setup-record.txt")));
    EXPECT_TRUE(r.has(SetupItem::Movie));
    EXPECT_TRUE(r.has(SetupItem::DesktopLink));
}

TEST(DeferredRemovalTest, RunsTheSystemsCommandInterpreterOnCheckedPaths) {
    // An ampersand inside a quoted path is accepted, since each path stands within quotes in the
    // command line.
    auto c = deferredRemoval("C:\\windows\\system32", "C:\\Users\\a & b\\clayforge\\clayforge-setup.exe",
                             "C:\\Users\\a & b\\clayforge");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->program, "C:\\windows\\system32\\cmd.exe");
    EXPECT_EQ(c->workDir, "C:\\windows\\system32");
    EXPECT_EQ(c->commandLine,
              "\"C:\\windows\\system32\\cmd.exe\" /c ping -n 3 127.0.0.1 >nul & del /f /q "
              "\"C:\\Users\\a & b\\clayforge\\clayforge-setup.exe\" & rd \"C:\\Users\\a & b\\clayforge\"");
    const std::string ok = "C:\\x\\clayforge";
    // Percent signs, exclamation marks, quotes, line breaks, relative paths and empty paths are
    // rejected in each of the three arguments.
    for (const std::string& bad : {std::string("C:\\%TEMP%\\c"), std::string("C:\\a!b!\\c"),
                                   std::string("C:\\a\"b\\c"), std::string("C:\\a\nb"), std::string("clayforge"),
                                   std::string()}) {
        EXPECT_FALSE(deferredRemoval(bad, ok + "\\s.exe", ok)) << bad;
        EXPECT_FALSE(deferredRemoval("C:\\windows\\system32", bad, ok)) << bad;
        EXPECT_FALSE(deferredRemoval("C:\\windows\\system32", ok + "\\s.exe", bad)) << bad;
    }
}

TEST_F(SetupTest, UninstallFromTheInstalledCopyLeavesItForTheDeferredCommand) {
    ASSERT_EQ(installer.install(game, false, ""), "");
    // The running setup is the installed copy, named with a different case.
    sys.running = in("CLAYFORGE-SETUP.EXE");
    Uninstalled result = installer.uninstall("C:\\windows\\system32");
    ASSERT_EQ(result.error, "");
    ASSERT_TRUE(result.deferred);
    EXPECT_EQ(result.deferred->commandLine, deferredRemoval("C:\\windows\\system32", in("clayforge-setup.exe"), dir)
                                                ->commandLine);
    // The installed copy stays for the deferred command, while the record is already gone.
    EXPECT_TRUE(sys.fileExists(in("clayforge-setup.exe")));
    EXPECT_FALSE(sys.fileExists(in("setup-record.txt")));

    // The same copy reached through another path (a mapped drive) is the
    // installed one too: it is neither copied onto itself nor deleted while it runs.
    sys.running = "C:\\Downloads\\clayforge-setup.exe";
    ASSERT_EQ(installer.install(game, false, ""), "");
    sys.running = "Z:\\home\\ann\\clayforge\\clayforge-setup.exe";
    sys.aliases[sys.running] = in("clayforge-setup.exe");
    // These contents differ from the installed copy, so a copy onto itself would show.
    sys.files[sys.running] = bytes("not a file the fake copies from");
    ASSERT_EQ(installer.install(game, false, ""), "");
    // The installed copy kept its contents, so the aliased path was recognised as the same file.
    EXPECT_EQ(sys.text(in("clayforge-setup.exe")), "the setup itself");
    result = installer.uninstall("C:\\windows\\system32");
    ASSERT_TRUE(result.deferred);
    EXPECT_TRUE(sys.fileExists(in("clayforge-setup.exe")));

    // A copy whose path the interpreter would expand stays where it is.
    FakeSetupSystem odd;
    odd.resources = sys.resources;
    // The percent sign in this folder makes the copy's path unfit for the command interpreter.
    std::string oddLocal = "C:\\Users\\100%\\AppData\\Local";
    odd.createFolders("C:\\Users\\100%\\Desktop");
    Installer oddInstaller(odd, setupPlaces(oddLocal, programs, desktop));
    odd.running = "C:\\Downloads\\setup.exe";
    odd.files[odd.running] = bytes("setup");
    ASSERT_EQ(oddInstaller.install(game, false, ""), "");
    odd.running = oddLocal + "\\Programs\\clayforge\\clayforge-setup.exe";
    result = oddInstaller.uninstall("C:\\windows\\system32");
    EXPECT_EQ(result.error, "");
    // With no deferred command, the copy stays and the record keeps naming it.
    EXPECT_FALSE(result.deferred);
    EXPECT_TRUE(odd.fileExists(odd.running));
    EXPECT_TRUE(odd.logged("Setup-Kopie bleibt, ihr Pfad ist für cmd.exe ungeeignet: " + odd.running));
    EXPECT_EQ(parseInstallRecord(odd.text(oddLocal + "\\Programs\\clayforge\\setup-record.txt")).has(SetupItem::SetupCopy),
              true);
}

TEST_F(SetupTest, SilentInstallEndsWithTheCodeOfItsOutcome) {
    struct Case {
        std::string gameDir;
        InstallState state;
        bool force;
        int code;
        std::string status;
    } cases[] = {
        {"", InstallState::none, true, setup_exit::noInstallation, "Choose the folder where Zorbit is installed."},
        {game, InstallState::none, true, setup_exit::noInstallation,
         "No Zorbit installation in this folder (ZORBIT.VRZ is missing). Choose the folder that contains ZORBIT.REZ "
         "and ZORBIT.VRZ."},
        {game, InstallState::unknown, false, setup_exit::unknownVersion, ""},
        {game, InstallState::unknown, true, setup_exit::done, ""},
        {game, InstallState::known, false, setup_exit::done, "Found Zorbit 1.01. Ready to install."},
    };
    for (const Case& c : cases) {
        FakeSetupSystem s = sys;
        Installer inst(s, installer.places());
        SetupArgs args;
        args.gameDir = c.gameDir;
        args.force = c.force;
        // Only the state and the version string matter for the codes below.
        InstallCheck check{c.state, "1.01", "ZORBIT.VRZ", "", "ab12"};
        EXPECT_EQ(silentInstall(inst, s, args, check), c.code) << static_cast<int>(c.state) << c.force;
        // An empty expected status means the case uses setupStatusText's own text.
        std::string status = c.status.empty() ? setupStatusText(c.gameDir, check) : c.status;
        // The first log line always reports the check of the game folder with its status.
        EXPECT_EQ(s.logLines.front(), "Prüfung " + c.gameDir + ": " + status);
        // The engine is installed exactly when the code reports done.
        EXPECT_EQ(s.fileExists(dir + "\\clayforge.exe"), c.code == setup_exit::done);
    }
    sys.lockedFiles.insert(in("clayforge.exe"));
    SetupArgs args;
    args.gameDir = game;
    EXPECT_EQ(silentInstall(installer, sys, args, InstallCheck{InstallState::known, "1.00", "", "", ""}), setup_exit::failed);
    EXPECT_EQ(sys.logLines.back(), "Fehler: Could not write " + in("clayforge.exe") +
                                       ". Is clayforge still running? Close it and try again.");

    std::optional<DeferredCommand> deferred;
    // silentUninstall returns done and may fill deferred with the command to run afterwards.
    EXPECT_EQ(silentUninstall(installer, sys, "C:\\windows\\system32", deferred), setup_exit::done);
    sys.lockedFiles.insert(in("clayforge.exe"));
    ASSERT_EQ(installer.install(game, false, ""), "Could not write " + in("clayforge.exe") +
                                                      ". Is clayforge still running? Close it and try again.");
    sys.files[in("clayforge.exe")] = bytes("running");
    // A handmade record with LF line ends that names only the engine, which is locked.
    sys.files[in("setup-record.txt")] = bytes("clayforge setup record 1\nclayforge.exe\n");
    EXPECT_EQ(silentUninstall(installer, sys, "C:\\windows\\system32", deferred), setup_exit::failed);
    // The first 26 characters cover the error prefix and the first letter of the path.
    EXPECT_EQ(sys.logLines.back().substr(0, 26), "Fehler: Could not remove C");
}

TEST(SetupTextsTest, StatusTextsAndLogLines) {
    // An empty program digest is reported as missing or unreadable.
    InstallCheck unknown{InstallState::unknown, "", "", "", "0011"};
    EXPECT_EQ(setupStatusText("D:\\Z", unknown),
              "Zorbit found, but this version is unknown. clayforge is tested with the English CD release 1.00 and "
              "patch 1.01 and may not work with it. If you try it, please report these values:\r\nZorbit.exe missing or "
              "not readable\r\nZORBIT.REZ 0011");
    unknown.exeDigest = "ffee";
    EXPECT_NE(setupStatusText("D:\\Z", unknown).find("\r\nZorbit.exe ffee\r\n"), std::string::npos);
    // Each time field is padded to two digits, and the line ends with a single LF.
    EXPECT_EQ(setupLogLine(2026, 3, 7, 9, 5, 1, "clayforge-setup 1 gestartet"),
              "2026-03-07 09:05:01 clayforge-setup 1 gestartet\n");
}

TEST(InstallRecordTest, ReadsOnlyKnownItemsAfterItsHeader) {
    InstallRecord all;
    // SetupItem::Count is the number of items, so this record holds every item once.
    for (int i = 0; i < static_cast<int>(SetupItem::Count); ++i) all.add(static_cast<SetupItem>(i));
    EXPECT_EQ(parseInstallRecord(formatInstallRecord(all)), all);
    // Only lines that exactly name a known item count: parent paths, absolute paths and a leading
    // space are ignored. LF and CR LF both end a line.
    InstallRecord some = parseInstallRecord(
        "clayforge setup record 1\nclayforge.exe\n..\\..\\Windows\\x.dll\nC:\\boot.ini\n clayforge-launcher.exe\n"
        "MOVIEZ\\ZORBITLO.FEC\r\n");
    InstallRecord expected;
    expected.add(SetupItem::Engine);
    expected.add(SetupItem::MovieLow);
    EXPECT_EQ(some, expected);
    // Without the header line, nothing is read.
    EXPECT_TRUE(parseInstallRecord("clayforge.exe\n").empty());
    EXPECT_TRUE(parseInstallRecord("").empty());
}

}  // namespace
}  // namespace zorbit
