/*
 * Feeds one game advance's outputs into a level view: all tile writes first, then the scene
 * changes in their given order, each one turned into the matching view call.
 */
#include "engine/render/scene_updates.h"

namespace zorbit {

void applySimulationOutputs(LevelView& view, const std::vector<TileChange>& tiles,
                            const std::vector<SceneChange>& scenes, int32_t localPlayer, uint32_t levelTime) {
    for (const TileChange& t : tiles) view.setTile(t.column, t.row, t.tile);
    for (const SceneChange& c : scenes) {
        // A negative player means the change is for everyone; otherwise only the local player's
        // changes are applied.
        if (c.player >= 0 && c.player != localPlayer) continue;
        switch (c.kind) {
            case 1: view.addItem(c.spriteId, c.picture, c.x, c.y, c.animation, c.option, c.layer); break;
            case 2: view.moveItems(c.spriteId, c.x, c.y); break;
            case 3: view.replacePicture(c.objectIndex, c.picture, c.option, c.animation, levelTime); break;
            case 4: view.replaceAnimation(c.objectIndex, c.picture, c.animation, c.option, levelTime); break;
            // Any other kind removes: an object from the level file (index 0 or above) is only
            // hidden, so it keeps its place, while items added at run time are removed by their
            // sprite id.
            default:
                if (c.objectIndex >= 0)
                    view.hideItems(c.objectIndex, true);
                else
                    view.removeItems(c.spriteId);
                break;
        }
    }
}

}  // namespace zorbit
