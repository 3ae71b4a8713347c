/*
 * Fixed archive paths, and two builders for numbered ones. Entries naming a folder without an
 * extension are picture sets: the frontend asks the image cache for numbered frames in them, such
 * as frame 1 to 15 of the pointer or frames 1 to 3 of the loading bar. Paths ending in .PCX are
 * decoded whole as page backgrounds.
 */
#pragma once
// Archive paths of the frontend's pictures, sounds and texts.

#include <string>

namespace zorbit::paths {

inline constexpr const char* menuImages = "STATEZ/MENU/IMAGEZ";
inline constexpr const char* cursorAni = "STATEZ/MENU/ANIZ/CURSOR.ANI";
// The pointer figure's frames; which one is shown comes from the timing in the ANI file above.
inline constexpr const char* cursorPictures = "STATEZ/MENU/IMAGEZ/CURSOR";
inline constexpr const char* selectSound = "STATEZ/MENU/SOUNDZ/SELECT.WAV";
inline constexpr const char* activateSound = "STATEZ/MENU/SOUNDZ/ACTIVATE.WAV";
inline constexpr const char* creditsText = "STATEZ/CREDITZ/CREDITZ.TXT";
inline constexpr const char* creditsPicture = "STATEZ/CREDITZ/SCREENZ/CREDITS.PCX";
inline constexpr const char* helpPicture = "STATEZ/HELP/SCREENZ/HELP.PCX";
inline constexpr const char* resultPicture = "STATEZ/BOOTY/SCREENZ/BG.PCX";
inline constexpr const char* customResultPicture = "STATEZ/BOOTY/SCREENZ/CUSTOMLEVEL.PCX";
inline constexpr const char* battleResultPicture = "STATEZ/BOOTY/SCREENZ/MULTI.PCX";
inline constexpr const char* perfectPicture = "STATEZ/BOOTY/IMAGEZ/PERFECT/PERFECT.PID";
inline constexpr const char* dimSecret = "STATEZ/BOOTY/IMAGEZ/DIMSECRET";
inline constexpr const char* missedLetter = "STATEZ/BOOTY/IMAGEZ/MISSED";
inline constexpr const char* perfectSound = "STATEZ/BOOTY/SOUNDZ/PERFECT.WAV";
inline constexpr const char* fanfareSound = "STATEZ/BOOTY/SOUNDZ/FANFARE.WAV";
// Frame 1 is the empty bar, frame 2 a fill piece and frame 3 the end piece.
inline constexpr const char* loadingBar = "GAME/IMAGEZ/LOADINGBAR";
inline constexpr const char* titleMusic = "STATEZ/ATTRACT/SOUNDZ/TITLE.WAV";
inline constexpr const char* menuMusic = "STATEZ/MENU/SOUNDZ/MENU.WAV";
inline constexpr const char* creditsMusic = "STATEZ/CREDITZ/MIDIZ/PLAY.XMI";
inline constexpr const char* resultMusic = "STATEZ/BOOTY/SOUNDZ/LOOP.WAV";
inline constexpr const char* battleMaps = "GAME/BATTLEZ";
inline constexpr const char* networkMaps = "GAME/MULTI";

// For example, n = 2 gives "STATEZ/ATTRACT/SCREENZ/TITLE2.PCX".
inline std::string titlePicture(int n) { return "STATEZ/ATTRACT/SCREENZ/TITLE" + std::to_string(n) + ".PCX"; }
// The loading screen's background of an area; area 0 is training.
inline std::string areaPicture(int area) {
    // Training and any negative area share one picture stored in the first area's folder.
    if (area <= 0) return "AREA1/SCREENZ/TRAINING.PCX";
    // For example, area 3 gives "AREA3/SCREENZ/AREA3.PCX".
    return "AREA" + std::to_string(area) + "/SCREENZ/AREA" + std::to_string(area) + ".PCX";
}

}  // namespace zorbit::paths
