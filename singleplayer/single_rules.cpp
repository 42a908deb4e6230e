#include "singleplayer/single_rules.h"

#include "world/level.h"

bool isCheckpointMarker(const Block& b) { return b.endX != 0 && BlockFlag::has(b.flags, BlockFlag::Checkpoint); }

bool checkpointGatePassed(const Block& b, int x, int y, int z) {
    // Compared in 64 bits: the values come from level files.
    const long long bx = b.x, minX = bx - b.sizeX, top = b.y;
    return minX < x && x < bx && top - 100 <= y && y <= top + 1700 && z >= b.endY;
}

bool inTriggerWindow(const Block& b, int z) {
    const long long ahead = static_cast<long long>(b.endY) - z;
    return ahead > 20000 && ahead <= 24999;
}

int32_t* listCheckpoints(const LevelObject* slots, int slotCount, int32_t* count) {
    *count = 0;
    for (int i = 0; i < slotCount; ++i)
        if (slots[i].block && isCheckpointMarker(*slots[i].block)) ++*count;
    if (*count == 0) return nullptr;
    int32_t* list = new int32_t[*count];
    int n = 0;
    for (int i = 0; i < slotCount; ++i)
        if (slots[i].block && isCheckpointMarker(*slots[i].block)) list[n++] = slots[i].block->endY;
    return list;
}

const Block* checkpointBlock(const LevelObject* slots, int slotCount, int n) {
    int number = 0;
    for (int i = 0; i < slotCount; ++i) {
        if (!slots[i].block || !isCheckpointMarker(*slots[i].block)) continue;
        if (++number == n) return slots[i].block;
    }
    return nullptr;
}

int ballGameBanner(int difficulty) {
    if (difficulty == 0) return 1;
    if (difficulty == 1) return 2;
    return 3;
}

void storeCampaignFinish(CampaignLevel* levels, int levelCount, int index, int32_t* progress, int lives,
                         uint32_t totalMs) {
    if (!levels || index < 0 || index >= levelCount) return;
    CampaignLevel& level = levels[index];
    const long long stored = static_cast<long long>(level.livesLeft) + 1;
    if (lives > stored || (lives == stored && totalMs <= level.recordTimeMs)) {
        level.recordTimeMs = totalMs;
        level.livesLeft = lives - 1;
    }
    if (level.skipped) level.skipped = 0;
    else if (*progress == index) *progress = index + 1;
}

float progressBarLength(int startZ, int endZ, int z) {
    const long long span = static_cast<long long>(endZ) - startZ;
    if (span <= 0) return 0.0f;
    const float f = static_cast<float>(static_cast<long long>(z) - startZ) / static_cast<float>(span);
    if (f > 1.0f) return 0.6f;
    if (f < 0.0f) return 0.0f;
    return f * 0.6f;
}

float checkpointTickX(int startZ, int endZ, int gateZ) {
    const long long span = static_cast<long long>(endZ) - startZ;
    if (span <= 0) return -1.0f;
    return 0.2f + 0.6f * static_cast<float>(static_cast<long long>(gateZ) - startZ) / static_cast<float>(span);
}
