// Any bytes as a level file, played: a level that the WWD reader accepts is
// started as a level run over the demo game folder's pictures, fonts and
// executable texts, and played for a few seconds with the mouse and the
// keys a player uses (orders, a box, the bar's tabs and sides, bookmarks,
// exits, the quit question), drawing the view, the status bar with its
// overview map and the overlays every few steps. The level is heard through
// a recording sink, so its sounds, voices and ambience are placed and timed.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/recording_sink.h"
#include "engine/base/files.h"
#include "engine/data/game_exe.h"
#include "engine/data/rez_archive.h"
#include "engine/formats/font.h"
#include "engine/level/wwd.h"
#include "engine/platform/frame_input.h"
#include "engine/play/level_run.h"
#include "engine/play/level_settings.h"
#include "engine/play/sink_level_sounds.h"
#include "engine/picture/surface.h"
#include "fuzz/scratch_folder.h"
#include "testkit/demo/demo_folder.h"

namespace {

using namespace zorbit;

constexpr int32_t kWidth = 320, kHeight = 240;
// Setting up a level walks its whole map; larger maps only make runs slow
// (the level file's own harnesses take them).
constexpr size_t kMostTiles = 96 * 96;

struct Demo {
    fuzz::ScratchFolder folder{"clayforge-fuzz-level-run"};  // outlives the archives mapped from it
    std::unique_ptr<GameArchives> archives;
    LevelResources resources;
    std::string levelPath;

    Demo() {
        const std::string game = fuzz::demoFolder(folder, testkit::demo::writeDemoFolder);
        archives = GameArchives::open(game);
        resources.exe = std::make_shared<const std::vector<uint8_t>>(loadGameExe(game));
        resources.largeFont = std::make_shared<const Font>(loadFont(joinPath(game, "LARGE.FNT")));
        resources.textFont = std::make_shared<const Font>(loadFont(joinPath(game, "MEDIUM.FNT")));
        levelPath = joinPath(folder.path, "FUZZED.WWD");  // the game folder may be shared
    }
};

Demo& demo() {
    static Demo d;
    return d;
}

// What the player does in step i: the pointer wanders over the play area,
// orders and boxes go out, and every few steps a key.
FrameInput inputOf(uint32_t i) {
    static const int32_t keys[] = {'A', 'S', 'D', 'G', 'F', 'H', 9, 32, 8, 'C', 'Z', 'T', 'Y', '1', 219, 221, 189,
                                   187, 96, 110, 97, 100};
    FrameInput in;
    in.foreground = true;
    in.pointerX = static_cast<int32_t>((i * 37) % kWidth);
    in.pointerY = static_cast<int32_t>((i * 53) % kHeight);
    in.leftDown = i % 7 == 1 || (i % 40 >= 20 && i % 40 < 24);
    in.rightDown = i % 11 == 3;
    in.shift = i % 13 == 0;
    in.ctrl = in.ctrlForKeys = i % 29 == 5;
    in.left = i % 50 < 5;
    in.down = i % 50 >= 25 && i % 50 < 30;
    in.esc = i % 61 == 60;
    if (i % 9 == 4) in.pressed.push_back(keys[(i / 9) % (sizeof keys / sizeof keys[0])]);
    return in;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const WwdLevel level = loadWwd(data, static_cast<uint32_t>(size));
        size_t tiles = 0;
        for (const WwdPlane& p : level.planes) tiles += p.tiles.size();
        if (tiles > kMostTiles) return 0;
    } catch (const std::exception&) {
        return 0;
    }
    Demo& d = demo();
    writeFile(d.levelPath, std::vector<uint8_t>(data, data + size));
    RecordingSink sink(d.archives.get());
    SinkLevelSounds sounds(sink);
    std::unique_ptr<LevelRun> run;
    try {
        run = std::make_unique<LevelRun>(*d.archives, d.levelPath, kWidth, kHeight, sounds, LevelSettings{},
                                         d.resources);
    } catch (const std::exception&) {
        return 0;  // a level that cannot be set up is refused like any other file
    }
    Surface surface(kWidth, kHeight);
    for (uint32_t i = 0; i < 200 && run->outcome() == 0; ++i) {
        const FrameInput input = inputOf(i);
        if (run->quitQuestionOpen()) {
            if (run->quitQuestionInput(input) != 0) run->closeQuitQuestion();
            continue;
        }
        if (input.esc && !run->cancelSomething()) run->openQuitQuestion(input);
        (void)run->handleInput(input, 20);
        run->step(20, input);
        sink.takeCalls();
        (void)run->takeKeyActions();
        (void)run->takeSecretLevel();
        if (i % 8 == 0) run->render(surface);
    }
    run->render(surface);
    return 0;
}
