// SPDX-License-Identifier: GPL-3.0-or-later
#include "utf8/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using utf8::Status;

struct Case {
    std::string_view bytes;
    Status status;
    char32_t codePoint; // of an Ok case
    const char* what;
};

using namespace std::string_view_literals;

// Each case is the whole text: an Ok case is exactly one character.
const Case kCases[] = {
    {"A"sv, Status::Ok, U'A', "one byte"},
    {"\0"sv, Status::Ok, 0, "NUL"},
    {"\x7F"sv, Status::Ok, 0x7F, "last one-byte"},
    {"\xC2\x80"sv, Status::Ok, 0x80, "first two-byte"},
    {"\xC3\xA9"sv, Status::Ok, 0xE9, "two bytes"},
    {"\xDF\xBF"sv, Status::Ok, 0x7FF, "last two-byte"},
    {"\xE0\xA0\x80"sv, Status::Ok, 0x800, "first three-byte"},
    {"\xE2\x82\xAC"sv, Status::Ok, 0x20AC, "three bytes"},
    {"\xED\x9F\xBF"sv, Status::Ok, 0xD7FF, "last before the surrogates"},
    {"\xEE\x80\x80"sv, Status::Ok, 0xE000, "first after the surrogates"},
    {"\xEF\xBF\xBF"sv, Status::Ok, 0xFFFF, "last three-byte"},
    {"\xF0\x90\x80\x80"sv, Status::Ok, 0x10000, "first four-byte"},
    {"\xF0\x9F\x98\x80"sv, Status::Ok, 0x1F600, "four bytes"},
    {"\xF4\x8F\xBF\xBF"sv, Status::Ok, 0x10FFFF, "last code point"},
    // Overlong forms.
    {"\xC0\x80"sv, Status::Invalid, 0, "overlong two-byte NUL"},
    {"\xC1\xBF"sv, Status::Invalid, 0, "overlong two-byte U+007F"},
    {"\xE0\x80\x80"sv, Status::Invalid, 0, "overlong three-byte NUL"},
    {"\xE0\x9F\xBF"sv, Status::Invalid, 0, "overlong three-byte U+07FF"},
    {"\xF0\x80\x80\x80"sv, Status::Invalid, 0, "overlong four-byte NUL"},
    {"\xF0\x8F\xBF\xBF"sv, Status::Invalid, 0, "overlong four-byte U+FFFF"},
    // Surrogates and beyond U+10FFFF.
    {"\xED\xA0\x80"sv, Status::Invalid, 0, "surrogate U+D800"},
    {"\xED\xBF\xBF"sv, Status::Invalid, 0, "surrogate U+DFFF"},
    {"\xED\xA0\xBD\xED\xB8\x80"sv, Status::Invalid, 0, "surrogate pair"},
    {"\xF4\x90\x80\x80"sv, Status::Invalid, 0, "U+110000"},
    {"\xF5\x80\x80\x80"sv, Status::Invalid, 0, "lead byte F5"},
    {"\xF7\xBF\xBF\xBF"sv, Status::Invalid, 0, "lead byte F7"},
    {"\xFE"sv, Status::Invalid, 0, "byte FE"},
    {"\xFF"sv, Status::Invalid, 0, "byte FF"},
    // Stray continuation bytes and sequences broken inside.
    {"\x80"sv, Status::Invalid, 0, "stray continuation 80"},
    {"\xBF\x41"sv, Status::Invalid, 0, "stray continuation BF"},
    {"\xC3\x41"sv, Status::Invalid, 0, "two-byte lead before ASCII"},
    {"\xE2\x82\x41"sv, Status::Invalid, 0, "three-byte broken at its end"},
    {"\xF0\x9F\xC3\xA9"sv, Status::Invalid, 0, "four-byte broken by a lead"},
    // Sequences the text ends inside.
    {"\xC3"sv, Status::Truncated, 0, "two-byte cut"},
    {"\xE2\x82"sv, Status::Truncated, 0, "three-byte cut"},
    {"\xE0"sv, Status::Truncated, 0, "three-byte cut after E0"},
    {"\xF0\x9F\x98"sv, Status::Truncated, 0, "four-byte cut"},
    {"\xF4\x8F"sv, Status::Truncated, 0, "four-byte cut below U+10FFFF"},
    {"\xF4\x90"sv, Status::Invalid, 0, "cut, but already beyond U+10FFFF"},
    {"\xED\xA0"sv, Status::Invalid, 0, "cut, but already a surrogate"},
    {"\xE0\x9F"sv, Status::Invalid, 0, "cut, but already overlong"},
};

TEST(Utf8, DecodeAndValidateTheTableOfCases) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const utf8::Decoded decoded = utf8::decode(c.bytes);
        EXPECT_EQ(decoded.status, c.status);
        const bool ok = c.status == Status::Ok;
        EXPECT_EQ(decoded.codePoint, ok ? c.codePoint : utf8::kReplacementCharacter);
        EXPECT_EQ(decoded.length, ok ? c.bytes.size() : 1);
        EXPECT_EQ(utf8::firstInvalidOffset(c.bytes), ok ? std::nullopt : std::optional<std::size_t>(0));
        // Behind valid text the same bytes are found at their own offset.
        const std::string behind = "ab\xC3\xA9" + std::string(c.bytes);
        EXPECT_EQ(utf8::firstInvalidOffset(behind), ok ? std::nullopt : std::optional<std::size_t>(4));
    }
}

TEST(Utf8, ValidationFindsTheFirstBadByteAfterValidCharacters) {
    EXPECT_EQ(utf8::firstInvalidOffset(""), std::nullopt);
    EXPECT_EQ(utf8::firstInvalidOffset("Ig(X) \xC3\x97 10\xE2\x81\xBB\xC2\xB3 \xF0\x9F\x98\x80"),
              std::nullopt);
    EXPECT_EQ(utf8::firstInvalidOffset("a\xE2\x82\xAC\xE2\x82"), 4u);
    EXPECT_EQ(utf8::firstInvalidOffset("\xC3\xA9\xC3\xA9\x80\xC3\xA9"), 4u);
}

TEST(Utf8, EncodingRoundTripsEveryCodePoint) {
    for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
            continue;
        const utf8::Encoded encoded = utf8::encode(codePoint);
        const utf8::Decoded decoded = utf8::decode(encoded.view());
        ASSERT_TRUE(decoded.ok()) << std::hex << static_cast<std::uint32_t>(codePoint);
        ASSERT_EQ(decoded.codePoint, codePoint);
        ASSERT_EQ(decoded.length, encoded.size);
    }
}

TEST(Utf8, EncodingWritesTheTableBytesAndReplacesWhatIsNoCharacter) {
    for (const Case& c : kCases) {
        if (c.status == Status::Ok) {
            EXPECT_EQ(utf8::encode(c.codePoint).view(), c.bytes) << c.what;
        }
    }
    for (const char32_t noCharacter : {U'\xD800', U'\xDFFF', U'\x110000', U'\xFFFFFFFF'})
        EXPECT_EQ(utf8::encode(noCharacter).view(), "\xEF\xBF\xBD")
            << std::hex << static_cast<std::uint32_t>(noCharacter);
    std::string text = "x";
    utf8::append(text, 0x1F600);
    utf8::append(text, 0xDC00);
    EXPECT_EQ(text, "x\xF0\x9F\x98\x80\xEF\xBF\xBD");
}

TEST(Utf8, CountsAndCutsCharactersWithEachBadByteAsOne) {
    const std::string_view text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    EXPECT_EQ(utf8::countCharacters(text), 4u);
    EXPECT_EQ(utf8::prefix(text, 0), "");
    EXPECT_EQ(utf8::prefix(text, 3), "a\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(utf8::prefix(text, 9), text);
    // An overlong NUL is two bad bytes, a cut sequence at the end one for each byte.
    const std::string_view broken = "a\xC0\x80"
                                    "b\xE2\x82";
    EXPECT_EQ(utf8::countCharacters(broken), 6u);
    EXPECT_EQ(utf8::prefix(broken, 2), "a\xC0");
    EXPECT_EQ(utf8::prefix(broken, 5), "a\xC0\x80"
                                       "b\xE2");
}

} // namespace
