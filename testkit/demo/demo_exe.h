#pragma once
// The demo folder's "Zorbit.exe": a data-only PE file of our own with a
// VERSIONINFO and a string table holding this project's texts for the ids
// that the menus, the loading screen, the pause message and the help book
// read. It is never run.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zorbit::testkit::demo {

// The demo's help-book texts use these ids (an "InGameText" object's value5).
constexpr uint32_t kDemoHelpTextFirst = 33400;
constexpr uint32_t kDemoHelpTextCount = 4;

// Every text of the demo executable by id.
const std::map<uint32_t, std::u16string>& demoExeTexts();
std::vector<uint8_t> makeDemoExe();
// Writes "Zorbit.exe" into dest.
void writeDemoExe(const std::string& dest);

}  // namespace zorbit::testkit::demo
