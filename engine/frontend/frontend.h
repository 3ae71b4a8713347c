#pragma once
// Everything the player sees outside a level: the title pictures, the tree
// of menu screens, the loading screen before a level, and the result,
// credits and help pages. The frontend draws into the 640 × 480 frame in
// the middle of the picture, reacts to the mouse and the keyboard, and
// reports the player's choice to the application as an action; it never
// starts a level itself.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/formats/ani.h"
#include "engine/formats/font.h"
#include "engine/frontend/level_titles.h"
#include "engine/platform/frame_input.h"
#include "engine/play/game_options.h"
#include "engine/play/result_record.h"
#include "engine/picture/image.h"

namespace zorbit {

class GameArchives;
class ImageCache;
class Surface;

enum class FrontendMode : int32_t { title = 0, menu = 1, help = 2, credits = 3, loading = 4, result = 5 };

// The menu screens.
namespace menu {
constexpr int32_t main = 0, single = 1, quests = 2, stages = 3, multi = 4, movies = 5, options = 6, custom = 7,
                  battles = 8, battleSetup = 9, host = 10, join = 11, lobby = 12;
}

struct MenuItem {
    std::string name;   // the identifier, such as "QUESTZ" or "STAGE2"
    std::string label;  // text items only
    bool text = false;  // a text item; otherwise a picture item
    bool enabled = true;
    int32_t x = 0, y = 0, width = 0, height = 0;  // in the 640 × 480 frame
    std::string pictures;                          // picture set of a picture item

    bool contains(int32_t px, int32_t py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

struct FrontendAction {
    enum Code : int32_t {
        none = 0,
        startLevel = 1,  // text: the level path (from the loading screen)
        quit = 2,
        loadGame = 3,
        playMovie = 4,  // text: "INTRO", "FINAL" or "LOGO"
        hostMatch = 5,  // text: the map
        joinMatch = 6,  // text: the address
        startMatch = 7,
        leaveLobby = 8,
        lobbySeat = 9,  // number: seat 0 to 3
        lobbyNextMap = 10,
        lobbyMaxZorbit = 11,
    };
    int32_t code = none;
    std::string text;
    int32_t number = 0;
};

// The options of "options.ini" and what the network pages edit.
struct MenuSettings : GameOptions {
    std::string playerName = "Player";
    std::string joinAddress;

    int32_t& opponent(int32_t n) { return n <= 0 ? opponent1 : n == 1 ? opponent2 : opponent3; }
};

struct MenuProgress {
    int32_t unlocked = 32;   // the highest open campaign level
    int32_t quickStart = 1;  // the level QUICKSTART loads
    bool saveExists = false;
};

// What the network match shows on the lobby screen.
struct LobbyView {
    bool connecting = false;
    bool host = false;
    std::string mapName;
    std::array<std::string, 4> seats;
    int32_t maxZorbit = 8;
    bool mayStart = false;
    bool operator==(const LobbyView&) const = default;
};

// A level the menus list: a custom level, a battle map or a network map.
struct ListedLevel {
    std::string path;
    std::string name;  // what the entry shows
    int32_t area = 1;
};

// The result page's "h:mm:ss" of a level time (negative as 0).
std::string resultTimeText(int64_t ms);

// The music of a frontend mode (empty: none).
std::string screenMusic(FrontendMode mode);

class Frontend {
public:
    // Fonts and "Zorbit.exe" come from the game folder beside the archives.
    Frontend(const GameArchives& archives, ImageCache& cache, const std::string& gameFolder);
    ~Frontend();
    Frontend(const Frontend&) = delete;
    Frontend& operator=(const Frontend&) = delete;

    // One step: ms milliseconds with this input (pointer in picture pixels).
    FrontendAction update(uint32_t ms, const FrameInput& input);
    void render(Surface& surface);
    // The picture the frontend's frame is centred in.
    void setPictureSize(int32_t width, int32_t height);

    // Start-up targets ("attract", "main", ..., "booty"); false for any other name.
    bool openTarget(const std::string& name);
    void showTitle();
    void showMenu(int32_t screen);
    // levelNumber: the campaign number 1 to 32, the training stage, or 0.
    void showLoading(const std::string& path, int32_t levelNumber);
    void showResult(const ResultRecord& record);
    // overLevel: opened from a running level, whose controls get the input back when it closes.
    void showHelp(bool overLevel = false);
    void showOptions(bool overLevel = false);
    void showCredits();
    void showLobby(const LobbyView& lobby);
    // The lobby shown from now on; a shown lobby page is rebuilt when it changed.
    void setLobby(const LobbyView& lobby);
    void setStatusText(const std::string& text) { status_ = text; }

    // -1 (unset) or the mode time after which the loading screen, 1500 ms
    // later, goes on by itself.
    void setLevelReady(int32_t ms) { levelReady_ = ms; }
    void setCustomFolder(const std::string& folder);
    void setMovies(bool folderFound, bool finalUnlocked);
    bool moviesFound() const { return movieFolder_; }
    void setProgress(const MenuProgress& progress);
    const MenuProgress& progress() const { return progress_; }
    MenuSettings& settings() { return settings_; }
    // True once after the player changed a setting.
    bool takeSettingsChanged();
    std::vector<std::string> takePendingSounds();
    const std::vector<std::string>& pendingSounds() const { return sounds_; }
    std::string musicWanted() const { return screenMusic(mode_); }

    FrontendMode mode() const { return mode_; }
    int32_t screen() const { return screen_; }
    int32_t area() const { return area_; }
    uint32_t modeTime() const { return time_; }
    const std::vector<MenuItem>& items() const { return items_; }
    int32_t hovered() const { return hovered_; }
    const std::string* editedField() const;
    // The page was opened over a running level and has not been closed.
    bool overLevel() const { return overlay_; }
    // 1000 × mode, plus 10 × the screen on menus, plus the area on the stage screen.
    int32_t screenId() const;
    // The centre of the entry with that name, else of the first whose label
    // is that text, in picture pixels.
    std::optional<std::pair<int32_t, int32_t>> entryCentre(const std::string& nameOrLabel) const;
    const std::vector<ListedLevel>& customLevels() const { return customs_; }
    const std::vector<ListedLevel>& battleMaps() const { return battles_; }
    const std::vector<ListedLevel>& networkMaps() const { return networkMaps_; }
    const std::string& title(const std::string& path) { return titles_->title(path); }
    // The height of the whole credits text, measured without drawing.
    int32_t creditsHeight() const { return creditsHeight_; }
    const ResultRecord& result() const { return result_; }
    static bool perfect(const ResultRecord& record);
    // The picture number of the pointer figure at the running time.
    int32_t pointerPicture() const;

private:
    struct CreditsLine {
        std::string text;
        bool heading = false;
    };
    enum class LoadingKind { campaign, training, custom, battle };

    void loadResources(const std::string& gameFolder);
    void findTitlePictures();
    void loadCredits();
    void measureCredits();
    void listLevels();
    void enterMode(FrontendMode mode);
    void buildScreen();
    void addPicture(const std::string& name, const std::string& pictures, bool enabled);
    void addText(const std::string& name, const std::string& label, bool enabled);
    void layOut();
    std::string screenDirectory() const;
    std::string screenTitlePictures() const;
    FrontendAction activate(int32_t index);
    FrontendAction menuUpdate(const MenuInput& in, bool press, bool release, bool escEdge);
    void back();
    void typeText(const MenuInput& in);
    void moveHover(int32_t direction);
    void hover(int32_t index);
    void sound(const char* path) { sounds_.emplace_back(path); }
    void leaveResult();

    const Image* pcx(const std::string& path);
    const Image* menuBackground();
    void drawMenu(Surface& surface, int32_t a, int32_t b);
    void drawOptions(Surface& surface, int32_t a, int32_t b);
    void drawLoading(Surface& surface, int32_t a, int32_t b);
    void drawResult(Surface& surface, int32_t a, int32_t b);
    void drawBattleResult(Surface& surface, int32_t a, int32_t b);
    void drawCredits(Surface& surface, int32_t a, int32_t b);
    void drawPointer(Surface& surface, int32_t x, int32_t y);
    const Font* font(const std::optional<Font>& f) const { return f ? &*f : nullptr; }
    int32_t frameX() const { return (pictureW_ - 640) / 2; }
    int32_t frameY() const { return (pictureH_ - 480) / 2; }

    const GameArchives& archives_;
    ImageCache& cache_;
    std::vector<uint8_t> exe_;
    std::unique_ptr<LevelTitles> titles_;
    std::optional<Font> large_, medium_, small_, tiny_;
    std::optional<AniFile> cursor_;
    int64_t cursorDuration_ = 0;
    std::string version_;
    std::vector<CreditsLine> credits_;
    int32_t creditsHeight_ = 0;

    // Title pictures: only their paths are known at start; the one shown is
    // decoded when it is shown, and the menus darken the last one shown.
    std::vector<std::string> titlePaths_;
    int32_t titleShown_ = 0;     // the picture shown last in title mode
    int32_t titleDecoded_ = -1;  // the picture decoded below
    std::unique_ptr<Image> titlePicture_, titleDark_;
    std::set<std::string> badPictures_;
    std::map<std::string, std::unique_ptr<Image>> pcx_;
    std::set<std::string> missingButtons_;

    FrontendMode mode_ = FrontendMode::title;
    int32_t screen_ = menu::main;
    int32_t area_ = 1;
    std::vector<MenuItem> items_;
    int32_t hovered_ = -1, pressed_ = -1;
    uint32_t time_ = 0;   // since the mode began
    uint32_t blink_ = 0;  // since the frontend was made
    int32_t editing_ = 0;  // 0 none, 1 the name, 2 the address
    int32_t titleHeight_ = 0;
    bool leftBefore_ = false, rightBefore_ = false, escBefore_ = false;
    int32_t pointerX_ = -1, pointerY_ = -1;

    MenuSettings settings_;
    bool settingsChanged_ = false;
    MenuProgress progress_;
    bool movieFolder_ = false, finalUnlocked_ = false;
    std::string customFolder_;
    std::vector<ListedLevel> customs_, battles_, networkMaps_;
    int32_t battleMap_ = 0;
    std::vector<std::string> sounds_;
    LobbyView lobby_;
    std::string status_;

    std::string loadingPath_;
    int32_t loadingNumber_ = 0;
    LoadingKind loadingKind_ = LoadingKind::campaign;
    bool loadingSent_ = false;
    int32_t levelReady_ = -1;

    bool overlay_ = false;
    bool customFlag_ = false;
    ResultRecord result_;
    int32_t pictureW_ = 640, pictureH_ = 480;
};

}  // namespace zorbit
