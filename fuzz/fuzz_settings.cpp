// Any bytes as "options.ini" and as "progress.ini": reading gives values
// within their ranges, and the written form reads back the same.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/play/game_options.h"
#include "engine/play/progress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    zorbit::GameOptions options;
    zorbit::parseOptions(text, options);
    zorbit::GameOptions limited = options;
    zorbit::clampOptions(limited);
    if (!(limited == options)) std::abort();
    zorbit::GameOptions optionsBack;
    optionsBack.skipIntro = !options.skipIntro;
    zorbit::parseOptions(zorbit::formatOptions(options), optionsBack);
    if (!(optionsBack == options)) std::abort();

    zorbit::Progress progress;
    zorbit::parseProgress(text, progress);
    if (progress.unlocked < 1 || progress.unlocked > zorbit::campaignLevelCount || progress.warp[0] != 0) std::abort();
    for (uint8_t mask : progress.warp)
        if (mask > 15) std::abort();
    zorbit::Progress progressBack;
    zorbit::parseProgress(zorbit::formatProgress(progress), progressBack);
    if (!(progressBack == progress)) std::abort();
    return 0;
}
