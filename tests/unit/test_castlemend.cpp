// The castle attack's result screen: who wins and its lines (its keys:
// test_raceend.cpp, with the race's).
#include <gtest/gtest.h>

#include "twoplayer/castlemend.h"

namespace {

// Health comes first because it alone decides the winner, so a row that is only about the castles
// can leave deaths and power-ups at 0.
CastleStanding standing(int castleHealth, int deaths = 0, int used = 0) {
    CastleStanding s;
    s.castleHealth = castleHealth;
    s.deaths = deaths;
    s.powerupsUsed = used;
    return s;
}

TEST(CastleWinner, Player1WinsWhenPlayer2sCastleHasFallen) {
    struct Row {
        CastleStanding player1, player2;
        int winner;
        const char* why;
    };
    // Player 2 wins only when Player 1's castle is at 0 or below while Player 2's still stands.
    // With 0 against 0, or 0 against -1, both have fallen and the win goes to Player 1.
    const Row rows[] = {
        {standing(3), standing(0), 1, "Player 2's castle fell"},
        {standing(0), standing(2), 2, "Player 1's castle fell"},
        {standing(0), standing(0), 1, "both fell in the same update"},
        {standing(0), standing(-1), 1, "below 0 has fallen too"},
        {standing(-2), standing(1), 2, "Player 1's below 0"},
        {standing(0, 0, 0), standing(1, 9, 9), 2, "deaths and power-ups play no part"},
    };
    for (const Row& r : rows) EXPECT_EQ(castleWinner(r.player1, r.player2), r.winner) << r.why;
}

TEST(CastleResultText, NamesTheWinnerAndEachPlayersDeathsAndPowerups) {
    CastleResultText t = castleResultText(standing(2, 3, 4), standing(0, 0, 0));
    EXPECT_STREQ(t.winner, "Congratulations Player 1 - you win.");
    EXPECT_STREQ(t.lines[0], "Player 1 died 3 times");
    EXPECT_STREQ(t.lines[1], "and used 4 powerups.");
    EXPECT_STREQ(t.lines[2], "Player 2 died 0 times");
    EXPECT_STREQ(t.lines[3], "and used 0 powerups.");
    // The int limits give the longest numbers a line must hold: "Player 1 died -2147483648 times"
    // is 31 characters plus the terminator. The minimum is written as a subtraction because
    // 2147483648 doesn't fit an int.
    CastleResultText big = castleResultText(standing(0, -2147483647 - 1, 2147483647), standing(1));
    EXPECT_STREQ(big.winner, "Congratulations Player 2 - you win.");
    EXPECT_STREQ(big.lines[0], "Player 1 died -2147483648 times");
    EXPECT_STREQ(big.lines[1], "and used 2147483647 powerups.");
}

}  // namespace
