/*
 * Writes a text dump of a networked game for one desync turn: lobby settings, every played turn's
 * commands and hash, and the state after that turn field by field. It also compares two such
 * dumps. desyncDumpText writes "key = value" lines. parse reads them back, treating lines before
 * the state heading as possible turn lines and every line after it as an ordered state field.
 * firstDifference reports the first turn whose commands differ and the first state field that
 * differs.
 */
#include "engine/net/desync_dump.h"

#include <map>
#include <sstream>
#include <vector>

#include "engine/game/checksum_fields.h"

namespace zorbit::net {

namespace {

// Written by desyncDumpText and recognised by parse as a line prefix, so both must use this same
// text. parse takes the rest of the line as the state turn.
const char* const stateHeading = "state after turn ";

// Writes "list[index].name = value" lines in the checksum's order.
class FieldWriter {
public:
    explicit FieldWriter(std::string& out) : out_(out) {}
    // The prefix set here is put in front of every line until leave clears it.
    void enter(const char* list, size_t index) { prefix_ = std::string(list) + "[" + std::to_string(index) + "]."; }
    void leave() { prefix_.clear(); }
    void word(const char* name, uint32_t v) { line(name, std::to_string(v)); }
    void flag(const char* name, uint8_t v) { line(name, std::to_string(v)); }
    void text(const char* name, const std::string& s) { line(name, "\"" + s + "\""); }

private:
    void line(const char* name, const std::string& value) {
        out_ += prefix_;
        out_ += name;
        out_ += " = ";
        out_ += value;
        out_ += '\n';
    }
    std::string& out_;
    std::string prefix_;
};

std::string commandText(const GameCommand& c) {
    // Only printable non-blank ASCII, 33..126, is shown as a character; letter 32 becomes "#32"
    // and 10 becomes "#10". This keeps the fields separated by single blanks.
    std::string letter = c.letter >= 33 && c.letter <= 126 ? std::string(1, static_cast<char>(c.letter))
                                                            : "#" + std::to_string(c.letter);
    return std::to_string(c.player) + " " + letter + " " + std::to_string(c.a) + " " + std::to_string(c.b) + " " +
           std::to_string(c.c) + " " + std::to_string(c.d) + " " + std::to_string(c.flag);
}

struct Dump {
    std::map<uint32_t, std::string> turns;               // turn → its commands line
    std::vector<std::pair<std::string, std::string>> state;  // field → value, in order
    std::string stateTurn;
};

// Lines without " = " are skipped, including "no state kept for turn …", which leaves stateTurn
// empty. Before the heading, only keys starting with "turn " count: "turn 3" fills turns[3], while
// "turnsDone" and lobby lines fail the prefix check. Values are split at the first " = ".
Dump parse(const std::string& text) {
    Dump d;
    std::istringstream in(text);
    std::string line;
    bool inState = false;
    while (std::getline(in, line)) {
        if (line.rfind(stateHeading, 0) == 0) {
            inState = true;
            d.stateTurn = line.substr(std::string(stateHeading).size());
            continue;
        }
        const size_t eq = line.find(" = ");
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 3);
        if (inState) {
            d.state.emplace_back(key, value);
        } else if (key.rfind("turn ", 0) == 0) {
            d.turns[static_cast<uint32_t>(std::stoul(key.substr(5)))] = value;
        }
    }
    return d;
}

}  // namespace

std::string desyncDumpName(int32_t localSeat, uint32_t desyncTurn) {
    // The seat is shown 1-based: seat 0 at turn 120 gives "zorbit-desync-platz1-zug120.txt".
    return "zorbit-desync-platz" + std::to_string(localSeat + 1) + "-zug" + std::to_string(desyncTurn) + ".txt";
}

std::string desyncDumpText(const LobbyState& lobby, int32_t localSeat, uint32_t desyncTurn, const NetSim& sim) {
    std::string out = "clayforge desync dump\n";
    out += "map = " + lobby.map + "\n";
    out += "maxGrunts = " + std::to_string(lobby.maxGrunts) + "\n";
    for (size_t s = 0; s < lobby.seats.size(); ++s)
        out += "seat " + std::to_string(s) + " = " + std::to_string(lobby.seats[s].kind) + " \"" +
               lobby.seats[s].name + "\"\n";
    out += "localSeat = " + std::to_string(localSeat) + "\n";
    out += "desyncTurn = " + std::to_string(desyncTurn) + "\n";
    const auto& turns = sim.turns();
    out += "turnsDone = " + std::to_string(turns.size()) + "\n";
    for (size_t t = 0; t < turns.size(); ++t) {
        out += "turn " + std::to_string(t) + " = ";
        for (size_t i = 0; i < turns[t].commands.size(); ++i) {
            if (i) out += "; ";
            out += commandText(turns[t].commands[i]);
        }
        // The hash goes after " # ", so firstDifference can cut it off and compare commands alone.
        out += " # hash " + std::to_string(turns[t].hash) + "\n";
    }
    // Without a kept state the dump ends here, and parse sees no state heading for it.
    const auto state = sim.stateAfter(desyncTurn);
    if (!state) {
        out += "no state kept for turn " + std::to_string(desyncTurn) + "\n";
        return out;
    }
    out += stateHeading + std::to_string(desyncTurn) + "\n";
    FieldWriter writer(out);
    visitChecksumFields(*state, writer);
    return out;
}

std::string firstDifference(const std::string& dumpA, const std::string& dumpB) {
    const Dump a = parse(dumpA), b = parse(dumpB);
    std::string out;
    // std::map yields turns in ascending order. The loop stops at the first turn that b lacks or
    // whose commands differ, so at most one turn line is reported.
    for (const auto& [turn, commands] : a.turns) {
        auto other = b.turns.find(turn);
        if (other == b.turns.end()) break;
        // The hash follows the commands; commands that differ explain more than the hash.
        const std::string ca = commands.substr(0, commands.find(" # ")), cb = other->second.substr(0, other->second.find(" # "));
        if (ca != cb) {
            out += "Zug " + std::to_string(turn) + ", Befehle: " + ca + " | " + cb + "\n";
            break;
        }
    }
    // Also covers a dump whose sim kept no state for its desync turn.
    if (a.stateTurn.empty() || b.stateTurn.empty()) return out + "Zustand: nicht in beiden Auszügen\n";
    if (a.stateTurn != b.stateTurn) return out + "Zustand: nach Zug " + a.stateTurn + " | " + b.stateTurn + "\n";
    const size_t n = std::min(a.state.size(), b.state.size());
    // Only the fields both dumps share are compared. A differing key at the same index, for
    // example "grunts[2].x" against "grunts[3].x", is reported as the two keys, not as values.
    for (size_t i = 0; i < n; ++i)
        if (a.state[i] != b.state[i]) {
            if (a.state[i].first != b.state[i].first)
                return out + "Zustand nach Zug " + a.stateTurn + ": " + a.state[i].first + " | " + b.state[i].first + "\n";
            return out + "Zustand nach Zug " + a.stateTurn + ": " + a.state[i].first + " = " + a.state[i].second +
                   " | " + b.state[i].second + "\n";
        }
    // All shared fields matched, so only the field counts differ.
    if (a.state.size() != b.state.size())
        return out + "Zustand nach Zug " + a.stateTurn + ": " + std::to_string(a.state.size()) + " | " +
               std::to_string(b.state.size()) + " Felder\n";
    // Empty when the turns compared and every state field agree.
    return out;
}

}  // namespace zorbit::net
