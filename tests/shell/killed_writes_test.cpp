// A process killed (SIGKILL) while it replaces the player's files: afterwards
// every file reads as its old or its new version, never a mixture or an empty
// file, and the log holds whole lines only. A child process writes two
// versions of each file in turn without pause; the test kills it at random
// moments (the seed is printed; CLAYFORGE_KILL_SEED repeats a run).
#include <gtest/gtest.h>

#if !defined(_WIN32)

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/setting_lines.h"
#include "engine/picture/surface.h"
#include "engine/play/game_options.h"
#include "engine/play/progress.h"
#include "engine/play/save_record.h"
#include "engine/shell/display_settings.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

struct PlayerFile {
    std::string name;
    std::function<void(const std::string& path, int version)> write;
};

SaveRecord saveOf(int version) {
    // Small files, so that the child spends its time writing them, not making them.
    SaveRecord r;
    r.levelPath = "AREA1/WORLDZ/LEVEL1.WWD";
    r.time = 600000u + static_cast<uint32_t>(version);
    for (uint32_t i = 0; i < 300; ++i) {
        GameCommand c;
        c.time = i * 10;
        c.letter = version ? 'M' : 'S';
        c.a = i;
        c.b = -static_cast<int32_t>(i) * (version + 1);
        r.commands.push_back(c);
    }
    return r;
}

Surface pictureOf(int version) {
    Surface s(160, 120);
    s.fill(version ? 0x00336699u : 0x00996633u);
    return s;
}

const std::vector<PlayerFile>& playerFiles() {
    static const std::vector<PlayerFile> files = {
        {"options.ini",
         [](const std::string& p, int v) {
             GameOptions o;
             o.musicVolume = v ? 0 : 10;
             o.scrollSpeed = v ? 5 : 1;
             writeOptions(p, o);
         }},
        {"progress.ini",
         [](const std::string& p, int v) {
             Progress g;
             g.unlocked = v ? 17 : 3;
             g.warp[2] = static_cast<uint8_t>(v ? 15 : 5);
             writeProgress(p, g);
         }},
        {"savegame.txt", [](const std::string& p, int v) { writeSaveRecord(p, saveOf(v)); }},
        {"recording.txt", [](const std::string& p, int v) { writeSaveRecord(p, saveOf(1 - v)); }},
        {"zorbit.ini",
         [](const std::string& p, int v) {
             DisplaySettings d;
             d.mode = v ? "borderless" : "window";
             d.integerScale = v != 0;
             writeDisplaySettings(p, d);
         }},
        {"launcher.ini",
         [](const std::string& p, int v) { replaceTextFile(p, v ? "[launcher]\nres = 1024x768\n" : "[launcher]\n"); }},
        {"shot.bmp", [](const std::string& p, int v) { pictureOf(v).saveBmp(p); }},
    };
    return files;
}

std::vector<uint8_t> versionOf(const PlayerFile& f, const std::string& scratch, int version) {
    std::string path = scratch + "/" + f.name;
    f.write(path, version);
    std::vector<uint8_t> bytes = readFile(path);
    std::remove(path.c_str());
    return bytes;
}

// The child: a new log, then the files again and again, each version in turn
// (firstVersion first), with a log line after each file. It never ends by
// itself.
[[noreturn]] void writeForever(const std::string& dir, int firstVersion) {
    // The lines go to the file only, not to the test's output.
    int quiet = ::open("/dev/null", O_WRONLY);
    if (quiet >= 0) ::dup2(quiet, 2);
    openLog(dir + "/zorbit.log");
    for (uint32_t round = 0;; ++round) {
        for (const PlayerFile& f : playerFiles()) {
            f.write(dir + "/" + f.name, static_cast<int>((round + firstVersion) % 2));
            logMessage("Zeile %u %s", round, f.name.c_str());
        }
    }
}

TEST(KilledWrites, EveryPlayerFileIsTheOldOrTheNewVersionAndTheLogHasWholeLines) {
    test::ScratchDir scratch;
    std::filesystem::create_directories(scratch.file("versions"));
    std::filesystem::create_directories(scratch.file("player"));
    const std::string dir = scratch.file("player");

    std::vector<std::vector<uint8_t>> versions[2];
    for (const PlayerFile& f : playerFiles()) {
        for (int v = 0; v < 2; ++v) versions[v].push_back(versionOf(f, scratch.file("versions"), v));
        ASSERT_NE(versions[0].back(), versions[1].back()) << f.name;
        f.write(dir + "/" + f.name, 0);
    }

    unsigned seed = std::random_device{}();
    if (const char* fixed = std::getenv("CLAYFORGE_KILL_SEED")) seed = static_cast<unsigned>(std::strtoul(fixed, nullptr, 10));
    std::printf("killed writes: seed %u (CLAYFORGE_KILL_SEED=%u repeats this run)\n", seed, seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(5000, 150000);

    const int kills = 40;
    size_t changed = 0;
    std::vector<std::vector<uint8_t>> before(playerFiles().size());
    for (int kill = 0; kill < kills; ++kill) {
        for (size_t i = 0; i < playerFiles().size(); ++i) before[i] = readFile(dir + "/" + playerFiles()[i].name);
        std::fflush(nullptr);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) writeForever(dir, 1 - kill % 2);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill " << kill << ", seed " << seed;

        for (size_t i = 0; i < playerFiles().size(); ++i) {
            const std::string& name = playerFiles()[i].name;
            std::vector<uint8_t> now = readFile(dir + "/" + name);
            EXPECT_TRUE(now == versions[0][i] || now == versions[1][i])
                << name << " is neither version (" << now.size() << " bytes) after kill " << kill << ", seed " << seed;
            if (now != before[i]) ++changed;
        }
        // Each line went out in one write: a kill never leaves half of one.
        // A child killed before it opened its log leaves the last one's.
        if (!fileExists(dir + "/zorbit.log")) continue;
        std::vector<uint8_t> log = readFile(dir + "/zorbit.log");
        EXPECT_TRUE(log.empty() || log.back() == '\n') << "kill " << kill << ", seed " << seed;
        uint32_t expected = 0;
        size_t fileIndex = 0;
        for (const std::string& line : test::linesOf(dir + "/zorbit.log")) {
            const std::string want = "Zeile " + std::to_string(expected) + " " + playerFiles()[fileIndex].name;
            ASSERT_EQ(line, want) << "kill " << kill << ", seed " << seed;
            if (++fileIndex == playerFiles().size()) {
                fileIndex = 0;
                ++expected;
            }
        }
    }
    // The kills fell among the writes, not only before the first one.
    EXPECT_GT(changed, 0u) << "seed " << seed;
    std::printf("killed writes: %d kills, %zu file changes seen\n", kills, changed);
}

}  // namespace
}  // namespace zorbit

#endif
