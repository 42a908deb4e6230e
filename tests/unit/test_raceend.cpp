// The race's result screen: who wins and the statistics lines; and the keys
// of both two-player result screens.
#include <gtest/gtest.h>

#include <string>

#include "support/events.h"
#include "twoplayer/castlemend.h"
#include "twoplayer/raceend.h"

namespace {

// Without a third argument the longest run is 0, which suits the rows where it has no influence.
RaceStanding standing(int points, int total, int longest = 0) {
    RaceStanding s;
    s.points = points;
    s.totalDistance = total;
    s.longestRun = longest;
    return s;
}

TEST(RaceWinner, PointsThenTotalDistanceAndATieGoesToPlayer2) {
    struct Row {
        RaceStanding player1, player2;
        int winner;
        const char* why;
    };
    const Row rows[] = {
        {standing(3, 0), standing(2, 900000), 1, "more points, whatever the distances"},
        {standing(2, 900000), standing(3, 0), 2, "more points for Player 2"},
        {standing(2, 40000), standing(2, 39999), 1, "equal points, the greater distance"},
        {standing(2, 39999), standing(2, 40000), 2, "equal points, Player 2 farther"},
        {standing(2, 40000), standing(2, 40000), 2, "a complete tie"},
        {standing(0, 0, 50000), standing(0, 0, -99999999), 2, "the longest runs play no part"},
        {standing(0, -500), standing(0, -501), 1, "distances below zero compare as numbers"},
    };
    // Player 1 needs strictly more points, or equal points and a strictly greater total. With 2
    // points each, 40000 against 39999 wins for Player 1, but 40000 against 40000 goes to Player
    // 2.
    for (const Row& r : rows) EXPECT_EQ(raceWinner(r.player1, r.player2), r.winner) << r.why;
}

TEST(RaceResultText, NamesTheWinnerAndShowsMetersTruncatedTowardZero) {
    // A meter is 500 units, and these values sit on both sides of a step: 1499 gives 2 and 1500
    // gives 3, while -499 gives 0 and -500 gives -1.
    RaceResultText t = raceResultText(standing(3, 1499, -499), standing(2, 1500, -500));
    EXPECT_STREQ(t.winner, "Congratulations Player 1 - you win.");
    EXPECT_STREQ(t.lines[0], "Player 1 earned 3 points");
    EXPECT_STREQ(t.lines[1], "and drove a total distance of 2 meters. ");  // ends with a blank
    EXPECT_STREQ(t.lines[2], "Longest run was 0 meters.");
    EXPECT_STREQ(t.lines[3], "Player 2 earned 2 points");
    EXPECT_STREQ(t.lines[4], "and drove a total distance of 3 meters.");
    EXPECT_STREQ(t.lines[5], "Longest run was -1 meters.");

    RaceResultText tie = raceResultText(standing(1, 2000, 2000), standing(1, 2000, 2000));
    EXPECT_STREQ(tie.winner, "Congratulations Player 2 - you win.");
    // The largest values still fit their lines.
    RaceResultText big = raceResultText(standing(2147483647, -2147483647 - 1, -2147483647 - 1), standing(0, 0, 0));
    // The most negative int is written as -2147483647 - 1 above because 2147483648 doesn't fit an
    // int. Divided by 500 it gives -4294967.
    EXPECT_STREQ(big.lines[0], "Player 1 earned 2147483647 points");
    EXPECT_STREQ(big.lines[1], "and drove a total distance of -4294967 meters. ");
}

// Both result screens of the two-player modes: Return plays the mode again,
// Escape goes to the mode selection, nothing else acts.
TEST(ResultScreenKeys, ReturnPlaysAgainEscapeLeavesAndNothingElseActs) {
    RaceEnd raceEnd;
    CastleMEnd castleEnd;
    struct Case {
        Gamestate* screen;
        int index, again;
    };
    const Case cases[] = {{&raceEnd, ScreenRaceEnd, ScreenRaceM}, {&castleEnd, ScreenCastleMEnd, ScreenCastleM}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Made anew for each case, since both cases expect the mode selection to have been entered
        // exactly once.
        vt::StandInScreens standIns;
        screens[c.index] = c.screen;
        currentScreen = c.screen;
        auto send = [&](const SDL_Event& e) { return c.screen->handleEvent(e, e.key.keysym); };
        for (int sym : {SDLK_TAB, SDLK_BACKQUOTE, SDLK_SPACE, SDLK_a, SDLK_UP}) {
            EXPECT_EQ(send(vt::keyDown(sym)), 0);
            EXPECT_EQ(currentScreen, c.screen) << "key " << sym;
        }
        // Letting go of Return must not act, or a key still held when the screen appears would
        // start the mode again on release.
        EXPECT_EQ(send(vt::keyEvent(false, SDLK_RETURN)), 0);
        EXPECT_EQ(currentScreen, c.screen);

        EXPECT_EQ(send(vt::keyDown(SDLK_RETURN)), 0);
        EXPECT_EQ(currentScreen, &standIns[c.again]);
        // Exactly one entry also shows that none of the keys sent before had entered this screen.
        EXPECT_EQ(standIns[c.again].entered, 1);

        // Return has switched away, so the result screen is made current again before Escape is
        // tried.
        currentScreen = c.screen;
        EXPECT_EQ(send(vt::keyDown(SDLK_ESCAPE)), 0);
        EXPECT_EQ(currentScreen, &standIns[ScreenModeSelM]);
        EXPECT_EQ(standIns[ScreenModeSelM].entered, 1);
        // Checked last so that it covers every key sent above, Tab and backquote included.
        EXPECT_EQ(standIns[ScreenConsole].entered, 0);
    }
}

}  // namespace
