// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 read and written by one rule: a character is a code point up to U+10FFFF other than a
// surrogate (U+D800 to U+DFFF), in its shortest form. Overlong forms, encoded surrogates, values
// beyond U+10FFFF, cut sequences, stray continuation bytes and the bytes C0, C1, F5 to FF form no
// character.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace utf8 {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

enum class Status {
    Ok,
    Invalid,   // the bytes form no character
    Truncated, // the bytes begin a character that the text ends inside
};

struct Decoded {
    Status status = Status::Invalid;
    // The character; U+FFFD when the status is not Ok.
    char32_t codePoint = kReplacementCharacter;
    // The bytes read; 1 when the status is not Ok, so that reading goes on at the next byte.
    std::size_t length = 1;

    bool ok() const { return status == Status::Ok; }
};

// The character at the start of `bytes`, which must not be empty.
Decoded decode(std::string_view bytes);

// Where the first byte of `text` that begins no character lies; nothing when all of it is UTF-8.
std::optional<std::size_t> firstInvalidOffset(std::string_view text);

struct Encoded {
    std::array<char, 4> bytes{};
    std::size_t size = 0;

    std::string_view view() const { return {bytes.data(), size}; }
};

// The UTF-8 form of `codePoint`; a surrogate or a value beyond U+10FFFF is written as U+FFFD.
Encoded encode(char32_t codePoint);

// Appends the UTF-8 form of `codePoint` (as encode()).
void append(std::string& out, char32_t codePoint);

// The number of characters of `text`; each byte that begins no character counts as one.
std::size_t countCharacters(std::string_view text);

// The first `count` characters of `text` (counted as countCharacters() does).
std::string_view prefix(std::string_view text, std::size_t count);

// Whether XML 1.0 allows the character in a document: tab, line feed, carriage return, U+0020 to
// U+D7FF, U+E000 to U+FFFD and U+10000 to U+10FFFF (no other C0 control, no U+FFFE or U+FFFF).
constexpr bool allowedInXml(char32_t c) {
    return c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// `text` with each character XML 1.0 does not allow, and each byte that begins no character,
// written as U+FFFD; `replaced` is set when a character XML does not allow was met.
std::string xmlText(std::string_view text, bool& replaced);

} // namespace utf8
