/*
 * Tests the script language that drives the game from text. parseScript splits a
 * semicolon-separated string into timed ScriptSteps and throws a message naming the numbered piece
 * and its fault. loadScript turns an "@file" argument into such a string. ScriptRunner replays the
 * steps, one 20 ms logic step per call: each step gets the game time and a locator callback that
 * maps button, grunt and tile targets to screen points, and returns a ScriptOutput. The describe
 * helper reduces each output to a short line, so whole runs compare as lists of strings.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/play/script.h"
#include "tests/test_support.h"

namespace zorbit {
namespace {

// Each case pairs a script with the exact text of the exception it raises. The text quotes the
// piece's number counted from 1 and the piece as written.
TEST(ScriptParse, EveryErrorNamesThePieceAndTheFault) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"click 1", "Skriptschritt 1 (\"click 1\"): \"click\" erwartet 2 Werte, nicht 1"},
        {"drag 1 2 3 4 5", "Skriptschritt 1 (\"drag 1 2 3 4 5\"): \"drag\" erwartet 4 Werte, nicht 5"},
        {"button", "Skriptschritt 1 (\"button\"): \"button\" erwartet 1 Werte, nicht 0"},
        {"shot a.bmp b.bmp", "Skriptschritt 1 (\"shot a.bmp b.bmp\"): \"shot\" erwartet 1 Werte, nicht 2"},
        {"quit now", "Skriptschritt 1 (\"quit now\"): \"quit\" erwartet 0 Werte, nicht 1"},
        {"t=100: esc; t=50: esc", "Skriptschritt 2 (\"t=50: esc\"): Zeit liegt vor dem vorigen Schritt"},
        {"+300: esc; t=299: esc", "Skriptschritt 2 (\"t=299: esc\"): Zeit liegt vor dem vorigen Schritt"},
        {"grunt 0", "Skriptschritt 1 (\"grunt 0\"): Grunt-Nummer beginnt bei 1"},
        {"grunt -2", "Skriptschritt 1 (\"grunt -2\"): Grunt-Nummer beginnt bei 1"},
        {"jump 1 2", "Skriptschritt 1 (\"jump 1 2\"): unbekannter Befehl \"jump\""},
        {"Click 1 2", "Skriptschritt 1 (\"Click 1 2\"): unbekannter Befehl \"Click\""},
        // Empty pieces are counted although they are skipped.
        {"esc;;  ; quit;wait", "Skriptschritt 5 (\"wait\"): unbekannter Befehl \"wait\""},
        {"+500:", "Skriptschritt 1 (\"+500:\"): unbekannter Befehl \"\""},
        // Without a ":" there is no time prefix: the whole first word is the name.
        {"t=5 esc", "Skriptschritt 1 (\"t=5 esc\"): unbekannter Befehl \"t=5\""},
        {"+x: esc", "Skriptschritt 1 (\"+x: esc\"): Zeit ist keine Zahl ab 0"},
        {"+-5: esc", "Skriptschritt 1 (\"+-5: esc\"): Zeit ist keine Zahl ab 0"},
        {"t=-5: esc", "Skriptschritt 1 (\"t=-5: esc\"): Zeit ist keine Zahl ab 0"},
        {"t=: esc", "Skriptschritt 1 (\"t=: esc\"): Zeit ist keine Zahl ab 0"},
        {"+ : esc", "Skriptschritt 1 (\"+ : esc\"): Zeit ist keine Zahl ab 0"},
        {"+2.5: esc", "Skriptschritt 1 (\"+2.5: esc\"): Zeit ist keine Zahl ab 0"},
        {"t=1 0: esc", "Skriptschritt 1 (\"t=1 0: esc\"): Zeit ist keine Zahl ab 0"},
        {"t=2147483648: esc", "Skriptschritt 1 (\"t=2147483648: esc\"): Zeit ist keine Zahl ab 0"},
        // The game clock is 32 bits: a sum beyond it is no time either.
        {"t=2147483000: esc; +1000: esc", "Skriptschritt 2 (\"+1000: esc\"): Zeit ist keine Zahl ab 0"},
        {"click 1 zwei", "Skriptschritt 1 (\"click 1 zwei\"): \"zwei\" ist keine Zahl"},
        {"click 1x 2", "Skriptschritt 1 (\"click 1x 2\"): \"1x\" ist keine Zahl"},
        {"move - 2", "Skriptschritt 1 (\"move - 2\"): \"-\" ist keine Zahl"},
        {"key 0x1B", "Skriptschritt 1 (\"key 0x1B\"): \"0x1B\" ist keine Zahl"},
        {"cam 2147483648 0", "Skriptschritt 1 (\"cam 2147483648 0\"): \"2147483648\" ist keine Zahl"},
        // The checks come in order: time before name, count before numbers.
        {"t=x: jump", "Skriptschritt 1 (\"t=x: jump\"): Zeit ist keine Zahl ab 0"},
        {"grunt x y", "Skriptschritt 1 (\"grunt x y\"): \"grunt\" erwartet 1 Werte, nicht 2"},
    };
    // messageOf runs the lambda and gives the message of what it threw, which is compared whole.
    for (const Case& c : cases)
        EXPECT_EQ(test::messageOf([&] { parseScript(c.script); }), c.message) << c.script;
}

// Spaces, tabs and commas all separate values. A run of commas counts as one separator, so "1,
// 2,,3 4" gives four values, and a leading "+" is allowed on numbers. A step without a prefix
// keeps the previous time, "+n:" adds to it and "t=n:" sets it. Traced: 0, +500 gives 500, move
// stays at 500, t=700 gives 700, and "+ 40 :" gives 740.
TEST(ScriptParse, TimesArgumentsAndSeparators) {
    const auto steps = parseScript(
        " click 100,100 ;+500: click 200 200; move -5,+7;t=700:drag 1, 2,,3 4;"
        "+ 40 :button START;\tgrunt\t2 ;t=740: shot out.bmp; t=740:cam 2147483647 -2147483648;"
        "key 27; tile 3 4; rtile 5 6; teleport 7 8; give PICKAXEZ; sclick 9 10; rclick 11 12; esc; quit");
    // Arguments a step does not take stay 0, so the two-value rows also check that the third and
    // fourth are zero.
    struct Want {
        int32_t time;
        ScriptKind kind;
        int32_t args[4];
        const char* text;
    } want[] = {
        {0, ScriptKind::click, {100, 100}, ""},       {500, ScriptKind::click, {200, 200}, ""},
        {500, ScriptKind::move, {-5, 7}, ""},         {700, ScriptKind::drag, {1, 2, 3, 4}, ""},
        {740, ScriptKind::button, {}, "START"},       {740, ScriptKind::grunt, {2}, ""},
        {740, ScriptKind::shot, {}, "out.bmp"},       {740, ScriptKind::cam, {2147483647, -2147483647 - 1}, ""},
        {740, ScriptKind::key, {27}, ""},             {740, ScriptKind::tile, {3, 4}, ""},
        {740, ScriptKind::rtile, {5, 6}, ""},         {740, ScriptKind::teleport, {7, 8}, ""},
        {740, ScriptKind::give, {}, "PICKAXEZ"},      {740, ScriptKind::sclick, {9, 10}, ""},
        {740, ScriptKind::rclick, {11, 12}, ""},      {740, ScriptKind::esc, {}, ""},
        {740, ScriptKind::quit, {}, ""},
    };
    // Seventeen steps, one for each piece of the script.
    ASSERT_EQ(steps.size(), std::size(want));
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].time, want[i].time) << i;
        EXPECT_EQ(steps[i].kind, want[i].kind) << i;
        for (int a = 0; a < 4; ++a) EXPECT_EQ(steps[i].args[a], want[i].args[a]) << i << " argument " << a;
        EXPECT_EQ(steps[i].text, want[i].text) << i;
    }
    // A script that is empty or holds only separators and white space gives no steps and no error.
    EXPECT_TRUE(parseScript("").empty());
    EXPECT_TRUE(parseScript(" ; ;\t").empty());
    EXPECT_TRUE(scriptQuits(steps));
    // Here "quit" is the file name of a shot, so it does not count as a quit command.
    EXPECT_FALSE(scriptQuits(parseScript("esc; shot quit")));
}

// The file's lines are trimmed, blank lines and lines starting with "#" are dropped, and every
// kept line is followed by ";", including the last line, which had no newline. Text without a
// leading "@" comes back unchanged. A missing file or a bare "@" throws with the path, empty for
// the bare "@", at the end of the message.
TEST(ScriptLoad, FileLinesAreTrimmedAndCommentsDropped) {
    test::ScratchDir dir;
    writeFile(dir.file("run.txt"), std::string("# a test run\r\n  click 1 2  \r\n\r\n\t# indented comment\n"
                                               "+20: esc\n   \nquit"));
    EXPECT_EQ(loadScript("@" + dir.file("run.txt")), "click 1 2;+20: esc;quit;");
    EXPECT_EQ(parseScript(loadScript("@" + dir.file("run.txt"))).size(), 3u);
    writeFile(dir.file("empty.txt"), std::string(""));
    EXPECT_EQ(loadScript("@" + dir.file("empty.txt")), "");
    EXPECT_EQ(loadScript("click 1 2; quit"), "click 1 2; quit");
    EXPECT_EQ(loadScript(""), "");
    EXPECT_EQ(test::messageOf([&] { loadScript("@" + dir.file("none.txt")); }),
              "Skriptdatei nicht lesbar: " + dir.file("none.txt"));
    EXPECT_EQ(test::messageOf([&] { loadScript("@"); }), "Skriptdatei nicht lesbar: ");
}

// One logic step's output in a few letters: the pointer, the buttons held
// (L, R, S for Shift, E for Esc) and every other thing the step gave.
std::string describe(const ScriptOutput& o) {
    // A pointer of -1,-1 means no pointer position has been set yet.
    std::string s = std::to_string(o.pointerX) + "," + std::to_string(o.pointerY);
    if (o.left) s += " L";
    if (o.right) s += " R";
    if (o.shift) s += " S";
    if (o.esc) s += " E";
    for (int32_t k : o.keys) s += " key" + std::to_string(k);
    if (o.camera) s += " cam" + std::to_string(o.cameraX) + "/" + std::to_string(o.cameraY);
    for (const auto& n : o.screenshots) s += " shot:" + n;
    if (o.quit) s += " quit";
    // Actions other than teleport print as give. Both print coordinates and text, so a teleport
    // shows an empty text and a give shows 0/0.
    for (const auto& a : o.actions)
        s += (a.kind == ScriptKind::teleport ? " teleport" : " give") + std::to_string(a.x) + "/" +
             std::to_string(a.y) + ":" + a.text;
    for (const auto& m : o.messages) s += " [" + m + "]";
    return s;
}

// Runs a script in 20 ms steps; the locator finds the buttons and tiles it
// is given (a tile by "tile x y") and records what it was asked.
struct ScriptRun {
    ScriptRunner runner;
    // Keyed by the same string the locator builds: a button's text, "grunt n" or "tile x y".
    std::map<std::string, std::pair<int32_t, int32_t>> targets;
    // Every lookup is added in order, found or not, so tests can tell when the runner asked for a
    // target.
    std::vector<std::string> asked;
    // Game time of the last step run, so a later call to steps continues from it.
    int32_t time = 0;

    explicit ScriptRun(const std::string& script) : runner(parseScript(script)) {}

    std::vector<std::string> steps(int n) {
        std::vector<std::string> out;
        // The key follows the step kind: a button by its text, a grunt by its number, and any
        // other kind, meaning tile and rtile here, by its first two arguments.
        ScriptLocator locate = [&](const ScriptStep& s) -> std::optional<std::pair<int32_t, int32_t>> {
            std::string key = s.kind == ScriptKind::button ? s.text
                              : s.kind == ScriptKind::grunt ? "grunt " + std::to_string(s.args[0])
                                                             : "tile " + std::to_string(s.args[0]) + " " +
                                                                   std::to_string(s.args[1]);
            asked.push_back(key);
            auto it = targets.find(key);
            // A target missing from the map gives no point, and the runner reports that as a
            // message in its output.
            if (it == targets.end()) return std::nullopt;
            return it->second;
        };
        // Time rises by 20 before each step, so the first step runs at 20, and steps due at 0 fire
        // in it.
        for (int i = 0; i < n; ++i) {
            time += 20;
            out.push_back(describe(runner.step(time, locate)));
        }
        return out;
    }
};

using Lines = std::vector<std::string>;

// A click takes three outputs: move to the point, press and release. Twenty-four steps reach 480
// ms, short of the second click's 500, so the runner is not finished. The next four steps run at
// 500 to 560 and finish the script.
TEST(ScriptRunner, ClicksTakeThreeStepsAndLaterStepsWaitForTheirTime) {
    ScriptRun run("click 100, 100; +500: click 200, 200");
    Lines first = run.steps(24);  // up to game time 480
    EXPECT_EQ(Lines(first.begin(), first.begin() + 4), (Lines{"100,100", "100,100 L", "100,100", "100,100"}));
    EXPECT_EQ(first.back(), "100,100");
    EXPECT_FALSE(run.runner.finished());
    EXPECT_EQ(run.steps(4), (Lines{"200,200", "200,200 L", "200,200", "200,200"}));
    EXPECT_TRUE(run.runner.finished());
}

// Each case lists the outputs until the queue is empty, plus one idle step. A shift-click holds
// Shift with the press. A drag moves with the button held, through the middle point, which is
// truncated: from 10,20 to 31,-41 the middle is 20,-10, since -21/2 gives -10.
TEST(ScriptRunner, EveryInputCommandAsItsEvents) {
    struct Case {
        const char* script;
        Lines steps;
    } cases[] = {
        {"move 5 6", {"5,6", "5,6"}},
        {"sclick 5 6", {"5,6", "5,6 L S", "5,6", "5,6"}},
        {"rclick 5 6", {"5,6", "5,6 R", "5,6", "5,6"}},
        {"drag 10 20 31 -41", {"10,20", "10,20 L", "20,-10 L", "31,-41 L", "31,-41", "31,-41"}},
        {"move 7 8; esc", {"7,8", "7,8 E", "7,8", "7,8"}},
        {"esc", {"-1,-1 E", "-1,-1"}},  // no pointer yet
        // A negative x keeps the old position, whatever y says.
        {"move 7 8; move -1 99; click -3 5", {"7,8", "7,8", "7,8", "7,8 L", "7,8"}},
        {"move 7 8; move 0 -4", {"7,8", "0,-4"}},
        // A drag holds the button across the steps until its last event.
        {"drag 0 0 2 2; key 13", {"0,0", "0,0 L", "1,1 L", "2,2 L", "2,2", "2,2 key13", "2,2"}},
    };
    for (const Case& c : cases) {
        ScriptRun run(c.script);
        EXPECT_EQ(run.steps(static_cast<int>(c.steps.size())), c.steps) << c.script;
        EXPECT_TRUE(run.runner.finished()) << c.script;
    }
}

// Each of these events takes one output and leaves the pointer where the move put it. The step
// after quit is plain, because none of them holds any state.
TEST(ScriptRunner, OtherEventsTakeOneStepEachAndHoldNoState) {
    ScriptRun run("move 1 2; cam 320 -64; shot a.bmp; key 27; teleport 3 4; give PICKAXEZ; quit");
    EXPECT_EQ(run.steps(8), (Lines{"1,2", "1,2 cam320/-64", "1,2 shot:a.bmp", "1,2 key27", "1,2 teleport3/4:",
                                   "1,2 give0/0:PICKAXEZ", "1,2 quit", "1,2"}));
    EXPECT_TRUE(run.runner.finished());
}

// A found target becomes a click, or a right click for rtile, in the step where it is located. A
// target that is not found costs no step, so both misses and the move share the tenth output. Each
// target is asked for once.
TEST(ScriptRunner, TargetsBecomeClicksWithoutCostingAStep) {
    ScriptRun run("button START; grunt 2; rtile 3 4; button NOPE; tile 9 9; move 5 5");
    run.targets = {{"START", {300, 200}}, {"grunt 2", {40, 50}}, {"tile 3 4", {112, 144}}};
    EXPECT_EQ(run.steps(10), (Lines{
                                 "300,200", "300,200 L", "300,200",
                                 "40,50", "40,50 L", "40,50",
                                 "112,144", "112,144 R", "112,144",
                                 // Two targets that are not found and the move, all in one step.
                                 "5,5 [Skript: Ziel nicht gefunden (button NOPE)] [Skript: Ziel nicht gefunden (grunt/tile)]",
                             }));
    EXPECT_EQ(run.asked, (Lines{"START", "grunt 2", "tile 3 4", "NOPE", "tile 9 9"}));
    EXPECT_TRUE(run.runner.finished());
}

TEST(ScriptRunner, TargetsAreLocatedWhenTheirTurnComes) {
    // The button is looked for when it reaches the front of the queue, not
    // when its step is due: the screen may have changed in between.
    ScriptRun run("click 1 1; button GO");
    EXPECT_EQ(run.steps(2), (Lines{"1,1", "1,1 L"}));
    EXPECT_TRUE(run.asked.empty());
    run.targets["GO"] = {8, 9};
    // The lookup for GO happens only after the click's release leaves the queue, in the second of
    // these four steps.
    EXPECT_EQ(run.steps(4), (Lines{"1,1", "8,9", "8,9 L", "8,9"}));
    EXPECT_EQ(run.asked, (Lines{"GO"}));
}

// The grunt step is due at 100 ms, the fifth output. Its miss adds only a message and the pointer
// stays at 4,4. A runner with no steps is finished at once and takes a null locator when no target
// needs one.
TEST(ScriptRunner, AMissingTargetAtTheEndLeavesTheStateAsItWas) {
    ScriptRun run("click 4 4; +100: grunt 1");
    Lines steps = run.steps(6);
    EXPECT_EQ(steps[4], "4,4 [Skript: Ziel nicht gefunden (grunt/tile)]");  // at 100 ms
    EXPECT_EQ(steps[5], "4,4");
    EXPECT_TRUE(run.runner.finished());
    ScriptRunner empty(std::vector<ScriptStep>{});
    EXPECT_TRUE(empty.finished());
    EXPECT_EQ(describe(empty.step(20, nullptr)), "-1,-1");
}

// Steps due at 20 wait until the drag's four events and its release have left the queue, and the
// cam due at 60 waits behind the key. Each step then takes one output in script order.
TEST(ScriptRunner, StepsDueTogetherQueueInOrderBehindTheRest) {
    ScriptRun run("drag 0 0 4 4; t=20: move 9 9; key 1; t=60: cam 1 1");
    EXPECT_EQ(run.steps(9), (Lines{"0,0", "0,0 L", "2,2 L", "4,4 L", "4,4", "9,9", "9,9 key1", "9,9 cam1/1",
                                   "9,9"}));
}

}  // namespace
}  // namespace zorbit
