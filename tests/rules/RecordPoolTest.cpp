#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <type_traits>
#include <vector>

#include "RulesFixture.h"
#include "rules/PointsSystem.h"
#include "rules/RecordPool.h"

namespace {

// Owners keep writing `new T{}` and aggregate initialisers: the pool members must not change that.
static_assert(std::is_aggregate_v<WeaponType> && std::is_standard_layout_v<WeaponType>);
static_assert(std::is_aggregate_v<HullType> && std::is_standard_layout_v<HullType>);
static_assert(std::is_aggregate_v<FleetRules> && std::is_standard_layout_v<FleetRules>);
static_assert(std::is_aggregate_v<PointsSystem> && std::is_standard_layout_v<PointsSystem>);
static_assert(std::is_aggregate_v<FleetWeapon> && std::is_standard_layout_v<FleetWeapon>);

bool AllZero(const void* block, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(block);
    return std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; });
}

// Each slot carries its own number throughout, so two slots sharing memory show.
void Stamp(void* slot, std::size_t size, std::uint32_t id) {
    auto* words = static_cast<std::uint32_t*>(slot);
    std::fill(words, words + size / sizeof(std::uint32_t), id);
}

bool HasStamp(const void* slot, std::size_t size, std::uint32_t id) {
    const auto* words = static_cast<const std::uint32_t*>(slot);
    return std::all_of(words, words + size / sizeof(std::uint32_t),
                       [id](std::uint32_t w) { return w == id; });
}

// A slot of T's pool, filled with `byte` and freed, as a record that lived there
// could leave it; no record is built or destroyed in it.
template <class T>
void FreeDirtySlot(unsigned char byte) {
    void* slot = T::operator new(sizeof(T));
    std::memset(slot, byte, sizeof(T));
    T::operator delete(slot, sizeof(T));
}

constexpr std::size_t kRecordSize = 6000;

TEST(RecordPool, HandsOutAlignedDistinctSlotsZeroedWhenAsked) {
    RecordPool pool(kRecordSize);
    EXPECT_GE(pool.SlotSize(), kRecordSize);
    void* first = pool.AllocateZeroed();
    void* second = pool.AllocateZeroed();
    EXPECT_NE(first, second);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % RecordPool::kSlotAlign, 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(second) % RecordPool::kSlotAlign, 0u);
    EXPECT_TRUE(AllZero(first, kRecordSize));
    EXPECT_TRUE(AllZero(second, kRecordSize));
    EXPECT_EQ(pool.SlotsInUse(), 2u);
    pool.Release(first);
    pool.Release(second);
    EXPECT_EQ(pool.SlotsInUse(), 0u);
}

TEST(RecordPool, ReusesAFreedSlotAndClearsItWhenZeroIsAsked) {
    RecordPool pool(kRecordSize);
    void* keep = pool.Allocate();  // so the chunk stays while the other slot is away
    void* slot = pool.Allocate();
    std::memset(slot, 0xA5, kRecordSize);
    pool.Release(slot);
    void* again = pool.AllocateZeroed();
    EXPECT_EQ(again, slot);
    EXPECT_TRUE(AllZero(again, kRecordSize));
    std::memset(again, 0x5A, kRecordSize);
    pool.Release(again);
    EXPECT_EQ(pool.Allocate(), slot);
    pool.Release(slot);
    pool.Release(keep);
    EXPECT_EQ(pool.ChunkCount(), 0u);
}

TEST(RecordPool, ManyCyclesOverSeveralChunksKeepEverySlotApart) {
    RecordPool pool(kRecordSize);
    const std::size_t count = pool.SlotsPerChunk() * 3 + 7;
    std::mt19937 random(12345);
    std::vector<std::pair<void*, std::uint32_t>> live;
    std::uint32_t nextId = 1;
    for (int cycle = 0; cycle < 40; ++cycle) {
        while (live.size() < count) {
            const bool zeroed = nextId % 2 == 0;
            void* slot = zeroed ? pool.AllocateZeroed() : pool.Allocate();
            ASSERT_NE(slot, nullptr);
            if (zeroed) {
                ASSERT_TRUE(AllZero(slot, kRecordSize));
            }
            Stamp(slot, kRecordSize, nextId);
            live.emplace_back(slot, nextId++);
        }
        std::set<void*> distinct;
        for (const auto& [slot, id] : live) {
            ASSERT_TRUE(HasStamp(slot, kRecordSize, id));
            distinct.insert(slot);
        }
        ASSERT_EQ(distinct.size(), live.size());
        ASSERT_EQ(pool.SlotsInUse(), live.size());
        // Give back a random half (all of it every tenth cycle).
        std::shuffle(live.begin(), live.end(), random);
        const std::size_t keep = cycle % 10 == 9 ? 0 : live.size() / 2;
        for (std::size_t k = keep; k < live.size(); ++k) {
            pool.Release(live[k].first);
        }
        live.resize(keep);
        if (keep == 0) {
            ASSERT_EQ(pool.ChunkCount(), 0u);
        }
    }
    for (const auto& [slot, id] : live) {
        pool.Release(slot);
    }
    EXPECT_EQ(pool.SlotsInUse(), 0u);
    EXPECT_EQ(pool.ChunkCount(), 0u);
}

TEST(RecordPool, ReturnsEmptyChunksKeepingOneSpare) {
    RecordPool pool(kRecordSize);
    const std::size_t perChunk = pool.SlotsPerChunk();
    ASSERT_GE(perChunk, 2u);
    std::vector<void*> slots;
    for (std::size_t k = 0; k < perChunk * 4; ++k) {
        slots.push_back(pool.Allocate());
    }
    EXPECT_EQ(pool.ChunkCount(), 4u);
    // Empty three chunks in turn: the first stays as the spare, the others go back.
    for (std::size_t k = perChunk; k < slots.size(); ++k) {
        pool.Release(slots[k]);
    }
    EXPECT_EQ(pool.ChunkCount(), 2u);
    slots.resize(perChunk);
    // Allocating and freeing across the chunk boundary reuses the spare.
    for (int k = 0; k < 100; ++k) {
        void* slot = pool.Allocate();
        EXPECT_EQ(pool.ChunkCount(), 2u);
        pool.Release(slot);
        EXPECT_EQ(pool.ChunkCount(), 2u);
    }
    // The last slot back releases everything.
    for (void* slot : slots) {
        pool.Release(slot);
    }
    EXPECT_EQ(pool.ChunkCount(), 0u);
    EXPECT_EQ(pool.SlotsInUse(), 0u);
    // And the pool starts over from zero bytes.
    void* fresh = pool.Allocate();
    EXPECT_TRUE(AllZero(fresh, kRecordSize));
    EXPECT_EQ(pool.ChunkCount(), 1u);
    pool.Release(fresh);
}

// Pools of every size share the regions: chunks of different pools come from one
// region, a chunk given back and taken again by another pool holds zero bytes,
// and the regions go back once every pool is empty.
TEST(RecordPool, PoolsShareRegionsAndGiveThemBack) {
    const std::size_t regionsBefore = RecordPool::RegionCount();
    // Twenty pools, a chunk each: 640 KB, one region or two.
    std::vector<std::unique_ptr<RecordPool>> pools;
    std::vector<void*> firsts;
    for (std::size_t k = 1; k <= 20; ++k) {
        pools.push_back(std::make_unique<RecordPool>(k * 100));
        firsts.push_back(pools.back()->Allocate());
    }
    EXPECT_LE(RecordPool::RegionCount(), regionsBefore + 2);
    RecordPool& small = *pools.front();
    RecordPool& large = *pools.back();
    const std::size_t smallSize = small.SlotSize();
    const std::size_t largeSize = large.SlotSize();
    // Fill the large pool past several regions, dirtying every slot.
    std::vector<void*> slots;
    const std::size_t count =
        large.SlotsPerChunk() * (RecordPool::kRegionSize / RecordPool::kChunkSize) * 3;
    for (std::size_t k = 0; k < count; ++k) {
        slots.push_back(large.Allocate());
        std::memset(slots.back(), 0xC3, largeSize);
    }
    EXPECT_GE(RecordPool::RegionCount(), regionsBefore + 3);
    // Half of it back, every other slot: whole chunks return only when empty.
    for (std::size_t k = 0; k < slots.size(); k += 2) {
        large.Release(slots[k]);
    }
    for (std::size_t k = 1; k < slots.size(); k += 2) {
        large.Release(slots[k]);
    }
    // Chunks given back serve the small pool clean.
    std::vector<void*> smalls;
    for (std::size_t k = 0; k < small.SlotsPerChunk() * 40; ++k) {
        smalls.push_back(small.Allocate());
        ASSERT_TRUE(AllZero(smalls.back(), smallSize));
    }
    for (void* slot : smalls) {
        small.Release(slot);
    }
    for (std::size_t k = 0; k < pools.size(); ++k) {
        pools[k]->Release(firsts[k]);
        EXPECT_EQ(pools[k]->ChunkCount(), 0u);
    }
    EXPECT_EQ(RecordPool::RegionCount(), regionsBefore);
}

TEST(RecordPool, RecordsAllocatedWithNewAreZeroFilledEvenOnReusedMemory) {
    // A record kept so its chunk, and the dirty slot, stay in the pool.
    auto* keep = new WeaponType{};
    for (int round = 0; round < 3; ++round) {
        FreeDirtySlot<WeaponType>(0xEE);
        auto* weapon = new WeaponType{};
        EXPECT_TRUE(AllZero(weapon, sizeof(WeaponType)));
        delete weapon;
        FreeDirtySlot<WeaponType>(0xEE);
        auto* zeroed = new (kZeroedRecord) WeaponType;
        EXPECT_TRUE(AllZero(zeroed, sizeof(WeaponType)));
        delete zeroed;
    }
    auto* hull = new HullType{};
    auto* fleet = new FleetRules{};
    auto* system = new PointsSystem{};
    EXPECT_TRUE(AllZero(hull, sizeof(HullType)));
    EXPECT_TRUE(AllZero(fleet, sizeof(FleetRules)));
    EXPECT_TRUE(AllZero(system, sizeof(PointsSystem)));
#if ORVALIS_RECORD_POOL
    EXPECT_EQ(PoolOf<WeaponType>().SlotsInUse(), 1u);
    EXPECT_EQ(PoolOf<HullType>().SlotsInUse(), 1u);
#endif
    delete system;
    delete fleet;
    delete hull;
    delete keep;
#if ORVALIS_RECORD_POOL
    EXPECT_EQ(PoolOf<WeaponType>().ChunkCount(), 0u);
    EXPECT_EQ(PoolOf<PointsSystem>().ChunkCount(), 0u);
#endif
}

// A weapon type read into a slot that held other bytes stores its tables' rows
// and nothing else: as many rows as in use, and rows past them read empty.
TEST(RecordPool, WeaponTypesReadFromDirtySlotsHoldNothingPastTheirRows) {
    auto* keep = new WeaponType{};
    for (int k = 0; k < 8; ++k) {
        FreeDirtySlot<WeaponType>(0x77);
    }
    const OwnedSystems system = ParseText(
        "[Fleets]\nFleet=A\nFleet=B\nFleet=C\n[EndFleets]\n[Weapons]\n"
        "Weapon=W1\nFleets=A,B,C\nName=Beam\nRatings=1,2,3,4,5\nFirepower=2,4,6,8,10\n"
        "Ratings=1,2\nRange=30,1,2,Y,N,Y,N,*1.5\nRange=60,1,2,Y,Y,Y,Y,*2\n"
        "Arc=Forward,Front,*0\n[EndWeapons]\n");
    delete keep;
    const WeaponType* weapon = system->weaponTypes;
    ASSERT_NE(weapon, nullptr);
    for (const FleetRules& fleet : Records(system->fleets)) {
        ASSERT_NE(fleet.weaponTypes, nullptr);
        EXPECT_EQ(fleet.weaponTypes->type, weapon) << fleet.name.view();
    }
    EXPECT_EQ(weapon->ratingCount, 2);
    EXPECT_EQ(weapon->ratings.size(), 2);
    EXPECT_EQ(weapon->ratings[1].firepower.view(), "4");
    EXPECT_TRUE(AllZero(&weapon->ratings[2], sizeof(RatingRow)));
    EXPECT_EQ(weapon->rangeCount, 2);
    EXPECT_EQ(weapon->ranges.size(), 2);
    EXPECT_TRUE(AllZero(&weapon->ranges[kMaxRanges - 1], sizeof(RangeRow)));
    EXPECT_EQ(weapon->arcCount, 1);
    EXPECT_EQ(weapon->arcs.size(), 1);
    EXPECT_TRUE(AllZero(&weapon->arcs[1], sizeof(ArcRow)));
    EXPECT_TRUE(AllZero(&weapon->link.linkName, sizeof(weapon->link.linkName)));
}

}  // namespace
