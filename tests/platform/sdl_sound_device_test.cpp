#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/audio/device_sink.h"
#include "engine/platform/fluid_synth_output.h"
#include "engine/platform/sdl_sound_device.h"
#include "testkit/demo/demo_sounds.h"
#include "testkit/wav_writer.h"
#include "tests/audio/audio_fixture.h"
#include "tests/platform/scoped_env.h"

namespace zorbit {
namespace {

using test::ScopedEnv;

std::vector<std::pair<int16_t, int16_t>> framesOf(const std::vector<uint8_t>& bytes) {
    std::vector<std::pair<int16_t, int16_t>> frames;
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
        frames.emplace_back(int16_t(bytes[i] | bytes[i + 1] << 8), int16_t(bytes[i + 2] | bytes[i + 3] << 8));
    return frames;
}

std::vector<std::pair<int16_t, int16_t>> withoutSilence(std::vector<std::pair<int16_t, int16_t>> frames) {
    std::erase(frames, std::pair<int16_t, int16_t>{0, 0});
    return frames;
}

// SDL's file-writing audio driver plays like a real device and keeps all it
// was fed: the sound output's real path, end to end.
class SdlDiskAudio : public test::AudioFolder {
protected:
    void SetUp() override {
        testkit::RezWriter w;
        w.add("GAME/SOUNDZ/CHIRP.WAV", testkit::toneWav(2, 16, 22050, 9000));
        w.add("GAME/SOUNDZ/LOW.WAV", testkit::toneWav(1, 8, 11025, 3000, 7));
        w.add("GAME/SOUNDZ/LONG.WAV", testkit::toneWav(1, 16, 22050, 22050 * 4, 3));
        testkit::demo::SoundFiles music;
        testkit::demo::addDemoMusic(music);
        w.add("MUSIC/TUNE.XMI", music.at("AREA1/MIDIZ/INTRO0.XMI"));
        open(w);
    }
    SoundDeviceOpener sdl() {
        return [](uint32_t rate, uint32_t bytes, const std::function<void(const std::string&)>&) {
            return openSdlSoundDevice(rate, bytes);
        };
    }
    std::vector<std::pair<int16_t, int16_t>> captured() { return framesOf(readFile(capture_)); }

    std::string capture_ = dir_.file("capture.raw");
    ScopedEnv driver_{"SDL_AUDIODRIVER", "disk"};
    ScopedEnv file_{"SDL_DISKAUDIOFILE", capture_};
};

TEST_F(SdlDiskAudio, TheDevicePlaysWhatTheMixerMixed) {
    auto output = std::make_unique<SoundOutput>(archives_.get(), sdl(), createSystemClock(), 22050);
    ASSERT_TRUE(output->deviceActive()) << log();
    EXPECT_EQ(output->deviceName(), "SDL (disk)");
    // Two sounds at once, one resampled from 11025 Hz and panned, one
    // quieter: the mix, not a copy of one clip.
    const auto chirp = output->clip("GAME/SOUNDZ/CHIRP"), low = output->clip("GAME/SOUNDZ/LOW");
    ASSERT_TRUE(chirp && low);
    Mixer reference(22050);
    reference.play(chirp, 0.5f, false, 0.0f);
    reference.play(low, 1.0f, false, -0.5f);
    EXPECT_NE(output->mixer().play(chirp, 0.5f, false, 0.0f), 0u);
    EXPECT_NE(output->mixer().play(low, 1.0f, false, -0.5f), 0u);
    ASSERT_TRUE(test::eventually([&] { return output->mixer().voiceCount() == 0; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the lead reaches the file
    output.reset();

    std::vector<int16_t> mixed(2 * 9000 + 64);
    reference.mix(mixed.data(), 9000 + 32);
    std::vector<std::pair<int16_t, int16_t>> expected;
    for (size_t i = 0; i + 1 < mixed.size(); i += 2) expected.emplace_back(mixed[i], mixed[i + 1]);
    const auto heard = captured();
    EXPECT_GE(heard.size(), 9000u);
    EXPECT_EQ(withoutSilence(heard), withoutSilence(expected));
    const std::string text = log();
    EXPECT_NE(text.find("Ton: SDL (disk) 22050 Hz 16 Bit Stereo, Puffer 500 ms, Vorlauf 100 ms\n"), std::string::npos);
    EXPECT_NE(text.find("Ton: "), std::string::npos);
}

// The music's synthesizer joins the sound output's stream: one device for
// sounds and music, and the music is in what the device played.
TEST_F(SdlDiskAudio, MusicIsRenderedIntoTheSameStream) {
    if (!fileExists("/usr/share/sounds/sf2/TimGM6mb.sf2")) GTEST_SKIP() << "skipped: no TimGM6mb SoundFont";
    MidiOpenResult opened;
    opened.output = openFluidSynth("/usr/share/sounds/sf2/TimGM6mb.sf2", 22050);
    opened.opened = "FluidSynth mit TimGM6mb";
    auto sink = std::make_unique<DeviceSink>(
        std::make_unique<SoundOutput>(archives_.get(), sdl(), createSystemClock(), 22050),
        std::make_unique<MusicPlayer>(archives_.get(), kMidiMapper, std::move(opened), createSystemClock()));
    ASSERT_TRUE(sink->playMusic("", "MUSIC/TUNE.XMI"));
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    sink.reset();
    const auto heard = withoutSilence(captured());
    EXPECT_GT(heard.size(), 22050u / 2) << "half a second of music";
    const std::string text = log();
    EXPECT_NE(text.find("Musik: FluidSynth mit TimGM6mb\n"), std::string::npos);
    EXPECT_NE(text.find("Ton: SDL (disk), Musik: FluidSynth\n"), std::string::npos);
}

// No device, or one that fails later: the output goes on silently, paced
// by the clock, and the log says why, once.
TEST_F(SdlDiskAudio, WithoutADeviceOrAfterItFailsTheOutputRunsSilent) {
    struct Case {
        const char* driver;
        std::string file;
        const char* line;
    };
    const Case cases[] = {
        {"nosuchdriver", capture_, "Ton aus (läuft still weiter): SDL: SDL_InitSubSystem(AUDIO) fehlgeschlagen ("},
        {"disk", dir_.file("missing/folder/capture.raw"),
         "Ton aus (läuft still weiter): SDL: SDL_OpenAudioDevice fehlgeschlagen ("},
        // A full disk: the device opens, then its writes fail.
        {"disk", "/dev/full", "Ton: Ausgabe beendet, läuft still weiter: SDL: Tongerät ausgefallen\n"},
    };
    for (const Case& c : cases) {
        ScopedEnv driver("SDL_AUDIODRIVER", c.driver), file("SDL_DISKAUDIOFILE", c.file);
        auto output = std::make_unique<SoundOutput>(archives_.get(), sdl(), createSystemClock(), 22050);
        const uint32_t id = output->play("GAME/SOUNDZ/LONG", 1.0f, false, 0.0f);
        EXPECT_NE(id, 0u);
        EXPECT_TRUE(test::eventually([&] { return !output->deviceActive(); })) << c.driver << " " << c.file;
        // Silent mode keeps the sound's position moving with the clock.
        const int64_t before = output->positionMs(id);
        EXPECT_TRUE(test::eventually([&] { return output->positionMs(id) > before + 50; })) << c.file;
        output.reset();
        const std::string text = log();
        EXPECT_NE(text.find(c.line), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace zorbit
