/*
 * Registers "launcher_values" seeds. Each seed is a setting-row index byte followed by text to be
 * read as that setting's value, covering signs, leading zeros, lists, sizes, backslash and UNC
 * paths and a whole argument line.
 */
#include "engine/launcher/engine_arguments.h"
#include "fuzz/seeds/seed_registry.h"

namespace zorbit::fuzzseeds {
namespace {

// A value for the setting row with the given key.
std::vector<uint8_t> value(const std::string& key, const std::string& text) {
    // The index byte is the row's position in settingTable(). A key on no row adds no byte, and a
    // key on several rows adds one byte per row.
    auto rows = settingTable();
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].key == key) bytes.push_back(static_cast<uint8_t>(i));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

SeedSet launcherValues("launcher_values", [] {
    Seeds s;
    s.push_back({"speed", value("speed", "+0004x")});
    s.push_back({"quit", value("quit", "007,50")});
    s.push_back({"res", value("res", "1024x768")});
    s.push_back({"cam", value("cam", "10, -20")});
    s.push_back({"port", value("port", "28800")});
    s.push_back({"level", value("level", "AREA1\\a b\\\\")});
    s.push_back({"shot", value("shot", "..\\shots\\.\\x.bmp")});
    s.push_back({"args", value("data", "-data \"D:\\Zorbit\\\" -play -speed 4 -quit 1,5 -level")});
    s.push_back({"unc", value("record", "\\\\server\\share\\..\\r.txt")});
    return s;
});

}  // namespace
}  // namespace zorbit::fuzzseeds
