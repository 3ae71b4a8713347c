#pragma once
// What the menus want heard: short sounds and the music of the screen shown.
// The application hands the frontend's requests to an implementation of
// this interface; the silent one serves runs without audio.

#include <string>

namespace zorbit {

class MenuAudio {
public:
    virtual ~MenuAudio() = default;
    // A sound file of the archives, played once.
    virtual void playSound(const std::string& path) = 0;
    // The piece to loop from now on; an empty name stops the music.
    virtual void playMusic(const std::string& piece) = 0;
};

class SilentMenuAudio : public MenuAudio {
public:
    void playSound(const std::string&) override {}
    void playMusic(const std::string&) override {}
};

}  // namespace zorbit
