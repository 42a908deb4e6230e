// The editor's file dialog and its level files: the folder listing, the
// typed name, saving and loading.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "editor/leveled_internal.h"
#include "engine/platform.h"
#include "engine/savefile.h"
#include "singleplayer/records.h"

using namespace EditorRules;

namespace {

bool inCampaign(const char* folder) { return std::strstr(folder, "camp") != nullptr; }

void copyName(char* out, const std::string& name) { std::snprintf(out, EditorNameLength + 1, "%s", name.c_str()); }

void enterFolder(LevelEdState& s, const char* folder) {
    copyName(s.currentFolder, folder);
    s.listTop = 0;
    s.listSelection = -1;
    scanEditorFolder(s);
}

void pickRow(LevelEdState& s) {
    copyName(s.fileName, s.folderList[static_cast<size_t>(s.listSelection)]);
    fileNameTyped = false;
}

// Whether c may be added to the typed name: no folder separator, and room
// for the name (with the ".slv" it gets when it lacks one) in a listing.
bool mayType(const char* name, int c) {
    if (c == '/' || c == '\\') return false;
    std::string next = std::string(name) + static_cast<char>(c);
    size_t length = next.size();
    if (next.find(".slv") == std::string::npos) length += 4;
    return length <= static_cast<size_t>(EditorNameLength);
}

void fileDialogReturn(LevelEdState& s) {
    if (s.fileName[0] == 0) return;  // an empty name names nothing
    if (!std::strchr(s.fileName, '.') && !fileNameTyped) {
        char folder[EditorNameLength + 1];
        copyName(folder, s.fileName);
        enterFolder(s, folder);
        return;
    }
    if (std::strstr(s.fileName, "..")) {
        enterFolder(s, "");
        return;
    }
    const std::string path = editorDialogPath(s);
    if (s.mode == EditorMode::SaveDialog) {
        // A name whose file could not be written or opened again keeps the
        // dialog open.
        char full[EditorPathLength + 1];
        if (!editorFullPath(path.c_str(), full, sizeof full)) return;
        s.mode = EditorMode::MedalTimes;
        s.digitCursor = 0;
    } else {
        loadEditorLevel(s, path.c_str());
        s.mode = EditorMode::Edit;
    }
}

}  // namespace

EditorOutcome EditorRules::fileDialogKey(LevelEdState& s, int sym) {
    EditorOutcome out;
    const size_t length = std::strlen(s.fileName);
    if (sym == KeyReturn) {
        fileDialogReturn(s);
    } else if (sym == KeyBackspace) {
        if (length > 0) s.fileName[length - 1] = 0;
        fileNameTyped = true;
    } else if (sym == KeyUp || sym == KeyDown) {
        out.sounds = 1;
        if (s.folderCount < 1) return out;  // nothing to pick
        if (sym == KeyUp) {
            if (s.listSelection > 0) {
                --s.listSelection;
                if (s.listSelection < s.listTop) --s.listTop;
            } else {
                s.listSelection = s.folderCount - 1;
                s.listTop = s.folderCount - 1 > 4 ? s.folderCount - 6 : 0;
            }
        } else {
            if (s.listSelection < s.folderCount - 1) {
                ++s.listSelection;
                if (s.listSelection > s.listTop + 5) ++s.listTop;
            } else {
                s.listSelection = 0;
                s.listTop = 0;
            }
        }
        pickRow(s);
    } else if (sym >= 32 && sym <= 125) {
        if (mayType(s.fileName, sym)) {
            s.fileName[length] = static_cast<char>(sym);
            s.fileName[length + 1] = 0;
            fileNameTyped = true;
        }
    } else if (sym == KeyEscape) {
        s.mode = EditorMode::Edit;
    }
    return out;
}

std::vector<std::string> editorFolderNames(const std::vector<std::string>& entries, const char* currentFolder) {
    const bool campaign = inCampaign(currentFolder);
    const std::string listed = editorListedFolder(currentFolder);
    // A level is opened as "maps/" + currentFolder + "/" + its name, at most
    // 63 characters, and a folder is entered by its name, at most 31; a name
    // that the dialog can't hold or open is left out.
    const size_t pathRoom = static_cast<size_t>(EditorPathLength) - std::strlen("maps//") - std::strlen(currentFolder);
    const size_t longestLevel = std::min(static_cast<size_t>(EditorNameLength), pathRoom);
    std::vector<std::string> names;
    if (campaign) names.push_back("..");
    for (const std::string& entry : entries) {
        const bool level = entry.find(".slv") != std::string::npos;
        const bool folder = entry.find('.') == std::string::npos && entry.find("camp") != std::string::npos;
        if (!level && !folder) continue;
        const size_t longest = level ? longestLevel : static_cast<size_t>(EditorNameLength);
        if (!listedNameFits(listed.c_str(), entry, longest)) continue;
        names.push_back(entry);
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return mapNameBefore(a.c_str(), b.c_str()); });
    return names;
}

std::string editorListedFolder(const char* currentFolder) {
    return inCampaign(currentFolder) ? std::string("maps/") + currentFolder + "/" : std::string("maps/");
}

void scanEditorFolder(LevelEdState& s) {
    std::vector<std::string> entries;
    // A folder that can't be read lists nothing.
    listDirectory(editorListedFolder(s.currentFolder).c_str(), entries);
    s.folderList = editorFolderNames(entries, s.currentFolder);
    s.folderCount = static_cast<int>(s.folderList.size());
    if (s.listSelection >= s.folderCount) {
        // The kept row is gone: back to the first.
        s.listSelection = 0;
        s.listTop = 0;
        if (s.folderCount > 0) pickRow(s);
    } else if (s.listSelection == -1) {
        s.listSelection = 0;
        if (s.folderCount > 0) pickRow(s);
    }
}

bool editorFullPath(const char* path, char* out, size_t size) {
    if (size > 0) out[0] = 0;
    const char* slash = std::strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    if (name[0] == 0) return false;
    std::string full = std::string("maps/") + path;
    if (full.find(".slv") == std::string::npos) full += ".slv";
    if (full.size() > static_cast<size_t>(EditorPathLength)) return false;
    // "maps//a.slv" is maps/a.slv: spelled as the game's lists spell it.
    full = pathSpelling(full.c_str());
    if (full.size() + 1 > size) return false;
    std::memcpy(out, full.c_str(), full.size() + 1);
    return true;
}

std::string editorDialogPath(const LevelEdState& s) { return std::string(s.currentFolder) + "/" + s.fileName; }

bool saveEditorLevel(LevelEdState& s, const char* path) {
    if (s.objectCount < 1) return false;
    char full[EditorPathLength + 1];
    if (!editorFullPath(path, full, sizeof full)) return false;
    // A level the game would not read, or whose links the file can't hold,
    // is not saved; nor is the editor's level sorted then.
    if (s.objectCount > MaxLevelBlocks) {
        std::fprintf(stderr, "Error: %s was not saved: %d blocks are more than a level may hold (%d).\n", full,
                     s.objectCount, MaxLevelBlocks);
        return false;
    }
    const int beyond = linkBeyondFieldAfterSort(s.level());
    if (beyond >= 0) {
        std::fprintf(stderr,
                     "Error: %s was not saved: sorted by z, a block would link to slot %d, and a link names slots 0 "
                     "to %d only.\n",
                     full, beyond, BlockFlag::MaxLinkIndex);
        return false;
    }
    sortLevelByZ(s.level());
    if (!writeLevelFile(full, s.level(), s.medals)) return false;
    scanEditorFolder(s);
    return true;
}

bool loadEditorLevel(LevelEdState& s, const char* path) {
    char full[EditorPathLength + 1];
    if (!editorFullPath(path, full, sizeof full)) return false;
    LevelObject** slots = nullptr;
    int count = 0;
    MedalTimes medals;
    LevelReadOptions options;
    options.forPlay = false;
    if (readLevelFile(full, &slots, &count, &medals, options) != LevelReadOk) return false;
    s.releaseLevel();
    s.levelObjects = slots;
    s.objectCount = count;
    s.medals = medals;
    s.frontView = false;
    s.lookPoint = {0, 0, 0};
    resetEditorCamera(s);
    s.selected = -1;
    return true;
}
