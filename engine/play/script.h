#pragma once
// Test scripts: mouse and keyboard steps in game time that drive a run
// without a player. Scripted runs advance exactly 20 ms per logic step, so
// a script gives the same result on every machine.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zorbit {

enum class ScriptKind : int32_t {
    move = 0, click = 1, sclick = 2, rclick = 3, drag = 4, esc = 5, button = 6, grunt = 7, tile = 8,
    rtile = 9, cam = 10, shot = 11, quit = 12, teleport = 13, give = 14, key = 15,
};

struct ScriptStep {
    int32_t time = 0;  // game milliseconds
    ScriptKind kind = ScriptKind::move;
    int32_t args[4] = {0, 0, 0, 0};
    std::string text;
};

// The -script value: the script itself ("a; b; c"), or "@path" of a file
// whose trimmed lines (empty ones and "#" comments dropped) are the steps.
// Raises "Skriptdatei nicht lesbar: <path>".
std::string loadScript(const std::string& argument);
// Raises "Skriptschritt N (\"piece\"): ..." for the first bad step.
std::vector<ScriptStep> parseScript(const std::string& text);
// Whether any step is a "quit": without one a script never ends a run.
bool scriptQuits(const std::vector<ScriptStep>& steps);

struct ScriptGameAction {
    ScriptKind kind = ScriptKind::teleport;  // teleport or give
    int32_t x = 0, y = 0;
    std::string text;
};

// What the runner gives the main loop for one logic step.
struct ScriptOutput {
    int32_t pointerX = -1, pointerY = -1;
    bool left = false, right = false, shift = false, esc = false;
    std::vector<int32_t> keys;
    bool camera = false;
    int32_t cameraX = 0, cameraY = 0;
    std::vector<std::string> screenshots;
    bool quit = false;
    std::vector<ScriptGameAction> actions;
    std::vector<std::string> messages;
};

// Finds the picture position of a "button", "grunt", "tile" or "rtile"
// step's target (the application knows the screens); nothing when absent.
using ScriptLocator = std::function<std::optional<std::pair<int32_t, int32_t>>(const ScriptStep&)>;

class ScriptRunner {
public:
    explicit ScriptRunner(std::vector<ScriptStep> steps);
    ~ScriptRunner();
    ScriptRunner(ScriptRunner&&) noexcept;
    ScriptRunner& operator=(ScriptRunner&&) noexcept;

    // One logic step; gameTime is the time after the step's advance.
    ScriptOutput step(int32_t gameTime, const ScriptLocator& locate);
    // Every step has been taken and the queue is empty.
    bool finished() const;

private:
    struct Event;
    std::vector<ScriptStep> steps_;
    size_t next_ = 0;
    std::deque<Event> queue_;  // front first
    int32_t x_ = -1, y_ = -1;
    bool left_ = false, right_ = false, shift_ = false, esc_ = false;
};

}  // namespace zorbit
