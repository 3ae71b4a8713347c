#pragma once
// "zorbit.ini": the four display settings kept between runs, shared with the
// launcher.

#include <string>

namespace zorbit {

struct DisplaySettings {
    std::string mode = "window";             // "window", "borderless" or "fullscreen"
    std::string fullscreenKind = "borderless";  // "borderless" or "fullscreen"
    bool integerScale = true;
    bool blurBorders = true;
};

// Updates settings from the file; missing or misspelt values keep theirs.
void readDisplaySettings(const std::string& path, DisplaySettings& settings);
// Rewrites the whole file (atomically); true when every write succeeded.
bool writeDisplaySettings(const std::string& path, const DisplaySettings& settings);

}  // namespace zorbit
