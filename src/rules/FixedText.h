#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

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
    static std::size_t UpToNul(std::string_view text) {
        const std::size_t nul = text.find('\0');
        return nul == std::string_view::npos ? text.size() : nul;
    }
};
