/*
 * Builds test levels by drawing character grids with gridLevel and replacing the main plane's
 * object list. fourCornerBattle gives each of four players a corner with three creation points, a
 * fortress trigger and a way point, all tagged with the player number in value5. everyObjectKind
 * packs many object logics, pickups and sixteen computer grunts into one small grid.
 */
#include "testkit/battle_levels.h"

#include <string>
#include <vector>

#include "testkit/game_levels.h"

namespace zorbit::testkit {

WwdLevel fourCornerBattle(int32_t size) {
    // size must be positive; the grid is size rows of size dots.
    std::vector<std::string> rows(static_cast<size_t>(size), std::string(static_cast<size_t>(size), '.'));
    // Wall pieces every third row down the middle column, from a quarter to three quarters of the
    // height: for size 16, rows 4, 7 and 10 at column 8.
    for (int32_t r = size / 4; r < size - size / 4; r += 3)
        rows[static_cast<size_t>(r)][static_cast<size_t>(size / 2)] = '#';
    std::vector<WwdObject> objects;
    // Corners sit two tiles in from each edge: for size 16 far is 13, giving columns and rows of 2
    // or 13.
    const int32_t far = size - 3;
    const int32_t corners[4][2] = {{2, 2}, {far, 2}, {2, far}, {far, far}};
    for (int32_t p = 0; p < 4; ++p) {
        const int32_t column = corners[p][0], row = corners[p][1];
        for (int32_t k = 0; k < 3; ++k) {
            // Three points side by side, centred on the corner's column.
            WwdObject point = objectAt("GruntCreationPoint", column + k - 1, row);
            point.value5 = p;
            objects.push_back(point);
        }
        // The fortress goes one row toward the nearer top or bottom edge, the way point three
        // columns toward the middle.
        WwdObject fortress = objectAt("ExitTrigger", column, row + (row < size / 2 ? -1 : 1));
        fortress.value5 = p;
        objects.push_back(fortress);
        WwdObject way = objectAt("WayPoint", column + (column < size / 2 ? 3 : -3), row);
        way.value5 = p;
        objects.push_back(way);
    }
    WwdLevel level = gridLevel(rows, 1, "Battlez four corners");
    // Replaces the main plane's object list as a whole.
    level.mainPlane().objects = objects;
    return level;
}

WwdLevel everyObjectKind() {
    const std::vector<std::string> rows = {
        "................", "................", "...........#....", "................", "................",
        "................", "................", "................", "................", "................",
    };
    std::vector<WwdObject> o = {startPoint(0, 0), startPoint(0, 9, 0, 0, 1)};
    // The returned reference points into o and holds only until the next push_back, so each
    // object's fields are set before the next add.
    auto add = [&](const char* logic, int32_t column, int32_t row) -> WwdObject& {
        o.push_back(objectAt(logic, column, row));
        return o.back();
    };
    auto icon = [&](const char* item, int32_t column, int32_t row) { add("InGameIcon", column, row).imageSet = item; };
    icon("GAME_IMAGEZ_TOOLZ_SHOVELZ", 2, 0);
    icon("GAME_HEALTH2", 3, 0);
    icon("GAME_GHOST", 4, 0);
    icon("GAME_COIN", 5, 0);
    icon("GAME_IMAGEZ_TOYZ_YOYOZ", 2, 9);
    icon("GAME_WINGZ", 3, 9);
    icon("GAME_CONVERSION", 4, 9);
    icon("GAME_TOYBOX", 5, 9);
    WwdObject& teleporter = add("Teleporter", 7, 0);
    teleporter.extra5 = 12, teleporter.extra6 = 8;
    WwdObject& secret = add("SecretTeleporterTrigger", 7, 9);
    secret.value1 = 6, secret.value2 = 7, secret.extra5 = 14, secret.extra6 = 2, secret.extra10 = 6000;
    add("StaticHazard", 9, 0);
    WwdObject& hazard = add("StaticHazard", 9, 9);
    hazard.value2 = 4000, hazard.value4 = 2000;
    WwdObject& light = add("SpotLight", 6, 3);
    light.value5 = 3, light.value4 = 3000;
    WwdObject& ball = add("RollingBall", 2, 2);
    ball.animation = "X_EAST", ball.extra10 = 500;
    add("RollingBall", 13, 0).animation = "X_SOUTH";
    WwdObject& dropper = add("ObjectDropper", 0, 4);
    dropper.animation = "X_EAST", dropper.extra10 = 400;
    WwdObject& slime = add("KitchenSlime", 5, 6);
    slime.extra5 = 9, slime.extra6 = 5, slime.extra10 = 400;
    WwdObject& cloud = add("RainCloud", 12, 7);
    cloud.rect1 = {12, 6, 2, 6}, cloud.extra10 = 300, cloud.extra14 = 500;
    WwdObject& ufo = add("UFO", 6, 8);
    ufo.rect1 = {10, 3, 10, 6}, ufo.value4 = 1500, ufo.extra13 = 1;
    add("GiantRock", 14, 4);
    add("GruntPuddle", 12, 5);
    add("CheckpointTrigger", 1, 5);
    add("VoiceTrigger", 1, 1);
    add("TileSecretTrigger", 15, 9);
    // Kinds 1 to 16 alternate between rows 3 and 5 by parity; only kind 4 gets 4 as the last
    // startPoint argument.
    for (int32_t kind = 1; kind <= 16; ++kind) {
        WwdObject computer = startPoint(kind - 1, kind % 2 ? 3 : 5, 1, kind, kind == 4 ? 4 : 0);
        computer.extra13 = 4;
        o.push_back(computer);
    }
    WwdLevel level = gridLevel(rows, 5, "Every object");
    level.mainPlane().objects = o;
    return level;
}

}  // namespace zorbit::testkit
