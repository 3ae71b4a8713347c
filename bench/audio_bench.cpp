// Mixing 32 looping voices into the 22050 Hz stereo stream (the counter
// "realtime" is seconds of sound mixed per second of CPU: aim at 500 or
// more), and converting plus parsing a 100 KB XMI piece (aim below 2 ms).

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/midi.h"
#include "engine/audio/mixer.h"
#include "engine/audio/wav.h"
#include "engine/audio/xmi.h"
#include "testkit/wav_writer.h"
#include "testkit/xmi_writer.h"

namespace {

std::shared_ptr<zorbit::SoundClip> clip(uint16_t channels, uint32_t rate, uint32_t frames, uint32_t seed) {
    const auto bytes = zorbit::testkit::toneWav(channels, 16, rate, frames, seed);
    return zorbit::makeSoundClip(zorbit::parseWav(zorbit::ByteView(bytes.data(), static_cast<uint32_t>(bytes.size()))));
}

void BM_Mix32LoopingVoices(benchmark::State& state) {
    zorbit::Mixer mixer(22050);
    const uint32_t rates[] = {11025, 22050, 44100, 8000};
    for (uint32_t i = 0; i < 32; ++i)
        mixer.play(clip(1 + i % 2, rates[i % 4], 3000 + 517 * i, i), 0.1f, true, -1.0f + i / 16.0f);
    const uint32_t frames = 2205;  // one 100 ms lead
    std::vector<int16_t> out(frames * 2);
    for (auto _ : state) {
        mixer.mix(out.data(), frames);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["realtime"] =
        benchmark::Counter(double(state.iterations()) * frames / 22050.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mix32LoopingVoices);

void BM_ConvertAndParseXmi(benchmark::State& state) {
    const auto xmi = zorbit::testkit::writeXmi({zorbit::testkit::tuneEvents(4200, 11, true)});
    state.counters["xmi_bytes"] = double(xmi.size());
    for (auto _ : state) {
        zorbit::XmiStats stats;
        const auto midi = zorbit::convertXmi(zorbit::ByteView(xmi.data(), static_cast<uint32_t>(xmi.size())), 0, stats);
        auto song = zorbit::parseMidi(zorbit::ByteView(midi.data(), static_cast<uint32_t>(midi.size())));
        benchmark::DoNotOptimize(song.duration);
    }
}
BENCHMARK(BM_ConvertAndParseXmi)->Unit(benchmark::kMillisecond);

}  // namespace
