/*
 * Keeps the background flag in ZORBIT_BACKGROUND; setting it writes "1", which isBackgroundRun
 * reads as on.
 */
#include "engine/base/run_flags.h"

#include "engine/base/environment.h"

namespace zorbit {

bool isBackgroundRun() {
    auto v = getEnvironment("ZORBIT_BACKGROUND");
    return v && !v->empty() && *v != "0";
}

void setBackgroundRun() { setEnvironment("ZORBIT_BACKGROUND", "1"); }

}  // namespace zorbit
