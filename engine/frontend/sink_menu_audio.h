#pragma once
// The menus heard through a SoundSink: their sounds centred at full
// gain, the screen's music looping without an intro.

#include <string>

#include "engine/audio/sound_sink.h"
#include "engine/frontend/menu_audio.h"

namespace zorbit {

class SinkMenuAudio : public MenuAudio {
public:
    explicit SinkMenuAudio(SoundSink& sink) : sink_(sink) {}
    void playSound(const std::string& path) override { sink_.play(path, 1.0f, 0.0f, false); }
    void playMusic(const std::string& piece) override { sink_.playMusic("", piece); }

private:
    SoundSink& sink_;
};

}  // namespace zorbit
