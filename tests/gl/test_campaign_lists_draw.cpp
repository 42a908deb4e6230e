// What the campaign list and the level list draw: the entries with their
// wrapped descriptions, the rows up to the progress, the scroll arrows; with
// screenshots of each.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/gamestate.h"
#include "engine/settings.h"
#include "gl/picture.h"
#include "gl/test_timeattack_script.h"
#include "singleplayer/single.h"
#include "singleplayer/singleplcsel.h"
#include "singleplayer/singleplsel.h"
#include "support/events.h"
#include "support/gl_window.h"
#include "support/testdir.h"

namespace {
const int W = 1024, H = 768;

using vt::Picture;

// Text pixels, white or magenta (red and blue above 200).
bool text(const unsigned char* p) { return p[0] > 200 && p[2] > 200; }
// Yellow pixels (red and green bright, blue dark).
bool yellow(const unsigned char* p) { return p[0] > 120 && p[1] > 120 && p[2] < 60; }

std::string descriptionFile(const std::string& name, const std::string& about) {
    return "Name:\n" + name + "\n\nLevels:\n6\n\nDate:\n2026-12-20\n\nAuthor:\nVantrel team\n\nAbout:\n" + about + "\n";
}

class CampaignListDraw : public ArtScreensTest {
protected:
    SinglePlCSel* list = nullptr;
    SinglePlSel* levels = nullptr;
    void SetUp() override {
        ArtScreensTest::SetUp();
        // Only the fixtures' campaigns.
        vt::run("rm -rf maps && mkdir maps");
        screens[ScreenSinglePlCSel] = list = new SinglePlCSel();
        screens[ScreenSinglePlSel] = levels = new SinglePlSel();
        screens[ScreenSingle] = new Single();
    }
    void makeCampaign(const std::string& folder, const std::string& text) {
        ::mkdir(("maps/" + folder).c_str(), 0755);
        if (!text.empty()) vt::writeFile("maps/" + folder + "/description.txt", text);
    }
    Picture draw(Gamestate* screen, const std::string& shot) { return vt::drawPicture(screen, shot); }
    void press(Gamestate* screen, int sym) {
        SDL_Event e = vt::keyDown(sym);
        screen->handleEvent(e, e.key.keysym);
    }
    // Text in the band of a line drawn with its top at y, scale 0.8.
    static int lineText(const Picture& p, int y) { return p.count(int(0.1 * W), y - 14, int(0.75 * W), y - 2, text); }
};
}  // namespace

TEST_F(CampaignListDraw, EntriesWrapTheirDescriptions) {
    const std::string about58 = std::string(50, 'a') + " bcdefg hijklm";  // 64 characters and the line break
    const std::string about170 = std::string(56, 'x') + " " + std::string(56, 'y') + " " + std::string(56, 'z');
    makeCampaign("acamp", descriptionFile("Two lines", about58));
    makeCampaign("bcamp", descriptionFile("Three lines", about170));
    list->enter();
    ASSERT_EQ(list->campaignCount, 2);
    Picture p = draw(list, "campaign-list");
    const int d = int(0.039 * H);
    const int firstY = int(0.75 * H), secondY = firstY - int(0.3 * H);
    // The entry drawn first is the first listed; which one that is depends on
    // the folder's order.
    const bool aFirst = std::strncmp(list->campaignEntries[0], "acamp", 5) == 0;
    const int lines[2] = {aFirst ? 2 : 3, aFirst ? 3 : 2};
    const int ys[2] = {firstY, secondY};
    for (int e = 0; e < 2; ++e) {
        for (int k = 1; k <= 4; ++k) {
            const int y = ys[e] - (k + 1) * d;
            if (k <= lines[e]) EXPECT_GT(lineText(p, y), 100) << "entry " << e << " line " << k;
            else EXPECT_LT(lineText(p, y), 20) << "entry " << e << " line " << k;
        }
    }
    // The selected entry's name is magenta: red and blue without green.
    const int nameTop = firstY;
    EXPECT_GT(p.sum(0, int(0.1 * W), nameTop - 16, int(0.3 * W), nameTop - 2),
              4 * p.sum(1, int(0.1 * W), nameTop - 16, int(0.3 * W), nameTop - 2));
}

TEST_F(CampaignListDraw, DefaultEntryArrowsAndNoCampaigns) {
    Picture none = draw(list, "campaign-list-none");
    // "No campaigns found." at (0.1W, 0.75H).
    EXPECT_GT(none.count(int(0.1 * W), int(0.75 * H) - 18, int(0.4 * W), int(0.75 * H) - 2, text), 150);

    for (const char* f : {"acamp", "bcamp", "ccamp"}) makeCampaign(f, "");
    list->enter();
    ASSERT_EQ(list->campaignCount, 3);
    const int ax0 = int(0.888 * W), ax1 = int(0.9 * W);
    auto downLit = [&](const Picture& p) { return p.count(ax0, int(0.25 * H), ax1, int(0.285 * H), yellow); };
    auto upLit = [&](const Picture& p) { return p.count(ax0, int(0.72 * H), ax1, int(0.755 * H), yellow); };
    Picture top = draw(list, "campaign-list-default-entries");
    EXPECT_GT(downLit(top), 20);
    EXPECT_EQ(upLit(top), 0);
    // "No description available" in the first description line; the level
    // count and the date and author, right-aligned at 0.77W, start where
    // "Unknown number of levels levels" (31 characters) and " No date by
    // Anonymous" (21) do.
    const int y0 = int(0.75 * H), d = int(0.039 * H);
    EXPECT_GT(lineText(top, y0 - 2 * d), 100);
    auto textIn = [&](int y, double from, double to) {
        return top.count(int(from * W), y - 14, int(to * W), y - 2, text);
    };
    EXPECT_EQ(textIn(y0, 0.25, 0.48), 0);
    EXPECT_GT(textIn(y0, 0.49, 0.55), 30);
    EXPECT_EQ(textIn(y0 - d, 0.1, 0.57), 0);
    EXPECT_GT(textIn(y0 - d, 0.58, 0.64), 30);
    press(list, SDLK_DOWN);
    press(list, SDLK_DOWN);
    ASSERT_EQ(list->listTop, 1);
    Picture scrolled = draw(list, "campaign-list-scrolled");
    EXPECT_EQ(downLit(scrolled), 0);
    EXPECT_GT(upLit(scrolled), 20);
}

TEST_F(CampaignListDraw, LevelListShowsRowsUpToTheProgress) {
    makeCampaign("longcamp", descriptionFile("Long Haul", "x"));
    for (int i = 1; i <= 14; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "maps/longcamp/s-%02d-level.slv", i);
        vt::writeFile(name, "x");
    }
    list->enter();
    press(list, SDLK_RETURN);
    ASSERT_EQ(currentScreen, levels);
    ASSERT_EQ(levels->levelCount, 14);
    const int rowTop = int(0.716 * H), step = int(0.039 * H);
    auto rowText = [&](const Picture& p, int row) {
        const int y = rowTop - row * step;
        return p.count(int(0.0488 * W), y - 18, int(0.3 * W), y - 2, text);
    };
    auto magentaRow = [&](const Picture& p, int row) {
        const int y = rowTop - row * step;
        return p.sum(0, int(0.0488 * W), y - 18, int(0.3 * W), y - 2) -
               p.sum(1, int(0.0488 * W), y - 18, int(0.3 * W), y - 2);
    };
    Picture fresh = draw(levels, "level-list-new");
    EXPECT_GT(magentaRow(fresh, 0), 5000);  // the one row there is, selected
    EXPECT_LT(rowText(fresh, 1), 10);

    // Four levels done, the third skipped, and a few rows down.
    campaignLevels[0].recordTimeMs = 61230;
    campaignLevels[0].livesLeft = 5;
    campaignLevels[1].recordTimeMs = 75010;
    campaignLevels[1].livesLeft = 3;
    campaignLevels[2].skipped = 1;
    campaignLevels[3].livesLeft = 4;
    campaignLevels[3].recordTimeMs = 99000;
    levels->progress = 4;
    levels->skipsUsed = 1;
    press(levels, SDLK_DOWN);
    Picture done = draw(levels, "level-list-progress");
    for (int r = 0; r <= 4; ++r) {
        if (r == 1) EXPECT_GT(magentaRow(done, r), 5000);
        else EXPECT_GT(rowText(done, r), 100) << r;
    }
    EXPECT_LT(rowText(done, 5), 10);
    // "SKIPPED" in red on row 2.
    const int sy = rowTop - 2 * step;
    EXPECT_GT(done.sum(0, int(0.348 * W), sy - 18, int(0.47 * W), sy - 2),
              4 * done.sum(1, int(0.348 * W), sy - 18, int(0.47 * W), sy - 2));

    // Everything open: eleven rows at most, and the arrows follow the top row.
    levels->progress = 14;
    Picture all = draw(levels, "level-list-all-open");
    EXPECT_GT(rowText(all, 10), 100);
    EXPECT_LT(rowText(all, 11), 10);
    const int ax0 = int(0.918 * W), ax1 = int(0.93 * W);
    EXPECT_GT(all.count(ax0, int(0.3 * H), ax1, int(0.335 * H), yellow), 20);
    EXPECT_EQ(all.count(ax0, int(0.7 * H), ax1, int(0.735 * H), yellow), 0);
    for (int i = 0; i < 13; ++i) press(levels, SDLK_DOWN);
    ASSERT_EQ(levels->listTop, 8);
    Picture bottom = draw(levels, "level-list-scrolled");
    EXPECT_EQ(bottom.count(ax0, int(0.3 * H), ax1, int(0.335 * H), yellow), 0);
    EXPECT_GT(bottom.count(ax0, int(0.7 * H), ax1, int(0.735 * H), yellow), 20);
    EXPECT_GT(magentaRow(bottom, 5), 5000);  // s-14, the last level
    EXPECT_LT(rowText(bottom, 6), 10);
}
