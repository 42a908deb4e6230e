// The glyph cell of a character in the 16 x 8 font grid.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/text.h"

namespace {

// The cell that GL's repeat wrap shows for texture coordinates of a glyph.
int wrappedColumn(const GlyphCell& g) {
    float u = g.uLeft + 0.03125f;  // the middle of the glyph
    return static_cast<int>(std::floor((u - std::floor(u)) * 16.0f));
}
int wrappedRow(const GlyphCell& g) {
    float v = (g.vTop + g.vBottom) / 2.0f;
    return static_cast<int>(std::floor((v - std::floor(v)) * 8.0f));
}

TEST(GlyphCell, CellsOfTheGridAndBeyond) {
    struct Case {
        int code;                   // the byte, taken as a signed 8-bit character
        int column, row;            // truncating arithmetic of code - 32
        int shownColumn, shownRow;  // the cell the repeat wrap shows
    };
    const Case cases[] = {
        {' ', 0, 0, 0, 0},     {'!', 1, 0, 1, 0},     {'/', 15, 0, 15, 0}, {'0', 0, 1, 0, 1},
        {'A', 1, 2, 1, 2},     {'p', 0, 5, 0, 5},     {127, 15, 5, 15, 5}, {'\t', -7, -1, 9, 7},
        {'\n', -6, -1, 10, 7}, {'\r', -3, -1, 13, 7}, {0, 0, -2, 0, 6},    {128, 0, -10, 0, 6},  // -128 - 32 = -160
        {200, -8, -5, 8, 3},                                                                     // -56 - 32 = -88
        {255, -1, -2, 15, 6},                                                                    // -1 - 32 = -33
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        GlyphCell g = glyphCell(static_cast<char>(c.code));
        EXPECT_FLOAT_EQ(g.uLeft, c.column * 0.0625f);
        EXPECT_FLOAT_EQ(g.uRight, c.column * 0.0625f + 0.0625f);
        EXPECT_NEAR(g.vTop, c.row * 0.125f + 0.003f, 1e-6);
        EXPECT_NEAR(g.vBottom, c.row * 0.125f + 0.125f - 0.003f, 1e-6);
        EXPECT_EQ(wrappedColumn(g), c.shownColumn);
        EXPECT_EQ(wrappedRow(g), c.shownRow);
    }
}

}  // namespace
