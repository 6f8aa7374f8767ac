#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "rules/Utf8.h"

// A text of at most N - 1 bytes, stored zero-terminated in N bytes as the records
// hold their fields. Assignment cuts a longer text to the field, never inside a
// UTF-8 sequence and never past a NUL, so no value, however long or hostile, can
// spill into the next field. A new one is empty.
template <std::size_t N>
struct FixedText {
    static_assert(N >= 2);
    static constexpr std::size_t capacity = N - 1;

    char data[N] = {};

    FixedText& operator=(std::string_view text) {
        const std::size_t length = CutLength(text, capacity);
        // memmove: `text` may lie in `data` itself.
        if (length != 0) {
            std::memmove(data, text.data(), length);
        }
        std::memset(data + length, 0, N - length);
        return *this;
    }

    const char* c_str() const { return data; }
    std::string_view view() const { return std::string_view(data, strnlen(data, capacity)); }
    std::string str() const { return std::string(view()); }
    bool empty() const { return data[0] == '\0'; }
    void clear() { std::memset(data, 0, N); }

    // Whether assigning `text` would cut it.
    static bool WouldCut(std::string_view text) { return text.size() > capacity; }

    // The number of bytes of `text` a field of `limit` bytes keeps.
    static std::size_t CutLength(std::string_view text, std::size_t limit) {
        return UpToNul(LimitBytes(text, limit));
    }

  private:
    static std::size_t UpToNul(std::string_view text) {
        const std::size_t nul = text.find('\0');
        return nul == std::string_view::npos ? text.size() : nul;
    }
};
