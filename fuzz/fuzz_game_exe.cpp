// Any bytes as the game's executable: no lookup raises or reads outside
// the bytes; resources lie inside the file; texts, the version and the
// colour tables come out or are empty.

#include "engine/data/game_exe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorbit::ByteView exe(data, static_cast<uint32_t>(size));
    for (uint32_t type : {6u, 16u, 3u}) {
        for (std::optional<uint32_t> id : {std::optional<uint32_t>(), std::optional<uint32_t>(1u),
                                           std::optional<uint32_t>(2067u)}) {
            std::optional<zorbit::ResourceSpan> r = zorbit::findResource(exe, type, id);
            if (r && (r->offset > size || size - r->offset < r->size)) __builtin_trap();
        }
    }
    // The ids the engine asks for, and the slots around block edges.
    for (uint32_t id = 0; id < 48; ++id) zorbit::exeString(exe, id);
    for (uint32_t id = 33056; id < 33216; ++id) zorbit::exeString(exe, id);
    for (uint32_t id : {33400u, 65535u, 65536u, 0x7FFFFFFFu, 0xFFFFFFFFu}) zorbit::exeString(exe, id);
    zorbit::exeVersion(exe);
    for (int32_t area = 0; area <= 9; ++area)
        if (!zorbit::tileColours(exe, area).empty()) __builtin_trap();  // no executable is the known one here
    return 0;
}
