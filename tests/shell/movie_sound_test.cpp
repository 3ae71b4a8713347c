/*
 * Checks SinkMovieSound, which hands a movie's audio to a SoundSink as one clip and reads the
 * clip's position back as the movie's clock. ClipSink records the clip, its volume and the stopped
 * ids, and answers positions only for the latest id. The last test uses the audio fixture's device
 * sink without a sound device, to show the movie's frames following the mixed position.
 */
#include "engine/shell/movie_sound.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/audio/device_sink.h"
#include "tests/audio/audio_fixture.h"
#include "testkit/smk_movies.h"
#include "testkit/smk_writer.h"

namespace zorbit {
namespace {

// Remembers the clips it was given; a clip plays at the position the test sets.
class ClipSink : public SoundSink {
public:
    uint32_t play(const std::string&, float, float, bool) override { return 0; }
    void stop(uint32_t id) override { stopped.push_back(id); }
    void setGain(uint32_t, float) override {}
    void stopAll() override {}
    bool playMusic(const std::string&, const std::string&) override { return false; }
    // Ids start at 1 and grow by one per clip, so the stop calls can be matched to the clip they
    // end.
    uint32_t playClip(std::shared_ptr<const SoundClip> c, float v) override {
        clip = std::move(c);
        volume = v;
        return ++lastId;
    }
    // Any id other than the latest reports -1, an unknown position.
    int64_t positionMs(uint32_t id) override { return id == lastId ? position : -1; }
    void setVolumes(float, float) override {}
    void setVoiceVolume(float) override {}

    std::shared_ptr<const SoundClip> clip;
    float volume = 0;
    uint32_t lastId = 0;
    int64_t position = 0;
    std::vector<uint32_t> stopped;
};

// Accepted tracks have a rate from 4000 to 96000 Hz, one or two channels and enough samples; one
// sample for two channels, and no samples at all, are refused. A refused track leaves no clip and
// a position of -1, while an accepted one reads the sink's starting position of 0.
TEST(MovieSound, TracksTheOutputCannotPlayAreRefused) {
    struct Case {
        uint32_t rate;
        int32_t channels;
        size_t samples;
        bool played;
    } cases[] = {
        {22050, 2, 8, true}, {4000, 1, 1, true}, {96000, 1, 4, true},
        {3999, 1, 4, false}, {96001, 2, 4, false}, {0, 1, 4, false},
        {22050, 3, 6, false}, {22050, 2, 1, false}, {22050, 1, 0, false},
    };
    for (const Case& c : cases) {
        ClipSink sink;
        SinkMovieSound sound(sink);
        SmackerAudio audio;
        audio.rate = c.rate;
        audio.channels = c.channels;
        audio.samples.assign(c.samples, 7);
        EXPECT_EQ(sound.start(audio), c.played) << c.rate << " Hz, " << c.channels << " channels";
        EXPECT_EQ(sink.clip != nullptr, c.played) << c.rate;
        EXPECT_EQ(sound.positionMs(), c.played ? 0.0 : -1.0) << c.rate;
    }
}

// The clip plays at volume 1.0 with the track's rate, channels and samples. After stop the
// position is -1 until the next start, and a sound still playing, here clip 2, is stopped when
// SinkMovieSound is destroyed.
TEST(MovieSound, TheClipPlaysAtFullVolumeAndItsPositionIsTheClock) {
    ClipSink sink;
    {
        SinkMovieSound sound(sink);
        SmackerAudio audio;
        audio.rate = 11025;
        audio.channels = 2;
        audio.samples = {1, -1, 2, -2};
        ASSERT_TRUE(sound.start(audio));
        EXPECT_EQ(sink.volume, 1.0f);
        EXPECT_EQ(sink.clip->sampleRate, 11025u);
        EXPECT_EQ(sink.clip->channels, 2);
        EXPECT_EQ(sink.clip->samples, audio.samples);
        sink.position = 250;
        EXPECT_EQ(sound.positionMs(), 250.0);
        sound.stop();
        EXPECT_EQ(sink.stopped, std::vector<uint32_t>{1});
        EXPECT_EQ(sound.positionMs(), -1.0);
        ASSERT_TRUE(sound.start(audio));  // the sound of the next movie
    }
    EXPECT_EQ(sink.stopped, (std::vector<uint32_t>{1, 2}));  // stopped when it goes
}

class MovieOnTheMix : public test::AudioFolder {
protected:
    void SetUp() override {
        testkit::RezWriter w;
        open(w);
    }
};

// The output without a device mixes on its clock: the movie follows the
// clip's position there, not the steps it is given.
TEST_F(MovieOnTheMix, FramesFollowThePositionOfTheSoundInTheMix) {
    // The device factory always throws, so the SoundOutput runs with no device.
    auto noDevice = [](uint32_t, uint32_t, const std::function<void(const std::string&)>&)
        -> std::unique_ptr<SoundDevice> { throw std::runtime_error("DirectSound: kein Gerät"); };
    DeviceSink sink(std::make_unique<SoundOutput>(archives_.get(), noDevice, clock()),
                    std::make_unique<MusicPlayer>(archives_.get(), kMidiMapper, MidiOpenResult{nullptr, 2, 0}, clock()));
    SinkMovieSound sound(sink);

    testkit::SmkMovie m = testkit::smkTestMovie(false, 16, 16, 10);
    m.rate = 100;
    m.audio = testkit::smkTestAudio(22050, false, true, true, 22050);  // one second
    std::vector<uint8_t> bytes = testkit::moviePack({testkit::writeSmk(m)});
    MoviePlayer player(ByteView(bytes.data(), static_cast<uint32_t>(bytes.size())), "pack", 0, &sound);
    ASSERT_TRUE(player.soundPlaying());

    *now_ = now_->load() + 0.5;  // the mix reaches 500 ms
    // The mixed position catches up with the clock only after a while, so the test polls until it
    // reaches 500 ms.
    ASSERT_TRUE(test::eventually([&] { return sound.positionMs() >= 500; }));
    player.advance(1);
    // The 1 ms step gives way to the sound's 500 ms, and at 100 ms per frame that is frame 5.
    EXPECT_EQ(player.clockMs(), 500);
    EXPECT_EQ(player.movie().frameIndex(), 5);
}

}  // namespace
}  // namespace zorbit
