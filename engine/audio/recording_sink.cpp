/*
 * Records every SoundSink call as a SinkCall stamped with the owner's current time, and produces
 * no sound. Each call goes through add, which appends an entry to calls_ and returns it for the
 * caller to fill. Play ids come from nextId_ and are issued only when the archives hold the sound.
 * playing_ maps those ids to paths, so that later stop and gain lines can name the file. takeCalls
 * hands over the collected list and leaves it empty.
 */
#include "engine/audio/recording_sink.h"

#include <cmath>
#include <cstdio>

#include "engine/base/text.h"
#include "engine/data/rez_archive.h"

namespace zorbit {

namespace {

// Thousandths by integer arithmetic, so that both builds print alike.
std::string fixed3(double v) {
    // llround rounds half away from zero, and the sign is printed on its own: 0.5 gives t = 500
    // and "0.500", -1.25 gives "-1.250", and -0.0004 rounds to t = 0 and prints "0.000" without a
    // minus.
    const long long t = std::llround(v * 1000.0);
    const unsigned long long a = static_cast<unsigned long long>(t < 0 ? -t : t);
    char text[48];
    std::snprintf(text, sizeof text, "%s%llu.%03llu", t < 0 ? "-" : "", a / 1000, a % 1000);
    return text;
}

}  // namespace

std::string SinkCall::line() const {
    const bool sound = kind == "play" || kind == "clip";
    std::string out = std::to_string(time) + " " + kind + " " + (path.empty() ? "-" : path);
    // Each field a kind lacks prints as "-", so every line keeps its seven columns.
    out += " " + (sound || kind == "gain" || kind == "volumes" || kind == "voices" ? fixed3(gain) : std::string("-"));
    out += " " + (sound || kind == "volumes" ? fixed3(pan) : std::string("-"));
    out += " " + (sound ? std::string(loop ? "1" : "0") : std::string("-"));
    out += " " + (sound || kind == "stop" || kind == "gain" ? std::to_string(id) : std::string("-"));
    return out;
}

std::vector<SinkCall> RecordingSink::takeCalls() {
    std::vector<SinkCall> out;
    out.swap(calls_);
    return out;
}

bool RecordingSink::has(const std::string& path, const char* extension) const {
    // Without archives, every sound counts as present.
    if (!archives_) return true;
    return archives_->find(endsWith(path, extension) ? path : path + extension) != nullptr;
}

SinkCall& RecordingSink::add(const char* kind, const std::string& path) {
    SinkCall c;
    c.time = time_;
    c.kind = kind;
    c.path = path;
    calls_.push_back(std::move(c));
    return calls_.back();
}

uint32_t RecordingSink::play(const std::string& path, float volume, float pan, bool loop) {
    SinkCall& c = add("play", path);
    c.gain = volume;
    c.pan = pan;
    c.loop = loop;
    if (has(path, ".WAV")) {
        c.id = nextId_++;
        // Id 0 stands for nothing playing, so the counter skips 0 when it wraps.
        if (nextId_ == 0) nextId_ = 1;
        playing_[c.id] = path;
    }
    return c.id;
}

void RecordingSink::stop(uint32_t playId) {
    auto it = playing_.find(playId);
    // A stop on an unknown id still records a line; its empty path prints as "-".
    add("stop", it == playing_.end() ? "" : it->second).id = playId;
    if (it != playing_.end()) playing_.erase(it);
}

void RecordingSink::setGain(uint32_t playId, float gain) {
    auto it = playing_.find(playId);
    SinkCall& c = add("gain", it == playing_.end() ? "" : it->second);
    c.gain = gain;
    c.id = playId;
}

void RecordingSink::stopAll() {
    add("stopall", "");
    playing_.clear();
}

bool RecordingSink::playMusic(const std::string& intro, const std::string& piece) {
    add("music", intro.empty() || piece.empty() ? piece : intro + ">" + piece);
    // Succeeds when the piece is in the archives, or failing that, a given intro is; an empty
    // piece always fails.
    return !piece.empty() && (has(piece, "") || (!intro.empty() && has(intro, "")));
}

uint32_t RecordingSink::playClip(std::shared_ptr<const SoundClip> clip, float volume) {
    SinkCall& c = add("clip", "");
    c.gain = volume;
    // A null clip returns id 0 and leaves the counter unchanged.
    if (clip) c.id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    return c.id;
}

// Returns -1 for every play id.
int64_t RecordingSink::positionMs(uint32_t) { return -1; }

void RecordingSink::setVolumes(float effects, float music) {
    SinkCall& c = add("volumes", "");
    c.gain = effects;
    c.pan = music;
}

void RecordingSink::setVoiceVolume(float voices) { add("voices", "").gain = voices; }

}  // namespace zorbit
