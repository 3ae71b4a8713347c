/*
 * Checks how a game folder is classified. The required files are checked first; only then are the
 * exe and archive digests matched against a table of known versions. FakeDigest returns a digest
 * for each file name and records every path asked, so the test sees when hashing happens. On
 * Windows, sha256OfFile is also checked against fixed hex digests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/shell/file_digest.h"
#include "engine/shell/game_install.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

// A digest by file name, so the decision is seen apart from the hashing;
// files not in the map are unreadable.
struct FakeDigest {
    std::map<std::string, std::string> byName;
    std::vector<std::string> asked;
    // Keeps only the part after the last slash or backslash, so Windows-style paths map to the
    // same name. Unknown names give an empty digest.
    std::string operator()(const std::string& path) {
        asked.push_back(path);
        std::string name = std::filesystem::path(path).filename().string();
        if (size_t cut = name.find_last_of('\\'); cut != std::string::npos) name = name.substr(cut + 1);
        auto it = byName.find(name);
        return it == byName.end() ? "" : it->second;
    }
};

TEST(GameInstall, TheVerdictFollowsTheRequiredFilesAndTheDigests) {
    test::ScratchDir dir;
    std::string exeA(64, 'a'), exeB(64, 'b'), rez(64, 'c');
    const KnownVersion table[] = {{"1.00", exeA.c_str(), rez.c_str()}, {"1.01", exeB.c_str(), rez.c_str()}};
    // Only exeB and rez are known, so the folder matches the "1.01" row.
    FakeDigest digest{{{"Zorbit.exe", exeB}, {"ZORBIT.REZ", rez}}};
    auto check = [&](const std::string& folder) {
        return checkInstallation(folder, [&](const std::string& p) { return digest(p); }, table);
    };

    // An empty folder path reports none and names no missing file.
    InstallCheck c = check("");
    EXPECT_EQ(c.state, InstallState::none);
    EXPECT_EQ(c.missingFile, "");

    c = check(dir.path());
    EXPECT_EQ(c.state, InstallState::none);
    EXPECT_EQ(c.missingFile, "ZORBIT.REZ");

    // Required files are reported in their listed order: ZORBIT.REZ first, then ZORBIT.VRZ. A
    // directory with the file's name still counts as missing.
    dir.write("ZORBIT.REZ", {1});
    std::filesystem::create_directory(dir.file("ZORBIT.VRZ"));  // a folder is not the file
    c = check(dir.path());
    EXPECT_EQ(c.missingFile, "ZORBIT.VRZ");
    EXPECT_TRUE(digest.asked.empty()) << "no file is hashed before the folder counts as a game";

    std::filesystem::remove(dir.file("ZORBIT.VRZ"));
    dir.write("ZORBIT.VRZ", {1});
    c = check(dir.path());
    EXPECT_EQ(c.state, InstallState::known);
    EXPECT_EQ(c.version, "1.01");
    EXPECT_EQ(c.exeDigest, exeB);
    EXPECT_EQ(c.rezDigest, rez);

    // A rez digest found in no row makes the copy unknown.
    digest.byName["ZORBIT.REZ"] = std::string(64, 'd');
    EXPECT_EQ(check(dir.path()).state, InstallState::unknown);
    digest.byName.erase("Zorbit.exe");  // unreadable: empty digest matches nothing
    const KnownVersion emptyRow[] = {{"x", "", ""}};
    digest.byName.erase("ZORBIT.REZ");
    // Both digests are now empty and the only row has empty digests too. The state stays unknown,
    // so empty never matches even empty table entries.
    c = checkInstallation(dir.path(), [&](const std::string& p) { return digest(p); }, emptyRow);
    EXPECT_EQ(c.state, InstallState::unknown);
    EXPECT_EQ(c.exeDigest, "");
}

TEST(GameInstall, WithoutTheReleasesDigestsEveryCopyIsAnUnknownVersion) {
    // The built-in table of known versions is empty, so any copy checks as unknown.
    EXPECT_TRUE(knownVersions().empty());
    ASSERT_EQ(requiredGameFiles().size(), 2u);
    EXPECT_STREQ(requiredGameFiles()[0], "ZORBIT.REZ");
    EXPECT_STREQ(requiredGameFiles()[1], "ZORBIT.VRZ");
}

#ifdef _WIN32
TEST(FileDigest, SystemSha256OfKnownInputs) {
    test::ScratchDir dir;
    dir.write("abc", {'a', 'b', 'c'});
    dir.write("empty", {});
    // Larger than one read block, so the blocks are chained.
    dir.write("big", std::vector<uint8_t>(65536 * 2 + 7, 'a'));
    EXPECT_EQ(sha256OfFile(dir.file("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(sha256OfFile(dir.file("empty")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256OfFile(dir.file("big")), "0da59584aea281a3cdb1d4d6a847c26e594998cb6c58ee9668b04178a0aab69c");
    // A missing file and a directory both give an empty digest.
    EXPECT_EQ(sha256OfFile(dir.file("missing")), "");
    EXPECT_EQ(sha256OfFile(dir.path()), "");
}
#endif

}  // namespace
}  // namespace zorbit
