#pragma once

#include <cstddef>
#include <new>

// Fixed-size slots for the rules records and their table rows, in 32 KB chunks.
// Every pool takes its chunks from one shared source of 2 MB regions that ask for
// transparent huge pages: a large load then costs a few dozen page faults instead
// of tens of thousands, and a huge page, cleared whole at its first use, serves
// all sizes of record, so no pool leaves most of one untouched. The first region
// uses ordinary pages and only its first megabyte: a handful of small definition
// files need a few kilobytes, and the window's start-up would wait for 2 MB to be
// cleared. Single-threaded, like the rest of the core.
//
// The pool has no destructor, so a record freed during static destruction
// still finds it; chunks still held at exit go back with the process.
class RecordPool {
  public:
    static constexpr std::size_t kChunkSize = std::size_t{32} << 10;
    static constexpr std::size_t kRegionSize = std::size_t{2} << 20;
    static constexpr std::size_t kFirstRegionUse = std::size_t{1} << 20;
    static constexpr std::size_t kSlotAlign = 16;
    // The largest slot: a chunk holds a few at least.
    static constexpr std::size_t kLargestSlot = std::size_t{8} << 10;

    explicit constexpr RecordPool(std::size_t recordSize)
        : slotSize_((recordSize + kSlotAlign - 1) / kSlotAlign * kSlotAlign) {}
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;

    // A slot of at least the record size; its bytes are unspecified.
    // Throws std::bad_alloc when the system has no memory left.
    void* Allocate();
    // A slot whose bytes are all zero: a slot never handed out is zero already
    // (fresh pages), only a reused one is cleared.
    void* AllocateZeroed();
    // Takes back a slot of this pool. The last slot back releases every chunk.
    void Release(void* slot) noexcept;

    std::size_t SlotSize() const { return slotSize_; }
    std::size_t SlotsPerChunk() const;
    std::size_t SlotsInUse() const { return inUse_; }
    std::size_t ChunkCount() const { return chunkCount_; }

    // Regions the shared source holds, for every pool together.
    static std::size_t RegionCount();

  private:
    struct Chunk;
    void* Take(bool zeroed);
    Chunk* NewChunk();
    void LinkFirst(Chunk* chunk) noexcept;
    void Unlink(Chunk* chunk) noexcept;
    void Unmap(Chunk* chunk) noexcept;

    std::size_t slotSize_;
    Chunk* chunks_ = nullptr;  // the chunks with room; full ones are in no list
    Chunk* spare_ = nullptr;   // one empty chunk kept so alloc/free at a boundary won't thrash
    std::size_t inUse_ = 0;
    std::size_t chunkCount_ = 0;
};

#if defined(__SANITIZE_ADDRESS__)
#define ORVALIS_RECORD_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVALIS_RECORD_POOL 0
#endif
#endif
#ifndef ORVALIS_RECORD_POOL
#define ORVALIS_RECORD_POOL 1
#endif

// Asks for zero-filled storage: `new (kZeroedRecord) T` skips nothing a
// value-initialising `new T{}` would give, but lets a copy write only what it uses.
struct ZeroedRecordTag {};
inline constexpr ZeroedRecordTag kZeroedRecord{};

// The pool of one record type. Constant-initialised, so it exists before any
// dynamic initialiser could allocate a record.
template <class T>
RecordPool& PoolOf() {
    static_assert(sizeof(T) <= RecordPool::kLargestSlot);
    static constinit RecordPool pool(sizeof(T));
    return pool;
}

// The bodies of a record's operator new and delete. Under AddressSanitizer the
// global allocator serves, so overflows between records are still caught.
template <class T>
void* NewRecord(std::size_t size) {
#if ORVALIS_RECORD_POOL
    if (size == sizeof(T)) {
        return PoolOf<T>().Allocate();
    }
#endif
    return ::operator new(size);
}

void* ZeroedGlobalRecord(std::size_t size);

template <class T>
void* NewZeroedRecord(std::size_t size) {
#if ORVALIS_RECORD_POOL
    if (size == sizeof(T)) {
        return PoolOf<T>().AllocateZeroed();
    }
#endif
    return ZeroedGlobalRecord(size);
}

// Gives back what the global allocator served.
inline void GlobalDelete(void* block, std::size_t size) noexcept {
#if defined(__cpp_sized_deallocation)
    ::operator delete(block, size);
#else
    // clang 14 declares no sized global delete unless asked to.
    (void)size;
    ::operator delete(block);
#endif
}

template <class T>
void DeleteRecord(void* record, std::size_t size) noexcept {
    if (record == nullptr) {
        return;
    }
#if ORVALIS_RECORD_POOL
    if (size == sizeof(T)) {
        PoolOf<T>().Release(record);
        return;
    }
#endif
    GlobalDelete(record, size);
}

// Storage for `bytes` of a record's table rows, bytes unspecified, from pools of
// a few sizes (the global allocator for large tables and under AddressSanitizer).
// Null for 0 bytes. Give it back with the same size.
void* AllocateRows(std::size_t bytes);
void ReleaseRows(void* rows, std::size_t bytes) noexcept;

// Members for a big record: new/delete through its pool. Static member
// functions leave the record an aggregate with standard layout.
#define ORVALIS_POOLED_RECORD(T)                                           \
    static void* operator new(std::size_t size) {                          \
        return NewRecord<T>(size);                                         \
    }                                                                      \
    static void* operator new(std::size_t size, ZeroedRecordTag) {         \
        return NewZeroedRecord<T>(size);                                   \
    }                                                                      \
    static void operator delete(void* record, std::size_t size) noexcept { \
        DeleteRecord<T>(record, size);                                     \
    }                                                                      \
    static void operator delete(void* record, ZeroedRecordTag) noexcept {  \
        DeleteRecord<T>(record, sizeof(T));                                \
    }
