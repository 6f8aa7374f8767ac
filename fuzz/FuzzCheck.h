#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "rules/FixedText.h"

// The replay builds use NDEBUG, so a broken property must abort on its own
// rather than through assert().
#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)

// A field the reader filled must still end inside its block; reading its
// length also makes ASan look at every byte the readers' users will read.
template <std::size_t N>
std::size_t CheckedLength(const FixedText<N>& text) {
    const std::size_t length = strnlen(text.data, N);
    FUZZ_CHECK(length < N);
    return length;
}

inline std::string_view AsText(const unsigned char* data, std::size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// What a writer makes of a one-line field: a line break cannot stand inside one,
// so it becomes a blank.
inline std::string SavedForm(std::string_view text) {
    std::string saved(text);
    for (char& c : saved) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return saved;
}

// A flat text of what a reader stored, so two readings can be compared whole.
class Description {
  public:
    template <std::size_t N>
    Description& operator<<(const FixedText<N>& text) {
        text_.append(text.view());
        text_ += '\x1f';
        return *this;
    }
    Description& operator<<(std::int32_t number) {
        text_.append(std::to_string(number));
        text_ += '\x1f';
        return *this;
    }
    Description& operator<<(std::string_view marker) {
        text_.append(marker);
        text_ += '\x1e';
        return *this;
    }
    const std::string& str() const { return text_; }

  private:
    std::string text_;
};
