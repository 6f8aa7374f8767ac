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

std::size_t RecordPool::SlotsPerChunk() const {
    return (kChunkSize - HeaderSize()) / slotSize_;
}

std::size_t RecordPool::SlotsInFirstChunk() const {
    return std::max<std::size_t>(1, (kFirstChunkUse - HeaderSize()) / slotSize_);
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
    if (chunk == nullptr || Full(chunk->freeSlots, chunk->untouched, chunk->capacity)) {
        chunk = spare_ != nullptr ? spare_ : NewChunk();
        spare_ = nullptr;
        // New room goes first, where the next allocation looks.
        chunk->prev = nullptr;
        chunk->next = chunks_;
        if (chunks_ != nullptr) {
            chunks_->prev = chunk;
        }
        chunks_ = chunk;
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
    // A full chunk moves to the back, behind every chunk with room.
    if (Full(chunk->freeSlots, chunk->untouched, chunk->capacity) && chunk->next != nullptr) {
        Unlink(chunk);
        Chunk* last = chunks_;
        while (last->next != nullptr) {
            last = last->next;
        }
        last->next = chunk;
        chunk->prev = last;
        chunk->next = nullptr;
    }
    return slot;
}

RecordPool::Chunk* RecordPool::NewChunk() {
    // Twice the size, then trim, leaves a chunk on a 2 MB boundary, as huge pages need.
    void* mapped =
        mmap(nullptr, 2 * kChunkSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kChunkSize - 1) & ~(kChunkSize - 1);
    if (aligned > start) {
        munmap(mapped, aligned - start);
    }
    if (const std::uintptr_t tail = start + 2 * kChunkSize - (aligned + kChunkSize); tail > 0) {
        munmap(reinterpret_cast<void*>(aligned + kChunkSize), tail);
    }
    void* base = reinterpret_cast<void*>(aligned);
    const bool first = chunkCount_ == 0;
    if (!first) {
        // Only a hint: without huge pages the pool still works, with more faults.
        madvise(base, kChunkSize, MADV_HUGEPAGE);
    }
    auto* chunk = static_cast<Chunk*>(base);
    *chunk = Chunk{nullptr, nullptr, nullptr, 0, 0, first ? SlotsInFirstChunk() : SlotsPerChunk()};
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
    munmap(chunk, kChunkSize);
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
    if (inUse_ == 0) {
        // Nothing left: every chunk goes back to the system, the spare too.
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
        return;
    }
    if (wasFull && chunk != chunks_) {
        // It has room again: to the front.
        Unlink(chunk);
        chunk->next = chunks_;
        if (chunks_ != nullptr) {
            chunks_->prev = chunk;
        }
        chunks_ = chunk;
    }
}

void* ZeroedGlobalRecord(std::size_t size) {
    void* record = ::operator new(size);
    std::memset(record, 0, size);
    return record;
}

namespace {

// Row storage in steps of a slot's alignment up to 8 KB, which holds the largest
// table whole: one pool per size, so a freed block is reused by its own size.
constexpr std::size_t kRowPoolCount = 128;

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
#if defined(__cpp_sized_deallocation)
    ::operator delete(rows, bytes);
#else
    (void)bytes;
    ::operator delete(rows);
#endif
}
