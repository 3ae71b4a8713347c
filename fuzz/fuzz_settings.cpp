// Any bytes as "options.ini", "progress.ini" and "music.ini": reading gives
// values within their ranges, the written form reads back the same, and a
// SoundFont path is one trimmed line of the text.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/fluid_soundfont.h"
#include "engine/play/game_options.h"
#include "engine/play/progress.h"

// Each of the three readers gets the whole input as its own file text, so one input can exercise
// all three parsers at once.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    zorbit::GameOptions options;
    zorbit::parseOptions(text, options);
    zorbit::GameOptions limited = options;
    zorbit::clampOptions(limited);
    // Clamping must change nothing: every value parseOptions keeps has to be inside its range
    // already.
    if (!(limited == options)) std::abort();
    zorbit::GameOptions optionsBack;
    // optionsBack starts with skipIntro flipped, so a formatted text that leaves the flag out
    // shows up as a mismatch instead of passing on the default.
    optionsBack.skipIntro = !options.skipIntro;
    zorbit::parseOptions(zorbit::formatOptions(options), optionsBack);
    if (!(optionsBack == options)) std::abort();

    zorbit::Progress progress;
    zorbit::parseProgress(text, progress);
    // unlocked must lie in 1..campaignLevelCount and the first warp mask must stay 0; each mask
    // must fit in four bits, so at most 15.
    if (progress.unlocked < 1 || progress.unlocked > zorbit::campaignLevelCount || progress.warp[0] != 0) std::abort();
    for (uint8_t mask : progress.warp)
        if (mask > 15) std::abort();
    zorbit::Progress progressBack;
    zorbit::parseProgress(zorbit::formatProgress(progress), progressBack);
    if (!(progressBack == progress)) std::abort();

    const std::string soundFont = zorbit::soundFontSetting(text);
    if (!soundFont.empty()) {
        const std::string blanks = " \t\r";
        // The path must have no space, tab or carriage return at either end, must not span lines,
        // and must occur verbatim in the input.
        if (blanks.find(soundFont.front()) != std::string::npos || blanks.find(soundFont.back()) != std::string::npos ||
            soundFont.find('\n') != std::string::npos || text.find(soundFont) == std::string::npos)
            std::abort();
    }
    return 0;
}
