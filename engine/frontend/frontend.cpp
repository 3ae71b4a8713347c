/*
 * Runs the game's front-end screens as a mode machine: title pictures, menu pages, help, credits,
 * the loading screen and the result page. The constructor loads the resources, lists the levels
 * and enters title mode. Each update call adds the elapsed time and compares the buttons and Esc
 * against the previous call's states to find presses. It then acts for the current mode: menu
 * actions come from menuUpdate, and the loading screen sends startLevel itself. The show calls and
 * openTarget change mode through enterMode, which resets time, hover, press, pointer and editing
 * state. Sounds are queued and handed out by takePendingSounds.
 */
#include "engine/frontend/frontend.h"

#include <algorithm>
#include <cstdio>

#include "engine/anim/image_cache.h"
#include "engine/base/files.h"
#include "engine/data/game_exe.h"
#include "engine/data/rez_archive.h"
#include "engine/formats/pcx.h"
#include "engine/frontend/frontend_paths.h"
#include "engine/base/log.h"
#include "engine/base/text.h"

namespace zorbit {

namespace {

// Same order as large_, medium_, small_ and tiny_ in loadResources.
const char* const fontFiles[4] = {"LARGE.FNT", "MEDIUM.FNT", "SMALL.FNT", "TINY.FNT"};
// Title picture numbers 1 to this value are probed; each one the archives hold is kept in order.
constexpr int32_t maxTitlePictures = 99;
// Loading screen: input is taken from this mode time on.
constexpr uint32_t loadingInputMs = 1500;
// The result page ignores input this long, so a click meant for the level
// does not dismiss it.
constexpr uint32_t resultInputMs = 500;

// A font that fails to load is logged and left empty, so the front end still comes up;
// measureCredits then depends on which fonts exist.
std::optional<Font> loadOptionalFont(const std::string& folder, const char* name) {
    try {
        return loadFont(joinPath(folder, name));
    } catch (const std::exception& e) {
        logMessage("Frontend: Schrift fehlt (%s)", e.what());
        return std::nullopt;
    }
}

}  // namespace

// Title, menu, credits and result modes have music; every other mode gets an empty path.
std::string screenMusic(FrontendMode mode) {
    switch (mode) {
        case FrontendMode::title: return paths::titleMusic;
        case FrontendMode::menu: return paths::menuMusic;
        case FrontendMode::credits: return paths::creditsMusic;
        case FrontendMode::result: return paths::resultMusic;
        default: return {};
    }
}

Frontend::Frontend(const GameArchives& archives, ImageCache& cache, const std::string& gameFolder)
    : archives_(archives), cache_(cache) {
    loadResources(gameFolder);
    listLevels();
    enterMode(FrontendMode::title);
}

Frontend::~Frontend() = default;

void Frontend::loadResources(const std::string& gameFolder) {
    exe_ = loadGameExe(gameFolder);
    // exe_ must be loaded first, since the level titles are built from a view of its bytes.
    titles_ = std::make_unique<LevelTitles>(archives_, ByteView(exe_.data(), static_cast<uint32_t>(exe_.size())));
    std::optional<Font>* fonts[4] = {&large_, &medium_, &small_, &tiny_};
    for (int i = 0; i < 4; ++i) *fonts[i] = loadOptionalFont(gameFolder, fontFiles[i]);
    try {
        // A missing cursor animation is logged the same way as one that fails to decode, and
        // cursor_ stays empty.
        if (archives_.find(paths::cursorAni)) {
            cursor_ = decodeAni(archives_.read(paths::cursorAni));
            cursorDuration_ = totalDuration(timingOf(*cursor_));
        } else {
            logMessage("Frontend: CURSOR.ANI nicht lesbar (%s)", "fehlt");
        }
    } catch (const std::exception& e) {
        logMessage("Frontend: CURSOR.ANI nicht lesbar (%s)", e.what());
    }
    // version_ is only set when a version is found; major 1 and minor 5 give "Zorbit v1.05".
    if (auto v = exeVersion(ByteView(exe_.data(), static_cast<uint32_t>(exe_.size())))) {
        char text[48];
        std::snprintf(text, sizeof text, "Zorbit v%u.%02u", unsigned(v->major), unsigned(v->minor));
        version_ = text;
    }
    findTitlePictures();
    loadCredits();
}

void Frontend::findTitlePictures() {
    for (int32_t n = 1; n <= maxTitlePictures; ++n) {
        std::string path = paths::titlePicture(n);
        if (archives_.find(path)) titlePaths_.push_back(path);
    }
}

void Frontend::loadCredits() {
    if (!archives_.find(paths::creditsText)) return;
    ByteView bytes = archives_.read(paths::creditsText);
    std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The added line feed lets the loop take a last line that has none of its own; a text already
    // ending in one gains an empty last line.
    text += '\n';
    size_t start = 0;
    for (size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', start)) {
        std::string line = text.substr(start, lf - start);
        start = lf + 1;
        CreditsLine c;
        c.text = trim(line, " \t\r\n");
        // A heading is a non-empty line not starting with a space or tab; indented lines are
        // measured in the small font.
        c.heading = !c.text.empty() && line[0] != ' ' && line[0] != '\t';
        credits_.push_back(std::move(c));
    }
    measureCredits();
}

// The credits end when their last line has left the top; that height is
// known from the fonts alone, so a run that never draws ends them too.
void Frontend::measureCredits() {
    creditsHeight_ = 0;
    // Without the medium font the height stays 0, and only input ends the credits.
    if (!medium_) return;
    for (const CreditsLine& line : credits_) {
        // Headings, and every line when the small font is missing, use the medium font.
        const Font& f = line.heading || !small_ ? *medium_ : *small_;
        if (line.text.empty()) {
            creditsHeight_ += f.height / 3;
            continue;
        }
        // Each line wrapped at width 600 adds three quarters of the font height; height 20 and two
        // wrapped lines add 30.
        creditsHeight_ += static_cast<int32_t>(wrapText(f, line.text, 600).size()) * (f.height * 3 / 4);
    }
}

void Frontend::setCustomFolder(const std::string& folder) {
    customFolder_ = folder;
    listLevels();
    if (mode_ == FrontendMode::menu) buildScreen();
}

void Frontend::setMovies(bool folderFound, bool finalUnlocked) {
    movieFolder_ = folderFound;
    finalUnlocked_ = finalUnlocked;
    if (mode_ == FrontendMode::menu) buildScreen();
}

void Frontend::setProgress(const MenuProgress& progress) {
    progress_ = progress;
    // Any stored quick-start value is held to the range 1 to 32.
    progress_.quickStart = std::clamp(progress_.quickStart, 1, 32);
    if (mode_ == FrontendMode::menu) buildScreen();
}

void Frontend::setPictureSize(int32_t width, int32_t height) {
    pictureW_ = width;
    pictureH_ = height;
}

// Reading clears the flag, so each change is reported once.
bool Frontend::takeSettingsChanged() {
    bool changed = settingsChanged_;
    settingsChanged_ = false;
    return changed;
}

std::vector<std::string> Frontend::takePendingSounds() {
    std::vector<std::string> out;
    out.swap(sounds_);
    return out;
}

// Only on a menu page: 1 means the player name is being typed, 2 the join address.
const std::string* Frontend::editedField() const {
    if (mode_ != FrontendMode::menu) return nullptr;
    if (editing_ == 1) return &settings_.playerName;
    if (editing_ == 2) return &settings_.joinAddress;
    return nullptr;
}

// Mode value m, page s and area a give 1000m + 10s + a, with the area only added on the stages
// page.
int32_t Frontend::screenId() const {
    int32_t id = 1000 * static_cast<int32_t>(mode_);
    if (mode_ == FrontendMode::menu) {
        id += 10 * screen_;
        if (screen_ == menu::stages) id += area_;
    }
    return id;
}

// Names are matched before labels, and labels only on text items; the centre is shifted by the
// frame position into screen coordinates.
std::optional<std::pair<int32_t, int32_t>> Frontend::entryCentre(const std::string& nameOrLabel) const {
    if (mode_ != FrontendMode::menu) return std::nullopt;
    const MenuItem* found = nullptr;
    for (const MenuItem& item : items_)
        if (item.name == nameOrLabel) {
            found = &item;
            break;
        }
    if (!found)
        for (const MenuItem& item : items_)
            if (item.text && item.label == nameOrLabel) {
                found = &item;
                break;
            }
    if (!found) return std::nullopt;
    return std::make_pair(frameX() + found->x + found->width / 2, frameY() + found->y + found->height / 2);
}

// --- modes ---------------------------------------------------------------------------------------

void Frontend::enterMode(FrontendMode mode) {
    mode_ = mode;
    time_ = 0;
    hovered_ = pressed_ = -1;
    pointerX_ = pointerY_ = -1;  // a resting pointer hovers what lies under it on the new page
    editing_ = 0;
    items_.clear();
    if (mode == FrontendMode::menu) buildScreen();
}

void Frontend::showTitle() { enterMode(FrontendMode::title); }

void Frontend::showMenu(int32_t screen) {
    // Out-of-range page numbers are clamped between the main page and the lobby.
    screen_ = std::clamp(screen, menu::main, menu::lobby);
    enterMode(FrontendMode::menu);
    // The host and join screens open with their field ready for typing.
    if (screen_ == menu::host) editing_ = 1;
    if (screen_ == menu::join) editing_ = 2;
}

void Frontend::showHelp(bool overLevel) {
    overlay_ = overLevel;
    enterMode(FrontendMode::help);
}

void Frontend::showOptions(bool overLevel) {
    overlay_ = overLevel;
    showMenu(menu::options);
}

void Frontend::showCredits() { enterMode(FrontendMode::credits); }

void Frontend::setLobby(const LobbyView& lobby) {
    // An equal lobby changes nothing, so the lobby page is rebuilt only when its content differs.
    if (lobby == lobby_) return;
    lobby_ = lobby;
    if (mode_ == FrontendMode::menu && screen_ == menu::lobby) buildScreen();
}

void Frontend::showLobby(const LobbyView& lobby) {
    lobby_ = lobby;
    showMenu(menu::lobby);
}

void Frontend::showLoading(const std::string& path, int32_t levelNumber) {
    loadingPath_ = path;
    loadingNumber_ = levelNumber;
    const std::string p = normalizeRezPath(path);
    // The archive check uses the path as given, while the battle and campaign checks use the
    // normalised form; a path outside the archives is a custom level and takes the area of the
    // listed custom level with that path.
    customFlag_ = archives_.find(path) == nullptr;
    if (customFlag_) {
        loadingKind_ = LoadingKind::custom;
        for (const ListedLevel& c : customs_)
            if (c.path == path) area_ = c.area;
    } else if (p.rfind("GAME/BATTLEZ/", 0) == 0 || p.rfind("GAME/MULTI/", 0) == 0) {
        loadingKind_ = LoadingKind::battle;
        for (const ListedLevel& m : battles_)
            if (m.path == p) area_ = m.area;
    } else if (areaOfLevelPath(p) == 0) {
        loadingKind_ = LoadingKind::training;
        area_ = 0;
        // Without a number, the training number is the title index plus one.
        if (loadingNumber_ <= 0) loadingNumber_ = levelTitleIndex(p) + 1;
    } else {
        loadingKind_ = LoadingKind::campaign;
        // The campaign number is the title index minus three, never below 0; four levels make an
        // area, so number 5 lands in area 2, and number 0 falls back to the path's area.
        if (loadingNumber_ <= 0) loadingNumber_ = std::max(0, levelTitleIndex(p) - 3);
        area_ = loadingNumber_ >= 1 ? (loadingNumber_ - 1) / 4 + 1 : areaOfLevelPath(p);
    }
    // Cleared so this loading screen can send startLevel once.
    loadingSent_ = false;
    enterMode(FrontendMode::loading);
}

bool Frontend::perfect(const ResultRecord& r) {
    // A lost level has nothing to be perfect about, however little it held.
    return r.won && r.coins >= r.coinsTotal && r.secrets >= r.secretsTotal &&
           static_cast<int32_t>(r.lettersFound.size()) >= r.lettersTotal;
}

void Frontend::showResult(const ResultRecord& record) {
    result_ = record;
    // A record without a title takes the level's title from the title table.
    if (result_.title.empty()) result_.title = titles_->title(record.levelPath);
    area_ = areaOfLevelPath(record.levelPath);
    enterMode(FrontendMode::result);
    // The perfect sound is kept for non-battle levels; battles always get the fanfare.
    sound(perfect(result_) && !result_.isBattle ? paths::perfectSound : paths::fanfareSound);
}

bool Frontend::openTarget(const std::string& name) {
    static const std::map<std::string, int32_t> screens = {
        {"main", menu::main},     {"single", menu::single},   {"questz", menu::quests},
        {"multi", menu::multi},   {"moviez", menu::movies},   {"options", menu::options},
        {"custom", menu::custom}, {"battlez", menu::battles}, {"battlesetup", menu::battleSetup},
        {"host", menu::host},     {"join", menu::join}};
    // Every target, found or not, clears the overlay flag, so the page opens on its own rather
    // than over a running level.
    overlay_ = false;
    if (auto it = screens.find(name); it != screens.end()) {
        showMenu(it->second);
        return true;
    }
    // "area1" to "area8" open the stages page of that area, "training" the page of area 0.
    if (name == "training" || (name.size() == 5 && name.rfind("area", 0) == 0 && name[4] >= '1' && name[4] <= '8')) {
        area_ = name == "training" ? 0 : name[4] - '0';
        showMenu(menu::stages);
        return true;
    }
    if (name == "attract") showTitle();
    else if (name == "help") showHelp();
    else if (name == "credits") showCredits();
    else if (name == "loading") showLoading(stageLevelPath(1, 1), 1);
    else if (name == "booty") {
        ResultRecord sample;
        sample.valid = sample.won = true;
        sample.levelPath = stageLevelPath(1, 1);
        sample.time = 257000;
        sample.coins = sample.coinsTotal = 20;
        sample.secrets = 1;
        sample.secretsTotal = 2;
        sample.deaths = 3;
        sample.survivors = 2;
        sample.toolsFound = 5;
        sample.toysFound = 1;
        sample.powerupsFound = 2;
        sample.lettersFound = "A";
        sample.lettersTotal = 1;
        sample.stage = 3;
        sample.warpLetters = "WA";
        showResult(sample);
    } else {
        // An unknown name only leaves the overlay flag cleared.
        return false;
    }
    return true;
}

// --- input ---------------------------------------------------------------------------------------

FrontendAction Frontend::update(uint32_t ms, const FrameInput& input) {
    time_ += ms;
    blink_ += ms;
    const MenuInput in = menuInputFrom(input);
    // A click is a press of either button since the last call, leftClick only the left one, and
    // release the left button letting go; the states are stored next for the following call.
    const bool click = (in.leftDown && !leftBefore_) || (in.rightDown && !rightBefore_);
    const bool leftClick = in.leftDown && !leftBefore_;
    const bool release = !in.leftDown && leftBefore_;
    const bool escEdge = in.esc && !escBefore_;
    leftBefore_ = in.leftDown;
    rightBefore_ = in.rightDown;
    escBefore_ = in.esc;
    const bool anything = click || escEdge || in.anyKey;

    FrontendAction action;
    switch (mode_) {
        case FrontendMode::title:
            // The picture shown changes every five seconds; it is decoded when drawn.
            if (!titlePaths_.empty()) titleShown_ = static_cast<int32_t>((time_ / 5000) % titlePaths_.size());
            if (anything) {
                sound(paths::activateSound);
                showMenu(menu::main);
            }
            break;
        case FrontendMode::menu:
            action = menuUpdate(in, leftClick, release, escEdge);
            break;
        case FrontendMode::help:
            if (anything) {
                if (overlay_) overlay_ = false;  // the running level takes over again
                else showMenu(menu::main);
            }
            break;
        case FrontendMode::credits: {
            // The credits scroll 40 pixels per second and end on input or once scrolled past their
            // height plus 480; a height of 2000 ends them after 2480 pixels, 62 s.
            const int32_t scrolled = static_cast<int32_t>(static_cast<uint64_t>(time_) * 40 / 1000);
            if (anything || (creditsHeight_ > 0 && scrolled > creditsHeight_ + 480)) showMenu(menu::movies);
            break;
        }
        case FrontendMode::loading: {
            // levelReady_ below 0 means the level is not ready. Nothing is sent before
            // loadingInputMs of mode time; after that input, or readiness plus loadingInputMs,
            // sends startLevel once.
            const bool ready = levelReady_ >= 0 && time_ >= static_cast<uint32_t>(levelReady_) + loadingInputMs;
            if (!loadingSent_ && time_ >= loadingInputMs && (anything || ready)) {
                loadingSent_ = true;
                action.code = FrontendAction::startLevel;
                action.text = loadingPath_;
            }
            break;
        }
        case FrontendMode::result:
            if (time_ >= resultInputMs && anything) leaveResult();
            break;
    }
    return action;
}

// Goes back to where the level came from: multiplayer for a network match, the custom page for a
// custom level, battles for a battle, else the stages page of area_.
void Frontend::leaveResult() {
    sound(paths::activateSound);
    overlay_ = false;
    if (result_.networkMatch) showMenu(menu::multi);
    else if (customFlag_) showMenu(menu::custom);
    else if (result_.isBattle) showMenu(menu::battles);
    else showMenu(menu::stages);
}

}  // namespace zorbit
