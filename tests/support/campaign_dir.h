// A fresh empty working folder with the folder "maps/xcamp" chosen as the
// campaign (screens[ScreenSinglePlCSel]) and a level list of it, for tests of
// the files the single-player screens read and write.
#pragma once
#include <sys/stat.h>

#include <cstring>

#include "engine/settings.h"
#include "singleplayer/ghost.h"
#include "singleplayer/records.h"
#include "singleplayer/singleplcsel.h"
#include "singleplayer/singleplsel.h"
#include "support/testdir.h"

class ChosenCampaignTest : public EmptyDirTest {
protected:
    SinglePlCSel campaigns;
    SinglePlSel levels;
    void SetUp() override {
        EmptyDirTest::SetUp();
        setDefaultSettings();
        ::mkdir("maps", 0755);
        ::mkdir("maps/xcamp", 0755);
        campaigns.campaignFolder = new char[CampaignNameSize];
        std::strcpy(campaigns.campaignFolder, "xcamp");
        screens[ScreenSinglePlCSel] = &campaigns;
    }
    void TearDown() override {
        screens[ScreenSinglePlCSel] = nullptr;
        freeMapRecords();
        freeGhostBuffers();
        delete[] campaignLevels;
        campaignLevels = nullptr;
        EmptyDirTest::TearDown();
    }
};
