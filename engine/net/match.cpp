#include "engine/net/match.h"

#include <algorithm>

namespace zorbit::net {

// A name is cleaned to what the hello and lobby messages carry.
static_assert(kMaxNameLength == kMaxNameText);

std::vector<uint8_t> Match::takeLeftSeats() {
    std::vector<uint8_t> out;
    out.swap(leftSeats_);
    return out;
}

void Match::finish(uint8_t reason) {
    if (endReason_ == endNone) endReason_ = reason;
    state_ = ended;
}

void Match::drive(uint32_t ms, Simulation& sim) {
    if (state_ != running || ms == 0) return;
    // A machine that fell behind runs up to twice as fast, three times plus
    // a turn per call when far behind.
    budget_ += ms;
    if (turns_.size() > 2) budget_ += ms;
    if (turns_.size() > 8) budget_ += kTurnMs;
    budget_ = std::min(budget_, kMaxBudgetMs);
    while (budget_ >= kStepMs && state_ == running) {
        if (phase_ == 0) {
            if (turns_.empty() && !produceTurn(sim)) {
                stall_ += ms;
                budget_ = std::min(budget_, kStepMs);
                return;
            }
            if (turns_.empty()) return;  // produceTurn ended the match
            for (const GameCommand& command : turns_.front()) {
                if (!sim.isValid(command)) {
                    end(endBadData);
                    return;
                }
                sim.apply(command);
            }
        }
        sim.tick(kStepMs);
        phase_ += kStepMs;
        budget_ -= kStepMs;
        stall_ = 0;
        if (phase_ == kTurnMs) {
            phase_ = 0;
            const std::vector<GameCommand> done = std::move(turns_.front());
            turns_.pop_front();
            const uint32_t hash = sim.stateHash();
            sim.turnCompleted(turnsDone_, done, hash);
            turnDone(turnsDone_, hash);
            ++turnsDone_;
        }
    }
}

}  // namespace zorbit::net
