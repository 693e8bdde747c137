// SPDX-License-Identifier: GPL-3.0-or-later
#include "console_text/console_text.h"

#include "utf8/utf8.h"

#include <cstdio>

namespace console_text {
namespace {

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

void appendEscape(std::string& out, const char* format, unsigned value) {
    char escape[8];
    std::snprintf(escape, sizeof escape, format, value);
    out += escape;
}

} // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const utf8::Decoded decoded = utf8::decode(text.substr(i));
        if (!decoded.ok())
            appendEscape(out, "\\x%02X", static_cast<unsigned char>(text[i]));
        else if (isControl(decoded.codePoint))
            appendEscape(out, decoded.codePoint < 0x80 ? "\\x%02X" : "\\u%04X",
                         static_cast<unsigned>(decoded.codePoint));
        else
            out += text.substr(i, decoded.length);
        i += decoded.length;
    }
    return out;
}

void writeLine(std::ostream& out, std::string_view line) {
    out << printable(line) << '\n';
}

} // namespace console_text
