#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/audio/recording_sink.h"
#include "engine/data/rez_archive.h"
#include "engine/frontend/frontend.h"
#include "engine/play/ambient_sounds.h"
#include "engine/play/level_run.h"
#include "engine/play/level_sounds.h"
#include "engine/play/sink_level_sounds.h"
#include "engine/base/log.h"
#include "testkit/battle_levels.h"
#include "testkit/game_levels.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

// A level heard through a recording sink, from a view of 640 x 480 at (1000, 2000).
struct Heard {
    RecordingSink sink;
    SinkLevelSounds sounds{sink};
    Heard() { sounds.setView({1000, 2000, 640, 480}); }
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (const SinkCall& c : sink.takeCalls()) out.push_back(c.line());
        return out;
    }
};

GameNotice notice(int32_t kind, const std::string& name, int32_t audience, int32_t id = 0) {
    GameNotice n;
    n.kind = kind;
    n.name = name;
    n.audience = audience;
    n.id = id;
    n.x = 1320;  // the middle of the view
    n.y = 2240;
    return n;
}

TEST(LevelSounds, OnlyTheLocalPlayersNoticesSoundAndEachPathOncePerStep) {
    Heard heard;
    SoundNotices notices;
    const int32_t local = 2;
    notices.newStep();
    for (const GameNotice& n :
         {notice(kNoticeSound, "GAME/SOUNDZ/STRIKE", -1), notice(kNoticeSound, "GAME/SOUNDZ/STRIKE.WAV", -1),
          notice(kNoticeSound, "GAME/SOUNDZ/SWITCH", 1), notice(kNoticeSound, "GAME/SOUNDZ/SWITCH", 2),
          notice(kNoticeVoice, "VOICES/ACKNOWLEDGE/GOODCOMMANDA.WAV", 0, 7),
          notice(kNoticeEffect, "GAME/SOUNDZ/EFFECT", -1)})
        notices.playSoundNotice(n, local, false, heard.sounds);
    EXPECT_EQ(heard.lines(), (std::vector<std::string>{"0 play GAME/SOUNDZ/STRIKE.WAV 1.000 0.000 0 1",
                                                       "0 play GAME/SOUNDZ/SWITCH.WAV 1.000 0.000 0 2"}));
    notices.playSoundNotice(notice(kNoticeSound, "GAME/SOUNDZ/STRIKE", -1), local, false, heard.sounds);
    EXPECT_TRUE(heard.lines().empty());
    heard.sink.setTime(20);
    notices.newStep();
    notices.playSoundNotice(notice(kNoticeSound, "GAME/SOUNDZ/STRIKE", -1), local, false, heard.sounds);
    EXPECT_EQ(heard.lines(), (std::vector<std::string>{"20 play GAME/SOUNDZ/STRIKE.WAV 1.000 0.000 0 3"}));
}

TEST(LevelSounds, PositionalGainAcrossAndBeyondTheView) {
    const SoundView view{100, 50, 640, 480};  // hw = 320, hh = 240
    struct Case {
        double dx, dy, gain, pan;
    } cases[] = {
        {0, 0, 1, -0.7},                  // the left edge
        {320, 240, 1, 0},                 // the middle
        {639, 479, 1, 0.7 * 319 / 320},   // the last pixel column and row
        {640, 100, 1 - 1.0 / 320, 0.7},   // one column beyond
        {639 + 320, 100, 0, 0.7},         // half a view beyond: silent
        {2000, 100, 0, 0.7},              // far beyond: still silent, pan held
        {-160, 100, 0.5, -0.7},           // half way out on the left
        {100, 479 + 120, 0.5, -0.7 * 220 / 320},  // half way out below
        {100, -240, 0, -0.7 * 220 / 320},
    };
    for (const Case& c : cases) {
        const SoundPlacement p = positionalGain(view.left + c.dx, view.top + c.dy, view);
        EXPECT_NEAR(p.gain, c.gain, 1e-9) << c.dx << "," << c.dy;
        EXPECT_NEAR(p.pan, c.pan, 1e-9) << c.dx << "," << c.dy;
    }
    // A view of no size and the level's farthest pixels neither divide by
    // zero nor overflow.
    for (const SoundView& v : {SoundView{0, 0, 0, 0}, SoundView{-1073741824.0, 1073741824.0, 640, 480}}) {
        for (double x : {double(INT32_MIN), 0.0, double(INT32_MAX)}) {
            const SoundPlacement p = positionalGain(x, x, v);
            EXPECT_TRUE(std::isfinite(p.gain) && std::isfinite(p.pan)) << x;
            EXPECT_GE(p.gain, 0.0);
            EXPECT_LE(std::abs(p.pan), 0.7);
        }
    }
}

TEST(LevelSounds, VoicesStopTheGruntsLastVoiceAndOwnGruntsAreAlwaysHeard) {
    Heard heard;
    EXPECT_EQ(heard.sounds.playVoice(4, "VOICES/A.WAV", 1320, 2240, false), 1u);
    // Far outside the view: not heard, but the grunt's last voice stops all the same.
    EXPECT_EQ(heard.sounds.playVoice(4, "VOICES/B.WAV", 90000, 2240, false), 0u);
    EXPECT_EQ(heard.sounds.playVoice(4, "VOICES/C.WAV", 90000, 2240, false), 0u);
    // Another grunt's voice leaves the first grunt's alone; an own grunt is heard at half gain.
    EXPECT_EQ(heard.sounds.playVoice(5, "VOICES/D.WAV", -90000, 2240, true), 2u);
    EXPECT_EQ(heard.sounds.playVoice(5, "VOICES/E.WAV", 1000, 2240, true), 3u);
    EXPECT_EQ(heard.lines(), (std::vector<std::string>{
                                 "0 play VOICES/A.WAV 1.000 0.000 0 1",
                                 "0 stop VOICES/A.WAV - - - 1",
                                 "0 play VOICES/D.WAV 0.500 -0.700 0 2",
                                 "0 stop VOICES/D.WAV - - - 2",
                                 "0 play VOICES/E.WAV 1.000 -0.700 0 3",
                             }));
    // Sounds below the audible gain are not started at all.
    heard.sounds.playPositional("GAME/SOUNDZ/FAR.WAV", 1000 + 639 + 320 - 2, 2240, 1.0);
    heard.sounds.playPositional("GAME/SOUNDZ/QUIET.WAV", 1320, 2240, 0.005);
    heard.sounds.playPositional("GAME/SOUNDZ/NEAR.WAV", 1000 + 639 + 320 - 6, 2240, 1.0);
    EXPECT_EQ(heard.lines(), (std::vector<std::string>{"0 play GAME/SOUNDZ/NEAR.WAV 0.019 0.700 0 4"}));
}

TEST(LevelSounds, MusicOfALevelByItsPathElseByItsArea) {
    struct Case {
        const char* path;
        int32_t area;
        const char* intro;
        const char* piece;
    } cases[] = {
        {"AREA2/WORLDZ/LEVEL6.WWD", 5, "AREA2/MIDIZ/INTRO1.XMI", "AREA2/MIDIZ/AMBIENT1.XMI"},
        {"AREA1/WORLDZ/TRAINING1.WWD", 1, "AREA1/MIDIZ/INTRO0.XMI", "AREA1/MIDIZ/AMBIENT0.XMI"},  // level 37
        {"AREA3/WORLDZ/LEVEL9.WWD", 3, "AREA3/MIDIZ/INTRO0.XMI", "AREA3/MIDIZ/AMBIENT0.XMI"},
        // Outside the campaign's names: the area's first level (area × 4 − 3, odd).
        {"Custom/mine.wwd", 4, "AREA4/MIDIZ/INTRO0.XMI", "AREA4/MIDIZ/AMBIENT0.XMI"},
        {"AREA0/WORLDZ/LEVEL6.WWD", 2, "AREA2/MIDIZ/INTRO0.XMI", "AREA2/MIDIZ/AMBIENT0.XMI"},
        {"AREA2/WORLDZ/LEVEL0.WWD", 2, "AREA2/MIDIZ/INTRO0.XMI", "AREA2/MIDIZ/AMBIENT0.XMI"},
        {"AREA2/WORLDZ/TRAINING0.WWD", 3, "AREA3/MIDIZ/INTRO0.XMI", "AREA3/MIDIZ/AMBIENT0.XMI"},
        {"AREA2/WORLDZ/BATTLE.WWD", 0, "", ""},
        {"AREA99999999999/WORLDZ/LEVEL99999999999.WWD", 1, "AREA2147483647/MIDIZ/INTRO0.XMI",
         "AREA2147483647/MIDIZ/AMBIENT0.XMI"},
    };
    for (const Case& c : cases) EXPECT_EQ(levelMusic(c.path, c.area), (MusicChoice{c.intro, c.piece})) << c.path;
}

TEST(LevelSounds, EachFrontendScreenHasItsMusic) {
    struct Case {
        FrontendMode mode;
        const char* piece;
    } cases[] = {
        {FrontendMode::title, "STATEZ/ATTRACT/SOUNDZ/TITLE.WAV"},
        {FrontendMode::menu, "STATEZ/MENU/SOUNDZ/MENU.WAV"},
        {FrontendMode::credits, "STATEZ/CREDITZ/MIDIZ/PLAY.XMI"},
        {FrontendMode::result, "STATEZ/BOOTY/SOUNDZ/LOOP.WAV"},
        {FrontendMode::help, ""},
        {FrontendMode::loading, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(screenMusic(c.mode), c.piece) << static_cast<int>(c.mode);
}

TEST(LevelSounds, TheSoundChoiceGeneratorAndItsRanges) {
    SoundRandom r;
    EXPECT_EQ(r.next(), 3777279546u);
    EXPECT_EQ(r.next(), 2342155435u);
    // Empty and single ranges draw nothing; the widest range stays inside its bounds.
    const uint32_t before = r.state();
    EXPECT_EQ(r.within(5, 5), 5);
    EXPECT_EQ(r.within(9, -9), 9);
    EXPECT_EQ(r.state(), before);
    for (int i = 0; i < 100; ++i) {
        const int64_t v = r.within(INT32_MIN, INT32_MAX);
        EXPECT_TRUE(v >= INT32_MIN && v <= INT32_MAX);
        EXPECT_EQ(r.within(INT32_MAX - 1, INT32_MAX) >= INT32_MAX - 1, true);
    }
}

TEST(Ambience, EmittersFromTheLevelsAnimationTexts) {
    struct Case {
        const char* text;
        const char* path;
    } cases[] = {
        {"LEVEL_AMBIENT_AREA2LOOP", ""},  // the level's music loop
        {"AMBIENT_BIRDS", "AREA3/SOUNDZ/AMBIENT/BIRDS"},
        {"LEVEL_AMBIENT_WIND", "AREA3/SOUNDZ/AMBIENT/WIND"},
        {"AMBIENT_AREA", "AREA3/SOUNDZ/AMBIENT/AREA"},
        {"LEVEL_GAME/SOUNDZ/HUM", "GAME/SOUNDZ/HUM"},
        {"LEVEL_", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ambientPath(c.text, 3), c.path) << c.text;

    WwdLevel level = testkit::gridLevel({"...."}, 3);
    WwdObject loop = testkit::objectAt("GlobalAmbientSound", 1, 0);
    loop.animation = "AMBIENT_BIRDS";
    loop.value4 = 250;
    loop.extra1 = 10, loop.extra2 = 20, loop.extra3 = 30, loop.extra4 = 40;
    loop.rect1 = {100, 200, 0, 400};
    WwdObject once = loop;
    once.animation = "LEVEL_AMBIENT_AREA3LOOP";
    WwdObject shot = loop;
    shot.rect1 = {100, 200, 300, 400};
    level.mainPlane().objects = {loop, once, testkit::objectAt("GruntStartingPoint", 0, 0), shot};
    const std::vector<AmbientEmitter> e = ambientEmitters(level, 3);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].path, "AREA3/SOUNDZ/AMBIENT/BIRDS");
    EXPECT_FLOAT_EQ(e[0].volume, 0.5f);
    EXPECT_EQ(e[0].area, (WwdRect{10, 20, 30, 40}));
    EXPECT_TRUE(e[0].looping);
    EXPECT_FALSE(e[1].looping);
    EXPECT_EQ((std::array<int32_t, 4>{e[1].onMin, e[1].onMax, e[1].offMin, e[1].offMax}),
              (std::array<int32_t, 4>{100, 200, 300, 400}));
}

TEST(Ambience, GainFadesFromTheMiddleOfTheAreaToItsEdges) {
    const WwdRect area{0, 0, 100, 200};
    struct Case {
        double v, x, y, gain;
    } cases[] = {
        {0.5, 50, 100, 0.5},                    // the middle
        {0.5, 25, 100, 0.5 * std::sqrt(0.5)},   // half way to the left edge
        {0.5, 50, 150, 0.5 * std::sqrt(0.5)},   // half way to the bottom edge
        {0.5, 0, 100, 0},                       // the edge
        {0.5, -50, 100, 0},                     // outside
        {2.0, -50, 100, 1},                     // loud enough to be heard outside, capped
        {1.5, 50, 100, 1},
        {-1.0, 50, 100, 0},                     // a negative volume is silence
    };
    for (const Case& c : cases) EXPECT_NEAR(ambientGain(c.v, area, c.x, c.y), c.gain, 1e-9) << c.x << "," << c.y;
    // An empty area is everywhere at the volume, at most 1.
    EXPECT_DOUBLE_EQ(ambientGain(0.3, WwdRect{5, 5, 5, 5}, 1e9, -1e9), 0.3);
    EXPECT_DOUBLE_EQ(ambientGain(1.7, WwdRect{9, 0, 3, 10}, 0, 0), 1.0);
    // The widest area neither overflows nor loses the middle.
    EXPECT_NEAR(ambientGain(0.5, WwdRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, -0.5, -0.5), 0.5, 1e-6);
}

AmbientEmitter oneShot(int32_t onMin, int32_t onMax, int32_t offMin, int32_t offMax) {
    AmbientEmitter e;
    e.path = "AREA1/SOUNDZ/AMBIENT/DRIP";
    e.volume = 0.2f;
    e.onMin = onMin, e.onMax = onMax, e.offMin = offMin, e.offMax = offMax;
    return e;
}

// The steps (of 20 ms, from 1) on which the emitter sounded.
std::vector<int> soundingSteps(const AmbientEmitter& e, int steps, int64_t start = 0) {
    Heard heard;
    SoundRandom random;
    Ambience ambience({e});
    ambience.reset(start, 0, 0, random, heard.sounds);
    std::vector<int> out;
    for (int i = 1; i <= steps; ++i) {
        ambience.update(start + 20 * i, 0, 0, random, heard.sounds);
        if (!heard.sink.takeCalls().empty()) out.push_back(i);
    }
    return out;
}

TEST(Ambience, OneShotsSoundWaitAndPauseByTurnsWhateverTheLevelSays) {
    // No waits at all: on the first step after the reset, then every second step.
    EXPECT_EQ(soundingSteps(oneShot(0, 0, 0, 0), 6), (std::vector<int>{1, 3, 5}));
    // A wait of 50 ms and a pause of 30 ms.
    EXPECT_EQ(soundingSteps(oneShot(50, 50, 30, 30), 12), (std::vector<int>{2, 7, 12}));
    // The level's most extreme values: negative waits never make every
    // step sound, the widest ranges never overflow, and the longest waits
    // never wrap into the past, even late in a long level.
    for (const AmbientEmitter& e : {oneShot(INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN),
                                    oneShot(INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX),
                                    oneShot(INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX)}) {
        for (int64_t start : {int64_t{0}, int64_t{INT32_MAX} - 1000}) {
            const std::vector<int> steps = soundingSteps(e, 40, start);
            for (size_t i = 1; i < steps.size(); ++i) EXPECT_GE(steps[i] - steps[i - 1], 2) << e.onMin;
        }
    }
    EXPECT_EQ(soundingSteps(oneShot(INT32_MAX, INT32_MAX, 0, 0), 100, int64_t{INT32_MAX} - 10),
              (std::vector<int>{1}));
}

TEST(Ambience, LoopsFollowTheListenerInAndOutOfTheirArea) {
    AmbientEmitter e;
    e.path = "AREA1/SOUNDZ/AMBIENT/RIVER";
    e.volume = 0.5f;
    e.area = {0, 0, 100, 100};
    e.looping = true;
    Heard heard;
    SoundRandom random;
    Ambience ambience({e});
    ambience.reset(0, 50, 50, random, heard.sounds);
    ambience.update(20, 25, 50, random, heard.sounds);
    ambience.update(40, 100, 50, random, heard.sounds);  // right edge: outside
    ambience.update(60, 120, 50, random, heard.sounds);
    heard.sink.setTime(80);
    ambience.update(80, 50, 50, random, heard.sounds);
    ambience.reset(100, 50, 50, random, heard.sounds);  // a checkpoint: the old loop stops first
    EXPECT_EQ(heard.lines(), (std::vector<std::string>{
                                 "0 play AREA1/SOUNDZ/AMBIENT/RIVER 0.500 0.000 1 1",
                                 "0 gain AREA1/SOUNDZ/AMBIENT/RIVER 0.354 - - 1",
                                 "0 stop AREA1/SOUNDZ/AMBIENT/RIVER - - - 1",
                                 "80 play AREA1/SOUNDZ/AMBIENT/RIVER 0.500 0.000 1 2",
                                 "80 stop AREA1/SOUNDZ/AMBIENT/RIVER - - - 2",
                                 "80 play AREA1/SOUNDZ/AMBIENT/RIVER 0.500 0.000 1 3",
                             }));
    EXPECT_EQ(ambience.emitters()[0].playId, 3u);
}

// A battle level heard through a recording sink.
struct BattleRun {
    test::ScratchDir dir;
    std::unique_ptr<GameArchives> archives;
    RecordingSink sink;
    SinkLevelSounds sounds{sink};
    std::unique_ptr<LevelRun> run;

    BattleRun() {
        dir.write("ZORBIT.REZ", testkit::gameArchive({{"AREA1/WORLDZ/LEVEL2.WWD", testkit::fourCornerBattle(16)}}));
        archives = GameArchives::open(dir.path());
        openLog(dir.file("zorbit.log"));
        run = std::make_unique<LevelRun>(*archives, "AREA1/WORLDZ/LEVEL2.WWD", 640, 480, sounds, LevelSettings{},
                                         LevelResources{});
    }
    ~BattleRun() { closeLog(); }

    std::vector<std::string> musicFor(int steps) {
        std::vector<std::string> out;
        for (int i = 0; i < steps; ++i) {
            sink.setTime(run->levelTime() + 20);
            run->step(20, FrameInput{});
        }
        for (const SinkCall& c : sink.takeCalls())
            if (c.kind == "music") out.push_back(c.line());
        return out;
    }
};

TEST(LevelSounds, CurseMusicPlaysWhileACurseRunsAndEndsWithIt) {
    BattleRun b;
    ASSERT_TRUE(b.run->isBattle());
    // The level's music is asked for at its start.
    EXPECT_EQ(b.musicFor(1),
              (std::vector<std::string>{"0 music AREA1/MIDIZ/INTRO1.XMI>AREA1/MIDIZ/AMBIENT1.XMI - - - -"}));
    Game::Impl& s = b.run->game().state();
    // Curse timers hold the game time at which the curse ends.
    s.battlePlayers[b.run->game().localPlayer()].curseUntil[2] = s.time + 100;
    EXPECT_EQ(b.musicFor(1), (std::vector<std::string>{"40 music GAME/MIDIZ/CURSE.XMI - - - -"}));
    EXPECT_EQ(b.musicFor(3), (std::vector<std::string>{}));
    EXPECT_EQ(b.musicFor(2),
              (std::vector<std::string>{"120 music AREA1/MIDIZ/INTRO1.XMI>AREA1/MIDIZ/AMBIENT1.XMI - - - -"}));
    EXPECT_EQ(b.musicFor(10), (std::vector<std::string>{}));
    // Another player's curse is not the player's music.
    s.battlePlayers[(b.run->game().localPlayer() + 1) & 3].curseUntil[0] = s.time + 1000;
    EXPECT_EQ(b.musicFor(5), (std::vector<std::string>{}));
}

}  // namespace
}  // namespace zorbit
