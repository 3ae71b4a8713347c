/*
 * Exercises the text helpers: cleaning player names, reading numbers leniently, trimming, prefix
 * and suffix tests, ASCII-only case handling, and known FNV-1a hash values.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/base/fnv1a.h"
#include "engine/base/text.h"

namespace zorbit {
namespace {

TEST(Text, NamesAreCleaned) {
    struct Case {
        const char* name;
        const char* fallback;
        const char* cleaned;
    } cases[] = {
        {"  Zed  ", "Player", "Zed"},
        {"\x01\x7F", "Player", "Player"},
        {"   ", "Player", "Player"},
        {"", "Player 2", "Player 2"},
        {"ABCDEFGHIJKLMNOPQRST", "Player", "ABCDEFGHIJKLMNOP"},
        {"A\tB", "Player", "AB"},
        {"\xC4rger", "", "rger"},               // bytes above '~' are dropped
        {"               Q  Zed", "", "Q"},     // the limit counts the blanks kept
        {"a~ b", "", "a~ b"},
    };
    // Blanks at both ends are trimmed, and control bytes and bytes above '~' are dropped, so
    // "A\tB" gives "AB". A name left empty takes the fallback. Names are cut to 16 characters
    // before trimming: 15 blanks and Q fill the 16, "  Zed" is cut off, and trimming leaves "Q".
    for (const Case& c : cases) EXPECT_EQ(cleanName(c.name, c.fallback), c.cleaned) << c.name;
}

TEST(Text, LenientNumbersReadTheLeadingDigits) {
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"12", 12}, {" +7abc", 7}, {"-5", -5}, {"abc", 0}, {"", 0},
        {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}, {"\t3 4", 3},
    };
    // Leading whitespace and one sign are skipped and digits are read up to the first non-digit;
    // "\t3 4" gives 3. Text without digits gives 0, and values past the int32 range clamp to
    // INT32_MAX or INT32_MIN.
    for (const Case& c : cases) EXPECT_EQ(parseLenientInt(c.text), c.value) << c.text;
    EXPECT_DOUBLE_EQ(parseLenientDouble("2.5s"), 2.5);
    EXPECT_DOUBLE_EQ(parseLenientDouble("x"), 0.0);
}

TEST(Text, TrimAndPrefixes) {
    EXPECT_EQ(trim(" \t a b \r\n", " \t\r\n"), "a b");
    EXPECT_EQ(trim("\"C:\\Games\" ", " \""), "C:\\Games");
    EXPECT_EQ(trim(" \t ", " \t"), "");
    // Only the characters listed are trimmed: \v is not in " ", so it stays.
    EXPECT_EQ(trim("\va\v", " "), "\va\v");
    EXPECT_TRUE(startsWith("SECRET_DOOR", "SECRET"));
    EXPECT_TRUE(startsWith("SECRET", ""));
    EXPECT_FALSE(startsWith("SECR", "SECRET"));
    // startsWith is case-sensitive, and an empty prefix matches any text.
    EXPECT_FALSE(startsWith("secret", "SECRET"));
}

TEST(Text, SuffixesAndAsciiCase) {
    struct Case {
        const char* text;
        const char* suffix;
        bool ends;
    } suffixes[] = {
        {"LEVEL1.WWD", ".WWD", true}, {"LEVEL1.wwd", ".WWD", false}, {".WWD", ".WWD", true},
        {"WWD", ".WWD", false},       {"", "", true},                {"A", "", true},
    };
    // endsWith is case-sensitive and needs the whole suffix; an empty suffix matches any text,
    // empty text included.
    for (const Case& c : suffixes) EXPECT_EQ(endsWith(c.text, c.suffix), c.ends) << c.text << " " << c.suffix;
    // Only a to z change, whatever the locale says of other bytes.
    EXPECT_EQ(upper("area1/Worldz/level-9.wwd"), "AREA1/WORLDZ/LEVEL-9.WWD");
    EXPECT_EQ(upper("äö{}`@"), "äö{}`@");
    EXPECT_TRUE(sameIgnoringCase("/Game", "/gAME"));
    EXPECT_TRUE(sameIgnoringCase("", ""));
    EXPECT_FALSE(sameIgnoringCase("/game", "/games"));
    // Texts of different lengths never match, even when one is the other plus a blank.
    EXPECT_FALSE(sameIgnoringCase("/S", "/s "));
    EXPECT_FALSE(sameIgnoringCase("[", "{"));  // '{' is not a letter: no case to ignore
    EXPECT_FALSE(sameIgnoringCase("Ä", "ä"));
}

TEST(Fnv1a, KnownValues) {
    const uint8_t a[] = {'a'};
    // With no bytes, each hash returns the FNV-1a offset basis of its width.
    EXPECT_EQ(fnv1a32(nullptr, 0), 0x811C9DC5u);
    EXPECT_EQ(fnv1a32(a, 1), 0xE40C292Cu);
    EXPECT_EQ(fnv1a64(nullptr, 0), 0xCBF29CE484222325ull);
    EXPECT_EQ(fnv1a64(a, 1), 0xAF63DC4C8601EC8Cull);
}

}  // namespace
}  // namespace zorbit
