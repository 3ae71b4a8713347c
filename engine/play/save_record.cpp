/*
 * Turns a save record into text and back, and replays its commands into a game. The text starts
 * with a fixed header line, followed by "level", "time" and "camera" lines and one line per
 * command giving its time, letter, four numbers and flag. After the header, parseSaveRecord takes
 * these lines in any order and rejects broken command lines and times that go backwards.
 * writeSaveRecord puts CR before each LF and replaces the file whole. replayCommands moves the
 * game to each command's time before applying it, and finally to the given time.
 */
#include "engine/play/save_record.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/base/setting_lines.h"

namespace zorbit {
namespace {

constexpr char kHeader[] = "clayforge save 1";
// The length leaves out the closing NUL, so the header check compares exactly the header's
// characters. A first line that carries more text after them still passes.
constexpr size_t kHeaderLength = sizeof(kHeader) - 1;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Reads one signed decimal number after optional blanks; false when none.
bool readNumber(const std::string& line, size_t& pos, int64_t& value) {
    while (pos < line.size() && isBlank(line[pos])) ++pos;
    const char* begin = line.c_str() + pos;
    char* end = nullptr;
    // errno is cleared first because strtoll sets it only on overflow, so ERANGE here means the
    // number did not fit 64 bits. end equal to begin means no digits were found.
    errno = 0;
    long long v = std::strtoll(begin, &end, 10);
    if (end == begin || errno == ERANGE) return false;
    pos += static_cast<size_t>(end - begin);
    value = v;
    return true;
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool parseCommand(const std::string& line, GameCommand& command) {
    size_t pos = 0;
    int64_t time = 0;
    // Times are kept within 0 to 0xFFFFFFFF so that they fit the 32-bit command time.
    if (!readNumber(line, pos, time) || time < 0 || time > 0xFFFFFFFFll) return false;
    while (pos < line.size() && isBlank(line[pos])) ++pos;
    if (pos >= line.size()) return false;
    command = GameCommand{};
    command.time = static_cast<uint32_t>(time);
    // The letter is the single character after the time, whatever it is. For example, "120 m 5 -3
    // 0 0 1" gives time 120, letter 'm', a 5, b -3, c 0, d 0 and flag 1.
    command.letter = static_cast<uint8_t>(line[pos++]);
    int64_t v[5];
    for (int64_t& x : v)
        if (!readNumber(line, pos, x)) return false;
    command.a = static_cast<uint32_t>(v[0]);
    // b goes through uint32_t first, so 4294967295 and -1 both read as -1.
    command.b = static_cast<int32_t>(static_cast<uint32_t>(v[1]));
    command.c = static_cast<uint32_t>(v[2]);
    command.d = static_cast<uint32_t>(v[3]);
    // Any non-zero flag reads as 1. The player is set to 0 because the text does not hold it.
    command.flag = v[4] != 0 ? 1 : 0;
    command.player = 0;
    return true;
}

}  // namespace

std::string formatSaveRecord(const SaveRecord& r) {
    std::string out = std::string(kHeader) + "\n";
    out += "level " + r.levelPath + "\n";
    out += "time " + std::to_string(r.time) + "\n";
    out += "camera " + std::to_string(r.cameraX) + " " + std::to_string(r.cameraY) + "\n";
    for (const GameCommand& c : r.commands) {
        // a, c and d are written as signed numbers, and parseCommand's casts turn that text back
        // into the same 32-bit values.
        out += std::to_string(c.time) + " " + static_cast<char>(c.letter) + " " +
               std::to_string(static_cast<int32_t>(c.a)) + " " + std::to_string(c.b) + " " +
               std::to_string(static_cast<int32_t>(c.c)) + " " + std::to_string(static_cast<int32_t>(c.d)) + " " +
               (c.flag ? "1" : "0") + "\n";
    }
    return out;
}

bool parseSaveRecord(const std::string& text, SaveRecord& record) {
    SaveRecord r;
    bool first = true;
    for (const std::string& line : textLines(text)) {
        if (first) {
            // Only the first line is tested against the header; every later line is handled by the
            // branches below.
            if (line.compare(0, kHeaderLength, kHeader) != 0) return false;
            first = false;
            continue;
        }
        if (line.rfind("level ", 0) == 0) {
            // The path is everything after "level ", spaces included. A later "level" line
            // replaces an earlier one.
            r.levelPath = line.substr(6);
            continue;
        }
        std::vector<std::string> w = words(line);
        // Lines holding only blanks are skipped.
        if (w.empty()) continue;
        if (w[0] == "time") {
            if (w.size() > 1) {
                size_t pos = 0;
                int64_t v = 0;
                // A time word that is not a number is ignored rather than failing the record.
                if (readNumber(w[1], pos, v)) r.time = static_cast<uint32_t>(v);
            }
        } else if (w[0] == "camera") {
            size_t pos = 0;
            int64_t v = 0;
            if (w.size() > 1 && readNumber(w[1], pos, v)) r.cameraX = static_cast<int32_t>(v);
            // pos is reset because each word is read from its own start.
            pos = 0;
            if (w.size() > 2 && readNumber(w[2], pos, v)) r.cameraY = static_cast<int32_t>(v);
        } else {
            GameCommand c;
            if (!parseCommand(line, c)) return false;
            // Commands are replayed in file order up to their times: a time
            // that goes backwards cannot have come from a real run.
            if (!r.commands.empty() && c.time < r.commands.back().time) return false;
            // Equal times are accepted, so several commands can share one moment.
            r.commands.push_back(c);
        }
    }
    // A text with no lines, or with no "level" line, fails and leaves the caller's record
    // untouched.
    if (first || r.levelPath.empty()) return false;
    record = std::move(r);
    return true;
}

bool readSaveRecord(const std::string& path, SaveRecord& record) {
    // Binary mode hands every byte to the parser unchanged.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parseSaveRecord(text, record);
}

bool writeSaveRecord(const std::string& path, const SaveRecord& record) {
    // CR LF in both builds, so that a recording reads the same everywhere;
    // replaced whole, so that a failed save never destroys the previous one.
    std::string text;
    for (char c : formatSaveRecord(record)) {
        if (c == '\n') text += '\r';
        text += c;
    }
    return replaceTextFile(path, text);
}

}  // namespace zorbit

#include "engine/game/game.h"

namespace zorbit {
namespace {

// Hands the game exactly the milliseconds that bring time + carry to t.
void advanceTo(Game& game, uint32_t t) {
    // The point the game has reached is its time plus its carried remainder, summed in 64 bits so
    // it cannot wrap. With time 100, carry 5 and t 103 nothing advances; with t 120 the game gets
    // 15 ms.
    const uint64_t now = uint64_t{game.state().time} + game.state().timeCarry;
    if (t > now) game.advance(static_cast<uint32_t>(t - now));
}

}  // namespace

size_t replayCommands(Game& game, const SaveRecord& record, uint32_t until,
                      const std::function<void()>& afterCommand) {
    size_t applied = 0;
    for (const GameCommand& c : record.commands) {
        // Commands given after the time replayed to wait for the live game.
        if (c.time > until) break;
        advanceTo(game, c.time);
        // A command that fails validation still moves the game to its time, but it is not counted
        // and gets no callback.
        if (!game.validate(c)) continue;
        game.apply(c);
        ++applied;
        if (afterCommand) afterCommand();
    }
    // The game still runs on to until after the last command applied, or from the start when none
    // was.
    advanceTo(game, until);
    return applied;
}

}  // namespace zorbit
