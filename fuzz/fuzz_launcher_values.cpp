// Any bytes as a value typed into the launcher: the first byte picks the
// setting row, the rest is the value. An accepted value reaches the engine
// as exactly one argument per word the rule writes (texts unchanged), its
// canonical form is accepted again unchanged, and as a path it becomes an
// absolute path that stays the same when made absolute again.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/launcher/engine_arguments.h"
#include "engine/launcher/launcher_args.h"
#include "engine/launcher/windows_paths.h"
#include "testkit/runtime_argv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    auto rows = zorbit::settingTable();
    const zorbit::SettingRow& row = rows[data[0] % rows.size()];
    const std::string value(reinterpret_cast<const char*>(data + 1), size - 1);

    std::optional<std::string> arg = zorbit::settingArgument(row, value);
    if (arg) {
        if (!arg->empty() && (*arg)[0] != ' ') std::abort();
        std::vector<std::string> words = zorbit::testkit::runtimeArgv(*arg);
        if (row.kind == zorbit::SettingKind::text) {
            if (words.size() != 1 || words[0] != value) std::abort();
        } else if (!arg->empty()) {
            std::optional<std::string> again = zorbit::settingArgument(row, arg->substr(1));
            if (!again || *again != *arg) std::abort();
        }
    }

    const std::string base = "C:\\Users\\ann";
    std::string path = zorbit::absoluteWindowsPath(value, base);
    if (zorbit::absoluteWindowsPath(path, base) != path) std::abort();
    // Below a drive's root no "." or ".." step is left (a network path's
    // server and share names are kept as they are).
    if (path.size() > 1 && path[1] == ':' &&
        (path.find("\\.\\") != std::string::npos || path.find("\\..\\") != std::string::npos))
        std::abort();

    std::vector<std::string> args = {"clayforge-launcher.exe"};
    for (const std::string& w : zorbit::testkit::runtimeArgv(value)) args.push_back(w);
    zorbit::LauncherArgs parsed = zorbit::parseLauncherArgs(args, base);
    if (!parsed.gameDir.empty() && zorbit::absoluteWindowsPath(parsed.gameDir, base) != parsed.gameDir) std::abort();
    return 0;
}
