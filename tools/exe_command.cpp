// exe: the version and texts that the engine reads from a game executable.

#include <cstdlib>
#include <string>

#include "engine/data/game_exe.h"
#include "tools/tool_command.h"

namespace zorbit::tool {
namespace {

// Parses a decimal string ID. Anything other than 1–10 digits, or a value above 0xFFFFFFFF, is a
// usage error; for example, "4294967296" has ten digits but fails the range check.
uint32_t stringId(const std::string& s) {
    if (s.empty() || s.size() > 10 || s.find_first_not_of("0123456789") != std::string::npos) throw UsageError{};
    unsigned long long v = std::strtoull(s.c_str(), nullptr, 10);
    if (v > 0xFFFFFFFFull) throw UsageError{};
    return static_cast<uint32_t>(v);
}

ToolCommand exe("exe", "EXE [ID ...]", [](const Args& a) {
    if (a.empty()) throw UsageError{};
    std::vector<uint32_t> ids;
    // All IDs are checked before the executable is read, so a bad ID fails without opening the
    // file.
    for (size_t i = 1; i < a.size(); ++i) ids.push_back(stringId(a[i]));
    std::vector<uint8_t> bytes = readExeFile(a[0]);
    ByteView view(bytes.data(), static_cast<uint32_t>(bytes.size()));
    std::string out = "{\"version\": ";
    // When exeVersion finds no version, the output has JSON null in place of the string.
    if (std::optional<ExeVersion> v = exeVersion(view))
        out += "\"" + std::to_string(v->major) + "." + std::to_string(v->minor) + "." + std::to_string(v->build) + "." +
               std::to_string(v->revision) + "\"";
    else
        out += "null";
    out += ", \"strings\": {";
    for (size_t i = 0; i < ids.size(); ++i)
        out += (i ? ", " : "") + jsonString(std::to_string(ids[i])) + ": " + jsonString(exeString(view, ids[i]));
    writeStdout(out + "}}\n");
    return 0;
});

}  // namespace
}  // namespace zorbit::tool
