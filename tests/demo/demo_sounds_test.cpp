/*
 * Checks the demo archive's sounds and music. Every WAV must decode to a mono clip and every XMI
 * must convert to MIDI with the expected loop markers. Each sound that the voice tables, tile
 * rules, level lists and frontend paths ask for must be present, unless demoMissingSounds lists
 * it, in which case it must be absent. levelMusicOf builds a level's intro and piece names from
 * its path. Later tests count voice notices during Game orders, run a MidiSequencer from an intro
 * into a looping piece, and read ambient sources and windmill frame events from the ambience
 * level.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/audio/midi.h"
#include "engine/audio/midi_sequencer.h"
#include "engine/audio/wav.h"
#include "engine/audio/xmi.h"
#include "engine/base/text.h"
#include "engine/data/rez_archive.h"
#include "engine/formats/ani.h"
#include "engine/game/game.h"
#include "engine/frontend/frontend_paths.h"
#include "engine/game/voice_tables.h"
#include "engine/level/tile_rules.h"
#include "engine/level/wwd.h"
#include "testkit/demo/demo_folder.h"
#include "testkit/demo/demo_menus.h"
#include "testkit/demo/demo_play.h"
#include "testkit/demo/demo_sounds.h"
#include "tests/demo/demo_archives.h"

namespace zorbit {
namespace {

class DemoSoundsTest : public test::DemoArchivesTest {
protected:
    // Linear search through the list of sounds left out on purpose.
    static bool missingOnPurpose(const std::string& path) {
        const auto& m = testkit::demo::demoMissingSounds();
        return std::find(m.begin(), m.end(), path) != m.end();
    }
    // A requested file is there, or is one the demo leaves out on purpose.
    static void expectRequested(const std::string& path) {
        // A listed file must really be absent, so the list cannot keep names of files that came
        // back.
        if (missingOnPurpose(path)) {
            EXPECT_EQ(archives->find(path), nullptr) << path << " should be missing";
        } else {
            EXPECT_NE(archives->find(path), nullptr) << path;
        }
    }
    // The intro and piece of a level as the music choice forms them from
    // the level's path: AREAn, the level number's parity, training levels
    // counted from 37.
    static std::pair<std::string, std::string> levelMusicOf(const std::string& path) {
        const size_t area = path.find("AREA"), level = path.find("/LEVEL"), training = path.find("/TRAINING");
        // Paths without "AREA", or without "/LEVEL" and "/TRAINING", give an empty pair; the
        // caller treats that as a battle map.
        if (area == std::string::npos || (level == std::string::npos && training == std::string::npos)) return {};
        // stoi reads the digits after "AREA" and stops at the slash: "AREA1/WORLDZ/LEVEL5.WWD"
        // gives 1.
        const int a = std::stoi(path.substr(area + 4));
        // "/LEVEL" is 6 characters, so LEVEL5.WWD gives 5. "/TRAINING" is 9, so TRAINING3 gives 3
        // + 36 = 39.
        const int n = level != std::string::npos ? std::stoi(path.substr(level + 6))
                                                 : std::stoi(path.substr(training + 9)) + 36;
        const std::string base = "AREA" + std::to_string(a) + "/MIDIZ/";
        // Odd numbers pick "0" and even ones "1": LEVEL5 in area 1 gives AREA1/MIDIZ/INTRO0.XMI
        // and AREA1/MIDIZ/AMBIENT0.XMI.
        const std::string p = n % 2 ? "0" : "1";
        return {base + "INTRO" + p + ".XMI", base + "AMBIENT" + p + ".XMI"};
    }
};

TEST_F(DemoSoundsTest, EverySoundDecodesAndEveryPieceConverts) {
    size_t sounds = 0, pieces = 0, bytes = 0;
    // Distinct (bits per sample, sample rate) pairs seen across all WAVs.
    std::set<std::pair<uint16_t, uint32_t>> codings;
    for (const RezEntry* e : archives->allEntries()) {
        SCOPED_TRACE(e->path);
        if (endsWith(e->path, ".WAV")) {
            // Each WAV must turn into a mono clip of more than 100 samples.
            const WavData wav = parseWav(archives->view(*e));
            const auto clip = makeSoundClip(wav);
            ASSERT_NE(clip, nullptr);
            EXPECT_EQ(clip->channels, 1);
            EXPECT_GT(clip->samples.size(), 100u);
            codings.insert({wav.bitsPerSample, wav.sampleRate});
            ++sounds;
            bytes += e->size;
        } else if (endsWith(e->path, ".XMI")) {
            XmiStats stats;
            const std::vector<uint8_t> mid = convertXmi(archives->view(*e), 0, stats);
            // The converted bytes are parsed back as MIDI, so the conversion must give a readable
            // song longer than one second.
            const MidiSong song = parseMidi(ByteView(mid.data(), static_cast<uint32_t>(mid.size())));
            EXPECT_GE(stats.notes, 4u);
            EXPECT_GT(song.duration, 1.0);
            // Intros lead into their piece; everything else repeats by itself.
            const bool intro = e->path.find("/INTRO") != std::string::npos;
            // Intros have no loop markers; every other piece has exactly one start and one end.
            EXPECT_EQ(stats.loopStarts, intro ? 0u : 1u);
            EXPECT_EQ(stats.loopEnds, intro ? 0u : 1u);
            ++pieces;
            bytes += e->size;
        }
    }
    // More than 200 WAVs and exactly eight XMI pieces.
    EXPECT_GT(sounds, 200u);
    EXPECT_EQ(pieces, 8u);
    // Both codings at both of the demo's rates are heard somewhere.
    for (auto coding : {std::pair<uint16_t, uint32_t>{8, 11025}, {16, 11025}, {8, 22050}, {16, 22050}})
        EXPECT_TRUE(codings.count(coding)) << coding.first << " bit " << coding.second << " Hz";
    // Sums only the WAV and XMI entries; the limit is 600 * 1024 = 614400 bytes.
    EXPECT_LT(bytes, 600u * 1024) << "the demo's sounds and music stay small";
}

TEST_F(DemoSoundsTest, EveryVoiceLevelAndTileSoundIsThereExceptTheMissingOnes) {
    for (VoiceGroup group : allVoiceGroups()) {
        const VoiceTable& table = voiceTable(group);
        int present = 0;
        for (const std::string& suffix : table.suffixes) {
            expectRequested(table.prefix + suffix + ".WAV");
            // expectRequested allows for missing lines; this count makes sure a group is not
            // missing all of them.
            present += archives->find(table.prefix + suffix + ".WAV") != nullptr;
        }
        EXPECT_GT(present, 0) << table.prefix << ": every group speaks";
    }
    const TileRules rules(1);
    // Tile numbers run from 1 to kTileCount inclusive; tiles whose change has no sound are
    // skipped.
    for (int32_t tile = 1; tile <= kTileCount; ++tile) {
        TileChangeTexts texts;
        rules.change(tile, &texts);
        if (!texts.sound.empty()) expectRequested(texts.sound + ".WAV");
    }
    for (const std::string& name : testkit::demo::demoLevelSoundNames()) expectRequested(name + ".WAV");
    for (const char* path : {paths::selectSound, paths::activateSound, paths::perfectSound, paths::fanfareSound,
                             paths::titleMusic, paths::menuMusic, paths::creditsMusic, paths::resultMusic,
                             "GAME/MIDIZ/CURSE.XMI"})
        expectRequested(path);
    // Every file left out is one the demo asks for, so its absence shows somewhere.
    for (const std::string& path : testkit::demo::demoMissingSounds()) EXPECT_EQ(archives->find(path), nullptr) << path;
}

TEST_F(DemoSoundsTest, EveryLevelHasItsMusic) {
    // Gathers every level the demo names: the level list, the menu levels, the play levels and the
    // ambience level.
    std::vector<std::string> levels = testkit::demo::demoLevelPaths();
    for (const std::string& p : testkit::demo::demoMenuLevelPaths()) levels.push_back(p);
    for (const testkit::demo::PlayLevel& p : testkit::demo::demoPlayLevels()) levels.push_back(p.path);
    levels.push_back(testkit::demo::kDemoAmbienceLevel);
    int withMusic = 0;
    for (const std::string& level : levels) {
        const auto [intro, piece] = levelMusicOf(level);
        // levelMusicOf gives an empty pair for paths it cannot read.
        if (piece.empty()) continue;  // battle maps
        SCOPED_TRACE(level);
        // The intro may be one of the sounds left out on purpose, but the piece must be there.
        expectRequested(intro);
        EXPECT_NE(archives->find(piece), nullptr) << piece;
        ++withMusic;
    }
    // Eleven of the gathered levels have music; changing the lists changes this count.
    EXPECT_EQ(withMusic, 11);
}

// Orders in a demo level are acknowledged in the grunts' voices, which the
// demo has, except for the one line it leaves out: that one is counted as
// missing and never reaches the level run.
TEST_F(DemoSoundsTest, OrdersAreAnsweredAndTheMissingLineIsCounted) {
    const ByteView bytes = archives->read("AREA1/WORLDZ/LEVEL1.WWD");
    Game game;
    game.setUpLevel(*archives, loadWwd(bytes.data(), bytes.size()), 1, 3000);
    int voices = 0;
    // 40 orders sending grunt 1 back and forth between the centres of columns 5 and 7 (x 176 and
    // 240) on row 6 (y 208).
    for (int order = 0; order < 40; ++order) {
        ASSERT_TRUE(game.select(1, false));
        ASSERT_TRUE(game.move(order % 2 ? 5 * 32 + 16 : 7 * 32 + 16, 6 * 32 + 16));
        game.advance(200);
        for (const GameNotice& n : game.state().notices) {
            if (n.kind != kNoticeVoice && n.kind != kNoticeSound) continue;
            // Any voice or sound that reaches a notice must exist, so a missing line never appears
            // here.
            EXPECT_NE(archives->find(n.name + ".WAV"), nullptr) << n.name;
            voices += n.kind == kNoticeVoice;
        }
        // Clearing after each step means every notice is looked at once.
        game.state().notices.clear();
    }
    // More than 60 voices over 40 orders.
    EXPECT_GT(voices, 60);  // the selection and the order both speak
    // A missing line is counted in missingSounds instead of reaching the notices.
    EXPECT_GT(game.state().missingSounds, 0) << "VOICES/ACKNOWLEDGE/GOODCOMMANDJ is drawn now and then";
}

// Area 1's odd levels: two seconds of intro, then eight seconds of a piece
// that its own loop repeats for as long as the level runs.
TEST_F(DemoSoundsTest, AreaMusicLeadsFromItsIntroIntoAPieceThatRepeats) {
    auto song = [](const std::string& path) {
        XmiStats stats;
        // The song is shared because the sequencer keeps the intro and the queued piece beyond
        // this call.
        const std::vector<uint8_t> mid = convertXmi(archives->view(*archives->find(path)), 0, stats);
        return std::make_shared<const MidiSong>(parseMidi(ByteView(mid.data(), static_cast<uint32_t>(mid.size()))));
    };
    const auto intro = song("AREA1/MIDIZ/INTRO0.XMI"), piece = song("AREA1/MIDIZ/AMBIENT0.XMI");
    EXPECT_DOUBLE_EQ(intro->duration, 2.0);
    EXPECT_DOUBLE_EQ(piece->duration, 8.0);
    int notes = 0;
    // Counts note-ons: status nibble 0x90 and a velocity (bits 16 to 22) above 0, since a note-on
    // with velocity 0 ends a note.
    const MidiSend out = [&](uint32_t m) { notes += (m & 0xF0) == 0x90 && ((m >> 16) & 0x7F) > 0; };
    MidiSequencer sequencer;
    // The intro plays once (false); the piece is queued to follow it and repeat (true).
    sequencer.play(intro, false, out);
    sequencer.queue(piece, true);
    // 1330 * 0.02 s = 26.6 s: 2 s of intro, then 24.6 s of the 8 s piece, which is three full
    // passes plus 0.6 s.
    for (int step = 0; step < 1330; ++step) sequencer.advance(0.02, out);  // 26.6 s
    // 5 notes of the intro, three whole passes of 19, and the piece's first 0.6 s (3 notes).
    EXPECT_EQ(notes, 5 + 3 * 19 + 3);
    // After the intro ends, the sequencer's song is the queued piece.
    EXPECT_EQ(sequencer.song(), piece.get());
    EXPECT_EQ(sequencer.loopDepth(), 1u) << "the piece repeats inside its own loop";
}

TEST_F(DemoSoundsTest, AmbienceLevelPlacesItsSourcesAndWindmill) {
    const std::string path = testkit::demo::kDemoAmbienceLevel;
    // The level number "9" must resolve to the ambience level's path.
    EXPECT_EQ(locateLevel(*archives, "9"), path);
    const ByteView bytes = archives->read(path);
    const WwdLevel level = loadWwd(bytes.data(), bytes.size());
    EXPECT_EQ(areaOfLevel(level), 1);
    std::vector<std::string> sources;
    int looping = 0, placed = 0, starts = 0, pieces = 0, exits = 0;
    for (const WwdObject& o : level.mainPlane().objects) {
        starts += o.logic == "GruntStartingPoint";
        exits += o.logic == "ExitTrigger";
        pieces += o.imageSet == "GAME_INGAMEICONZ_WARPSTONEZ";
        if (o.logic != "GlobalAmbientSound") continue;
        std::string name = o.animation;
        // An optional "LEVEL_" prefix is dropped, then "AMBIENT_" is required:
        // "LEVEL_AMBIENT_WIND" becomes "WIND".
        if (name.rfind("LEVEL_", 0) == 0) name = name.substr(6);
        ASSERT_EQ(name.rfind("AMBIENT_", 0), 0u) << o.animation;
        name = name.substr(8);
        if (name.rfind("AREA", 0) == 0 && endsWith(name, "LOOP")) continue;  // names no source
        sources.push_back(name);
        expectRequested("AREA1/SOUNDZ/AMBIENT/" + name + ".WAV");
        // Counted when rect1.right is 0; exactly two sources must meet this.
        looping += o.rect1.right == 0;
        // Counted when extra1 < extra3 and extra2 < extra4; exactly two sources must meet this.
        placed += o.extra1 < o.extra3 && o.extra2 < o.extra4;
        EXPECT_GT(o.value4, 0) << name;
    }
    // The sources must appear in this order in the object list.
    EXPECT_EQ(sources, (std::vector<std::string>{"WIND", "RIVER", "FROGS", "BIRDS", "OWL"}));
    EXPECT_EQ(looping, 2);
    EXPECT_EQ(placed, 2);
    EXPECT_GE(starts, 1);
    EXPECT_EQ(pieces, 1);
    EXPECT_EQ(exits, 1);

    // The windmill's frames name sounds of the area's folder, one of them missing.
    const AniFile mill = decodeAni(archives->view(*archives->find("AREA1/ANIZ/WINDMILL.ANI")));
    std::set<std::string> named;
    for (const AniFrame& f : mill.frames) {
        std::string token;
        // The appended blank ends the last token, so a final word is handled like the others.
        for (char c : f.event + " ") {
            if (c != ' ') {
                token += c;
                continue;
            }
            if (token.rfind("LEVEL_", 0) == 0) {
                std::string rest = token.substr(6);
                // Underscores become folders: "LEVEL_WINDMILL_CREAK" becomes
                // "AREA1/SOUNDZ/WINDMILL/CREAK.WAV".
                std::replace(rest.begin(), rest.end(), '_', '/');
                named.insert("AREA1/SOUNDZ/" + rest + ".WAV");
            }
            token.clear();
        }
    }
    EXPECT_EQ(named, (std::set<std::string>{"AREA1/SOUNDZ/WINDMILL/CREAK.WAV", "AREA1/SOUNDZ/WINDMILL/SQUEAK.WAV"}));
    // One of the two is a sound left out on purpose, and expectRequested checks that it is absent.
    for (const std::string& p : named) expectRequested(p);
    EXPECT_NE(archives->find("AREA1/IMAGEZ/WINDMILL/FRAME004.PID"), nullptr);
}

}  // namespace
}  // namespace zorbit
