/*
 * Records every audio call of one app session into a single RecordingSink: the main menu, a level,
 * an R restart and leaving through the quit question. Calls reach the sink through both the level
 * and the menu adapter. The music and stop-all calls are then compared in order. The app lives in
 * an inner scope, so it is destroyed and the log closed before the calls are read.
 */
#include <gtest/gtest.h>

#include "engine/audio/recording_sink.h"
#include "engine/data/rez_archive.h"
#include "engine/frontend/sink_menu_audio.h"
#include "engine/play/sink_level_sounds.h"
#include "engine/base/log.h"
#include "engine/shell/zorbit_app.h"
#include "testkit/game_levels.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

// Same as test::at, written out here because this file does not include the shared header.
FrameInput pointerAt(int32_t x, int32_t y, bool left) {
    FrameInput in;
    in.pointerX = x;
    in.pointerY = y;
    in.leftDown = left;
    return in;
}

// The level's music starts from its intro (again when the level restarts),
// and leaving the level brings
// the menus' music back even though it was the last one the menus asked for.
TEST(AppSounds, TheMenusMusicReturnsAfterALevelLeftFromTheMenu) {
    test::ScratchDir dir;
    WwdLevel level = testkit::gridLevel(std::vector<std::string>(10, std::string(14, '.')), 2);
    level.mainPlane().objects = {testkit::startPoint(2, 2)};
    level.startX = level.startY = 80;
    dir.write("ZORBIT.REZ", testkit::gameArchive({{"AREA2/WORLDZ/LEVEL6.WWD", level}}));
    auto archives = GameArchives::open(dir.path());
    openLog(dir.file("zorbit.log"));
    RecordingSink sink;
    SinkLevelSounds levelSounds(sink);
    SinkMenuAudio menuAudio(sink);
    {
        // Both adapters write to one sink, so level and menu calls interleave in a single ordered
        // list.
        ZorbitApp app(*archives, 640, 480, &levelSounds);
        app.setMenuAudio(&menuAudio);
        ASSERT_TRUE(app.openMenuTarget("main", ""));
        app.update(20, FrameInput{});
        ASSERT_TRUE(app.startLevel("AREA2/WORLDZ/LEVEL6.WWD"));
        app.update(20, FrameInput{});
        FrameInput restart;
        restart.keyR = true;
        // R restarts the level. The expected list shows two stops and an empty music request, then
        // the level music starting over.
        app.update(20, restart);
        app.update(20, FrameInput{});
        FrameInput esc;
        esc.esc = true;
        app.update(20, esc);  // the quit question
        ScriptStep yes;
        yes.kind = ScriptKind::button;
        yes.text = "YES";
        // The YES button is located only after the question is open. Moving the pointer onto it
        // and then pressing leaves the level.
        const auto p = app.locate(yes);
        ASSERT_TRUE(p);
        app.update(20, pointerAt(p->first, p->second, false));
        app.update(20, pointerAt(p->first, p->second, true));
        ASSERT_FALSE(app.levelRunning());
    }
    closeLog();
    std::vector<std::string> heard;
    // Only music and stopall calls are kept, as "kind path". A stopall has an empty path, which
    // gives "stopall ".
    for (const SinkCall& c : sink.calls())
        if (c.kind == "music" || c.kind == "stopall") heard.push_back(c.kind + " " + c.path);
    // Order expected: menu music; at level start a stop, an empty request and the level music; on
    // restart two stops, an empty request and the level music again; on leaving a stop, then the
    // menu music returns.
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "music STATEZ/MENU/SOUNDZ/MENU.WAV",
                         "stopall ",
                         "music ",
                         "music AREA2/MIDIZ/INTRO1.XMI>AREA2/MIDIZ/AMBIENT1.XMI",
                         "stopall ",
                         "stopall ",
                         "music ",
                         "music AREA2/MIDIZ/INTRO1.XMI>AREA2/MIDIZ/AMBIENT1.XMI",
                         "stopall ",
                         "music STATEZ/MENU/SOUNDZ/MENU.WAV",
                     }));
}

}  // namespace
}  // namespace zorbit
