#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// A zero-terminated text in a fixed block of N bytes, as the records store it.
// Assignment keeps at most N - 1 bytes and never splits a UTF-8 sequence, so no
// value, however long or hostile, can spill into the next field. Value-initialise
// (`FixedText<N>{}` or `new Record{}`) to get the empty text.
template <std::size_t N>
struct FixedText {
    static_assert(N >= 2);
    static constexpr std::size_t capacity = N - 1;

    char data[N];

    FixedText& operator=(std::string_view text) {
        const std::size_t length = CutLength(text, capacity);
        // Through a zeroed block of the field's own size, which the compiler clears
        // and copies inline; it also keeps `text` intact when it lies in `data`.
        char block[N] = {};
        // An empty view may carry no pointer at all, which memcpy must not see.
        if (length != 0) {
            std::memcpy(block, text.data(), length);
        }
        std::memcpy(data, block, N);
        return *this;
    }

    // The same as assigning `text`, for a text known to hold no NUL byte (a reader
    // that cut its line at the first one): no walk looking for it.
    FixedText& AssignWithoutNul(std::string_view text) {
        assert(text.find('\0') == std::string_view::npos);
        // A text inside this field takes the general way, which keeps it intact.
        const auto at = reinterpret_cast<std::uintptr_t>(text.data());
        if (at >= reinterpret_cast<std::uintptr_t>(data) &&
            at < reinterpret_cast<std::uintptr_t>(data + N)) {
            return *this = text;
        }
        const std::size_t length =
            text.size() <= capacity ? text.size() : CutLength(text, capacity);
        // Written in place, not through a block read back whole: reading a block
        // just written a few bytes at a time would wait for every write.
        std::memset(data, 0, N);
        CopyShort(text.data(), length);
        return *this;
    }

    const char* c_str() const { return data; }
    std::string_view view() const { return std::string_view(data, strnlen(data, capacity)); }
    std::string str() const { return std::string(view()); }
    bool empty() const { return data[0] == '\0'; }
    void clear() { std::memset(data, 0, N); }

    // Whether assigning `text` would cut it.
    static bool WouldCut(std::string_view text) { return text.size() > capacity; }

    // The number of bytes of `text` kept when it is cut to `limit` bytes.
    static std::size_t CutLength(std::string_view text, std::size_t limit) {
        if (text.size() <= limit) {
            return UpToNul(text);
        }
        std::size_t cut = limit;
        // Back off to the start of a multi-byte sequence that the cut would split.
        std::size_t lead = cut;
        while (lead > 0 && cut - lead < 4 &&
               (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) {
            --lead;
        }
        const unsigned char first = static_cast<unsigned char>(text[lead]);
        if (lead < cut && first >= 0xC0) {
            const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
            if (lead + length > cut) {
                cut = lead;
            }
        }
        return UpToNul(text.substr(0, cut));
    }

  private:
    // `length` bytes to the start of the field: a short text, the usual case, in
    // two overlapping moves each way, without a call.
    void CopyShort(const char* text, std::size_t length) {
        if (length >= 8 && length <= 16) {
            std::memcpy(data, text, 8);
            std::memcpy(data + length - 8, text + length - 8, 8);
        } else if (length >= 4 && length < 8) {
            std::memcpy(data, text, 4);
            std::memcpy(data + length - 4, text + length - 4, 4);
        } else if (length > 0 && length < 4) {
            data[0] = text[0];
            data[length / 2] = text[length / 2];
            data[length - 1] = text[length - 1];
        } else if (length > 16) {
            std::memcpy(data, text, length);
        }
    }

    // The length up to the first NUL. The texts are a field wide at most, shorter
    // to walk than a call into the C library.
    static std::size_t UpToNul(std::string_view text) {
        std::size_t length = 0;
        while (length < text.size() && text[length] != '\0') {
            ++length;
        }
        return length;
    }
};
