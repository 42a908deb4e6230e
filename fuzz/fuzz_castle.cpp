// Fuzz target of the castle attack's map loader: the half read from the
// file, its turned copy, the sort and the starts. A map that loads is then
// played by both crafts for a few hundred steps of the castle attack's rules
// (with the mines, the bump and the push between them) with keys and
// power-ups drawn from the input, since the harm of a bad map comes from what
// uses it: links, movers, items and the places the starts are taken from.
// Links the modes library.
//
// Input: 4 bytes that seed the key presses, then the castle map file.
#include <sys/stat.h>

#include <cstdint>

#include "common.h"
#include "engine/bytes.h"
#include "engine/settings.h"
#include "twoplayer/castlem.h"

namespace {
const char* const MapName = "ca-fuzz.slv";
const char* const MapPath = "maps/ca-fuzz.slv";
const int Steps = 400;

void checkCraft(const Craft& craft) {
    const int c = craft.contactType;
    fuzz::check((c >= -1 && c <= 11) || c == ContactType::WallPlusX || c == ContactType::WallMinusX,
                "a contact type that is no kind, wall or air");
    const int held = craft.castle().heldPowerup;
    fuzz::check(held >= PowerupNone && held <= PowerupHurt, "a held power-up that is none of the six");
}

// The map the castle attack plays, kept from one input to the next like the
// screen keeps it.
CastleM* castle = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterPrivateDir();
    mkdir("maps", 0755);
    setDefaultSettings();
    settings[SetSounds] = 0;
    castle = new CastleM();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    fuzz::Keys keys{getLe32(data) | 1u};
    fuzz::writeInput(MapPath, data + 4, size - 4);
    if (castle->loadMap(MapName) != 0) {
        fuzz::check(!castle->hasLevel() && castle->levelObjects == nullptr && castle->modeLevel.view().count() == 0,
                    "a refused map left a level in use");
        return 0;
    }
    const LevelView& map = castle->modeLevel.view();
    const int slots = castle->slotCount();
    fuzz::check(castle->objectCount >= 1 && castle->objectCount <= MaxCastleHalf, "a map of a refused size");
    fuzz::check(map.count() == slots, "the mode's level is not the whole map");
    for (int i = 0; i < slots; ++i) {
        fuzz::check(map.block(i) != nullptr, "a slot of the map without its block");
        if (i > 0) fuzz::check(map.block(i - 1)->z <= map.block(i)->z, "the map is not sorted by z");
    }
    fuzz::check(map.contains(castle->farthestIndex), "the second craft's start outside the map");
    findCastles(map, castle->castleOfA, castle->castleOfB);
    fuzz::check(map.contains(castle->castleOfA) && map.contains(castle->castleOfB), "a castle outside the map");

    for (Craft* c : {&castle->craftA, &castle->craftB}) {
        CastleSlots s = c->castle();
        s.castleHealth = 1 << 30;  // no castle falls: there is no result screen here
        s.deaths = s.powerupsUsed = s.bumpCooldown = s.shieldTimer = s.startState = 0;
        s.heldPowerup = s.activePowerup = PowerupNone;
        c->mine = {0, 0, 0};
    }
    castle->resetCraft(castle->craftA, 1);
    castle->resetCraft(castle->craftB, -1);
    for (int step = 0; step < Steps; ++step) {
        const uint32_t k = keys.next();
        // One key of either set goes down or up; now and then a power-up is
        // handed out or used.
        const int index = static_cast<int>(k % 14);
        const bool down = (k >> 4) % 3 != 0;
        castle->craftA.setKey(settings[index], down);
        castle->craftB.setKey(settings[index], down);
        if ((k >> 8) % 29 == 0) castle->craftA.castle().heldPowerup = static_cast<int>((k >> 12) % 7);
        if ((k >> 9) % 31 == 0) castle->craftB.castle().heldPowerup = static_cast<int>((k >> 13) % 7);
        if ((k >> 16) % 11 == 0) castle->usePowerup((k >> 20) % 2 ? castle->craftA : castle->craftB);
        castle->update(22);
        checkCraft(castle->craftA);
        checkCraft(castle->craftB);
    }
    return 0;
}
