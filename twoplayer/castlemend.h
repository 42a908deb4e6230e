// The castle attack's result screen (screen 9): the winner and, for each
// player, the deaths and the power-ups used in the match, taken from the
// castle attack (screen 8).
#pragma once
#include <cstdint>

#include "twoplayer/resultscreen.h"

// What a player finished the match with.
struct CastleStanding {
    int32_t castleHealth = 0;  // the player's own castle
    int32_t deaths = 0;
    int32_t powerupsUsed = 0;
};

// 1 when "Player 1" (craftB, key set 2) wins, 2 for "Player 2" (craftA, key
// set 1): Player 1 wins when Player 2's castle has fallen (health 0 or
// less), also when both fell in the same update.
int castleWinner(const CastleStanding& player1, const CastleStanding& player2);

// The result screen's text: the winner line and two lines per player,
// Player 1 first.
using CastleResultText = ResultText<4, 64>;
CastleResultText castleResultText(const CastleStanding& player1, const CastleStanding& player2);

// Return: a new match on the same map; Escape: the mode selection. No
// console.
class CastleMEnd : public ResultScreen<ScreenCastleM> {
public:
    // The result of the match that screen 8 holds.
    void draw() override;

    // The picture for these standings.
    void drawResult(const CastleStanding& player1, const CastleStanding& player2);
};
