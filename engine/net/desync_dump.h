#pragma once
// What an engine writes when its match went out of sync: the map, the
// lobby, every turn's commands so far and its state at the end of the
// desynced turn, one field a line in the order the state hash takes them.
// Two engines' dumps are compared with firstDifference
// (clayforge-tool desync-diff).

#include <cstdint>
#include <string>

#include "engine/net/net_message.h"
#include "engine/net/net_sim.h"

namespace zorbit::net {

std::string desyncDumpText(const LobbyState& lobby, int32_t localSeat, uint32_t desyncTurn, const NetSim& sim);

// The file name of a dump, different for every seat and turn, so that
// engines sharing a folder never overwrite each other's.
std::string desyncDumpName(int32_t localSeat, uint32_t desyncTurn);

// The first turn whose commands differ ("Zug 12, Befehle: A | B") and the
// first state field that differs ("Zustand nach Zug 14: grunts[3].row = 5 | 6"),
// one line each; "" when the dumps agree in both.
std::string firstDifference(const std::string& dumpA, const std::string& dumpB);

}  // namespace zorbit::net
