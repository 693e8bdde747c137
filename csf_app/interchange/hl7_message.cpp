// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/interchange/hl7_message.h"

#include "csf_app/interchange/interchange_error.h"
#include "utf8/utf8.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace interchange {

namespace {

constexpr char kMllpStart = '\x0b';
constexpr char kMllpEnd = '\x1c';

std::string sizeText(std::size_t bytes) {
    return std::to_string(bytes) + " bytes";
}

// The text without an MLLP frame; a frame begun and not ended is a truncated message.
std::string_view unframe(std::string_view text) {
    if (text.empty() || text.front() != kMllpStart)
        return text;
    const std::size_t end = text.rfind(kMllpEnd);
    if (end == std::string_view::npos)
        throw InterchangeError("The message is truncated: its MLLP frame has no end");
    return text.substr(1, end - 1);
}

// The segments' lines; CR, LF and CR LF all end a segment, empty lines are skipped.
std::vector<std::string_view> segmentLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n')
            continue;
        if (i > start)
            lines.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    return lines;
}

std::vector<std::string> splitFields(std::string_view line, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i)
        if (i == line.size() || line[i] == separator) {
            parts.emplace_back(line.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

std::string_view part(std::string_view text, char separator, int index) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const std::size_t next = text.find(separator, start);
        if (next == std::string_view::npos)
            return {};
        start = next + 1;
    }
    const std::size_t end = text.find(separator, start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

bool isSegmentId(std::string_view id) {
    return id.size() == 3 && std::all_of(id.begin(), id.end(),
                                         [](unsigned char c) { return std::isupper(c) || std::isdigit(c); });
}

std::string latin1ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const unsigned char c : text)
        utf8::append(out, c);
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The character set named by MSH-18; true for ISO 8859-1, false for UTF-8 and ASCII.
bool declaredLatin1(std::string_view charset) {
    if (charset == "8859/1")
        return true;
    if (charset.empty() || charset == "ASCII" || charset == "UNICODE UTF-8" || charset == "UTF-8")
        return false;
    throw InterchangeError("MSH-18 names the character set \"" + std::string(charset) +
                           "\"; only ASCII, UNICODE UTF-8 and 8859/1 are read");
}

void checkBytes(std::string_view text, bool latin1) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = text[i];
        if (c < 0x20 && c != '\r' && c != '\n' && c != '\t')
            throw InterchangeError("The message holds the control byte " + std::to_string(c) + " at offset " +
                                   std::to_string(i) + ": it is damaged or not a text");
    }
    if (latin1)
        return;
    if (const auto bad = utf8::firstInvalidOffset(text))
        throw InterchangeError("The message is not valid UTF-8 (byte offset " + std::to_string(*bad) +
                               "); a message in ISO 8859-1 must say 8859/1 in MSH-18");
}

} // namespace

Hl7Message Hl7Message::parse(std::string_view text) {
    if (text.size() > kMaxHl7MessageBytes)
        throw InterchangeError("The message has " + sizeText(text.size()) + ", more than the " +
                               sizeText(kMaxHl7MessageBytes) + " a message may have");
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
        throw InterchangeError(
            "The file is in UTF-16; HL7 v2 messages are read in ASCII, UTF-8 or ISO 8859-1");
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    text = unframe(text);
    const std::vector<std::string_view> lines = segmentLines(text);
    if (lines.empty() || !lines.front().starts_with("MSH") || lines.front().size() < 8)
        throw InterchangeError("This is no HL7 v2 message: it does not begin with an MSH segment");
    Hl7Message message;
    const std::string_view msh = lines.front();
    message.delimiters_.field = msh[3];
    message.delimiters_.component = msh[4];
    message.delimiters_.repetition = msh[5];
    message.delimiters_.escape = msh[6];
    message.delimiters_.subcomponent = msh[7];
    const Hl7Delimiters& d = message.delimiters_;
    const std::array<char, 5> all{d.field, d.component, d.repetition, d.escape, d.subcomponent};
    for (std::size_t i = 0; i < all.size(); ++i)
        if (std::isalnum(static_cast<unsigned char>(all[i])) ||
            std::count(all.begin(), all.end(), all[i]) > 1)
            throw InterchangeError("MSH-1 and MSH-2 do not declare five different delimiters");

    int number = 0;
    for (const std::string_view line : lines) {
        Hl7Segment segment;
        segment.number = ++number;
        std::vector<std::string> parts = splitFields(line, d.field);
        segment.id = parts.front();
        if (!isSegmentId(segment.id))
            throw InterchangeError("Segment " + std::to_string(number) + " begins with \"" +
                                   std::string(utf8::prefix(segment.id, 10)) +
                                   "\", which is no segment name");
        for (std::size_t f = 0; f < parts.size(); ++f)
            if (parts[f].size() > kMaxHl7FieldBytes)
                throw InterchangeError(segment.id + " (segment " + std::to_string(number) + ") field " +
                                       std::to_string(f) + " has " + sizeText(parts[f].size()) +
                                       ", more than the " + sizeText(kMaxHl7FieldBytes) +
                                       " a field may have");
        if (segment.id == "MSH") {
            // MSH-1 is the field separator itself, MSH-2 the other delimiters.
            parts.insert(parts.begin() + 1, std::string(1, d.field));
        }
        segment.fields = std::move(parts);
        message.segments_.push_back(std::move(segment));
    }
    message.latin1_ = declaredLatin1(message.rawField(message.segments_.front(), 18));
    checkBytes(text, message.latin1_);
    return message;
}

std::string_view Hl7Message::rawField(const Hl7Segment& segment, int field) const {
    if (field < 0 || static_cast<std::size_t>(field) >= segment.fields.size())
        return {};
    return segment.fields[field];
}

std::string Hl7Message::value(const Hl7Segment& segment, int field, int component, int subcomponent,
                              int repetition) const {
    std::string_view raw = rawField(segment, field);
    if (segment.id == "MSH" && field <= 2)
        return std::string(raw);
    raw = part(raw, delimiters_.repetition, repetition);
    raw = part(raw, delimiters_.component, component - 1);
    raw = part(raw, delimiters_.subcomponent, subcomponent - 1);
    std::string text = hl7Unescape(raw, delimiters_);
    if (latin1_)
        return latin1ToUtf8(text);
    if (utf8::firstInvalidOffset(text))
        throw InterchangeError(segment.id + " (segment " + std::to_string(segment.number) + ") field " +
                               std::to_string(field) + ": a \\X\\ escape gives bytes that are not UTF-8");
    return text;
}

std::string hl7Unescape(std::string_view text, const Hl7Delimiters& d) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != d.escape) {
            out += text[i];
            continue;
        }
        const std::size_t end = text.find(d.escape, i + 1);
        if (end == std::string_view::npos) { // a lone escape character stands for itself
            out += text.substr(i);
            break;
        }
        const std::string_view seq = text.substr(i + 1, end - i - 1);
        if (seq == "F")
            out += d.field;
        else if (seq == "S")
            out += d.component;
        else if (seq == "T")
            out += d.subcomponent;
        else if (seq == "R")
            out += d.repetition;
        else if (seq == "E")
            out += d.escape;
        else if (seq == ".br")
            out += '\n';
        else if (seq.size() > 1 && seq.front() == 'X' && seq.size() % 2 == 1) {
            for (std::size_t k = 1; k + 1 < seq.size(); k += 2) {
                const int hi = hexDigit(seq[k]), lo = hexDigit(seq[k + 1]);
                if (hi < 0 || lo < 0)
                    break;
                out += static_cast<char>(hi * 16 + lo);
            }
        }
        i = end;
    }
    return out;
}

std::string hl7Escape(std::string_view text, const Hl7Delimiters& d) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto wrap = [&](std::string_view seq) {
            out += d.escape;
            out += seq;
            out += d.escape;
        };
        if (c == d.field)
            wrap("F");
        else if (c == d.component)
            wrap("S");
        else if (c == d.subcomponent)
            wrap("T");
        else if (c == d.repetition)
            wrap("R");
        else if (c == d.escape)
            wrap("E");
        else if (c == '\n')
            wrap(".br");
        else if (static_cast<unsigned char>(c) < 0x20)
            wrap(std::string{'X', kHex[(c >> 4) & 0xF], kHex[c & 0xF]});
        else
            out += c;
    }
    return out;
}

} // namespace interchange
