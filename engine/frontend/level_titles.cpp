/*
 * Maps campaign level paths to title numbers and back, and finds the title the menus show for a
 * level path. LevelTitles::title keeps whatever lookUp returns for each path. lookUp takes a
 * numbered level's title from the executable's texts or the fallback table. For any other path it
 * reads the level name from the level file. When all of that gives nothing, it uses the file name
 * without its last four characters.
 */
#include "engine/frontend/level_titles.h"

#include <array>
#include <cctype>

#include "engine/base/files.h"
#include "engine/base/text.h"
#include "engine/data/game_exe.h"
#include "engine/data/rez_archive.h"
#include "engine/level/wwd.h"
#include "engine/base/log.h"

namespace zorbit {

namespace {

// The executable's text numbers of the level titles.
constexpr uint32_t trainingTitleText = 33175, levelTitleText = 33139;

// Reads the decimal number at the start of text; -1 without digits.
int32_t leadingNumber(const std::string& text) {
    // Without a leading digit the result is -1, so "TRAINING.WWD" or "LEVELX.WWD" gets no title
    // number.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return -1;
    int32_t n = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        // Stops before int32_t overflow; a digit run this long is rejected as a whole rather than
        // cut short.
        if (n > 100000) return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::string fileNameOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string stageLevelPath(int32_t area, int32_t stage) {
    if (area <= 0) return "AREA1/WORLDZ/TRAINING" + std::to_string(stage) + ".WWD";
    // Area 2, stage 3 gives 4 × 1 + 3 = LEVEL7.WWD, which levelTitleIndex maps back to index 10.
    return "AREA" + std::to_string(area) + "/WORLDZ/LEVEL" + std::to_string(4 * (area - 1) + stage) + ".WWD";
}

int32_t levelTitleIndex(const std::string& path) {
    const std::string name = upper(fileNameOf(path));
    // The file name is upper-cased first, so "training2.wwd" gives 1. Only the part after the
    // prefix is read as a number, and the extension ends that number.
    if (name.rfind("TRAINING", 0) == 0) {
        int32_t n = leadingNumber(name.substr(8));
        if (n >= 1 && n <= 4) return n - 1;
    } else if (name.rfind("LEVEL", 0) == 0) {
        int32_t n = leadingNumber(name.substr(5));
        // Levels 1..32 follow the four training titles: LEVEL1 gives 4 and LEVEL32 gives 35.
        if (n >= 1 && n <= 32) return n + 3;
    }
    return -1;
}

const std::string& fallbackLevelTitle(int32_t index) {
    static const std::array<std::string, 36> titles = [] {
        std::array<std::string, 36> t;
        for (int32_t i = 0; i < 4; ++i) t[i] = "Training Ground " + std::to_string(i + 1);
        for (int32_t i = 4; i < 36; ++i)
            t[i] = "Area " + std::to_string((i - 4) / 4 + 1) + ", Stage " + std::to_string((i - 4) % 4 + 1);
        return t;
    }();
    static const std::string none;
    // Indexes outside 0..35 get a reference to an empty static string, so the result can always be
    // held by reference.
    return index >= 0 && index < 36 ? titles[index] : none;
}

int32_t areaOfLevelPath(const std::string& path) {
    const std::string p = normalizeRezPath(path);
    if (p.find("/TRAINING") != std::string::npos) return 0;
    // Only a single digit 1..8 right after a leading AREA counts, checked on the path as
    // normalizeRezPath returns it.
    if (p.size() > 4 && p.rfind("AREA", 0) == 0 && p[4] >= '1' && p[4] <= '8') return p[4] - '0';
    return 1;
}

std::string levelNameOf(const GameArchives& archives, const std::string& path) {
    // A path the archives hold, or one that does not exist on disk, is read from the archives.
    // Only a path the archives lack but the disk has is read as a loose file.
    if (archives.find(path) || !fileExists(path)) {
        ByteView bytes = archives.read(path);
        return loadWwd(bytes.data(), bytes.size()).name;
    }
    std::vector<uint8_t> bytes = readFile(path);
    return loadWwd(bytes.data(), static_cast<uint32_t>(bytes.size())).name;
}

const std::string& LevelTitles::title(const std::string& path) {
    auto it = titles_.find(path);
    // std::map keeps its nodes in place on insertion, so the returned reference stays valid while
    // this object lives. Fallback titles from failed lookups are kept too.
    if (it == titles_.end()) it = titles_.emplace(path, lookUp(path)).first;
    return it->second;
}

std::string LevelTitles::lookUp(const std::string& path) const {
    std::string title;
    const int32_t index = levelTitleIndex(path);
    if (index >= 0) {
        // Training levels read from the training text block and numbered levels from the level
        // block, each offset by the index itself: index 4 reads levelTitleText + 4.
        title = exeString(exe_, index < 4 ? trainingTitleText + index : levelTitleText + index);
        if (title.empty()) title = fallbackLevelTitle(index);
    } else {
        try {
            title = levelNameOf(archives_, path);
        } catch (const std::exception& e) {
            // An unreadable file is logged and leaves the title empty, so the file name below
            // takes over.
            logMessage("Frontend: Levelname nicht lesbar: %s (%s)", path.c_str(), e.what());
        }
    }
    if (title.empty()) {
        const std::string name = fileNameOf(path);
        // Drops the last four characters as an extension: "MYMAP.WWD" becomes "MYMAP", while names
        // of four characters or fewer stay whole.
        title = name.size() > 4 ? name.substr(0, name.size() - 4) : name;
    }
    return title;
}

}  // namespace zorbit
