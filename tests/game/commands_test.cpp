/*
 * Tests how Game validates and applies GameCommands. validate checks each letter's fields against
 * the 32-pixel tiles and the four players. apply changes player 0's selection, logs each command
 * with its player and queues that player's voices. With a command sink set, a local order is only
 * sent, and changes the state once the sent command is applied. Z and H are checked through their
 * effect on orders and inventory.
 */
#include <gtest/gtest.h>

#include "engine/game/game.h"
#include "tests/game/game_test_support.h"

namespace zorbit {
namespace {

// Every unset field is zero, so command('C') is player 0 with flag 0.
GameCommand command(char letter, uint32_t a = 0, int32_t b = 0, uint32_t c = 0, uint32_t d = 0, uint8_t player = 0,
                    uint8_t flag = 0) {
    GameCommand cmd;
    cmd.letter = static_cast<uint8_t>(letter);
    cmd.a = a;
    cmd.b = b;
    cmd.c = c;
    cmd.d = d;
    cmd.player = player;
    cmd.flag = flag;
    return cmd;
}

TEST(Commands, ValidateChecksEveryLetter) {
    Game game;
    test::makeOpenFloor(game, 4, 3);  // 128 x 96 pixels
    struct Case {
        GameCommand cmd;
        bool valid;
    };
    // Player 4 is rejected. D needs a column below 4, a row of at least 0 and c at most 5. M needs
    // a pixel inside 128 by 96. R corners must lie within ±1048575. S and X reject 0, and the
    // unknown Y is refused.
    const Case cases[] = {
        {command('C'), true},
        {command('C', 0, 0, 0, 0, 4), false},
        {command('D', 3, 2, 5), true},
        {command('D', 4, 2, 0), false},
        {command('D', 0, -1, 0), false},
        {command('D', 0, 0, 6), false},
        {command('G', 11, 1), true},
        {command('G', 12, 1), false},
        {command('G', 0, 0), false},
        {command('H', 11), true},
        {command('H', 12), false},
        {command('K'), true},
        {command('M', 127, 95), true},
        {command('M', 128, 0), false},
        {command('M', 0, 96), false},
        {command('M', 0, -1), false},
        {command('T', 0, 0), true},
        {command('U', 0xFFFFFFFFu, 0), false},
        {command('Q'), true},
        {command('R', static_cast<uint32_t>(-1048575), 1048575, 0, 5), true},
        {command('R', 0, 0, 1048576, 0), false},
        {command('R', 0, -1048576, 0, 0), false},
        {command('S', 1), true},
        {command('S', 0), false},
        {command('W'), true},
        {command('X', 0), false},
        {command('X', 7), true},
        {command('Z'), true},
        {command('Y'), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game.validate(c.cmd), c.valid)
            << static_cast<char>(c.cmd.letter) << " " << c.cmd.a << " " << c.cmd.b << " " << c.cmd.c << " p"
            << int{c.cmd.player};
    game.state().isBattle = 1;
    EXPECT_FALSE(game.validate(command('K'))) << "giving up is refused in battles";
}

// The commands are applied in order, and the expected ids are player 0's selection.
struct SelectionCase {
    const char* what;
    std::vector<GameCommand> commands;
    std::vector<int32_t> selection;
};

TEST(Commands, SelectionsFollowTheLetters) {
    // Flag 1 adds to the selection and flag 0 replaces it. The rectangle (100, 100) to (0, 0)
    // holds the centres (48, 16) and (80, 80). Grunt 4 at (16, 16) is left out because it belongs
    // to player 1.
    const SelectionCase cases[] = {
        {"select one", {command('S', 2)}, {2}},
        {"select replaces", {command('S', 2), command('S', 1)}, {1}},
        {"select adds", {command('S', 2), command('S', 1, 0, 0, 0, 0, 1)}, {2, 1}},
        {"no duplicates", {command('S', 2), command('S', 2, 0, 0, 0, 0, 1)}, {2}},
        {"another player's grunt", {command('S', 4)}, {}},
        {"a dead grunt", {command('S', 3)}, {}},
        {"an id with no grunt", {command('S', 9)}, {}},
        {"deselect", {command('S', 1), command('S', 2, 0, 0, 0, 0, 1), command('X', 1)}, {2}},
        {"deselect an id not selected", {command('S', 1), command('X', 2)}, {1}},
        {"clear", {command('S', 1), command('C')}, {}},
        {"player 4 is ignored", {command('S', 1), command('C', 0, 0, 0, 0, 4)}, {1}},
        {"rectangle, corners in any order", {command('R', 100, 100, 0, 0)}, {1, 2}},
        {"rectangle edges are inside", {command('R', 48, 16, 48, 16)}, {1}},
        {"rectangle adds", {command('S', 2), command('R', 40, 0, 60, 30, 0, 1)}, {2, 1}},
        {"empty rectangle replaces", {command('S', 2), command('R', 200, 200, 210, 210)}, {}},
    };
    for (const SelectionCase& c : cases) {
        Game game;
        test::makeOpenFloor(game, 8, 8);
        test::placeGrunt(game, 1, 0, 1, 0);  // centre (48, 16)
        test::placeGrunt(game, 2, 0, 2, 2);  // centre (80, 80)
        test::placeGrunt(game, 3, 0, 5, 5).dead = 1;
        test::placeGrunt(game, 4, 1, 0, 0);
        // Grunt 3 is dead and grunt 4 is player 1's, so no command can select either.
        for (const GameCommand& cmd : c.commands) game.apply(cmd);
        EXPECT_EQ(game.state().selection[0], c.selection) << c.what;
    }
}

TEST(Commands, AppliedCommandsAreLoggedWithTheirPlayerAndVoicesAreForThatPlayer) {
    Game game;
    test::makeOpenFloor(game, 8, 8, {"VOICES/ACKNOWLEDGE/SELECTGRUNT1A"});
    test::placeGrunt(game, 1, 2, 1, 1);
    game.state().rngState = 0;  // first draw: 1013904223 >> 8 = 3960563, mod 11 = 2 -> "1A"
    game.apply(command('S', 1, 0, 0, 0, 2));
    ASSERT_EQ(game.state().commandLog.size(), 1u);
    EXPECT_EQ(game.state().commandLog[0].player, 2);
    EXPECT_EQ(game.state().commandLog[0].letter, 'S');
    ASSERT_EQ(game.state().notices.size(), 1u);
    EXPECT_EQ(game.state().notices[0].kind, kNoticeVoice);
    EXPECT_EQ(game.state().notices[0].name, "VOICES/ACKNOWLEDGE/SELECTGRUNT1A");
    // The voice is addressed to player 2, who sent the command, and carries the grunt's id.
    EXPECT_EQ(game.state().notices[0].audience, 2);
    EXPECT_EQ(game.state().notices[0].id, 1);
}

TEST(Commands, WithASinkLocalOrdersWaitUntilTheCommandIsApplied) {
    Game game;
    test::makeOpenFloor(game, 8, 8);
    test::placeGrunt(game, 1, 0, 1, 1);
    game.apply(command('S', 1));
    std::vector<GameCommand> sent;
    game.setCommandSink([&](const GameCommand& c) { sent.push_back(c); });
    const uint32_t before = game.checksum();
    const size_t logged = game.state().commandLog.size();
    // test::centre gives a tile's pixel centre, so this orders a move to column 5, row 1.
    EXPECT_TRUE(game.move(test::centre(5), static_cast<int32_t>(test::centre(1))));
    // Sending alone changes neither the checksum nor the log.
    EXPECT_EQ(game.checksum(), before);
    EXPECT_EQ(game.state().commandLog.size(), logged);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].letter, 'M');
    game.apply(sent[0]);
    EXPECT_NE(game.checksum(), before);
    EXPECT_TRUE(game.state().grunts[0].moving);
    ASSERT_EQ(sent.size(), 1u) << "an applied command is not sent again";
    // The log holds exactly the command that was sent.
    EXPECT_EQ(game.state().commandLog.back(), sent[0]);
}

TEST(Commands, StopDropsTheOrdersOfSelectedGrunts) {
    Game game;
    test::makeOpenFloor(game, 8, 8);
    test::placeGrunt(game, 1, 0, 1, 1);
    game.apply(command('S', 1));
    // Orders the selected grunt to column 6, row 1.
    game.apply(command('M', test::centre(6), static_cast<int32_t>(test::centre(1))));
    game.advance(100);
    game.apply(command('Z'));
    game.advance(5000);
    // The step under way ends; then the grunt stays.
    EXPECT_EQ(game.state().grunts[0].column, 2);
    EXPECT_FALSE(game.state().grunts[0].orderPending);
}

TEST(Commands, InventoryDiscardEmptiesTheSlot) {
    Game game;
    test::makeOpenFloor(game, 4, 4);
    game.state().inventory[1][5] = "YOYO";
    game.state().inventory[1][6] = "BEACHBALL";
    // Player 1 discards slot 5, and slot 6 is left as it was.
    game.apply(command('H', 5, 0, 0, 0, 1));
    EXPECT_EQ(game.state().inventory[1][5], "");
    EXPECT_EQ(game.state().inventory[1][6], "BEACHBALL");
}

}  // namespace
}  // namespace zorbit
