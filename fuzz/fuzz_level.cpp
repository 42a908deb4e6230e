// Fuzz target of the level readers: the single-player modes' loader and the
// shared reading steps in both level shapes. A level that loads is then
// played for a few hundred steps of the common craft step in its
// single-player form (every death and the goal start the run again) with
// keys drawn from the input, since the harm of a bad level comes from what
// uses it: kinds, textures, link indices and movers. Links the simulation
// library alone.
//
// Input: 4 bytes that seed the key presses, then the level file.
#include <sys/stat.h>

#include <cstdint>
#include <cstring>

#include "common.h"
#include "engine/bytes.h"
#include "world/craftstep.h"
#include "world/level.h"
#include "world/modelevel.h"
#include "world/modepieces.h"

namespace {
const char* const LevelPath = "maps/fuzz.slv";
const int Steps = 400;
const int RecordBytes = 64;
// The reader refuses a level whose positions, sizes, tiles or end points lie
// beyond this reach of 0 (the game computes positions in 32-bit ints).
const int64_t PlayableReach = 1 << 29;

// What a reader must make of one stored record.
void checkSlot(const LevelObject& slot, const uint8_t* record) {
    int32_t v[16];
    for (int i = 0; i < 16; ++i) v[i] = static_cast<int32_t>(getLe32(record + 4 * i));
    fuzz::check(slot.block != nullptr, "a slot without its block");
    const Block& b = *slot.block;
    int kind = BlockKind::valid(v[0]) ? v[0] : BlockKind::Plain;
    fuzz::check(slot.kind == kind, "a kind outside 0..11 kept, or a good kind changed");
    fuzz::check(b.x == v[1] && b.y == v[2] && b.z == v[3] && b.sizeX == v[4] && b.sizeY == v[5] && b.sizeZ == v[6] &&
                    b.tilesX == v[7] && b.tilesY == v[8] && b.tilesZ == v[9] && b.endX == v[12] && b.endY == v[13] &&
                    b.endZ == v[14] && b.flags == v[15],
                "a stored field read wrongly");
    fuzz::check(validTextureIndex(b.sideTexture) && validTextureIndex(b.topTexture), "a texture outside the table");
    fuzz::check(!validTextureIndex(v[10]) || b.sideTexture == v[10], "a good side texture replaced");
    fuzz::check(!validTextureIndex(v[11]) || b.topTexture == v[11], "a good top texture replaced");
    fuzz::check(slot.itemTimer == 0, "an item timer not cleared");
}

// Where the records of the file start, and how many the file holds whole.
bool storedLevel(const uint8_t* data, size_t size, size_t* start, int32_t* count) {
    if (size < 4) return false;
    int32_t first = static_cast<int32_t>(getLe32(data));
    *start = first == -1 ? 20 : 4;
    if (size < *start) return false;
    *count = static_cast<int32_t>(getLe32(data + *start - 4));
    if (*count < 0 || static_cast<uint64_t>(*count) * RecordBytes > size - *start) return false;
    // Positions, sizes, tiles and end points beyond the playable reach make the
    // file no level; the textures (fields 10 and 11) fall back instead.
    for (int32_t i = 0; i < *count; ++i) {
        const uint8_t* record = data + *start + static_cast<size_t>(i) * RecordBytes;
        for (int k = 1; k <= 14; ++k) {
            if (k == 10 || k == 11) continue;
            int64_t v = static_cast<int32_t>(getLe32(record + 4 * k));
            if (v > PlayableReach || v < -PlayableReach) return false;
        }
    }
    return true;
}

void checkWorld(const LevelView& level, const Craft& craft) {
    int c = craft.contactType;
    fuzz::check((c >= -1 && c <= 11) || c == ContactType::WallPlusX || c == ContactType::WallMinusX,
                "a contact type that is no kind, wall or air");
    for (int i = 0; i < level.count(); ++i) {
        const Block& b = *level[i].block;
        KindTextures t = blockDrawTextures(b);
        fuzz::check(validTextureIndex(t.sideTexture) && validTextureIndex(t.topTexture),
                    "drawing would index outside the texture table");
        fuzz::check(b.changeTimer <= 0 || (b.changedType >= 1 && b.changedType <= 8),
                    "a change to a kind outside 1..8");
        fuzz::check(b.movePeriod >= 0 && b.movePeriod <= 31, "a move period outside 0..31");
        (void)moverPosition(b);
    }
}

// The time and the random numbers of the step: 22 ms a step, numbers from
// the input's generator.
class FuzzSource : public StepSource {
public:
    fuzz::Keys* keys = nullptr;
    uint32_t now = 0;
    uint32_t ticks() override { return now; }
    int random() override { return static_cast<int>(keys->next() & 0x7fffffff); }
};

// The single-player form of the step: the world runs from the first step,
// every death and the goal restart the run on the first block.
class PlayRules : public CraftRules {
public:
    using CraftRules::CraftRules;
    void restart(Craft& craft) {
        craft.health = 100;
        craft.side = 1;
        craft.f_speed = craft.s_speed = craft.v_speed = 0;
        craft.contactType = craft.prevContactType = 0;
        craft.releaseKeys();
        placeAtStart(craft, level.view());
        updateFieldOfView(craft, true, 35.0f);
        resetFollowCamera(craft);
        craft.forgetContacts();
        resetPuffs(craft);
        animationTick = 0;
        restoreBlocksForRestart(level.view());
    }
    void advanceWorldHook(Craft&) override { advanceWorld(level); }
    void fallDeath(Craft& craft) override { restart(craft); }
    int crash(Craft& craft) override {
        restart(craft);
        return 0;
    }
    HookResult hurtDeath(Craft& craft) override {
        restart(craft);
        return HookResult::EndStep;
    }
    HookResult goal(Craft& craft) override {
        restart(craft);
        return HookResult::EndStep;
    }
    void fieldOfViewRequest(Craft& craft) override { updateFieldOfView(craft, false, speedFieldOfView(craft.f_speed)); }
};

const CraftKeys PlayKeys = {1, 2, 3, 4, 5};  // forward, backward, right, left, jump

// The level in play, kept from one input to the next like a mode keeps it.
LevelObject* slots = nullptr;
int32_t slotCount = 0;
ModeLevel* modeLevel = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterPrivateDir();
    mkdir("maps", 0755);
    modeLevel = new ModeLevel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    fuzz::Keys keys{getLe32(data) | 1u};
    const uint8_t* file = data + 4;
    size_t fileSize = size - 4;
    fuzz::writeInput(LevelPath, file, fileSize);

    size_t start = 0;
    int32_t stored = 0;
    bool whole = storedLevel(file, fileSize, &start, &stored);

    // The shared steps in the pointer shape (the editor's form: no movers,
    // an empty level allowed, room for a mirrored half).
    LevelObject** pointers = nullptr;
    int pointerCount = -7;
    MedalTimes medals;
    LevelReadOptions editor;
    editor.forPlay = false;
    editor.slotsPerRecord = 2;
    int result = readLevelFile(LevelPath, &pointers, &pointerCount, &medals, editor);
    fuzz::check((result == LevelReadOk) == whole, "a level accepted or refused against its count and size");
    if (result == LevelReadOk) {
        fuzz::check(pointerCount == stored, "the count read differs from the file");
        for (int i = 0; i < pointerCount; ++i)
            checkSlot(*pointers[i], file + start + RecordBytes * static_cast<size_t>(i));
        for (int i = pointerCount; i < 2 * pointerCount; ++i)
            fuzz::check(pointers[i] == nullptr, "the mirrored half is not empty");
        int length = 2 * pointerCount;
        freeLevelPointers(pointers, length);
    } else {
        fuzz::check(pointers == nullptr && pointerCount == -7, "a refused level changed the outputs");
    }

    // The single-player modes' loader; a refused level keeps the one before.
    LevelObject* before = slots;
    int beforeCount = slotCount;
    int loaded = loadPlayLevel(LevelPath, slots, slotCount, *modeLevel, &medals);
    bool playable = whole && stored >= 1;
    fuzz::check((loaded == 0) == playable, "the loader accepted or refused a level against its count and size");
    if (loaded != 0) {
        fuzz::check(slots == before && slotCount == beforeCount, "a refused level replaced the loaded one");
        return 0;
    }
    fuzz::check(slotCount == stored, "the loaded count differs from the file");
    for (int i = 0; i < stored; ++i) checkSlot(slots[i], file + start + RecordBytes * static_cast<size_t>(i));

    // Play it: a step per 22 ms with the keys of the input.
    FuzzSource source;
    source.keys = &keys;
    PlayRules rules(*modeLevel, source);
    rules.keys = PlayKeys;
    Craft craft;
    rules.restart(craft);
    uint32_t held = 0;
    for (int step = 0; step < Steps; ++step) {
        if ((keys.next() & 7) == 0) held = keys.next();
        craft.setKey(PlayKeys.forward, (held & 3) != 0);  // forward most of the time
        craft.setKey(PlayKeys.backward, (held & 28) == 0);
        craft.setKey(PlayKeys.left, (held & 96) == 32);
        craft.setKey(PlayKeys.right, (held & 96) == 64);
        craft.setKey(PlayKeys.jump, (held & 0x380) == 0x380);
        source.now += 22;
        runCraftStep(craft, rules);
        checkWorld(modeLevel->view(), craft);
    }
    return 0;
}
