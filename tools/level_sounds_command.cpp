// levelsounds: replays a record on its level with the level's sound logic
// and prints every call that reached the sound output, one line each
// (time, kind, path, gain, pan, loop, play id). The level is heard from
// its start view, as a run without scrolling hears it.

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <string>

#include "engine/audio/recording_sink.h"
#include "engine/data/rez_archive.h"
#include "engine/play/level_run.h"
#include "engine/play/save_game.h"
#include "engine/play/sink_level_sounds.h"
#include "engine/base/text.h"
#include "tools/tool_command.h"

namespace zorbit::tool {
namespace {

constexpr uint32_t stepMs = 20;

void printCalls(RecordingSink& sink) {
    std::string out;
    for (const SinkCall& c : sink.takeCalls()) out += c.line() + "\n";
    if (!out.empty()) writeStdout(out);
}

ToolCommand levelsounds("levelsounds", "GAMEDIR RECORD [--until MS]", [](const Args& a) {
    if (a.size() != 2 && a.size() != 4) throw UsageError{};
    if (a.size() == 4 && a[2] != "--until") throw UsageError{};
    auto archives = GameArchives::open(a[0]);
    SaveRecord record;
    if (readCheckedRecord(a[1], *archives, record) != RecordCheck::ok)
        throw std::runtime_error("Aufzeichnung nicht lesbar: " + a[1]);
    const uint64_t until =
        a.size() == 4 ? std::clamp<int64_t>(parseLenientInt(a[3]), 0, maxRecordTimeMs) : uint64_t{record.time};

    RecordingSink sink(archives.get());
    SinkLevelSounds sounds(sink);
    LevelRun run(*archives, record.levelPath, 640, 480, sounds, LevelSettings{}, LevelResources{});
    run.queueCommands(std::deque<GameCommand>(record.commands.begin(), record.commands.end()));
    printCalls(sink);
    while (run.levelTime() < until && run.outcome() == 0) {
        const uint32_t ms = static_cast<uint32_t>(std::min<uint64_t>(stepMs, until - run.levelTime()));
        sink.setTime(run.levelTime() + ms);
        run.step(ms, FrameInput{});
        printCalls(sink);
    }
    return 0;
});

}  // namespace
}  // namespace zorbit::tool
