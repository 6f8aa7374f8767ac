#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "rules/RecordPool.h"

// The rows of a record's table, at most Capacity, stored apart from the record
// in as many rows as it holds: a weapon type fills a few of its 30 rating and 30
// range rows, and a load of a thousand files would otherwise clear tens of
// megabytes it never uses. A row past those stored reads as an empty row; writing
// one first widens the table to its full capacity, as records built by hand
// expect. The record keeps its own count of the rows in use.
template <class Row, int Capacity>
class RowTable {
    static_assert(std::is_trivially_copyable_v<Row> && Capacity > 0);

  public:
    static constexpr int capacity = Capacity;

    RowTable() = default;
    RowTable(const RowTable& other) { Assign(other.rows_, other.size_); }
    RowTable& operator=(const RowTable& other) {
        if (this != &other) {
            Assign(other.rows_, other.size_);
        }
        return *this;
    }
    RowTable(RowTable&& other) noexcept : rows_(other.rows_), size_(other.size_) {
        other.rows_ = nullptr;
        other.size_ = 0;
    }
    RowTable& operator=(RowTable&& other) noexcept {
        if (this != &other) {
            ReleaseRows(rows_, Bytes(size_));
            rows_ = other.rows_;
            size_ = other.size_;
            other.rows_ = nullptr;
            other.size_ = 0;
        }
        return *this;
    }
    ~RowTable() { ReleaseRows(rows_, Bytes(size_)); }

    const Row& operator[](int k) const {
        assert(k >= 0 && k < Capacity);
        return k >= 0 && k < size_ ? rows_[k] : kEmpty;
    }
    Row& operator[](int k) {
        assert(k >= 0 && k < Capacity);
        if (k >= size_) {
            Widen();
        }
        return rows_[k];
    }

    // The rows stored; the loader stores those in use.
    int size() const { return size_; }
    const Row* begin() const { return rows_; }
    const Row* end() const { return rows_ + size_; }

    // Stores exactly `count` rows (at most Capacity), copied from `rows`.
    void Assign(const Row* rows, int count) {
        assert(count >= 0 && count <= Capacity);
        Row* stored = count > 0 ? static_cast<Row*>(AllocateRows(Bytes(count))) : nullptr;
        if (count > 0) {
            std::memcpy(static_cast<void*>(stored), rows, Bytes(count));
        }
        ReleaseRows(rows_, Bytes(size_));
        rows_ = stored;
        size_ = count;
    }

  private:
    static constexpr Row kEmpty{};

    static std::size_t Bytes(int count) { return sizeof(Row) * static_cast<std::size_t>(count); }

    void Widen() {
        auto* wide = static_cast<Row*>(AllocateRows(Bytes(Capacity)));
        std::memset(static_cast<void*>(wide), 0, Bytes(Capacity));
        if (size_ > 0) {
            std::memcpy(static_cast<void*>(wide), rows_, Bytes(size_));
        }
        ReleaseRows(rows_, Bytes(size_));
        rows_ = wide;
        size_ = Capacity;
    }

    Row* rows_ = nullptr;
    std::int32_t size_ = 0;
};
