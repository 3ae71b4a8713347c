#pragma once
// The demo's pictures and animations, added to an archive writer.

#include "testkit/rez_writer.h"

namespace zorbit::testkit::demo {

// Tile pictures of area 1 (main plane and background plane).
void addTilePictures(RezWriter& rez);
// Grunts of every drawn tool set in all eight facings, standing and walking,
// entering, leaving and dying; the selection ring and the bars.
void addGruntPictures(RezWriter& rez);
// Pickups, the exit and its warlord.
void addObjectPictures(RezWriter& rez);
// The tool palettes that team colours are made from.
void addPalettes(RezWriter& rez);
// The overlay's replacement of one background tile.
std::vector<uint8_t> overlayBackgroundTile();

}  // namespace zorbit::testkit::demo
