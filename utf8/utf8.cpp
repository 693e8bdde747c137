// SPDX-License-Identifier: GPL-3.0-or-later
#include "utf8/utf8.h"

namespace utf8 {
namespace {

constexpr char32_t kLargestCodePoint = 0x10FFFF;

bool isSurrogate(char32_t codePoint) {
    return codePoint >= 0xD800 && codePoint <= 0xDFFF;
}

struct Lead {
    std::size_t length; // of the whole sequence; 0 for a byte that begins none
    char32_t bits;      // the code point bits the lead byte carries
    unsigned lowest;    // the range of the second byte that keeps the form shortest and
    unsigned highest;   // the value within U+10FFFF and outside the surrogates
};

Lead lead(unsigned char byte) {
    if (byte < 0x80)
        return {1, byte, 0, 0};
    if (byte >= 0xC2 && byte <= 0xDF)
        return {2, byte & 0x1Fu, 0x80, 0xBF};
    if (byte >= 0xE0 && byte <= 0xEF)
        return {3, byte & 0x0Fu, byte == 0xE0 ? 0xA0u : 0x80u, byte == 0xED ? 0x9Fu : 0xBFu};
    if (byte >= 0xF0 && byte <= 0xF4)
        return {4, byte & 0x07u, byte == 0xF0 ? 0x90u : 0x80u, byte == 0xF4 ? 0x8Fu : 0xBFu};
    return {0, 0, 0, 0};
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

Decoded decode(std::string_view bytes) {
    const Lead first = lead(static_cast<unsigned char>(bytes[0]));
    if (first.length == 0)
        return {};
    char32_t codePoint = first.bits;
    for (std::size_t i = 1; i < first.length; ++i) {
        if (i == bytes.size())
            return {Status::Truncated};
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const bool inRange = i == 1 ? byte >= first.lowest && byte <= first.highest : isContinuation(byte);
        if (!inRange)
            return {};
        codePoint = (codePoint << 6) | (byte & 0x3Fu);
    }
    return {Status::Ok, codePoint, first.length};
}

std::optional<std::size_t> firstInvalidOffset(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Decoded decoded = decode(text.substr(i));
        if (!decoded.ok())
            return i;
        i += decoded.length;
    }
    return std::nullopt;
}

Encoded encode(char32_t codePoint) {
    if (isSurrogate(codePoint) || codePoint > kLargestCodePoint)
        codePoint = kReplacementCharacter;
    Encoded out;
    auto put = [&](char32_t byte) { out.bytes[out.size++] = static_cast<char>(byte); };
    if (codePoint < 0x80) {
        put(codePoint);
    } else if (codePoint < 0x800) {
        put(0xC0 | (codePoint >> 6));
        put(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        put(0xE0 | (codePoint >> 12));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    } else {
        put(0xF0 | (codePoint >> 18));
        put(0x80 | ((codePoint >> 12) & 0x3F));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    }
    return out;
}

void append(std::string& out, char32_t codePoint) {
    out += encode(codePoint).view();
}

std::size_t countCharacters(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count)
        i += decode(text.substr(i)).length;
    return count;
}

std::string_view prefix(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < count && end < text.size(); ++i)
        end += decode(text.substr(end)).length;
    return text.substr(0, end);
}

std::string xmlText(std::string_view text, bool& replaced) {
    std::string out;
    out.reserve(text.size());
    replaced = false;
    for (std::size_t i = 0; i < text.size();) {
        const Decoded decoded = decode(text.substr(i));
        if (decoded.ok() && allowedInXml(decoded.codePoint)) {
            out += text.substr(i, decoded.length);
        } else {
            replaced = replaced || decoded.ok();
            append(out, kReplacementCharacter);
        }
        i += decoded.length;
    }
    return out;
}

} // namespace utf8
