#include "testkit/battle_levels.h"

#include <string>
#include <vector>

#include "testkit/game_levels.h"

namespace zorbit::testkit {

WwdLevel fourCornerBattle(int32_t size) {
    std::vector<std::string> rows(static_cast<size_t>(size), std::string(static_cast<size_t>(size), '.'));
    for (int32_t r = size / 4; r < size - size / 4; r += 3)
        rows[static_cast<size_t>(r)][static_cast<size_t>(size / 2)] = '#';
    std::vector<WwdObject> objects;
    const int32_t far = size - 3;
    const int32_t corners[4][2] = {{2, 2}, {far, 2}, {2, far}, {far, far}};
    for (int32_t p = 0; p < 4; ++p) {
        const int32_t column = corners[p][0], row = corners[p][1];
        for (int32_t k = 0; k < 3; ++k) {
            WwdObject point = objectAt("GruntCreationPoint", column + k - 1, row);
            point.value5 = p;
            objects.push_back(point);
        }
        WwdObject fortress = objectAt("ExitTrigger", column, row + (row < size / 2 ? -1 : 1));
        fortress.value5 = p;
        objects.push_back(fortress);
        WwdObject way = objectAt("WayPoint", column + (column < size / 2 ? 3 : -3), row);
        way.value5 = p;
        objects.push_back(way);
    }
    WwdLevel level = gridLevel(rows, 1, "Battlez four corners");
    level.mainPlane().objects = objects;
    return level;
}

}  // namespace zorbit::testkit
