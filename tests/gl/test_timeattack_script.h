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

#include "engine/gamestate.h"
#include "engine/draw2d.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "engine/textures.h"
#include "engine/video.h"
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

inline SDL_Event keyEvent(bool down, int sym, Uint16 unicode = 0) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.type = e.type;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = static_cast<SDLKey>(sym);
    e.key.keysym.unicode = unicode;
    return e;
}

// The pictures the game loads at start-up, from the working directory's
// data; once per process (the GL names outlive each test's folder).
inline void loadGameArt() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    loadTextures();
    loadTitleTexture();
    loadFontTexture();
    buildPuffLists();
    buildRoundGeometry();
}

}  // namespace vt
