/*
 * Reads a script of timed steps, checks each step, and plays the steps out against the game clock
 * as pointer, button, key, camera and other requests. loadScript returns the argument as the
 * script text, or, for an argument starting with "@", the file's non-comment lines joined with
 * ";". parseScript splits that text into steps with checked times and argument counts.
 * ScriptRunner::step, called with the game time, queues events for every step that has come due.
 * It then takes events from the queue until it reaches the first one that is not a target, so each
 * call uses at most one such event. The pointer and button state carry over from call to call.
 */
#include "engine/play/script.h"

#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "engine/base/setting_lines.h"
#include "engine/base/text.h"

namespace zorbit {

namespace {

const char* const whiteSpace = " \t\r\n\v\f";

std::string trimmed(std::string_view s) { return trim(s, whiteSpace); }

// One entry per command name, giving how many whole-number arguments it takes and whether one word
// of text follows them.
struct Command {
    const char* name;
    ScriptKind kind;
    int32_t integers;
    bool text;
};

// In the order of their kind numbers.
constexpr Command commands[] = {
    {"move", ScriptKind::move, 2, false},         {"click", ScriptKind::click, 2, false},
    {"sclick", ScriptKind::sclick, 2, false},     {"rclick", ScriptKind::rclick, 2, false},
    {"drag", ScriptKind::drag, 4, false},         {"esc", ScriptKind::esc, 0, false},
    {"button", ScriptKind::button, 0, true},      {"grunt", ScriptKind::grunt, 1, false},
    {"tile", ScriptKind::tile, 2, false},         {"rtile", ScriptKind::rtile, 2, false},
    {"cam", ScriptKind::cam, 2, false},           {"shot", ScriptKind::shot, 0, true},
    {"quit", ScriptKind::quit, 0, false},         {"teleport", ScriptKind::teleport, 2, false},
    {"give", ScriptKind::give, 0, true},          {"key", ScriptKind::key, 1, false},
};

// Names are matched exactly against the table. An unknown name gives nullptr, which parseScript
// turns into an error.
const Command* findCommand(const std::string& name) {
    for (const Command& c : commands)
        if (name == c.name) return &c;
    return nullptr;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

std::string loadScript(const std::string& argument) {
    // An argument without a leading "@" is itself the script text, and an empty argument gives an
    // empty script.
    if (argument.empty() || argument[0] != '@') return argument;
    const std::string path = argument.substr(1);
    std::optional<std::string> file = readTextFile(path);
    // A file that cannot be read stops the run with an exception instead of giving an empty
    // script.
    if (!file) throw std::runtime_error("Skriptdatei nicht lesbar: " + path);
    std::string text;
    for (const std::string& line : textLines(*file)) {
        std::string step = trimmed(line);
        // Each line is trimmed, blank and "#" lines are dropped, and every kept line gets a ";".
        // So "click 5 6" and "quit" on two lines become "click 5 6;quit;".
        if (!step.empty() && step[0] != '#') text += step + ";";
    }
    return text;
}

std::vector<ScriptStep> parseScript(const std::string& text) {
    std::vector<ScriptStep> steps;
    int32_t previous = 0;
    size_t number = 0, start = 0;
    // The condition uses <= so the text after the last ";" is read too. When that text is empty,
    // the piece is skipped.
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = trimmed(std::string_view(text).substr(start, end - start));
        start = end + 1;
        // number counts every piece, empty ones included, so an error gives the step's position in
        // the text: in "a;;b" the piece "b" is number 3.
        ++number;
        if (piece.empty()) continue;
        auto fail = [&](const std::string& what) {
            throw std::runtime_error("Skriptschritt " + std::to_string(number) + " (" + quoted(piece) + "): " + what);
        };

        ScriptStep step;
        // A step without a time prefix takes the previous step's time and so comes due in the same
        // call.
        step.time = previous;
        std::string command = piece;
        size_t colon = piece.find(':');
        // The prefix is "+" for a time relative to the previous step or "t=" for an absolute time.
        // Either counts only when a ":" also appears; otherwise the whole piece is the command.
        size_t prefix = piece[0] == '+' ? 1 : piece.compare(0, 2, "t=") == 0 && piece.size() > 2 ? 2 : 0;
        if (colon != std::string::npos && prefix > 0) {
            int32_t value = 0;
            // A sum beyond the 32-bit game clock is no usable time either.
            if (!parseWholeNumber(trimmed(std::string_view(piece).substr(prefix, colon - prefix)), false, value) ||
                (prefix == 1 && value > INT32_MAX - previous))
                fail("Zeit ist keine Zahl ab 0");
            // After a step at 100, "+50: click 10 20" is due at 150, while "t=40: quit" fails the
            // check below.
            step.time = prefix == 1 ? previous + value : value;
            command = piece.substr(colon + 1);
        }
        if (step.time < previous) fail("Zeit liegt vor dem vorigen Schritt");

        std::vector<std::string> w = splitWords(command);
        const std::string name = w.empty() ? "" : w[0];
        const Command* c = findCommand(name);
        if (!c) fail("unbekannter Befehl " + quoted(name));
        // For example, "drag" needs 4 values, "button" 1 and "esc" 0. An empty command has already
        // failed above, so w always holds at least the name here.
        const size_t expected = static_cast<size_t>(c->integers) + (c->text ? 1 : 0);
        if (w.size() - 1 != expected)
            fail(quoted(name) + " erwartet " + std::to_string(expected) + " Werte, nicht " +
                 std::to_string(w.size() - 1));
        step.kind = c->kind;
        for (int32_t i = 0; i < c->integers; ++i)
            if (!parseWholeNumber(w[1 + i], true, step.args[i])) fail(quoted(w[1 + i]) + " ist keine Zahl");
        // The text is the last word of the step.
        if (c->text) step.text = w.back();
        if (step.kind == ScriptKind::grunt && step.args[0] < 1) fail("Grunt-Nummer beginnt bei 1");

        // Only steps that pass every check move previous forward, since any failure throws.
        previous = step.time;
        steps.push_back(std::move(step));
    }
    return steps;
}

bool scriptQuits(const std::vector<ScriptStep>& steps) {
    for (const ScriptStep& s : steps)
        if (s.kind == ScriptKind::quit) return true;
    return false;
}

// One queued event. appendFor expands a step into one or more events, for example a click into
// three pointer states, and step takes at most one of them per call, so each state lasts one call.
struct ScriptRunner::Event {
    enum Type { input, target, camera, screenshot, quit, action, key } type = input;
    // input: the pointer (x below 0 keeps it) and the buttons; camera: x, y
    int32_t x = -1, y = -1;
    bool left = false, right = false, shift = false, esc = false;
    ScriptStep step;  // target: the step to locate; action: teleport or give; key: args[0]

    static Event inputAt(int32_t x, int32_t y, bool left = false, bool right = false, bool shift = false) {
        Event e;
        e.x = x;
        e.y = y;
        e.left = left;
        e.right = right;
        e.shift = shift;
        return e;
    }

    // No button, the button down, the button up.
    static void appendClick(std::deque<Event>& to, int32_t x, int32_t y, bool right, bool shift) {
        to.push_back(inputAt(x, y));
        // !right presses the left button for a left click. Shift is held only while the button is
        // down.
        to.push_back(inputAt(x, y, !right, right, shift));
        to.push_back(inputAt(x, y));
    }

    static void appendFor(std::deque<Event>& queue, const ScriptStep& s) {
        const int32_t* a = s.args;
        Event e;
        e.step = s;
        switch (s.kind) {
        case ScriptKind::move: queue.push_back(inputAt(a[0], a[1])); return;
        case ScriptKind::click: appendClick(queue, a[0], a[1], false, false); return;
        case ScriptKind::sclick: appendClick(queue, a[0], a[1], false, true); return;
        case ScriptKind::rclick: appendClick(queue, a[0], a[1], true, false); return;
        case ScriptKind::drag: {
            // The midpoint in 64 bits: any two 32-bit coordinates have one.
            const auto mid = [](int32_t p, int32_t q) { return static_cast<int32_t>((int64_t{p} + q) / 2); };
            // Five states: the pointer at the start, pressed there, pressed at the midpoint,
            // pressed at the end, and released. For example, "drag 0 0 100 50" passes through 50,
            // 25.
            queue.push_back(inputAt(a[0], a[1]));
            queue.push_back(inputAt(a[0], a[1], true));
            queue.push_back(inputAt(mid(a[0], a[2]), mid(a[1], a[3]), true));
            queue.push_back(inputAt(a[2], a[3], true));
            queue.push_back(inputAt(a[2], a[3]));
            return;
        }
        case ScriptKind::esc:  // the pointer stays where it is
            // The esc key goes down and then up in two events. x stays at -1, so the pointer keeps
            // its place.
            e.esc = true;
            queue.push_back(e);
            e.esc = false;
            queue.push_back(e);
            return;
        case ScriptKind::button:
        case ScriptKind::grunt:
        case ScriptKind::tile:
        // These steps need a screen position that only the caller's locator can give, so they are
        // resolved when taken from the queue.
        case ScriptKind::rtile: e.type = target; break;
        case ScriptKind::cam:
            e.type = camera;
            e.x = a[0];
            e.y = a[1];
            break;
        case ScriptKind::shot: e.type = screenshot; break;
        case ScriptKind::quit: e.type = quit; break;
        case ScriptKind::teleport:
        case ScriptKind::give: e.type = action; break;
        case ScriptKind::key: e.type = key; break;
        }
        queue.push_back(e);
    }
};

ScriptRunner::ScriptRunner(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}
ScriptRunner::~ScriptRunner() = default;
ScriptRunner::ScriptRunner(ScriptRunner&&) noexcept = default;
ScriptRunner& ScriptRunner::operator=(ScriptRunner&&) noexcept = default;

ScriptOutput ScriptRunner::step(int32_t gameTime, const ScriptLocator& locate) {
    ScriptOutput out;
    // Every step whose time has come is expanded at once. Steps sharing a time therefore queue up
    // and are taken in order over later calls.
    for (; next_ < steps_.size() && steps_[next_].time <= gameTime; ++next_) Event::appendFor(queue_, steps_[next_]);

    // Locating a target costs no logic step: the click it becomes, or the
    // event after it, is taken in the same step.
    while (!queue_.empty()) {
        Event e = std::move(queue_.front());
        queue_.pop_front();
        if (e.type == Event::target) {
            // When there is no locator, or it finds nothing, a message is given and the step is
            // dropped.
            std::optional<std::pair<int32_t, int32_t>> at = locate ? locate(e.step) : std::nullopt;
            if (at) {
                std::deque<Event> click;
                Event::appendClick(click, at->first, at->second, e.step.kind == ScriptKind::rtile, false);
                // The click's three events go to the front, ahead of anything queued after the
                // target. The loop continues and takes the first of them in this same call.
                queue_.insert(queue_.begin(), click.begin(), click.end());
            } else {
                out.messages.push_back("Skript: Ziel nicht gefunden (" +
                                       (e.step.kind == ScriptKind::button ? "button " + e.step.text
                                                                          : std::string("grunt/tile")) +
                                       ")");
            }
            continue;
        }
        switch (e.type) {
        case Event::input:
            // An x below 0 leaves the pointer where it was, but the buttons, shift and esc are
            // always replaced.
            if (e.x >= 0) {
                x_ = e.x;
                y_ = e.y;
            }
            left_ = e.left;
            right_ = e.right;
            shift_ = e.shift;
            esc_ = e.esc;
            break;
        case Event::camera:
            out.camera = true;
            out.cameraX = e.x;
            out.cameraY = e.y;
            break;
        case Event::screenshot: out.screenshots.push_back(e.step.text); break;
        case Event::quit: out.quit = true; break;
        case Event::action: out.actions.push_back({e.step.kind, e.step.args[0], e.step.args[1], e.step.text}); break;
        case Event::key: out.keys.push_back(e.step.args[0]); break;
        case Event::target: break;
        }
        // Only one event is taken per call; the rest wait for later calls.
        break;
    }

    // The pointer and button state are reported on every call, keeping their last values when no
    // input event was taken.
    out.pointerX = x_;
    out.pointerY = y_;
    out.left = left_;
    out.right = right_;
    out.shift = shift_;
    out.esc = esc_;
    return out;
}

// A script that ends in a click finishes only two calls after the call in which that click's step
// comes due, once all three of its events have been taken.
bool ScriptRunner::finished() const { return next_ == steps_.size() && queue_.empty(); }

}  // namespace zorbit
