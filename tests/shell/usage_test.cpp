/*
 * usageText gives the command-line help, checked by line: every option must open a line after two
 * spaces and be followed by a space, no line may exceed 80 characters, the text must end with a
 * line break, and its first line must start with versionLine and a space. Both the help and
 * missingGameFolderHint must name the -data option and ZORBIT.REZ.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/shell/usage.h"

namespace zorbit {
namespace {

// The engine's options, each with the value it takes, as the command line
// knows them.
const char* const everyOption[] = {
    "-data DIR",   "-level NAME",   "-res WxH",      "-mode M",       "-integer N",   "-borders B",
    "-scale N",    "-cam X Y",      "-quit S",       "-shot FILE",    "-shot-at S",   "-script STEPS",
    "-speed N",    "-headless",     "-solve",        "-record FILE",  "-replay FILE", "-host",
    "-join ADDRESS", "-port N",     "-name NAME",    "-skipintro",    "-intro",       "-grunts",
    "-grunt-gallery", "-music NAME", "-sound NAME",  "-menu [NAME[:ITEM]]", "-background",
    "--help, -help, -?, /?", "--version",
};

// getline splits at '\n', and the final line break adds no empty last line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(Usage, NamesEveryOptionAtTheStartOfALine) {
    std::vector<std::string> lines = linesOf(usageText());
    for (const char* option : everyOption) {
        bool found = false;
        for (const std::string& line : lines)
            if (line.rfind(std::string("  ") + option + " ", 0) == 0) found = true;
        EXPECT_TRUE(found) << option;
    }
}

TEST(Usage, FitsAConsoleAndEndsWithALineBreak) {
    std::string text = usageText();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    // 80 characters is the width of a standard console.
    for (const std::string& line : linesOf(text)) EXPECT_LE(line.size(), 80u) << line;
    // The first line says what the program is and which version.
    EXPECT_EQ(text.rfind(versionLine() + " ", 0), 0u);
}

TEST(Usage, TellsANewcomerWhatTheGameFolderHolds) {
    for (const std::string& text : {usageText(), std::string(missingGameFolderHint)}) {
        EXPECT_NE(text.find("-data"), std::string::npos) << text;
        EXPECT_NE(text.find("ZORBIT.REZ"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace zorbit
