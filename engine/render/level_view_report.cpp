/*
 * Writes the view's counts as two German log lines: one for the level picture and its objects, one
 * for animation use, with the caller's preview grunt count.
 */
#include "engine/render/level_view_report.h"

#include "engine/render/level_view.h"
#include "engine/base/log.h"

namespace zorbit {

void logLevelViewReport(const LevelView& view, size_t previewGrunts) {
    const LevelViewStats& s = view.stats();
    // Visible objects are the view's current item count; the hidden, without-picture and
    // missing-tile figures come from the stats gathered while the view was built.
    logMessage("Levelansicht: %dx%d Pixel, %zu Objekte sichtbar, %zu verborgen, %zu ohne Bild, %zu Kacheln fehlen",
               s.mainWidth, s.mainHeight, view.itemCount(), s.hidden, s.withoutPicture, s.missingTiles);
    logMessage("Animationen: %zu Objekte animiert, %zu als Standbild, %zu Vorschau-Grunts", s.animated,
               s.stillFallbacks, previewGrunts);
}

}  // namespace zorbit
