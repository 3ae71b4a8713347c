#pragma once
// Flags of the whole run that every floor may ask about. The background flag
// lives in the environment, so that programs the engine starts inherit it.

namespace zorbit {

// "ZORBIT_BACKGROUND" set, non-empty and not "0"; asked afresh every time.
bool isBackgroundRun();
void setBackgroundRun();

}  // namespace zorbit
