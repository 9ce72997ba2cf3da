/*
 * Feeds damaged mesh bytes to NavMesh::Load and checks that it refuses them, logs it and frees
 * what it allocated. Detour's allocator is swapped for a counting one while each of these tests
 * runs. Every corruption starts from a freshly baked, valid mesh, so only the applied change can
 * be the cause of the refusal.
 */
#include <DetourAlloc.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "NavTestLevel.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"

namespace ib {
namespace {

using test::NavTestLevel;

// Counts the blocks Detour holds, so a test can see one it never gave back.
int gDetourBlocks = 0;
void* CountedAlloc(size_t size, dtAllocHint) {
    void* p = std::malloc(size);
    // Only successful allocations count, to match CountedFree, which ignores null.
    if (p) ++gDetourBlocks;
    return p;
}
void CountedFree(void* p) {
    if (p) --gDetourBlocks;
    std::free(p);
}

struct Corruption {
    const char* name;
    std::function<void(std::vector<unsigned char>&)> apply;
};
// GoogleTest finds this by its argument type and prints the name in failures instead of raw bytes.
void PrintTo(const Corruption& c, std::ostream* os) {
    *os << c.name;
}

class NavMeshLoadRejects : public testing::TestWithParam<Corruption> {
protected:
    void SetUp() override { dtAllocSetCustom(CountedAlloc, CountedFree); }
    // Null functions bring back Detour's own allocator for the tests that follow.
    void TearDown() override { dtAllocSetCustom(nullptr, nullptr); }
};

void SetInt(std::vector<unsigned char>& b, size_t at, int value) {
    // memcpy writes an int into a byte buffer without needing it to be aligned.
    std::memcpy(b.data() + at, &value, sizeof value);
}

TEST_P(NavMeshLoadRejects, BadDataWithoutReadingPastItOrKeepingTheCopy) {
    NavMeshData data = NavMeshBuilder::Bake(NavTestLevel{}.vertices, NavTestLevel{}.indices, {});
    ASSERT_FALSE(data.empty());
    GetParam().apply(data.bytes);
    // Taken after the bake, so blocks still held from before do not count against Load.
    const int before = gDetourBlocks;
    {
        // The mesh lives in this inner block: its destructor has to run before the blocks are
        // compared.
        LogCapture log;
        NavMesh nav;
        EXPECT_FALSE(nav.Load(data));
        EXPECT_FALSE(nav.loaded());
        EXPECT_EQ(nav.polygonCount(), 0);
        EXPECT_TRUE(log.Contains("could not be loaded"));
    }
    EXPECT_EQ(gDetourBlocks, before) << "Detour blocks left behind";
}

// Header fields by position: magic, version, x, y, layer, userId, polyCount, vertCount, ...
constexpr size_t kVersionAt = 4, kPolyCountAt = 24;

// Header fields are four bytes each, so polyCount, the seventh, starts at 6 * 4 = 24. The huge
// count, 1 << 20, claims 1048576 polygons that the data does not hold, and -1 tests the sign. The
// names become part of the test names, so they contain letters only.
INSTANTIATE_TEST_SUITE_P(
    NavMesh, NavMeshLoadRejects,
    testing::Values(Corruption{"FourBytes", [](auto& b) { b.resize(4); }},
                    Corruption{"HalfTheTile", [](auto& b) { b.resize(b.size() / 2); }},
                    Corruption{"LastByteMissing", [](auto& b) { b.pop_back(); }},
                    Corruption{"Garbage",
                               [](auto& b) {
                                   // The cast keeps the low eight bits: i = 7 gives 270, stored as
                                   // 14.
                                   for (size_t i = 0; i < b.size(); ++i)
                                       b[i] = static_cast<unsigned char>(i * 37 + 11);
                               }},
                    Corruption{"WrongMagic", [](auto& b) { b[0] ^= 0xFF; }},
                    Corruption{"WrongVersion", [](auto& b) { SetInt(b, kVersionAt, 99); }},
                    Corruption{"CountsBeyondTheData", [](auto& b) { SetInt(b, kPolyCountAt, 1 << 20); }},
                    Corruption{"NegativeCount", [](auto& b) { SetInt(b, kPolyCountAt, -1); }}),
    [](const testing::TestParamInfo<Corruption>& c) { return std::string(c.param.name); });

TEST(NavMeshLoad, GoodDataStillLoadsAfterABadOne) {
    NavTestLevel level;
    NavMeshData good = NavMeshBuilder::Bake(level.vertices, level.indices, {});
    NavMeshData bad = good;
    bad.bytes.resize(bad.bytes.size() / 2);
    NavMesh nav;
    LogCapture log;
    // The same NavMesh is used for both loads, so a refused one must leave nothing behind that
    // blocks the next.
    EXPECT_FALSE(nav.Load(bad));
    ASSERT_TRUE(nav.Load(good));
    Vec3 p;
    EXPECT_TRUE(nav.SamplePosition({5, 0.3f, 5}, 1, p));
}

}  // namespace
}  // namespace ib
