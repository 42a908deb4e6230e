// The shipped race maps are fair to both players: each is its own mirror
// image across the middle of the start block (where the two crafts start 250
// to either side), movers and switch links included, and both start points
// stand well inside the start block.
#include <dirent.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/testdir.h"
#include "world/level.h"

namespace {

std::vector<std::string> raceMaps() {
    std::vector<std::string> names;
    if (DIR* d = opendir(VANTREL_DATA_DIR "/maps")) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.rfind("ra-", 0) == 0 && n.size() > 4 && n.compare(n.size() - 4, 4, ".slv") == 0) names.push_back(n);
        }
        closedir(d);
    }
    return names;
}

// Push blocks swap sides in a mirror: a Left block's twin is a Right block,
// with its texture and as a switched change's target.
int mirroredKind(int kind) {
    return kind == BlockKind::Left ? BlockKind::Right : kind == BlockKind::Right ? BlockKind::Left : kind;
}
int mirroredTexture(int texture) {
    return texture == blockKindTextures[BlockKind::Left].topTexture    ? blockKindTextures[BlockKind::Right].topTexture
           : texture == blockKindTextures[BlockKind::Right].topTexture ? blockKindTextures[BlockKind::Left].topTexture
                                                                       : texture;
}
int mirroredFlags(int flags) {
    // The change target is the kind it turns into, less one.
    int target = BlockFlag::changeTarget(flags);
    return BlockFlag::setChangeTarget(flags, mirroredKind(target + 1) - 1);
}

// Whether slot b holds slot a mirrored across x = m (its +x face where a's
// -x face is), link indices aside.
bool mirrors(const LevelObject& sa, const LevelObject& sb, long long m) {
    const Block& a = *sa.block;
    const Block& b = *sb.block;
    const int withoutLink = ~BlockFlag::LinkIndexMask;
    if (mirroredKind(sa.kind) != sb.kind) return false;
    if (a.sizeX != b.sizeX || a.sizeY != b.sizeY || a.sizeZ != b.sizeZ || a.y != b.y || a.z != b.z) return false;
    if (a.tilesX != b.tilesX || a.tilesY != b.tilesY || a.tilesZ != b.tilesZ) return false;
    if (a.sideTexture != b.sideTexture || mirroredTexture(a.topTexture) != b.topTexture) return false;
    if ((mirroredFlags(a.flags) & withoutLink) != (b.flags & withoutLink)) return false;
    if (2 * m - (static_cast<long long>(a.x) - a.sizeX) != b.x) return false;
    if (a.endX != 0 || b.endX != 0) {
        if (2 * m - (static_cast<long long>(a.endX) - a.sizeX) != b.endX) return false;
        if (a.endY != b.endY || a.endZ != b.endZ) return false;
    }
    return true;
}

TEST(RaceMaps, AreMirrorImagesAcrossTheStart) {
    std::vector<std::string> maps = raceMaps();
    EXPECT_GE(maps.size(), 4u);
    for (const std::string& name : maps) {
        SCOPED_TRACE(name);
        LevelObject* slots = nullptr;
        int count = 0;
        MedalTimes medals;
        ASSERT_EQ(readLevelFile((std::string(VANTREL_DATA_DIR) + "/maps/" + name).c_str(), &slots, &count, &medals),
                  LevelReadOk);
        const Block& start = *slots[0].block;
        const long long m = start.x - start.sizeX / 2;
        // Both crafts stand on the start block with room to either side.
        EXPECT_GE(start.x - (m + 250), 500);
        EXPECT_GE((m - 250) - (static_cast<long long>(start.x) - start.sizeX), 500);
        EXPECT_GE(start.sizeZ, 10000);

        // Pair every block with its mirror image; a linked block's twin links
        // to the twin of its target.
        std::vector<int> twin(static_cast<size_t>(count), -1);
        for (int i = 0; i < count; ++i) {
            for (int j = 0; j < count && twin[static_cast<size_t>(i)] < 0; ++j) {
                if (mirrors(slots[i], slots[j], m)) twin[static_cast<size_t>(i)] = j;
            }
            EXPECT_GE(twin[static_cast<size_t>(i)], 0) << "block " << i << " has no mirror image";
        }
        for (int i = 0; i < count; ++i) {
            const Block& b = *slots[i].block;
            int t = twin[static_cast<size_t>(i)];
            if (t < 0 || !BlockFlag::has(b.flags, BlockFlag::Link)) continue;
            int target = BlockFlag::linkIndex(b.flags);
            ASSERT_LT(target, count) << "block " << i;
            EXPECT_EQ(BlockFlag::linkIndex(slots[t].block->flags), twin[static_cast<size_t>(target)])
                << "block " << i << " links to " << target << ", its twin elsewhere";
        }
        freeLevel(slots, count);
    }
}

}  // namespace
