#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Rules, ship and roster files come in UTF-8 or in Latin-1; these tell the two
// apart and bring Latin-1 over, for every reader that shows a file's text.

// The length of the well-formed UTF-8 sequence at the start of `text` (no
// overlong forms, surrogates or values past U+10FFFF), or 0.
std::size_t Utf8Length(std::string_view text);

// Whether all of `text` is well-formed UTF-8; a text that isn't is taken as Latin-1.
bool IsValidUtf8(std::string_view text);

// One Latin-1 character as UTF-8.
void AppendLatin1(std::string& out, unsigned char c);

// `text` cut to at most `limit` bytes, never inside a UTF-8 character: what a
// record's field or a line of a file keeps of a longer text. A stray byte of a
// broken sequence is kept as a byte of its own.
std::string_view LimitBytes(std::string_view text, std::size_t limit);
