/*
 * Mixes up to 32 clips into interleaved 16-bit stereo at a fixed output rate. play registers a
 * voice with a fixed-point step derived from the clip's rate. mix sums every voice into a float
 * buffer with linear interpolation and pan, removes finished one-shot voices, then rounds and
 * saturates to 16 bits. Play ids select voices for volume, stop and position queries, and each
 * member that touches the voices or the counters takes the same lock.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace zorbit {

// 0 falls back to 22050 Hz, which also keeps the step division in play from dividing by zero.
Mixer::Mixer(uint32_t outputRate) : rate_(outputRate ? outputRate : 22050) {}

uint32_t Mixer::play(std::shared_ptr<const SoundClip> clip, float volume, bool loop, float pan) {
    if (!clip || clip->channels == 0 || clip->frames() == 0 || clip->sampleRate == 0) return 0;
    std::lock_guard<std::mutex> guard(lock_);
    // When full, the oldest one-shot voice gives way (voices are appended, so it is the first
    // found); looping voices are never evicted, and with 32 of them play returns 0.
    if (voices_.size() >= kMaxVoices) {
        auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const MixerVoice& v) { return !v.loop; });
        if (oldest == voices_.end()) return 0;
        voices_.erase(oldest);
    }
    MixerVoice v;
    v.playId = takePlayId();
    v.clip = std::move(clip);
    // An 11025 Hz clip at 22050 Hz gives 2^31, half a clip frame per output frame.
    v.step = (uint64_t(v.clip->sampleRate) << 32) / rate_;
    v.volume = volume;
    v.pan = std::clamp(pan, -1.0f, 1.0f);
    v.loop = loop;
    voices_.push_back(std::move(v));
    return voices_.back().playId;
}

// After the counter wraps, a sound started long ago may still hold a low
// id (a looping ambience does for the whole level): handing it out again
// would make one stop() silence two sounds. At most 32 ids are live, so the
// search ends quickly.
uint32_t Mixer::takePlayId() {
    for (;;) {
        const uint32_t id = nextId_;
        // Id 0 is skipped on wrap, since 0 means nothing plays.
        nextId_ = nextId_ == 0xFFFFFFFFu ? 1 : nextId_ + 1;
        if (std::none_of(voices_.begin(), voices_.end(), [id](const MixerVoice& v) { return v.playId == id; }))
            return id;
    }
}

void Mixer::setNextPlayId(uint32_t id) {
    std::lock_guard<std::mutex> guard(lock_);
    nextId_ = id ? id : 1;
}

void Mixer::setVolume(uint32_t playId, float volume) {
    std::lock_guard<std::mutex> guard(lock_);
    for (MixerVoice& v : voices_)
        if (v.playId == playId) v.volume = volume;
}

void Mixer::stop(uint32_t playId) {
    std::lock_guard<std::mutex> guard(lock_);
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [playId](const MixerVoice& v) { return v.playId == playId; }),
                  voices_.end());
}

void Mixer::stopAll() {
    std::lock_guard<std::mutex> guard(lock_);
    voices_.clear();
}

namespace {

// One voice into the mix buffer; the channel count is a template argument
// so that the mono and stereo loops carry no per-frame test of it.
template <uint32_t ch>
void mixVoice(MixerVoice& v, float* m, uint32_t frames) {
    const SoundClip& c = *v.clip;
    const uint64_t F = c.frames();
    const int16_t* s = c.samples.data();
    // Pan −1 gives full left and a silent right; pan 0.5 gives left 0.5 and right full; centre
    // keeps both at the voice volume.
    const float leftGain = v.volume * std::min(1.0f - v.pan, 1.0f);
    const float rightGain = v.volume * std::min(1.0f + v.pan, 1.0f);
    for (uint32_t i = 0; i < frames; ++i) {
        if ((v.position >> 32) >= F) {
            if (!v.loop) break;
            // A looping voice wraps back into the clip and keeps its fractional part.
            v.position %= F << 32;
        }
        const uint64_t p = v.position >> 32;
        uint64_t q = p + 1;
        // The second interpolation frame wraps to the start for loops and repeats the last frame
        // for one-shots.
        if (q >= F) q = v.loop ? 0 : p;
        // The low 32 bits are the fraction of the way from frame p to frame q.
        const float t = float(uint32_t(v.position)) * (1.0f / 4294967296.0f);
        // A mono clip reads one sample per frame and feeds it to both sides.
        const float a = s[p * ch], b = s[q * ch];
        const float left = a + (b - a) * t;
        float right = left;
        if constexpr (ch == 2) {
            const float a2 = s[p * 2 + 1], b2 = s[q * 2 + 1];
            right = a2 + (b2 - a2) * t;
        }
        m[2 * i] += left * leftGain;
        m[2 * i + 1] += right * rightGain;
        v.position += v.step;
    }
}

}  // namespace

void Mixer::mix(int16_t* out, uint32_t frames) {
    std::lock_guard<std::mutex> guard(lock_);
    mixBuffer_.assign(size_t(frames) * 2, 0.0f);
    float* m = mixBuffer_.data();
    for (MixerVoice& v : voices_) {
        if (v.clip->channels == 2) mixVoice<2>(v, m, frames);
        else mixVoice<1>(v, m, frames);
    }
    // One-shot voices that reached their end are removed only after the whole pass.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const MixerVoice& v) { return !v.loop && (v.position >> 32) >= v.clip->frames(); }),
                  voices_.end());
    for (size_t i = 0; i < size_t(frames) * 2; ++i) {
        // Rounds half up after the master gain; results outside the 16-bit range are saturated and
        // counted.
        const float value = std::floor(m[i] * masterGain_ + 0.5f);
        if (value > 32767.0f) {
            out[i] = 32767;
            ++clipped_;
        } else if (value < -32768.0f) {
            out[i] = -32768;
            ++clipped_;
        } else {
            out[i] = static_cast<int16_t>(value);
        }
    }
}

int64_t Mixer::positionMs(uint32_t playId) const {
    if (playId == 0) return -1;
    std::lock_guard<std::mutex> guard(lock_);
    for (const MixerVoice& v : voices_)
        if (v.playId == playId) return int64_t((v.position >> 32) * 1000 / v.clip->sampleRate);
    return -1;
}

size_t Mixer::voiceCount() const {
    std::lock_guard<std::mutex> guard(lock_);
    return voices_.size();
}

uint64_t Mixer::clippedSamples() const {
    std::lock_guard<std::mutex> guard(lock_);
    return clipped_;
}

void Mixer::setMasterGain(float gain) {
    std::lock_guard<std::mutex> guard(lock_);
    masterGain_ = gain;
}

}  // namespace zorbit
