/*
 * Builds the demo's data-only executable. demoExeTexts holds the id-to-text map, which is built
 * once. makeDemoExe turns it into string-table resources plus one version resource and serialises
 * them with writePe. writeDemoExe saves the resulting bytes as "Zorbit.exe" in the destination
 * folder.
 */
#include "testkit/demo/demo_exe.h"

#include "engine/base/files.h"
#include "testkit/pe_writer.h"

namespace zorbit::testkit::demo {

const std::map<uint32_t, std::u16string>& demoExeTexts() {
    // A function-local static, built on the first call and shared by every caller afterwards.
    // std::map keeps the ids in ascending order. The four help texts take ids kDemoHelpTextFirst
    // to kDemoHelpTextFirst + 3, matching kDemoHelpTextCount.
    static const std::map<uint32_t, std::u16string> texts = {
        {33064, u"Click or press a key to start"},
        {33068, u"PAUSED - press P to play on"},
        // Titles of the campaign levels (33139 + level + 3) and of the
        // training levels (33175 + stage - 1).
        {33143, u"Over the River"},
        {33144, u"Holes and Arrows"},
        {33145, u"Switches and Bridges"},
        {33146, u"Spikes and Bricks"},
        {33147, u"Everything at Once"},
        {33175, u"First Steps"},
        {33176, u"Tools of the Trade"},
        {33177, u"Pushing Your Luck"},
        {33178, u"The Long Way Round"},
        {33179, u"Get your grunts ready..."},
        {33182, u"Battle"},
        {33184, u"Custom Level"},
        {33186, u"Training 1"},
        {33187, u"Training 2"},
        {33188, u"Training 3"},
        {33189, u"Training 4"},
        {33198, u"Clay Meadows"},
        {33199, u"Rocky Shore"},
        {33200, u"Goo Swamp"},
        {33201, u"Tin Town"},
        {33202, u"Frost Peaks"},
        {33203, u"Sand Pits"},
        {33204, u"Cloud Maze"},
        {33205, u"The Fortress"},
        {kDemoHelpTextFirst, u"Right-click a tile to send your selected grunts there."},
        {kDemoHelpTextFirst + 1, u"Walk a grunt onto a tool to pick it up. A shovel digs, a club bonks."},
        {kDemoHelpTextFirst + 2, u"A grunt standing on a switch holds the bridges up. Step off and they sink!"},
        {kDemoHelpTextFirst + 3, u"Carry the warpstone piece to the exit, and your über-grunts win the level."},
    };
    return texts;
}

std::vector<uint8_t> makeDemoExe() {
    // The string tables come first and the version resource is appended after them. Its four
    // numbers agree with the FileVersion string.
    std::vector<PeResource> resources = stringTables(demoExeTexts());
    resources.push_back(versionResource(versionInfo(0, 1, 0, 0, {{u"CompanyName", u"clayforge"},
                                                                 {u"FileDescription", u"clayforge demo texts"},
                                                                 {u"FileVersion", u"0.1.0.0"},
                                                                 {u"ProductName", u"clayforge demo"}})));
    return writePe(resources).bytes;
}

// Only the file name is fixed here; dest decides the folder.
void writeDemoExe(const std::string& dest) { writeFile(joinPath(dest, "Zorbit.exe"), makeDemoExe()); }

}  // namespace zorbit::testkit::demo
