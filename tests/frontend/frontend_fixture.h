#pragma once
// A small game folder for the frontend's tests: buttons of every menu
// screen in their three frames, titles, levels of areas 1 and 2, battle and
// network maps, a block font and the log in a file of the folder.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/image_cache.h"
#include "engine/base/files.h"
#include "engine/data/rez_archive.h"
#include "engine/frontend/frontend.h"
#include "engine/platform/frame_input.h"
#include "engine/picture/surface.h"
#include "testkit/rez_writer.h"
#include "engine/base/log.h"
#include "testkit/fnt_writer.h"
#include "testkit/game_levels.h"
#include "testkit/pal_writer.h"
#include "testkit/pcx_writer.h"
#include "testkit/pid_writer.h"
#include "testkit/wwd_writer.h"
#include "tests/test_support.h"

namespace zorbit::test {

// The colour of palette index v in the test pictures.
inline uint32_t rampColour(int v) { return uint32_t(v) << 16 | uint32_t(255 - v) << 8 | uint32_t(v / 2); }

// A w × h picture of one palette index of the ramp palette.
inline std::vector<uint8_t> flatPid(int32_t w, int32_t h, uint8_t index) {
    testkit::PidPicture p;
    p.width = w;
    p.height = h;
    p.pixels.assign(static_cast<size_t>(w) * h, index);
    p.palette = testkit::rampPalette();
    return testkit::writePid(p);
}

// The three frames of a button: indices 100 (normal), 150 (hovered), 50 (disabled).
inline void addButton(testkit::RezWriter& rez, const std::string& set, int32_t w = 120, int32_t h = 30) {
    rez.add(set + "/FRAME001.PID", flatPid(w, h, 100));
    rez.add(set + "/FRAME002.PID", flatPid(w, h, 150));
    rez.add(set + "/FRAME003.PID", flatPid(w, h, 50));
}

// A font whose glyphs for 33..126 are solid blocks of w × h; the space is empty.
inline std::vector<uint8_t> blockFont(int32_t w, int32_t h) {
    std::vector<testkit::FntGlyph> glyphs(127);
    for (int32_t c = 33; c < 127; ++c)
        glyphs[c] = testkit::makeGlyph(static_cast<uint32_t>(w), static_cast<uint32_t>(h), [](uint32_t, uint32_t) { return 255; });
    return testkit::writeFnt(glyphs);
}

// A three-plane PCX of one colour.
inline std::vector<uint8_t> flatPcx(int32_t w, int32_t h, uint32_t rgb) {
    testkit::PcxImage p;
    p.width = w;
    p.height = h;
    p.planes = 3;
    p.rgb.assign(static_cast<size_t>(w) * h, rgb);
    return testkit::writePcx(p);
}

class FrontendTest : public ::testing::Test {
protected:
    FrontendTest();
    void TearDown() override;

    // Writes the folder and makes the frontend.
    Frontend& open();
    std::string log();

    // One step with the pointer at (x, y) of the 640 × 480 frame and the buttons given.
    FrontendAction step(uint32_t ms, int32_t x = -1, int32_t y = -1, bool left = false, bool right = false);
    FrontendAction keys(std::vector<int32_t> pressed, bool shift = false);
    FrontendAction esc();
    // Moves to the entry, presses and releases there; the last step's action.
    FrontendAction click(const std::string& name);
    const MenuItem* item(const std::string& name) const;
    std::vector<std::string> names() const;

    ScratchDir dir_;
    testkit::RezWriter rez_;
    bool fonts_ = true;
    std::unique_ptr<GameArchives> archives_;
    std::unique_ptr<ImageCache> cache_;
    std::unique_ptr<Frontend> frontend_;
    std::string logText_;
};

inline FrontendTest::FrontendTest() {
    const std::string m = "STATEZ/MENU/IMAGEZ/";
    for (const char* n : {"SINGLEPLAYER", "MULTIPLAYER", "OPTIONZ", "MOVIEZ", "HELP", "QUIT"}) addButton(rez_, m + "MAINMENU/" + n);
    for (const char* n : {"QUICKSTART", "QUESTZ", "BATTLEZ", "LOADGAME", "CUSTOMLEVELZ", "BACK"})
        addButton(rez_, m + "SINGLEPLAYER/" + n);
    addButton(rez_, m + "QUESTZ/TRAINING");
    for (int n = 1; n <= 8; ++n) addButton(rez_, m + "QUESTZ/AREA" + std::to_string(n));
    addButton(rez_, m + "QUESTZ/BACK");
    for (int n = 1; n <= 4; ++n) addButton(rez_, m + "AREAS/STAGE" + std::to_string(n));
    addButton(rez_, m + "AREAS/BACK");
    for (const char* n : {"HOST", "JOIN", "BACK"}) addButton(rez_, m + "MULTIPLAYER/" + n);
    for (const char* n : {"INTRO", "FINAL", "LOGO", "CREDITZ", "BACK"}) addButton(rez_, m + "MOVIEZ/" + n);
    rez_.add(m + "MAINMENU/TITLE/FRAME001.PID", flatPid(200, 61, 220));
    for (int n = 1; n <= 4; ++n) rez_.add(m + "CURSOR/FRAME" + std::string("00") + std::to_string(n) + ".PID", flatPid(10, 10, 250));
    for (int n = 1; n <= 4; ++n) {
        rez_.add("AREA1/WORLDZ/LEVEL" + std::to_string(n) + ".WWD", testkit::writeWwd(testkit::gridLevel({"..."}, 1, "One")));
        rez_.add("AREA2/WORLDZ/LEVEL" + std::to_string(n + 4) + ".WWD", testkit::writeWwd(testkit::gridLevel({"..."}, 2, "Two")));
    }
    rez_.add("AREA1/WORLDZ/TRAINING1.WWD", testkit::writeWwd(testkit::gridLevel({"..."}, 1, "Drill")));
    rez_.add("GAME/BATTLEZ/ARENA.WWD", testkit::writeWwd(testkit::gridLevel({"..."}, 3, "Arena of Clay")));
    rez_.add("GAME/MULTI/DUEL.WWD", testkit::writeWwd(testkit::gridLevel({"..."}, 1, "Duel")));
}

inline void FrontendTest::TearDown() {
    frontend_.reset();
    closeLog();
}

inline Frontend& FrontendTest::open() {
    // Windows replaces no file that is still mapped: the old archives go first.
    frontend_.reset();
    cache_.reset();
    archives_.reset();
    dir_.write("ZORBIT.REZ", rez_.build());
    if (fonts_)
        for (const char* f : {"LARGE.FNT", "MEDIUM.FNT", "SMALL.FNT", "TINY.FNT"}) dir_.write(f, blockFont(8, 16));
    openLog(dir_.file("zorbit.log"));
    archives_ = GameArchives::open(dir_.path());
    cache_ = std::make_unique<ImageCache>(*archives_);
    frontend_ = std::make_unique<Frontend>(*archives_, *cache_, dir_.path());
    return *frontend_;
}

// Everything logged since open(), however often it is asked.
inline std::string FrontendTest::log() {
    closeLog();
    for (uint8_t c : readFile(dir_.file("zorbit.log")))
        if (c != '\r') logText_ += static_cast<char>(c);  // Windows writes the log with CRLF
    openLog(dir_.file("zorbit.log"));
    return logText_;
}

inline FrontendAction FrontendTest::step(uint32_t ms, int32_t x, int32_t y, bool left, bool right) {
    FrameInput in;
    in.pointerX = x;
    in.pointerY = y;
    in.leftDown = left;
    in.rightDown = right;
    return frontend_->update(ms, in);
}

inline FrontendAction FrontendTest::keys(std::vector<int32_t> pressed, bool shift) {
    FrameInput in;
    in.pressed = std::move(pressed);
    in.shift = shift;
    return frontend_->update(20, in);
}

inline FrontendAction FrontendTest::esc() {
    FrameInput in;
    in.esc = true;
    FrontendAction a = frontend_->update(20, in);
    frontend_->update(20, FrameInput{});
    return a;
}

inline FrontendAction FrontendTest::click(const std::string& name) {
    const MenuItem* it = item(name);
    EXPECT_NE(it, nullptr) << name;
    if (!it) return {};
    const int32_t x = it->x + it->width / 2, y = it->y + it->height / 2;
    step(20, x, y);
    step(20, x, y, true);
    return step(20, x, y, false);
}

inline const MenuItem* FrontendTest::item(const std::string& name) const {
    for (const MenuItem& i : frontend_->items())
        if (i.name == name) return &i;
    return nullptr;
}

inline std::vector<std::string> FrontendTest::names() const {
    std::vector<std::string> out;
    for (const MenuItem& i : frontend_->items()) out.push_back(i.name);
    return out;
}

}  // namespace zorbit::test
