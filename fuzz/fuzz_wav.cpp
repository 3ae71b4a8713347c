// Any bytes as a WAV sound: parsing either works with a format the mixer
// accepts or raises the reader's messages; the clip then plays once and
// looping, panned, at a rate other than the output's.

#include <exception>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const zorbit::WavData w = zorbit::parseWav(zorbit::ByteView(data, static_cast<uint32_t>(size)));
        if ((w.channels != 1 && w.channels != 2) || (w.bitsPerSample != 8 && w.bitsPerSample != 16) ||
            w.sampleRate < 4000 || w.sampleRate > 96000 || w.data < data || w.data + w.dataSize > data + size)
            __builtin_trap();
        auto clip = zorbit::makeSoundClip(w);
        if (clip->samples.size() % clip->channels != 0 ||
            clip->frames() != w.dataSize / (w.channels * w.bitsPerSample / 8))
            __builtin_trap();
        zorbit::Mixer mixer(11025);
        mixer.play(clip, 0.8f, false, -0.3f);
        mixer.play(clip, 3.0f, true, 1.0f);
        std::vector<int16_t> out(2 * 700);
        mixer.mix(out.data(), 700);
        mixer.mix(out.data(), 700);
    } catch (const std::exception&) {
    }
    return 0;
}
