// The floors of the source tree: a folder includes only its own headers and
// those of folders on lower floors. The order is the table in
// docs/DEVELOPING.md, read from there, so the page and the check never
// disagree.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace zorbit {
namespace {

namespace fs = std::filesystem;

// The trees whose includes are checked, relative to the source folder.
const char* const kCheckedTrees[] = {"engine", "launcher", "setup", "tools"};

// Includes that still point upwards, each with its reason, until the code
// is cut along the floors: "file" is the including file, "header" the
// included one, both relative to the source folder. An entry that is no
// longer needed fails the test, so the list only ever shrinks.
struct Exception {
    const char* file;
    const char* header;
    const char* reason;
};
const std::vector<Exception> kExceptions = {};

std::string textOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Folder to floor, from the rows "| 3 | `engine/formats`, `engine/level` | ..."
// of the page's floor table.
std::map<std::string, int> floorsOf(const std::string& page) {
    std::map<std::string, int> floors;
    static const std::regex row(R"(^\|\s*(\d+)\s*\|([^|]*)\|)");
    static const std::regex folder("`([^`]+)`");
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, row)) continue;
        const int floor = std::stoi(m[1].str());
        const std::string folders = m[2].str();
        for (auto it = std::sregex_iterator(folders.begin(), folders.end(), folder); it != std::sregex_iterator();
             ++it) {
            const std::string name = (*it)[1].str();
            if (!floors.emplace(name, floor).second) ADD_FAILURE() << name << " stands on two floors";
        }
    }
    return floors;
}

// The folder a path belongs to: "engine/<name>" below engine, else the
// first component ("tools"). Empty for a file directly in engine/.
std::string folderOf(const std::string& path) {
    const size_t first = path.find('/');
    if (first == std::string::npos) return "";
    if (path.compare(0, first, "engine") != 0) return path.substr(0, first);
    const size_t second = path.find('/', first + 1);
    return second == std::string::npos ? "" : path.substr(0, second);
}

struct Include {
    std::string file, header;
    bool operator==(const Include&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Include& i) { return out << i.file << " -> " << i.header; }

struct Findings {
    std::vector<Include> upward;         // to a higher floor, or sideways to another folder of the same floor
    std::vector<std::string> unplaced;   // folders that include or are included but stand on no floor
};

// Every "#include "engine/..."" of the source files below the trees.
Findings checkIncludes(const fs::path& root, const std::map<std::string, int>& floors) {
    Findings found;
    static const std::regex include(R"(^\s*#\s*include\s*"(engine/[^"]+)\")");
    auto unplaced = [&](const std::string& folder) {
        if (std::find(found.unplaced.begin(), found.unplaced.end(), folder) == found.unplaced.end())
            found.unplaced.push_back(folder);
    };
    std::vector<std::string> files;
    for (const char* tree : kCheckedTrees) {
        if (!fs::is_directory(root / tree)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / tree)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".inl")) continue;
            files.push_back(fs::relative(entry.path(), root).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        const std::string from = folderOf(file);
        const auto fromFloor = floors.find(from);
        if (fromFloor == floors.end()) {
            unplaced(from.empty() ? file : from);
            continue;
        }
        std::istringstream lines(textOf(root / file));
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            if (line.find("include") == std::string::npos || !std::regex_search(line, m, include)) continue;
            const std::string header = m[1].str();
            const std::string to = folderOf(header);
            if (to == from) continue;
            const auto toFloor = floors.find(to);
            if (toFloor == floors.end()) unplaced(to.empty() ? header : to);
            else if (toFloor->second >= fromFloor->second) found.upward.push_back({file, header});
        }
    }
    return found;
}

const std::map<std::string, int>& projectFloors() {
    static const std::map<std::string, int> floors =
        floorsOf(textOf(fs::path(test::sourceDir()) / "docs" / "DEVELOPING.md"));
    return floors;
}

TEST(FloorOrder, TheTableOnThePageNamesEveryFolderOnce) {
    const auto& floors = projectFloors();
    ASSERT_FALSE(floors.empty()) << "docs/DEVELOPING.md has no floor table";
    EXPECT_EQ(floors.at("engine/base"), 1);
    for (const auto& [folder, floor] : floors)
        EXPECT_TRUE(fs::is_directory(fs::path(test::sourceDir()) / folder)) << folder << " on floor " << floor;
    for (const auto& entry : fs::directory_iterator(fs::path(test::sourceDir()) / "engine"))
        if (entry.is_directory()) {
            const std::string folder = "engine/" + entry.path().filename().string();
            EXPECT_TRUE(floors.count(folder)) << folder << " stands on no floor of docs/DEVELOPING.md";
        }
}

TEST(FloorOrder, NoFolderIncludesAFloorAboveIt) {
    const Findings found = checkIncludes(test::sourceDir(), projectFloors());
    EXPECT_EQ(found.unplaced, std::vector<std::string>{});
    std::vector<Include> expected;
    for (const Exception& e : kExceptions) expected.push_back({e.file, e.header});
    for (const Include& i : found.upward)
        EXPECT_NE(std::find(expected.begin(), expected.end(), i), expected.end())
            << i << " reaches up from floor " << projectFloors().at(folderOf(i.file)) << " to floor "
            << projectFloors().at(folderOf(i.header));
    for (const Include& e : expected)
        EXPECT_NE(std::find(found.upward.begin(), found.upward.end(), e), found.upward.end())
            << e << " is listed as an exception but no longer reaches up: take it off the list";
}

// The check itself on a small tree: each kind of fault it must see.
TEST(FloorOrder, TheCheckSeesUpwardSidewaysAndUnplacedIncludes) {
    test::ScratchDir dir;
    const fs::path root = dir.path();
    auto put = [&](const std::string& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file, std::ios::binary) << text;
    };
    const std::map<std::string, int> floors = floorsOf(
        "| Floor | Folders | What |\n|---|---|---|\n| 1 | `engine/low` | a |\n| 2 | `engine/mid`, `engine/side` | b |\n"
        "| 3 | `tools` | c |\nText | 9 | `engine/ignored` |\n");
    EXPECT_EQ(floors, (std::map<std::string, int>{
                          {"engine/low", 1}, {"engine/mid", 2}, {"engine/side", 2}, {"tools", 3}}));
    put("engine/low/a.h", "#include <vector>\n#include \"engine/low/b.h\"\n");
    put("engine/low/b.cpp", "#include \"engine/mid/m.h\"\n");              // up
    put("engine/mid/m.h", "  #  include \"engine/low/a.h\"\n#include \"engine/side/s.h\"\n");  // sideways
    put("engine/side/s_win32.cpp", "#include \"engine/nowhere/n.h\"\n");   // unplaced target
    put("engine/stray/x.cpp", "#include \"engine/low/a.h\"\n");            // unplaced source
    put("tools/t.cpp", "#include \"engine/mid/m.h\"\n#include \"testkit/w.h\"\n// #include \"engine/zzz/z.h\"\n");
    put("tools/notes.txt", "#include \"engine/nowhere/n.h\"\n");
    const Findings found = checkIncludes(root, floors);
    EXPECT_EQ(found.upward, (std::vector<Include>{{"engine/low/b.cpp", "engine/mid/m.h"},
                                                  {"engine/mid/m.h", "engine/side/s.h"}}));
    EXPECT_EQ(found.unplaced, (std::vector<std::string>{"engine/nowhere", "engine/stray"}));
}

}  // namespace
}  // namespace zorbit
