// desync-diff: names the first turn whose commands and the first state
// field in which two engines' desync dumps differ.

#include <stdexcept>
#include <string>

#include "engine/base/files.h"
#include "engine/net/desync_dump.h"
#include "tools/tool_command.h"

namespace zorbit::tool {
namespace {

std::string textOf(const std::string& path) {
    const std::vector<uint8_t> bytes = readFile(path);
    std::string text;
    for (uint8_t c : bytes)
        if (c != '\r') text += static_cast<char>(c);
    return text;
}

ToolCommand desyncDiff("desync-diff", "DUMP_A DUMP_B", [](const Args& a) {
    if (a.size() != 2) throw UsageError{};
    const std::string difference = net::firstDifference(textOf(a[0]), textOf(a[1]));
    if (difference.empty()) {
        writeStdout("keine Abweichung\n");
        return 0;
    }
    writeStdout(difference);
    return 1;
});

}  // namespace
}  // namespace zorbit::tool
