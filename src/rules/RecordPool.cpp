#include "rules/RecordPool.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

// Lives at the start of its chunk, so a slot finds its chunk by masking its address.
struct RecordPool::Chunk {
    Chunk* prev;
    Chunk* next;
    void* freeSlots;        // released slots, linked through their first bytes
    std::size_t untouched;  // index of the first slot never handed out: it and all after are zero
    std::size_t inUse;
    std::size_t capacity;  // slots this chunk hands out
};

namespace {

constexpr std::size_t HeaderSize() {
    return (sizeof(void*) * 6 + RecordPool::kSlotAlign - 1) / RecordPool::kSlotAlign *
           RecordPool::kSlotAlign;
}

bool Full(const void* freeSlots, std::size_t untouched, std::size_t capacity) {
    return freeSlots == nullptr && untouched == capacity;
}

char* SlotAt(void* chunk, std::size_t index, std::size_t slotSize) {
    return static_cast<char*>(chunk) + HeaderSize() + index * slotSize;
}

}  // namespace

namespace {

// The shared source of chunks. A region's first chunk holds its header; the
// others are handed out in order, then again as they come back.
struct Region {
    Region* prev;  // regions with a chunk to hand out
    Region* next;
    void* freeChunks;       // chunks given back, linked through their first bytes
    std::size_t untouched;  // index of the first chunk never handed out
    std::size_t live;       // chunks handed out and not given back
    std::size_t capacity;   // chunks this region hands out, its header's included
};

struct ChunkSource {
    Region* open = nullptr;  // regions with a chunk to hand out
    std::size_t regionCount = 0;
};

constinit ChunkSource source;

bool RegionFull(const Region* region) {
    return region->freeChunks == nullptr && region->untouched == region->capacity;
}

void OpenRegion(Region* region) {
    region->prev = nullptr;
    region->next = source.open;
    if (source.open != nullptr) {
        source.open->prev = region;
    }
    source.open = region;
}

void CloseRegion(Region* region) {
    if (region->prev != nullptr) {
        region->prev->next = region->next;
    } else {
        source.open = region->next;
    }
    if (region->next != nullptr) {
        region->next->prev = region->prev;
    }
}

Region* NewRegion() {
    constexpr std::size_t size = RecordPool::kRegionSize;
    // Twice the size, then trim, leaves a region on a 2 MB boundary, as huge pages need.
    void* mapped =
        mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + size - 1) & ~(size - 1);
    if (aligned > start) {
        munmap(mapped, aligned - start);
    }
    if (const std::uintptr_t tail = start + 2 * size - (aligned + size); tail > 0) {
        munmap(reinterpret_cast<void*>(aligned + size), tail);
    }
    void* base = reinterpret_cast<void*>(aligned);
    const bool first = source.regionCount == 0;
    if (!first) {
        // Only a hint: without huge pages the pools still work, with more faults.
        madvise(base, size, MADV_HUGEPAGE);
    }
    auto* region = static_cast<Region*>(base);
    const std::size_t use = first ? RecordPool::kFirstRegionUse : size;
    *region = Region{nullptr, nullptr, nullptr, 1, 0, use / RecordPool::kChunkSize};
    ++source.regionCount;
    OpenRegion(region);
    return region;
}

// A chunk whose bytes are all zero.
void* TakeChunk() {
    Region* region = source.open != nullptr ? source.open : NewRegion();
    void* chunk;
    if (region->freeChunks != nullptr) {
        chunk = region->freeChunks;
        std::memcpy(&region->freeChunks, chunk, sizeof(void*));
        std::memset(chunk, 0, RecordPool::kChunkSize);
    } else {
        chunk = reinterpret_cast<char*>(region) + region->untouched++ * RecordPool::kChunkSize;
    }
    ++region->live;
    if (RegionFull(region)) {
        CloseRegion(region);
    }
    return chunk;
}

void GiveChunk(void* chunk) noexcept {
    auto* region = reinterpret_cast<Region*>(reinterpret_cast<std::uintptr_t>(chunk) &
                                             ~(RecordPool::kRegionSize - 1));
    const bool wasFull = RegionFull(region);
    --region->live;
    if (region->live == 0) {
        if (!wasFull) {
            CloseRegion(region);
        }
        munmap(region, RecordPool::kRegionSize);
        --source.regionCount;
        return;
    }
    std::memcpy(chunk, &region->freeChunks, sizeof(void*));
    region->freeChunks = chunk;
    if (wasFull) {
        OpenRegion(region);
    }
}

}  // namespace

std::size_t RecordPool::RegionCount() {
    return source.regionCount;
}

std::size_t RecordPool::SlotsPerChunk() const {
    return (kChunkSize - HeaderSize()) / slotSize_;
}

void* RecordPool::Allocate() {
    return Take(false);
}

void* RecordPool::AllocateZeroed() {
    return Take(true);
}

void* RecordPool::Take(bool zeroed) {
    static_assert(sizeof(Chunk) <= HeaderSize());
    Chunk* chunk = chunks_;
    if (chunk == nullptr) {
        chunk = spare_ != nullptr ? spare_ : NewChunk();
        spare_ = nullptr;
        LinkFirst(chunk);
    }
    void* slot;
    if (chunk->freeSlots != nullptr) {
        slot = chunk->freeSlots;
        std::memcpy(&chunk->freeSlots, slot, sizeof(void*));
        if (zeroed) {
            std::memset(slot, 0, slotSize_);
        }
    } else {
        slot = SlotAt(chunk, chunk->untouched++, slotSize_);
    }
    ++chunk->inUse;
    ++inUse_;
    // A full chunk leaves the list; a slot coming back brings it back.
    if (Full(chunk->freeSlots, chunk->untouched, chunk->capacity)) {
        Unlink(chunk);
    }
    return slot;
}

void RecordPool::LinkFirst(Chunk* chunk) noexcept {
    chunk->prev = nullptr;
    chunk->next = chunks_;
    if (chunks_ != nullptr) {
        chunks_->prev = chunk;
    }
    chunks_ = chunk;
}

RecordPool::Chunk* RecordPool::NewChunk() {
    static_assert(kRegionSize % kChunkSize == 0 && kFirstRegionUse % kChunkSize == 0);
    auto* chunk = static_cast<Chunk*>(TakeChunk());
    *chunk = Chunk{nullptr, nullptr, nullptr, 0, 0, SlotsPerChunk()};
    ++chunkCount_;
    return chunk;
}

void RecordPool::Unlink(Chunk* chunk) noexcept {
    if (chunk->prev != nullptr) {
        chunk->prev->next = chunk->next;
    } else {
        chunks_ = chunk->next;
    }
    if (chunk->next != nullptr) {
        chunk->next->prev = chunk->prev;
    }
    chunk->prev = nullptr;
    chunk->next = nullptr;
}

void RecordPool::Unmap(Chunk* chunk) noexcept {
    GiveChunk(chunk);
    --chunkCount_;
}

void RecordPool::Release(void* slot) noexcept {
    if (slot == nullptr) {
        return;
    }
    auto* chunk =
        reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(slot) & ~(kChunkSize - 1));
    const bool wasFull = Full(chunk->freeSlots, chunk->untouched, chunk->capacity);
    std::memcpy(slot, &chunk->freeSlots, sizeof(void*));
    chunk->freeSlots = slot;
    --chunk->inUse;
    --inUse_;
    if (wasFull) {
        // It has room again: first, where the next allocation looks.
        LinkFirst(chunk);
    }
    if (inUse_ == 0) {
        // Nothing left: every chunk goes back, the spare too.
        while (chunks_ != nullptr) {
            Chunk* next = chunks_->next;
            Unmap(chunks_);
            chunks_ = next;
        }
        if (spare_ != nullptr) {
            Unmap(spare_);
            spare_ = nullptr;
        }
        return;
    }
    if (chunk->inUse == 0) {
        Unlink(chunk);
        if (spare_ == nullptr) {
            spare_ = chunk;
        } else {
            Unmap(chunk);
        }
    }
}

void* ZeroedGlobalRecord(std::size_t size) {
    void* record = ::operator new(size);
    std::memset(record, 0, size);
    return record;
}

#if ORVALIS_RECORD_POOL
namespace {

// Row storage in steps of a slot's alignment up to the largest slot, which holds
// the largest table whole: one pool per size, so a freed block is reused by its
// own size.
constexpr std::size_t kRowPoolCount = RecordPool::kLargestSlot / RecordPool::kSlotAlign;

template <std::size_t... Index>
constexpr std::array<RecordPool, sizeof...(Index)> RowPools(std::index_sequence<Index...>) {
    return {RecordPool((Index + 1) * RecordPool::kSlotAlign)...};
}

constinit std::array<RecordPool, kRowPoolCount> rowPools =
    RowPools(std::make_index_sequence<kRowPoolCount>());

std::size_t RowPoolIndex(std::size_t bytes) {
    return (bytes + RecordPool::kSlotAlign - 1) / RecordPool::kSlotAlign - 1;
}

}  // namespace
#endif

void* AllocateRows(std::size_t bytes) {
    if (bytes == 0) {
        return nullptr;
    }
#if ORVALIS_RECORD_POOL
    if (RowPoolIndex(bytes) < kRowPoolCount) {
        return rowPools[RowPoolIndex(bytes)].Allocate();
    }
#endif
    return ::operator new(bytes);
}

void ReleaseRows(void* rows, std::size_t bytes) noexcept {
    if (rows == nullptr) {
        return;
    }
#if ORVALIS_RECORD_POOL
    if (RowPoolIndex(bytes) < kRowPoolCount) {
        rowPools[RowPoolIndex(bytes)].Release(rows);
        return;
    }
#endif
    GlobalDelete(rows, bytes);
}
