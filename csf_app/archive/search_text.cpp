// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/archive/search_text.h"

#include "ascii_text/ascii_case.h"

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <stdexcept>

namespace csf {

namespace {

const icu::Normalizer2& decomposition() {
    static const icu::Normalizer2* nfd = [] {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* n = icu::Normalizer2::getNFDInstance(status);
        if (U_FAILURE(status))
            throw std::runtime_error(std::string("Unicode decomposition is unavailable: ") +
                                     u_errorName(status));
        return n;
    }();
    return *nfd;
}

bool isAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

std::string foldForSearch(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    if (isAscii(utf8)) { // the common case needs no decomposition
        for (const char c : utf8)
            out += ascii::toLower(c);
        return out;
    }
    std::string decomposed;
    icu::StringByteSink<std::string> sink(&decomposed);
    UErrorCode status = U_ZERO_ERROR;
    decomposition().normalizeUTF8(0, icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())), sink,
                                  nullptr, status);
    if (U_FAILURE(status))
        return out;
    const auto* bytes = reinterpret_cast<const uint8_t*>(decomposed.data());
    const auto length = static_cast<int32_t>(decomposed.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0 || u_charType(c) == U_NON_SPACING_MARK)
            continue;
        c = u_foldCase(c, U_FOLD_CASE_DEFAULT);
        char encoded[U8_MAX_LENGTH];
        int32_t n = 0;
        U8_APPEND_UNSAFE(encoded, n, c);
        out.append(encoded, static_cast<std::size_t>(n));
    }
    return out;
}

} // namespace csf
