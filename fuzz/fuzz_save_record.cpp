// Any bytes as a save record: reading either fails or gives a record whose
// command times never go backwards, which formats and reads back the same.
// A record short enough to replay quickly is then played as a load would
// play it, on a small level with grunts and an exit: the replay ends at the
// record's time whatever its commands ask for.

#include <cstdint>
#include <cstdlib>
#include <string>

#include <memory>
#include <set>

#include "engine/game/game.h"
#include "engine/play/save_record.h"
#include "testkit/game_levels.h"

namespace {

constexpr uint32_t replayedUpTo = 120000;

const zorbit::Game& level() {
    static const zorbit::Game game = [] {
        zorbit::WwdLevel level = zorbit::testkit::gridLevel({"..........", ".~~..oo.x.", "..........", "....#....."});
        auto& objects = level.mainPlane().objects;
        for (int i = 0; i < 4; ++i) objects.push_back(zorbit::testkit::startPoint(i, 3, 0, 0, i * 4));
        objects.push_back(zorbit::testkit::objectAt("ExitTrigger", 9, 3));
        zorbit::Game g;
        g.setUpLevel(std::make_shared<std::set<std::string>>(), {}, level, 1, 3000);
        return g;
    }();
    return game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    zorbit::SaveRecord record;
    if (!zorbit::parseSaveRecord(text, record)) return 0;
    for (size_t i = 1; i < record.commands.size(); ++i)
        if (record.commands[i].time < record.commands[i - 1].time) std::abort();
    zorbit::SaveRecord again;
    if (record.levelPath.find_first_of("\r\n") == std::string::npos) {
        if (!zorbit::parseSaveRecord(zorbit::formatSaveRecord(record), again)) std::abort();
        if (again.commands.size() != record.commands.size()) std::abort();
    }
    if (record.time <= replayedUpTo) {
        zorbit::Game game = level();
        zorbit::replayCommands(game, record, record.time);
        if (game.state().time + game.state().timeCarry != record.time) std::abort();
    }
    return 0;
}
