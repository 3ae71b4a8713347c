// The menu screens: which entries each screen has, where they stand, and
// what choosing one does.

#include <algorithm>
#include <cctype>

#include "engine/anim/image_cache.h"
#include "engine/base/files.h"
#include "engine/base/text.h"
#include "engine/data/rez_archive.h"
#include "engine/frontend/frontend.h"
#include "engine/frontend/frontend_paths.h"
#include "engine/level/wwd.h"
#include "engine/base/log.h"

namespace zorbit {

namespace {

// Counts only levels that loaded and were kept; listing stops once this many have been accepted.
constexpr size_t maxCustomLevels = 8;
// Character limits for the player name and the join address in typeText.
constexpr size_t nameLimit = 16, addressLimit = 64;
// Indexed by a difficulty clamped to 0..3, where 0 means the seat has no opponent.
const char* const opponentNames[4] = {"NONE", "EASY", "NORMAL", "DIFFICULT"};
// Text items without a font still need a size to be pointed at.
constexpr int32_t textWidthWithoutFont = 10, textHeightWithoutFont = 24;

// One options row. Its name prefixes the two item names ("SOUND-", "SOUND+"), and layOut and
// activate find rows by it. The row order matches the four values in activate.
struct OptionRow {
    const char* name;
    const char* label;
};
constexpr OptionRow optionRows[4] = {
    {"SOUND", "Sound Effectz"}, {"VOICE", "Voicez"}, {"MUSIC", "Music"}, {"SCROLL", "Scroll Speed"}};

// Main has no case and would fall to multi, but menuUpdate quits on Escape there before back is
// reached, and main has no BACK entry.
int32_t backScreen(int32_t screen) {
    switch (screen) {
        case menu::single:
        case menu::multi:
        case menu::movies:
        case menu::options: return menu::main;
        case menu::quests:
        case menu::custom:
        case menu::battles: return menu::single;
        case menu::stages: return menu::quests;
        case menu::battleSetup: return menu::battles;
        default: return menu::multi;  // host, join, lobby
    }
}

// Drops a four-character extension such as ".WWD"; names of four characters or fewer stay whole.
std::string withoutExtension(const std::string& name) {
    return name.size() > 4 ? name.substr(0, name.size() - 4) : name;
}

// The comparison ignores case, so "map.wwd" matches.
bool endsWithWwd(const std::string& name) {
    return endsWith(upper(name), ".WWD");
}

// The area of a level by its picture directory ("AREA3/..."), 1 when it names none.
int32_t areaOfImageDir(const std::string& dir) {
    std::string d = normalizeRezPath(dir);
    if (d.size() > 4 && d.rfind("AREA", 0) == 0 && d[4] >= '1' && d[4] <= '8') return d[4] - '0';
    return 1;
}

// Clears the lowest bit, which rounds non-negative heights down to even: 37 becomes 36.
int32_t evenDown(int32_t v) { return v & ~1; }

}  // namespace

// --- lists ---------------------------------------------------------------------------------------

void Frontend::listLevels() {
    // The list is rebuilt from scratch on each call.
    customs_.clear();
    if (!customFolder_.empty()) {
        for (const std::string& name : listFiles(customFolder_, "*.wwd")) {
            // Checked before reading, so a skipped or unreadable file does not use up one of the
            // places.
            if (customs_.size() >= maxCustomLevels) break;
            const std::string path = joinPath(customFolder_, name);
            try {
                std::vector<uint8_t> bytes = readFile(path);
                WwdLevel level = loadWwd(bytes.data(), static_cast<uint32_t>(bytes.size()));
                // Levels whose name contains "Battlez" are left out of the custom list.
                if (level.name.find("Battlez") != std::string::npos) continue;
                customs_.push_back({path, withoutExtension(name), areaOfImageDir(level.imageDir)});
            } catch (const std::exception& e) {
                logMessage("Frontend: eigenes Level nicht lesbar: %s (%s)", path.c_str(), e.what());
            }
        }
    }
    auto listMaps = [&](const char* directory, std::vector<ListedLevel>& out, bool byLevelName) {
        out.clear();
        for (const RezEntry* e : archives_.list(directory)) {
            if (!endsWithWwd(e->name)) continue;
            // Starts with the file name without its extension and area 1, so a map that fails to
            // load is still listed under those values.
            ListedLevel map{e->path, withoutExtension(e->name), 1};
            try {
                ByteView bytes = archives_.view(*e);
                WwdLevel level = loadWwd(bytes.data(), bytes.size());
                // Battle maps show their level name when it has one; network maps keep their file
                // name.
                if (byLevelName && !level.name.empty()) map.name = level.name;
                map.area = areaOfImageDir(level.imageDir);
            } catch (const std::exception& ex) {
                logMessage("Frontend: Battlez-Karte nicht lesbar: %s (%s)", e->path.c_str(), ex.what());
            }
            out.push_back(std::move(map));
        }
    };
    listMaps(paths::battleMaps, battles_, true);
    listMaps(paths::networkMaps, networkMaps_, false);
}

// --- building a screen ----------------------------------------------------------------------------

std::string Frontend::screenDirectory() const {
    const std::string base = std::string(paths::menuImages) + "/";
    // Options shares the main menu directory, and every screen not named here uses SINGLEPLAYER.
    switch (screen_) {
        case menu::main:
        case menu::options: return base + "MAINMENU";
        case menu::quests: return base + "QUESTZ";
        case menu::stages: return base + "AREAS";
        case menu::multi:
        case menu::host:
        case menu::join:
        case menu::lobby: return base + "MULTIPLAYER";
        case menu::movies: return base + "MOVIEZ";
        default: return base + "SINGLEPLAYER";
    }
}

std::string Frontend::screenTitlePictures() const {
    const std::string base = std::string(paths::menuImages) + "/";
    switch (screen_) {
        case menu::stages:
            // Area 3 gives .../AREAS/AREA3TITLE and training gives .../AREAS/TRAININGTITLE.
            return screenDirectory() + (area_ == 0 ? "/TRAININGTITLE" : "/AREA" + std::to_string(area_) + "TITLE");
        case menu::options: return base + "MAINMENU/OPTIONZ";
        case menu::custom: return base + "SINGLEPLAYER/CUSTOMLEVELZ";
        case menu::battles:
        case menu::battleSetup: return base + "SINGLEPLAYER/BATTLEZ";
        case menu::host: return base + "MULTIPLAYER/HOST";
        case menu::join: return base + "MULTIPLAYER/JOIN";
        // The lobby shows the host or the join title, depending on which side this player is on.
        case menu::lobby: return base + (lobby_.host ? "MULTIPLAYER/HOST" : "MULTIPLAYER/JOIN");
        default: return screenDirectory() + "/TITLE";
    }
}

void Frontend::addPicture(const std::string& name, const std::string& pictures, bool enabled) {
    // Only frame 1 is looked up, and its size becomes the item's size.
    const Image* picture = cache_.frame(pictures, 1);
    if (!picture) {
        // A set insert reports a new key only once, so each missing picture set is logged once and
        // its entry is left out of items_.
        if (missingButtons_.insert(pictures).second) logMessage("Frontend: Knopfbild fehlt: %s", pictures.c_str());
        return;
    }
    MenuItem item;
    item.name = name;
    item.enabled = enabled;
    item.pictures = pictures;
    item.width = picture->width;
    item.height = picture->height;
    items_.push_back(std::move(item));
}

void Frontend::addText(const std::string& name, const std::string& label, bool enabled) {
    MenuItem item;
    item.name = name;
    item.label = label;
    item.text = true;
    item.enabled = enabled;
    // Without a font the width is estimated at ten per character: "START" gives 50.
    item.width = medium_ ? textWidth(*medium_, label) : textWidthWithoutFont * static_cast<int32_t>(label.size());
    item.height = medium_ ? medium_->height : textHeightWithoutFont;
    items_.push_back(std::move(item));
}

void Frontend::buildScreen() {
    // The hovered entry is remembered by name because rebuilding can change indexes; it is matched
    // again after layOut.
    const std::string hoveredName = hovered_ >= 0 && hovered_ < static_cast<int32_t>(items_.size()) ? items_[hovered_].name : "";
    items_.clear();
    const std::string dir = screenDirectory() + "/";
    const std::string back = std::string(paths::menuImages) + "/SINGLEPLAYER/BACK";
    // Picture entries take their picture set from the screen's directory under their own name.
    auto picture = [&](const std::string& name, bool enabled = true) { addPicture(name, dir + name, enabled); };
    const int32_t unlocked = progress_.unlocked;
    switch (screen_) {
        case menu::main:
            for (const char* name : {"SINGLEPLAYER", "MULTIPLAYER", "OPTIONZ", "MOVIEZ", "HELP", "QUIT"}) picture(name);
            break;
        case menu::single:
            picture("QUICKSTART");
            picture("QUESTZ");
            picture("BATTLEZ", !battles_.empty());
            // Disabled entries are still added; activate ignores them and moveHover skips them.
            picture("LOADGAME", progress_.saveExists);
            picture("CUSTOMLEVELZ");
            picture("BACK");
            break;
        case menu::quests:
            picture("TRAINING");
            // Area n opens once the unlocked count reaches its first level: area 3 needs 4 × 2 + 1
            // = 9.
            for (int32_t n = 1; n <= 8; ++n) picture("AREA" + std::to_string(n), unlocked >= 4 * (n - 1) + 1);
            picture("BACK");
            break;
        case menu::stages:
            for (int32_t s = 1; s <= 4; ++s) {
                bool open = archives_.find(stageLevelPath(area_, s)) != nullptr;
                // A stage needs its level file in the archives, and outside training it also needs
                // progress: area 2, stage 3 needs unlocked ≥ 7.
                if (area_ > 0) open = open && unlocked >= 4 * (area_ - 1) + s;
                picture("STAGE" + std::to_string(s), open);
            }
            picture("BACK");
            break;
        case menu::multi:
            picture("HOST", !networkMaps_.empty());
            picture("JOIN", !networkMaps_.empty());
            picture("BACK");
            break;
        case menu::movies:
            // The movies are enabled only while movieFolder_ holds, and FINAL also needs
            // finalUnlocked_. CREDITZ is always enabled.
            picture("INTRO", movieFolder_);
            picture("FINAL", movieFolder_ && finalUnlocked_);
            picture("LOGO", movieFolder_);
            picture("CREDITZ");
            picture("BACK");
            break;
        case menu::options:
            for (const OptionRow& row : optionRows) {
                // Each options row is a minus item and a plus item named after the row; layOut
                // places them and activate matches them by name.
                addText(std::string(row.name) + "-", "-", true);
                addText(std::string(row.name) + "+", "+", true);
            }
            addText("SKIPINTRO", settings_.skipIntro ? "ON" : "OFF", true);
            // Screens built from text entries use the shared BACK picture from SINGLEPLAYER rather
            // than their own directory.
            addPicture("BACK", back, true);
            break;
        case menu::custom:
            for (size_t i = 0; i < customs_.size(); ++i) addText("CUSTOM" + std::to_string(i + 1), customs_[i].name, true);
            addPicture("BACK", back, true);
            break;
        case menu::battles:
            for (size_t i = 0; i < battles_.size(); ++i) addText("BATTLE" + std::to_string(i + 1), battles_[i].name, true);
            addPicture("BACK", back, true);
            break;
        case menu::battleSetup: {
            bool anyone = false;
            for (int32_t n = 0; n < 3; ++n) {
                // Out-of-range settings are clamped before they index opponentNames. START is
                // enabled only when at least one of the three opponents is not NONE.
                const int32_t o = std::clamp(settings_.opponent(n), 0, 3);
                anyone = anyone || o != 0;
                addText("OPPONENT" + std::to_string(n + 1),
                        "OPPONENT " + std::to_string(n + 1) + ": " + opponentNames[o], true);
            }
            addText("MAXZORBIT", "MAX ZORBIT: " + std::to_string(settings_.maxZorbit), true);
            addText("START", "START", anyone);
            addPicture("BACK", back, true);
            break;
        }
        case menu::host:
            addText("NAME", "NAME: " + settings_.playerName, true);
            for (size_t i = 0; i < networkMaps_.size(); ++i)
                addText("HOSTMAP" + std::to_string(i + 1), networkMaps_[i].name, true);
            addPicture("BACK", back, true);
            break;
        case menu::join:
            addText("NAME", "NAME: " + settings_.playerName, true);
            addText("ADDRESS", "ADDRESS: " + settings_.joinAddress, true);
            addText("CONNECT", "CONNECT", !settings_.joinAddress.empty());
            addPicture("BACK", back, true);
            break;
        case menu::lobby:
            // While connecting, the lobby shows only BACK.
            if (!lobby_.connecting) {
                addText("MAP", "MAP: " + lobby_.mapName, lobby_.host);
                // Seat 1 is never enabled, and only the host gets seats 2..4 enabled.
                for (int32_t s = 0; s < 4; ++s)
                    addText("SEAT" + std::to_string(s + 1), std::to_string(s + 1) + ": " + lobby_.seats[s],
                            lobby_.host && s >= 1);
                addText("MAXZORBIT", "MAX ZORBIT: " + std::to_string(lobby_.maxZorbit), lobby_.host);
                // Only the host sees START, and it is enabled when lobby_.mayStart holds.
                if (lobby_.host) addText("START", "START", lobby_.mayStart);
            }
            addPicture("BACK", back, true);
            break;
    }
    // layOut sets every item's position and must run before the hover is matched again.
    layOut();
    hovered_ = -1;
    for (size_t i = 0; i < items_.size(); ++i)
        if (!hoveredName.empty() && items_[i].name == hoveredName) hovered_ = static_cast<int32_t>(i);
    // Drops a press on an index that no longer exists; an index still in range stays pressed even
    // if a different entry now holds it.
    if (pressed_ >= static_cast<int32_t>(items_.size())) pressed_ = -1;
}

void Frontend::layOut() {
    // A missing title picture counts as height 0.
    const Image* title = cache_.frame(screenTitlePictures(), 1);
    titleHeight_ = title ? title->height : 0;
    // Relies on the order of the menu constants: every screen from menu::custom on places its
    // title at 16.
    const int32_t titleY = screen_ == menu::options ? 40 : screen_ >= menu::custom ? 16 : 8;
    if (screen_ == menu::options) {
        // Options rows sit at fixed heights 50 apart, with the minus item at x 380 and the plus
        // item at 540.
        static constexpr int32_t rowY[4] = {140, 190, 240, 290};
        for (MenuItem& item : items_) {
            for (int32_t r = 0; r < 4; ++r) {
                const std::string row = optionRows[r].name;
                if (item.name == row + "-") item.x = 380, item.y = rowY[r];
                if (item.name == row + "+") item.x = 540, item.y = rowY[r];
            }
            if (item.name == "SKIPINTRO") item.x = 455 - item.width / 2, item.y = 340;
            if (item.name == "BACK") item.x = 320 - item.width / 2, item.y = 400 - item.height / 2;
        }
        return;
    }
    // Screens ordered up to menu::movies stack their picture buttons centred on x 320. They start
    // 28 below the title height rounded down to even and sit 10 apart.
    if (screen_ <= menu::movies) {
        int32_t y = evenDown(titleHeight_) + 28;
        for (MenuItem& item : items_) {
            item.x = 320 - item.width / 2;
            item.y = y;
            y += evenDown(item.height) + 10;
        }
        return;
    }
    // List screens spread their entries over the free height below the title.
    const int32_t top = titleY + titleHeight_ + 16;
    // Screens from menu::host on end 20 pixels higher.
    const int32_t bottom = screen_ >= menu::host ? 444 : 464;
    const int32_t free = bottom - top;
    const int32_t count = static_cast<int32_t>(items_.size());
    int32_t total = 0;
    for (const MenuItem& item : items_) total += item.height;
    // One entry (or none) has no gaps to share the free height.
    const int32_t gap = count > 1 ? std::clamp((free - total) / (count - 1), -6, 24) : 0;
    const int32_t block = total + gap * std::max(0, count - 1);
    // Centres the block in the free height: block 120 + 4 × 24 = 216, so the first entry starts at
    // 92 + (372 − 216) / 2 = 170.
    int32_t y = top + (free - block) / 2;
    for (MenuItem& item : items_) {
        item.x = 320 - item.width / 2;
        item.y = y;
        y += item.height + gap;
    }
}

// --- input on a menu screen -----------------------------------------------------------------------

void Frontend::hover(int32_t index) {
    // Plays the select sound only when the hover moves onto an entry, not when it clears or stays
    // where it is.
    if (index == hovered_) return;
    hovered_ = index;
    if (index >= 0) sound(paths::selectSound);
}

void Frontend::moveHover(int32_t direction) {
    const int32_t count = static_cast<int32_t>(items_.size());
    if (count == 0) return;
    int32_t i = hovered_;
    // At most one round: a screen without enabled entries keeps its hover.
    for (int32_t tries = 0; tries < count; ++tries) {
        if (i < 0) i = direction > 0 ? 0 : count - 1;
        else i = (i + direction + count) % count;
        if (items_[i].enabled) {
            hover(i);
            return;
        }
    }
}

void Frontend::typeText(const MenuInput& in) {
    // editing_ 1 edits the name and 2 the address; any other value ignores typing.
    std::string* field = editing_ == 1 ? &settings_.playerName : editing_ == 2 ? &settings_.joinAddress : nullptr;
    if (!field) return;
    const size_t limit = editing_ == 1 ? nameLimit : addressLimit;
    bool changed = false;
    // Backspace is handled before the new text, so one frame can both delete and type.
    if (in.backspace && !field->empty()) {
        field->pop_back();
        changed = true;
    }
    for (char c : in.text) {
        const bool allowed = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' ||
                             (editing_ == 1 ? c == ' ' : c == ':');
        if (allowed && field->size() < limit) {
            field->push_back(c);
            changed = true;
        }
    }
    // Rebuilds so that the NAME or ADDRESS label shows the new text.
    if (changed) buildScreen();
}

FrontendAction Frontend::menuUpdate(const MenuInput& in, bool press, bool release, bool escEdge) {
    FrontendAction action;
    // px and py are relative to the menu frame for hit tests. The stored pointer stays in window
    // coordinates so that motion can be detected.
    const int32_t px = in.pointerX - frameX(), py = in.pointerY - frameY();
    const bool moved = in.pointerX != pointerX_ || in.pointerY != pointerY_;
    pointerX_ = in.pointerX;
    pointerY_ = in.pointerY;
    // A pointer that rests leaves the hover to the keys.
    if (in.pointerX >= 0 && in.pointerY >= 0 && (moved || press)) {
        int32_t under = -1;
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].contains(px, py)) under = static_cast<int32_t>(i);
        hover(under);
    }
    // A press remembers the hovered entry, and a release activates only when it ends over that
    // same entry.
    if (press) pressed_ = hovered_;
    if (release) {
        const int32_t target = pressed_;
        pressed_ = -1;
        if (target >= 0 && target == hovered_) return activate(target);
    }
    if (escEdge) {
        // Escape quits from main, leaves the lobby through an action, and otherwise goes back one
        // screen. Nothing else is handled in that frame.
        if (screen_ == menu::main) action.code = FrontendAction::quit;
        else if (screen_ == menu::lobby) action.code = FrontendAction::leaveLobby;
        else back();
        return action;
    }
    // Typing goes to the field chosen in activate, and the keys still move the hover in the same
    // frame.
    if (screen_ == menu::host || screen_ == menu::join) typeText(in);
    if (in.up) moveHover(-1);
    if (in.down) moveHover(1);
    if (in.enter) {
        if (hovered_ >= 0) return activate(hovered_);
        // On join, Enter with nothing hovered still connects when an address is set.
        if (screen_ == menu::join && !settings_.joinAddress.empty()) {
            action.code = FrontendAction::joinMatch;
            action.text = settings_.joinAddress;
        }
    }
    return action;
}

void Frontend::back() {
    // Options opened over a running level only closes the overlay instead of going to main.
    if (screen_ == menu::options && overlay_) {
        overlay_ = false;  // back to the running level
        return;
    }
    showMenu(backScreen(screen_));
}

FrontendAction Frontend::activate(int32_t index) {
    FrontendAction action;
    // Disabled or out-of-range entries do nothing and play no sound.
    if (index < 0 || index >= static_cast<int32_t>(items_.size()) || !items_[index].enabled) return action;
    sound(paths::activateSound);
    const std::string name = items_[index].name;
    // Reads the number after a prefix of the given length: "AREA3" with 4 gives 3 and "HOSTMAP2"
    // with 7 gives 2. atoi gives 0 when no digits follow.
    auto numberAfter = [&](size_t prefix) { return std::atoi(name.c_str() + prefix); };
    // BACK is handled the same on every screen except the lobby, which is left through the
    // returned action.
    if (name == "BACK") {
        if (screen_ == menu::lobby) action.code = FrontendAction::leaveLobby;
        else back();
        return action;
    }
    switch (screen_) {
        case menu::main:
            if (name == "SINGLEPLAYER") showMenu(menu::single);
            else if (name == "MULTIPLAYER") showMenu(menu::multi);
            else if (name == "OPTIONZ") showMenu(menu::options);
            else if (name == "MOVIEZ") showMenu(menu::movies);
            else if (name == "HELP") showHelp();
            else if (name == "QUIT") action.code = FrontendAction::quit;
            break;
        case menu::single:
            if (name == "QUICKSTART") {
                const int32_t level = progress_.quickStart;
                // Converts a level number to an area and a stage: level 7 gives area (6 / 4) + 1 =
                // 2 and stage (6 % 4) + 1 = 3, which is LEVEL7.WWD.
                showLoading(stageLevelPath((level - 1) / 4 + 1, (level - 1) % 4 + 1), level);
            } else if (name == "QUESTZ") showMenu(menu::quests);
            else if (name == "CUSTOMLEVELZ") showMenu(menu::custom);
            else if (name == "BATTLEZ") showMenu(menu::battles);
            else if (name == "LOADGAME") action.code = FrontendAction::loadGame;
            break;
        case menu::quests:
            // TRAINING sets area 0, and an AREA entry sets the digit after its prefix.
            area_ = name == "TRAINING" ? 0 : numberAfter(4);
            showMenu(menu::stages);
            break;
        case menu::stages: {
            const int32_t stage = numberAfter(5);
            // Training passes the stage as the level number, while area 2, stage 3 passes 7.
            showLoading(stageLevelPath(area_, stage), area_ > 0 ? 4 * (area_ - 1) + stage : stage);
            break;
        }
        case menu::movies:
            if (name == "CREDITZ") showCredits();
            else {
                action.code = FrontendAction::playMovie;
                // The movie action carries the entry name itself: INTRO, FINAL or LOGO.
                action.text = name;
            }
            break;
        case menu::options: {
            // Any entry on this page marks the settings changed and rebuilds the screen, so the
            // ON/OFF label follows the toggle.
            if (name == "SKIPINTRO") settings_.skipIntro = !settings_.skipIntro;
            int32_t* values[4] = {&settings_.soundVolume, &settings_.voiceVolume, &settings_.musicVolume,
                                  &settings_.scrollSpeed};
            for (int32_t r = 0; r < 4; ++r) {
                const std::string row = optionRows[r].name;
                const int32_t step = name == row + "+" ? 1 : name == row + "-" ? -1 : 0;
                // Scroll speed (row 3) stays within 1..5 and the three volumes within 0..10.
                if (step != 0) *values[r] = r == 3 ? std::clamp(*values[r] + step, 1, 5) : std::clamp(*values[r] + step, 0, 10);
            }
            settingsChanged_ = true;
            buildScreen();
            break;
        }
        case menu::custom: {
            // CUSTOM entries are numbered from 1. A number of 0 wraps to a huge size_t and fails
            // the bounds check.
            const size_t i = static_cast<size_t>(numberAfter(6) - 1);
            if (i < customs_.size()) showLoading(customs_[i].path, 0);
            break;
        }
        case menu::battles:
            // The map index is stored as it is and checked only when START is chosen.
            battleMap_ = numberAfter(6) - 1;
            showMenu(menu::battleSetup);
            break;
        case menu::battleSetup:
            if (name.rfind("OPPONENT", 0) == 0) {
                int32_t& o = settings_.opponent(numberAfter(8) - 1);
                // Cycles 0 → 1 → 2 → 3 → 0, so NONE follows DIFFICULT.
                o = (std::clamp(o, 0, 3) + 1) % 4;
            } else if (name == "MAXZORBIT") {
                // Cycles within 1..15: 7 becomes 8, and 15 becomes 15 % 15 + 1 = 1.
                settings_.maxZorbit = std::clamp(settings_.maxZorbit, 1, 15) % 15 + 1;
            } else if (name == "START") {
                if (battleMap_ >= 0 && battleMap_ < static_cast<int32_t>(battles_.size()))
                    showLoading(battles_[battleMap_].path, 0);
                // START leaves without setting settingsChanged_ or rebuilding the screen.
                break;
            }
            settingsChanged_ = true;
            buildScreen();
            break;
        case menu::host:
            // NAME only selects the field that typeText edits; the HOSTMAP entries start a match
            // on that map's path.
            if (name == "NAME") editing_ = 1;
            else {
                const size_t i = static_cast<size_t>(numberAfter(7) - 1);
                if (i < networkMaps_.size()) {
                    action.code = FrontendAction::hostMatch;
                    action.text = networkMaps_[i].path;
                }
            }
            break;
        case menu::join:
            if (name == "NAME") editing_ = 1;
            else if (name == "ADDRESS") editing_ = 2;
            else if (name == "CONNECT") {
                action.code = FrontendAction::joinMatch;
                action.text = settings_.joinAddress;
            }
            break;
        case menu::lobby:
            if (name == "MAP") action.code = FrontendAction::lobbyNextMap;
            else if (name == "MAXZORBIT") action.code = FrontendAction::lobbyMaxZorbit;
            else if (name == "START") action.code = FrontendAction::startMatch;
            else if (name.rfind("SEAT", 0) == 0) {
                action.code = FrontendAction::lobbySeat;
                // Seats are reported counting from zero: "SEAT3" gives 2.
                action.number = numberAfter(4) - 1;
            }
            break;
    }
    return action;
}

}  // namespace zorbit
