// Input scripts of the shipped time-attack maps: key-down and key-up events
// at step numbers, played through the real screens with fixed 22 ms updates.
#pragma once
#include <SDL/SDL.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/console.h"
#include "engine/draw2d.h"
#include "engine/gamestate.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "engine/textures.h"
#include "engine/video.h"
#include "singleplayer/levelend.h"
#include "singleplayer/mapsel.h"
#include "singleplayer/records.h"
#include "singleplayer/timeattack.h"
#include "support/events.h"
#include "support/gl_window.h"
#include "support/testdir.h"
#include "world/round.h"

namespace vt {

struct ScriptEvent {
    int step;
    bool down;
    int key;  // SDL key symbol
};

// The key of a script word, from key set 2 of the settings; -1 when unknown.
inline int scriptKey(const std::string& word) {
    if (word == "forward") return settings[SetForward2];
    if (word == "backward") return settings[SetBackward2];
    if (word == "left") return settings[SetLeft2];
    if (word == "right") return settings[SetRight2];
    if (word == "jump") return settings[SetJump2];
    if (word == "reset") return settings[SetReset2];
    return -1;
}

// Lines "STEP down|up KEY"; '#' starts a comment. False on a bad line.
inline bool readScript(const std::string& path, std::vector<ScriptEvent>& events, std::string* error = nullptr) {
    std::ifstream in(path);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string stepWord, direction, keyWord;
        if (!(words >> stepWord)) continue;
        words >> direction >> keyWord;
        ScriptEvent e;
        e.step = std::atoi(stepWord.c_str());
        e.down = direction == "down";
        e.key = scriptKey(keyWord);
        if ((direction != "down" && direction != "up") || e.key < 0) {
            if (error) *error = path + ":" + std::to_string(number) + ": bad line";
            return false;
        }
        events.push_back(e);
    }
    return true;
}

// The pictures the game loads at start-up, from the working directory's
// data: loaded once per process (the GL names outlive each test's folder),
// and again where a test of the texture table or the font released them.
inline void loadGameArt() {
    if (!textureTable[0]) loadTextures();
    if (!glIsTexture(titleTexture)) loadTitleTexture();
    if (!glIsTexture(fontTexture)) loadFontTexture();
    static bool built = false;
    if (built) return;
    built = true;
    buildPuffLists();
    buildRoundGeometry();
}

}  // namespace vt

// A test of screens in a 1024 x 768 window with the game's art: each test
// puts the screens it needs into the table (and the console, entered once);
// they are deleted after it.
class ArtScreensTest : public DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        vt::openWithDefaultSettings();
        vt::loadGameArt();
        screens[ScreenConsole] = new Console();
        screens[ScreenConsole]->enter();
    }
    void TearDown() override {
        deleteScreens();
        consoleReturnScreen = nullptr;
        DataDirTest::TearDown();
    }
};

// The screens a time-attack run passes through (the map list, the run, the
// result screen and the console).
class RunScreensTest : public ArtScreensTest {
protected:
    MapSel* mapSel = nullptr;
    TimeAttack* mode = nullptr;
    LevelEnd* end = nullptr;
    void SetUp() override {
        ArtScreensTest::SetUp();
        screens[ScreenMapSel] = mapSel = new MapSel();
        screens[ScreenTimeAttack] = mode = new TimeAttack();
        screens[ScreenLevelEnd] = end = new LevelEnd();
    }
    void TearDown() override {
        selectedMap = 0;
        mapListTop = 0;
        ArtScreensTest::TearDown();
    }
};
