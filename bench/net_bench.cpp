// The two per-turn costs of a network match: a full turn message of 128
// commands through encoding and decoding (aim: below 5 µs), and the state
// hash that every engine reports after each turn on a four-player battle
// (aim: below 50 µs).

#include <benchmark/benchmark.h>

#include "engine/game/game.h"
#include "engine/net/net_message.h"
#include "testkit/battle_levels.h"

namespace {

using namespace zorbit;

void BM_TurnOf128CommandsEncodeDecode(benchmark::State& state) {
    std::vector<net::WireCommand> commands(net::kMaxTurnCommands);
    for (size_t i = 0; i < commands.size(); ++i)
        commands[i] = {static_cast<uint8_t>(i % 4), 'M', 0, static_cast<int32_t>(i * 32), 400, 0, 0};
    const net::NetMessage turn = net::NetMessage::turnOf(12345, commands);
    std::vector<uint8_t> bytes;
    net::NetMessage back;
    for (auto _ : state) {
        net::encode(turn, bytes);
        const bool ok = net::decode(bytes, back);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(back.commands.data());
    }
}
BENCHMARK(BM_TurnOf128CommandsEncodeDecode)->Unit(benchmark::kMicrosecond);

// Four computer players with 15 grunts each, 30 s into the battle.
void BM_TurnStateHashFourPlayerBattle(benchmark::State& state) {
    const WwdLevel level = testkit::fourCornerBattle(static_cast<int32_t>(state.range(0)));
    Game game;
    game.setUpLevel(std::make_shared<const std::set<std::string>>(), {}, level, 0, 0);
    BattleSetup setup;
    for (size_t p = 0; p < 4; ++p) setup.players[p] = {1, static_cast<int32_t>(p % 3), 15};
    game.startBattle(setup);
    game.advance(30000);
    for (auto _ : state) benchmark::DoNotOptimize(game.checksum());
}
BENCHMARK(BM_TurnStateHashFourPlayerBattle)->Arg(64)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace
