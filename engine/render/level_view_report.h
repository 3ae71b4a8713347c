#pragma once
// The two log lines that tell what a freshly built level view shows.

#include <cstddef>

namespace zorbit {

class LevelView;

// "Levelansicht: ..." and "Animationen: ..." (previewGrunts: grunts the
// preview adds; a played level adds none).
void logLevelViewReport(const LevelView& view, size_t previewGrunts);

}  // namespace zorbit
