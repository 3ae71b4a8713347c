/*
 * Checks the movies screen of the demo folder: clicking an entry plays its movie in place of the
 * menus and their music, and entries unlock from progress. It also checks that the click which
 * skips a movie never reaches the menus, and that nothing plays without a movie pack. DemoApp
 * writes the demo folder, opens its archives and attaches a LogFile whose lines can be read while
 * the app runs. MusicLog keeps each music request in order so the sequence can be compared. The
 * entry helper finds a menu item by name on the current screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/base/files.h"
#include "engine/data/rez_archive.h"
#include "engine/formats/smacker.h"
#include "engine/render/movie_frame.h"
#include "engine/base/log.h"
#include "engine/shell/zorbit_app.h"
#include "testkit/demo/demo_folder.h"
#include "tests/shell/app_test_support.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

// The demo folder (its menus and its movie pack) and the log in a scratch file.
struct DemoApp {
    test::ScratchDir dir;
    std::unique_ptr<GameArchives> archives;
    std::unique_ptr<test::LogFile> logFile;
    // The folder must be written before the archives open. The log goes into the same scratch
    // folder.
    DemoApp() {
        testkit::demo::writeDemoFolder(dir.path());
        archives = GameArchives::open(dir.path());
        logFile = std::make_unique<test::LogFile>(dir.file("zorbit.log"));
    }
    // Reads the lines written so far; LogFile closes and reopens the log around the read.
    std::vector<std::string> log() { return logFile->lines(); }
};

// Keeps every music request in order and drops sound requests.
class MusicLog : public MenuAudio {
public:
    void playSound(const std::string&) override {}
    void playMusic(const std::string& piece) override { music.push_back(piece); }
    std::vector<std::string> music;
};

using test::clickEntry;
// Gives test::at another name, because the skip test uses at for a local variable.
const auto pointer = test::at;

// Linear search for the first item with that name. It returns null when the screen has none, so
// callers can ASSERT_NE before dereferencing.
const MenuItem* entry(const Frontend& f, const std::string& name) {
    auto it = std::find_if(f.items().begin(), f.items().end(), [&](const MenuItem& i) { return i.name == name; });
    return it == f.items().end() ? nullptr : &*it;
}

TEST(AppMovies, AnEntryOfTheMoviesScreenPlaysItsMovieInsteadOfTheMenusAndTheirMusic) {
    DemoApp demo;
    ZorbitApp app(*demo.archives, 640, 480);
    MusicLog audio;
    app.setMenuAudio(&audio);
    ASSERT_TRUE(app.openMenuTarget("moviez", ""));
    app.update(20, FrameInput{});
    // After one step the menus have asked for exactly one piece: the menu-mode music.
    ASSERT_EQ(audio.music, std::vector<std::string>{screenMusic(FrontendMode::menu)});

    clickEntry(app, "INTRO");
    ASSERT_TRUE(app.moviePlaying());
    EXPECT_EQ(app.screenId(), -1);  // no dissolve into or out of a movie
    // Starting the movie sends an empty music request in place of the menu music.
    EXPECT_EQ(audio.music.back(), "");
    Surface shown(640, 480), expected(640, 480);
    // Each rendered frame must match drawMovieFrame on the player's current movie, pixel for
    // pixel. The cap follows from 20 frames of 100 ms: 2000 ms is 100 steps of 20 ms.
    for (int step = 1; app.moviePlaying(); ++step) {
        ASSERT_LE(step, 100) << "20 frames of 100 ms";
        app.render(shown);
        drawMovieFrame(expected, app.movies().player()->movie());
        ASSERT_EQ(shown.pixels(), expected.pixels());
        app.update(20, FrameInput{});
    }
    EXPECT_EQ(app.frontend().screen(), menu::movies);
    EXPECT_EQ(app.screenId(), 1050);
    // The music runs menu, then empty while the movie plays, then menu again once it ends.
    EXPECT_EQ(audio.music, (std::vector<std::string>{screenMusic(FrontendMode::menu), "",
                                                      screenMusic(FrontendMode::menu)}));
    const std::string pack = moviePackIn(demo.dir.path());
    std::vector<std::string> log = demo.log();
    // The log must name the pack that was found and give film 1 as 160x120 with 20 frames.
    EXPECT_NE(std::find(log.begin(), log.end(), "Filme: " + pack), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "Film 1 aus " + pack + ": 160x120, 20 Bilder"), log.end());
}

TEST(AppMovies, TheFinalMovieOpensWithTheCompletedCampaign) {
    DemoApp demo;
    test::ScratchDir settings;
    // unlocked = 32 alone leaves FINAL disabled. Adding completed = 1 and calling useSettingsFiles
    // again enables it without reopening the screen.
    writeFile(settings.file("progress.ini"), std::string("unlocked = 32\n"));
    ZorbitApp app(*demo.archives, 640, 480);
    app.useSettingsFiles(settings.file("options.ini"), settings.file("progress.ini"), settings.file("save.txt"));
    ASSERT_TRUE(app.openMenuTarget("moviez", ""));
    ASSERT_NE(entry(app.frontend(), "FINAL"), nullptr);
    EXPECT_FALSE(entry(app.frontend(), "FINAL")->enabled);

    writeFile(settings.file("progress.ini"), std::string("unlocked = 32\ncompleted = 1\n"));
    app.useSettingsFiles(settings.file("options.ini"), settings.file("progress.ini"), settings.file("save.txt"));
    ASSERT_TRUE(entry(app.frontend(), "FINAL")->enabled);
    clickEntry(app, "FINAL");
    ASSERT_TRUE(app.moviePlaying());
    EXPECT_EQ(app.movies().player()->movie().frameCount(), 11);  // ten frames and the ring frame
}

TEST(AppMovies, TheClickThatSkipsTheLastMovieNeverReachesTheMenus) {
    DemoApp demo;
    ZorbitApp app(*demo.archives, 640, 480);
    ASSERT_TRUE(app.openMenuTarget("moviez", ""));
    ScriptStep back;
    back.kind = ScriptKind::button;
    back.text = "BACK";
    // BACK's position is taken before the movie starts, so the skipping click lands exactly where
    // BACK sits.
    const auto at = app.locate(back);
    ASSERT_TRUE(at);
    clickEntry(app, "LOGO");
    ASSERT_TRUE(app.moviePlaying());
    app.update(20, pointer(at->first, at->second, false));
    // The pointer rests on BACK for one frame first; the press then skips the movie.
    app.update(20, pointer(at->first, at->second, true));  // skips
    EXPECT_FALSE(app.moviePlaying());
    // Still held and then let go on BACK: a press and release there, were it seen.
    app.update(20, pointer(at->first, at->second, true));
    app.update(20, pointer(at->first, at->second, false));
    // The held button and its release on BACK are not taken as a click, so the screen stays on
    // movies. Only a fresh click on BACK leads to the main menu.
    EXPECT_EQ(app.frontend().screen(), menu::movies);
    clickEntry(app, "BACK");
    EXPECT_EQ(app.frontend().screen(), menu::main);
}

TEST(AppMovies, WithoutAMoviePackTheEntriesStayClosedAndNothingPlays) {
    test::ScratchDir dir;
    testkit::demo::writeDemoFolder(dir.path());
    // Removing the MOVIEZ folder leaves the demo without a movie pack.
    std::filesystem::remove_all(dir.file("MOVIEZ"));
    test::LogFile log(dir.file("zorbit.log"));
    auto archives = GameArchives::open(dir.path());
    ZorbitApp app(*archives, 640, 480);
    app.openMenuTarget("moviez", "");
    for (const char* name : {"INTRO", "FINAL", "LOGO"}) EXPECT_FALSE(entry(app.frontend(), name)->enabled) << name;
    // Asking for two movies directly also plays nothing. The log reports that no pack was found
    // under MOVIEZ.
    app.playMovies({"LOGO", "INTRO"});
    EXPECT_FALSE(app.moviePlaying());
    std::vector<std::string> lines = log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Filme: keine unter " + dir.path() + "/MOVIEZ"), lines.end());
}

}  // namespace
}  // namespace zorbit
