/*
 * Tests DeviceSink, which joins a SoundOutput for effects and voices with a MusicPlayer. It also
 * tests the MusicPlayer alone. With no sound device the sink still hands out play ids and keeps
 * track of the current music request. Requests for .XMI files go to the MIDI player, and other
 * music plays as a sound. One test gives the player a recording MIDI output and moves the manual
 * clock by hand. This shows the player thread sends notes when the clock says so, not by wall
 * time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "engine/audio/device_sink.h"
#include "testkit/wav_writer.h"
#include "testkit/xmi_writer.h"
#include "tests/audio/audio_fixture.h"

namespace zorbit {
namespace {

// The player thread calls send while the test reads sent(), so both sides take the shared mutex.
class RecordingMidi : public MidiOutput {
public:
    explicit RecordingMidi(std::shared_ptr<std::vector<uint32_t>> sent, std::shared_ptr<std::mutex> lock)
        : sent_(std::move(sent)), lock_(std::move(lock)) {}
    void send(uint32_t m) override {
        std::lock_guard<std::mutex> g(*lock_);
        sent_->push_back(m);
    }
    void reset() override {}

private:
    std::shared_ptr<std::vector<uint32_t>> sent_;
    std::shared_ptr<std::mutex> lock_;
};

class SinkTest : public test::AudioFolder {
protected:
    void SetUp() override {
        testkit::RezWriter w;
        w.add("GAME/SOUNDZ/HIT.WAV", testkit::toneWav(1, 16, 22050, 2000));
        w.add("VOICES/GRUNT/YES.WAV", testkit::toneWav(1, 8, 11025, 2000));
        w.add("MUSIC/LOOP.WAV", testkit::toneWav(2, 16, 22050, 4000));
        w.add("MUSIC/TUNE.XMI", testkit::writeXmi({testkit::XmiEvents().wait(12).note(0, 60, 100, 60).end().bytes()}));
        w.add("MUSIC/BROKEN.XMI", std::vector<uint8_t>{1, 2, 3});
        open(w);
    }
    std::unique_ptr<MusicPlayer> music(bool withDevice) {
        // Without a device, the failed open with error 2 and 0 devices shows up in the "Musik aus"
        // log line.
        MidiOpenResult opened{nullptr, 2, 0};
        if (withDevice) opened.output = std::make_unique<RecordingMidi>(sent_, sentLock_);
        return std::make_unique<MusicPlayer>(archives_.get(), kMidiMapper, std::move(opened), clock());
    }
    std::unique_ptr<DeviceSink> sink() {
        // The device factory always throws, so SoundOutput runs without output, as the "ohne
        // Ausgabe (still)" log line confirms.
        auto noDevice = [](uint32_t, uint32_t, const std::function<void(const std::string&)>&)
            -> std::unique_ptr<SoundDevice> { throw std::runtime_error("DirectSound: kein Gerät"); };
        return std::make_unique<DeviceSink>(std::make_unique<SoundOutput>(archives_.get(), noDevice, clock()),
                                            music(false));
    }
    std::vector<uint32_t> sent() {
        std::lock_guard<std::mutex> g(*sentLock_);
        return *sent_;
    }
    std::shared_ptr<std::vector<uint32_t>> sent_ = std::make_shared<std::vector<uint32_t>>();
    std::shared_ptr<std::mutex> sentLock_ = std::make_shared<std::mutex>();
};

// Of these cases, only "VOICES/A" and "vOICES/AB" count as voices. Lower-case "voices/", the bare
// folder and an "XVOICES/" prefix do not.
TEST_F(SinkTest, VoicePathsAreRecognisedByTheirFolder) {
    const std::pair<const char*, bool> cases[] = {{"VOICES/A", true},  {"voices/a", false}, {"vOICES/AB", true},
                                                  {"VOICES/", false},  {"XVOICES/AB", false}, {"GAME/SOUNDZ/A", false}};
    for (const auto& [path, voice] : cases) EXPECT_EQ(isVoicePath(path), voice) << path;
}

TEST_F(SinkTest, MusicRequests) {
    auto s = sink();
    // Even with silent output an existing sound gets a nonzero id, and a missing file gets 0.
    const uint32_t hit = s->play("GAME/SOUNDZ/HIT", 1, -0.5f, false);
    EXPECT_NE(hit, 0u);
    EXPECT_NE(s->play("VOICES/GRUNT/YES", 1, 0, false), 0u);
    EXPECT_EQ(s->play("GAME/SOUNDZ/NONE", 1, 0, false), 0u);
    EXPECT_TRUE(s->playMusic("", "MUSIC/LOOP.WAV"));
    const uint32_t wavMusic = s->musicPlayId();
    EXPECT_NE(wavMusic, 0u);
    EXPECT_TRUE(s->playMusic("", "MUSIC/LOOP.WAV"));  // the same request restarts nothing
    EXPECT_EQ(s->musicPlayId(), wavMusic);
    // Any case of ".XMI" goes to the music player, which looks the lower
    // case form up with ".XMI" appended.
    EXPECT_FALSE(s->playMusic("", "MUSIC/TUNE.xmi"));
    EXPECT_EQ(s->musicPlayId(), 0u);
    // The failed XMI request also stopped the WAV music, so its id no longer has a position.
    EXPECT_EQ(s->positionMs(wavMusic), -1);
    EXPECT_TRUE(s->playMusic("", "MUSIC/TUNE.XMI"));
    EXPECT_TRUE(s->music().withSequencer([](const MidiSequencer& q) { return q.playing(); }));
    // A broken XMI and an empty request both fail, and the tune that was playing is stopped.
    EXPECT_FALSE(s->playMusic("", "MUSIC/BROKEN.XMI"));
    EXPECT_FALSE(s->playMusic("", ""));
    EXPECT_FALSE(s->music().withSequencer([](const MidiSequencer& q) { return q.playing(); }));
    EXPECT_TRUE(s->playMusic("", "MUSIC/LOOP.WAV"));
    // stopAll forgets the current request as well as stopping the music.
    s->stopAll();
    EXPECT_EQ(s->musicPlayId(), 0u);
    EXPECT_TRUE(s->playMusic("", "MUSIC/LOOP.WAV"));  // forgotten, so it starts again
    EXPECT_NE(s->musicPlayId(), 0u);
    // The sink is destroyed before the log is read, so its closing messages are already in the
    // file.
    s.reset();
    const std::string text = log();
    EXPECT_NE(text.find("Ton: ohne Ausgabe (still), Musik: ohne MIDI-Gerät (still)\n"), std::string::npos);
    EXPECT_NE(text.find("Musik aus (läuft still weiter): midiOutOpen fehlgeschlagen (Fehler 2, 0 Geräte)\n"),
              std::string::npos);
    EXPECT_NE(text.find("Musik: MUSIC/TUNE.xmi.XMI: Datei fehlt in den Spieldaten: MUSIC/TUNE.xmi.XMI\n"),
              std::string::npos);
    EXPECT_NE(text.find("Musik MUSIC/TUNE.xmi nicht spielbar\n"), std::string::npos);
    EXPECT_NE(text.find("Musik: MUSIC/BROKEN.XMI: XMI: kein FORM XMID gefunden\n"), std::string::npos);
    EXPECT_NE(text.find("Musik MUSIC/BROKEN.XMI nicht spielbar\n"), std::string::npos);
}

TEST_F(SinkTest, MusicPlayerSendsFromItsThreadAtTheClocksPace) {
    auto player = music(true);
    EXPECT_FALSE(player->playIntroThen("MUSIC/NONE", "MUSIC/NOTHING"));
    // The intro is missing but the piece exists, so the call succeeds; with neither, the call
    // before it fails.
    EXPECT_TRUE(player->playIntroThen("MUSIC/NONE", "MUSIC/TUNE"));  // only the piece: it loops from the start
    EXPECT_TRUE(player->withSequencer([](const MidiSequencer& q) { return q.playing(); }));
    // A note-on on channel 0 for note 60 at velocity 100, packed as in a short MIDI message.
    const uint32_t noteOn = 0x90 | 60 << 8 | 100 << 16;
    // The clock stays at 100.0 during this wall-clock sleep, so no note may be sent yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const auto early = sent();
    EXPECT_EQ(std::count(early.begin(), early.end(), noteOn), 0);
    *now_ = 100.2;  // past the note at 0.1 s
    EXPECT_TRUE(test::eventually([&] {
        auto s = sent();
        return std::count(s.begin(), s.end(), noteOn) == 1;
    }));
    player->setVolume(0.5f);
    auto s = sent();
    // Volume 0.5 becomes controller 7 at value 50. The last message is for channel 15, since every
    // channel receives it.
    EXPECT_EQ(s.back(), 0xBFu | 7 << 8 | 50 << 16);
    player.reset();
    s = sent();
    // Destroying the player ends with controller 123, All Notes Off, on channel 15.
    EXPECT_EQ(s.back(), 0xBFu | 123 << 8);
    const std::string text = log();
    EXPECT_NE(text.find("Musik: MIDI-Mapper geöffnet\n"), std::string::npos);
    EXPECT_NE(text.find("Musik: MUSIC/TUNE.XMI gewandelt, 1 Noten, 0.6 s\n"), std::string::npos);
}

}  // namespace
}  // namespace zorbit
