/*
 * Checks SoundOutput, which loads WAV clips from the archive fixture and caches them. It mixes
 * them into a SoundDevice, or silently against the fixture clock when no device is usable.
 * FakeDevice and openers that throw, return null or return a device without cursors take the
 * device's place. Each test then reads the log, the device counters and positionMs.
 * test::eventually polls for work the output does on its own, so every value the fake shares with
 * it is an atomic.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "engine/audio/sound_output.h"
#include "testkit/wav_writer.h"
#include "tests/audio/audio_fixture.h"

namespace zorbit {
namespace {

// A ring buffer the test steers: its cursors, a failure on demand, and a
// record of every lock.
class FakeDevice : public SoundDevice {
public:
    // The play cursor starts at 0 and the write cursor 1764 bytes ahead of it.
    std::atomic<uint32_t> play{0}, writeCursor{1764};
    std::atomic<bool> fail{false};
    std::atomic<uint32_t> locks{0}, lastOffset{0}, lastBytes{0};

    bool cursors(uint32_t& p, uint32_t& w) override {
        // Throws only once the test sets fail; the output must then fall silent and log this text.
        if (fail) throw std::runtime_error("DirectSound: GetCurrentPosition fehlgeschlagen (HRESULT 0x88780096)");
        p = play;
        w = writeCursor;
        return true;
    }
    uint32_t write(uint32_t offset, uint32_t bytes, const std::function<void(int16_t*, uint32_t)>& fill) override {
        // bytes counts 16-bit stereo bytes, so the region holds bytes / 2 samples and bytes / 4
        // frames; the mixed audio is discarded and only the offset, size and lock count are kept.
        std::vector<int16_t> region(bytes / 2);
        fill(region.data(), bytes / 4);
        lastOffset = offset;
        lastBytes = bytes;
        ++locks;
        // Reports the whole region as written.
        return bytes;
    }
    void stop() override {}
};

class SoundOutputTest : public test::AudioFolder {
protected:
    void SetUp() override {
        // STRIKE's 44100 frames are checked by the cache test. BROKEN has 3 channels, which the
        // WAV reader rejects. LOWER.wav.WAV is found only once ".WAV" is appended to "LOWER.wav".
        testkit::RezWriter w;
        w.add("GAME/SOUNDZ/STRIKE.WAV", testkit::toneWav(1, 16, 22050, 44100));
        w.add("GAME/SOUNDZ/BROKEN.WAV", testkit::writeWav(3, 16, 22050, {0, 0}));
        w.add("GAME/SOUNDZ/LOWER.wav.WAV", testkit::toneWav(2, 8, 11025, 100));
        open(w);
    }
    // An opener that always throws, so SoundOutput starts without a device.
    SoundDeviceOpener failing() {
        return [](uint32_t, uint32_t, const std::function<void(const std::string&)>&) -> std::unique_ptr<SoundDevice> {
            throw std::runtime_error("DirectSound: DirectSoundCreate8 fehlgeschlagen (HRESULT 0x80070057)");
        };
    }
};

TEST_F(SoundOutputTest, CacheSharesNormalisedPathsAndLogsFailuresOnce) {
    SoundOutput out(archives_.get(), failing(), clock());
    auto a = out.clip("GAME/SOUNDZ/STRIKE");
    ASSERT_NE(a, nullptr);
    // With or without the .WAV suffix the path leads to the same cache entry, so the same pointer
    // comes back.
    EXPECT_EQ(out.clip("GAME/SOUNDZ/STRIKE.WAV"), a);
    EXPECT_EQ(a->frames(), 44100u);
    EXPECT_NE(out.clip("GAME/SOUNDZ/LOWER.wav"), nullptr);  // ".wav" gets ".WAV" appended
    // A missing clip yields id 0; the second attempt must not log again, which find and rfind
    // meeting at one position confirms below.
    EXPECT_EQ(out.play("GAME/SOUNDZ/NOPE", 1, false, 0), 0u);
    EXPECT_EQ(out.play("GAME/SOUNDZ/NOPE", 1, false, 0), 0u);
    // Failed decodes are remembered too, so the BROKEN message appears exactly once.
    EXPECT_EQ(out.clip("GAME/SOUNDZ/BROKEN"), nullptr);
    EXPECT_EQ(out.clip("GAME/SOUNDZ/BROKEN"), nullptr);
    const std::string text = log();
    EXPECT_NE(text.find("Ton aus (läuft still weiter): DirectSound: DirectSoundCreate8 fehlgeschlagen (HRESULT "
                        "0x80070057)\n"),
              std::string::npos);
    const std::string missing = "Ton: GAME/SOUNDZ/NOPE.WAV: nicht im Archiv\n";
    EXPECT_EQ(text.find(missing), text.rfind(missing));
    EXPECT_NE(text.find(missing), std::string::npos);
    const std::string broken = "Ton: GAME/SOUNDZ/BROKEN.WAV: WAV: 3 Kanäle nicht unterstützt\n";
    EXPECT_NE(text.find(broken), std::string::npos);
    EXPECT_EQ(text.find(broken), text.rfind(broken));
}

TEST_F(SoundOutputTest, SilentModeFollowsTheClockAtMostOneSecondPerTurn) {
    auto out = std::make_unique<SoundOutput>(archives_.get(), failing(), clock());
    EXPECT_FALSE(out->deviceActive());
    const uint32_t id = out->play("GAME/SOUNDZ/STRIKE", 1, true, 0);
    ASSERT_NE(id, 0u);
    *now_ = 100.5;
    EXPECT_TRUE(test::eventually([&] { return out->positionMs(id) == 500; })) << out->positionMs(id);
    // A stall of three seconds mixes one and skips the rest.
    *now_ = 103.5;
    // From 100.5 to 103.5 is three seconds, but only one is mixed, so the position moves from 500
    // to 1500 ms.
    EXPECT_TRUE(test::eventually([&] { return out->positionMs(id) == 1500; })) << out->positionMs(id);
    out.reset();
    // In silent mode nothing reaches a device, so the summary logged by the time the output is
    // destroyed reports 0.0 s and no dropouts.
    EXPECT_NE(log().find("Ton: 0.0 s ausgegeben, 0 Aussetzer\n"), std::string::npos);
}

TEST_F(SoundOutputTest, ADeviceThatFailsAtTheStartLeavesTheOutputSilent) {
    class LostBuffer : public FakeDevice {
        bool cursors(uint32_t&, uint32_t&) override { return false; }
    };
    using Warn = std::function<void(const std::string&)>;
    struct Case {
        SoundDeviceOpener open;
        const char* line;
    } cases[] = {
        {failing(),
         "Ton aus (läuft still weiter): DirectSound: DirectSoundCreate8 fehlgeschlagen (HRESULT 0x80070057)"},
        {[](uint32_t, uint32_t, const Warn&) { return std::unique_ptr<SoundDevice>(); },
         "Ton aus (läuft still weiter): DirectSound: kein Gerät"},
        {[](uint32_t, uint32_t, const Warn&) { return std::unique_ptr<SoundDevice>(std::make_unique<LostBuffer>()); },
         "Ton aus (läuft still weiter): DirectSound: Puffer verloren"},
    };
    for (const Case& c : cases) {
        // In all three cases the output must start silent, still accept plays and log one reason.
        auto out = std::make_unique<SoundOutput>(archives_.get(), c.open, clock());
        EXPECT_FALSE(out->deviceActive()) << c.line;
        EXPECT_NE(out->play("GAME/SOUNDZ/STRIKE", 1, false, 0), 0u);  // the mixer runs on, unheard
        out.reset();
        EXPECT_NE(log().find(std::string(c.line) + "\n"), std::string::npos) << c.line;
    }
}

TEST_F(SoundOutputTest, DeviceIsFedAheadOfItsCursorAndFallsSilentOnFailure) {
    FakeDevice* device = nullptr;
    auto opener = [&](uint32_t rate, uint32_t bytes, const std::function<void(const std::string&)>&) {
        EXPECT_EQ(rate, 22050u);
        EXPECT_EQ(bytes, 44100u);  // 500 ms of 16-bit stereo
        auto d = std::make_unique<FakeDevice>();
        device = d.get();
        return std::unique_ptr<SoundDevice>(std::move(d));
    };
    auto out = std::make_unique<SoundOutput>(archives_.get(), opener, clock());
    ASSERT_TRUE(out->deviceActive());
    // 100 ms of lead at 22050 Hz and 4 bytes per frame is 8820 bytes.
    EXPECT_EQ(out->leadBytes(), 8820u);
    // First turn: from the write cursor up to 100 ms ahead of the play cursor.
    ASSERT_TRUE(test::eventually([&] { return device->locks.load() >= 1; }));
    EXPECT_EQ(device->lastOffset.load(), 1764u);
    // 8820 − 1764 = 7056 bytes, which at 4 bytes per frame is 1764 frames.
    EXPECT_EQ(device->lastBytes.load(), 8820u - 1764u);
    EXPECT_EQ(out->framesWritten(), (8820u - 1764u) / 4);
    // The play cursor runs past everything written: one dropout, and the
    // data starts again at the write cursor.
    device->play = 20000;
    device->writeCursor = 21764;
    ASSERT_TRUE(test::eventually([&] { return out->dropouts() == 1; }));
    ASSERT_TRUE(test::eventually([&] { return device->lastOffset.load() == 21764u; }));
    const uint32_t id = out->play("GAME/SOUNDZ/STRIKE", 1, true, 0);
    EXPECT_EQ(out->positionMs(id), 0);  // the lead is not yet heard
    // The next cursors call throws; the output goes on running, falls silent and logs the reason.
    device->fail = true;
    ASSERT_TRUE(test::eventually([&] { return !out->deviceActive(); }));
    out.reset();
    const std::string text = log();
    // The start line records the rate, the sample format, the 500 ms buffer and the 100 ms lead.
    EXPECT_NE(text.find("Ton: DirectSound 22050 Hz 16 Bit Stereo, Puffer 500 ms, Vorlauf 100 ms\n"), std::string::npos);
    EXPECT_NE(text.find("Ton: Ausgabe beendet, läuft still weiter: DirectSound: GetCurrentPosition fehlgeschlagen "
                        "(HRESULT 0x88780096)\n"),
              std::string::npos);
    EXPECT_NE(text.find(" Aussetzer\n"), std::string::npos);
}

}  // namespace
}  // namespace zorbit
