/*
 * Steps a craft through a level by the rules that the rules pointer names, after load has swapped
 * in the slots and restarted the run. With the default CountingRules, hooks such as crash and goal
 * note the call in events and then return the time attack's own result, so counting doesn't change
 * the outcome. The slots and modeLevel have to agree, so loading and freeing both set modeLevel.
 */
#include "tests/support/craft_harness.h"

#include "engine/settings.h"

namespace vt {

std::string testLevelPath(const std::string& name) { return std::string(VANTREL_SOURCE_DIR) + "/tests/levels/" + name; }

void CountingRules::restart(Craft& craft) {
    if (events) events->restarts++;
    timeAttackRestartCraft(craft, level.view());
}

void CountingRules::runStarted(Craft&) {
    if (events) events->runStarts++;
}

void CountingRules::sound(Craft& craft, int sound, int channel) {
    if (events) events->sounds.push_back({sound, channel});
    TimeAttackRules::sound(craft, sound, channel);
}

void CountingRules::fallDeath(Craft& craft) {
    if (events) events->falls++;
    TimeAttackRules::fallDeath(craft);
}

int CountingRules::crash(Craft& craft) {
    if (events) events->crashes++;
    return TimeAttackRules::crash(craft);
}

HookResult CountingRules::hurtDeath(Craft& craft) {
    if (events) events->hurtDeaths++;
    return TimeAttackRules::hurtDeath(craft);
}

HookResult CountingRules::goal(Craft& craft) {
    if (events) events->goals++;
    return TimeAttackRules::goal(craft);
}

CraftHarness::CraftHarness() : rules(&timeAttack) {
    // Defaults come first: they would overwrite the sound switch, and craftKeySet reads its keys
    // from them.
    setDefaultSettings();
    settings[SetSounds] = 0;
    timeAttack.keys = craftKeySet(settings, 2);
    timeAttack.events = &events;
}

CraftHarness::~CraftHarness() { freeSlots(); }

void CraftHarness::freeSlots() {
    if (slots) freeLevel(slots, count);
    slots = nullptr;
    count = 0;
    // Set after slots and count are cleared, so modeLevel gets an empty view and not the freed
    // blocks.
    modeLevel.set(level());
}

bool CraftHarness::load(const std::string& path) {
    LevelObject* read = nullptr;
    int n = 0;
    MedalTimes medals;
    // Reading into locals leaves the old level and craft in place when the read fails.
    if (readLevelFile(path.c_str(), &read, &n, &medals) != LevelReadOk) return false;
    freeSlots();
    slots = read;
    count = n;
    modeLevel.set(level());
    restart();
    return true;
}

bool CraftHarness::loadTestLevel(const std::string& name) { return load(testLevelPath(name)); }

void CraftHarness::restart() { timeAttackRestartCraft(craft, level()); }

void CraftHarness::place(int x, int y, int z) {
    craft.x = craft.prevX = x;
    craft.y = craft.prevY = y;
    craft.z = craft.prevZ = z;
    craft.camera.eye = {x, y + 1800, z - 6000};
    craft.camera.target = craft.position();
}

void CraftHarness::placeOn(int i, int dz) {
    const Block& b = block(i);
    // Block x is the +x face, so the middle lies half a width below it: x 1500 with sizeX 3000
    // gives 0.
    place(b.x - b.sizeX / 2, b.y + 150, b.z + dz);
}

void CraftHarness::setSpeeds(int f, int s, int v) {
    craft.f_speed = f;
    craft.s_speed = s;
    craft.v_speed = v;
}

int CraftHarness::code(Key key) const {
    const CraftKeys& k = rules->keys;
    switch (key) {
    case Forward: return k.forward;
    case Backward: return k.backward;
    case Left: return k.left;
    case Right: return k.right;
    case Jump: return k.jump;
    }
    return -1;
}

StepEnd CraftHarness::step() {
    if (rules == &timeAttack) return timeAttack.step(craft);
    return runCraftStep(craft, *rules);
}

int CraftHarness::steps(int n, bool stopAtEnded) {
    int taken = 0;
    while (taken < n) {
        StepEnd e = step();
        // Counted before the end check, so an end on the third of 10 steps returns 3.
        ++taken;
        if (stopAtEnded && e == StepEnd::Ended) break;
    }
    return taken;
}

// Sets the state directly, so this call itself adds nothing to runStarts.
void CraftHarness::startRun() { craft.timeAttack().timerState = 2; }

}  // namespace vt
