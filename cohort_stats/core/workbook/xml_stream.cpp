// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/workbook/xml_stream.h"

#include "ascii_text/ascii_case.h"
#include "cohort_stats/core/workbook/expat_stream.h"
#include "cohort_stats/core/workbook/workbook.h"
#include "cohort_stats/core/workbook/workbook_limits.h"
#include "utf8/utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace cohort {
namespace {

constexpr std::size_t kChunk = 1 << 16;
// The longest tag, comment, processing instruction or CDATA section accepted; real parts
// stay far below, and the bound keeps a damaged part from filling the memory.
constexpr std::size_t kMaxMarkup = 16u << 20;
// Bytes at hand before a tag is parsed; a longer tag is parsed again with more.
constexpr std::size_t kTagWindow = 4096;
// Character data without a tag in sight is handed on in pieces of about this size.
constexpr std::size_t kTextPiece = 1u << 20;
// References are short; a '&' further back than this from a piece's end is not held back.
constexpr std::size_t kLongestReference = 64;

constexpr const char* kInvalidToken = "not well-formed (invalid token)";

// Byte classes, looked up in one table in the hot loops.
enum ByteClass : std::uint8_t {
    Space = 1,
    NameStart = 2,   // ASCII letters, '_' and ':', and bytes beyond ASCII (see nameEnd)
    NameChar = 4,    // name starts, digits, '-' and '.'
    PlainText = 8,   // character data that needs no replacing or checking: printable ASCII, tab, LF,
                     // but not '&', '<' or ']'
    PlainValue = 16, // the same in attribute values, where tab and LF become spaces
};

constexpr std::array<std::uint8_t, 256> kByteClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        std::uint8_t k = 0;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            k |= Space;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80)
            k |= NameStart | NameChar;
        if ((c >= '0' && c <= '9') || c == '-' || c == '.')
            k |= NameChar;
        const bool printable = c >= 0x20 && c < 0x80 && c != '&' && c != '<' && c != ']';
        if (printable || c == '\t' || c == '\n')
            k |= PlainText;
        if (printable)
            k |= PlainValue;
        classes[static_cast<std::size_t>(c)] = k;
    }
    return classes;
}();

bool hasClass(char c, std::uint8_t k) {
    return (kByteClasses[static_cast<unsigned char>(c)] & k) != 0;
}

bool isSpace(char c) {
    return hasClass(c, Space);
}

// Names: ASCII letters, '_' and ':' to start, then also digits, '-' and '.'; characters beyond
// ASCII are taken when they are valid UTF-8 (their name classes are not checked).
bool isNameStart(unsigned char c) {
    return hasClass(static_cast<char>(c), NameStart);
}

bool isNameChar(unsigned char c) {
    return hasClass(static_cast<char>(c), NameChar);
}

bool isXmlChar(std::uint32_t cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
           (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

// The length of the UTF-8 sequence at p (with `available` bytes) when it encodes a character
// allowed in XML, else 0.
std::size_t charLength(const unsigned char* p, std::size_t available) {
    const utf8::Decoded decoded = utf8::decode({reinterpret_cast<const char*>(p), available});
    return decoded.ok() && isXmlChar(decoded.codePoint) ? decoded.length : 0;
}

// Line breaks are rare in workbook parts, so they are found with memchr rather than counted byte by byte.
std::size_t countLines(std::string_view text) {
    std::size_t lines = 0;
    for (const char* p = text.data();
         const void* hit = std::memchr(p, '\n', static_cast<std::size_t>(text.data() + text.size() - p));) {
        ++lines;
        p = static_cast<const char*>(hit) + 1;
    }
    return lines;
}

// Whether the text between "<?xml" and "?>" is a plain declaration of a UTF-8 document:
// version, then optionally encoding (UTF-8) and standalone, in that order. Anything else,
// another encoding above all, is left to expat.
bool declaresUtf8(std::string_view d) {
    std::size_t i = 0;
    auto skipSpace = [&] {
        const std::size_t start = i;
        while (i < d.size() && isSpace(d[i]))
            ++i;
        return i > start;
    };
    // 1: present with a value that `valid` accepts; 0: absent; -1: malformed.
    auto pseudoAttribute = [&](std::string_view name, auto valid) {
        const std::size_t start = i;
        if (!skipSpace() || d.substr(i, name.size()) != name) {
            i = start;
            return 0;
        }
        i += name.size();
        skipSpace();
        if (i >= d.size() || d[i] != '=')
            return -1;
        ++i;
        skipSpace();
        if (i >= d.size() || (d[i] != '"' && d[i] != '\''))
            return -1;
        const std::size_t close = d.find(d[i], i + 1);
        if (close == d.npos)
            return -1;
        const std::string_view value = d.substr(i + 1, close - i - 1);
        i = close + 1;
        return valid(value) ? 1 : -1;
    };
    const auto version = [](std::string_view v) {
        return !v.empty() &&
               std::all_of(v.begin(), v.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
    };
    if (pseudoAttribute("version", version) != 1)
        return false;
    if (pseudoAttribute("encoding",
                        [](std::string_view v) { return ascii::equalsIgnoringCase(v, "UTF-8"); }) < 0)
        return false;
    if (pseudoAttribute("standalone", [](std::string_view v) { return v == "yes" || v == "no"; }) < 0)
        return false;
    skipSpace();
    return i == d.size();
}

// The bytes already read, then the rest of the source: what expat gets when the scanner
// hands a part over.
class PrefixedSource : public ByteSource {
public:
    PrefixedSource(std::string prefix, ByteSource& rest) : prefix_(std::move(prefix)), rest_(rest) {}

    std::size_t read(char* buffer, std::size_t size) override {
        if (at_ == prefix_.size())
            return rest_.read(buffer, size);
        const std::size_t n = std::min(size, prefix_.size() - at_);
        std::memcpy(buffer, prefix_.data() + at_, n);
        at_ += n;
        return n;
    }

private:
    std::string prefix_;
    std::size_t at_ = 0;
    ByteSource& rest_;
};

} // namespace

std::string nestedTooDeep() {
    return "elements nested more than " + std::to_string(limits::kMaxXmlDepth) + " deep";
}

std::string_view localNameOf(std::string_view name) {
    const auto colon = name.rfind(':');
    return colon == name.npos ? name : name.substr(colon + 1);
}

std::string_view XmlAttributes::get(std::string_view name) const {
    for (const XmlAttribute& a : list_)
        if (a.name == name)
            return a.value;
    return {};
}

XmlStream::XmlStream(ByteSource& source, XmlHandler& handler, std::string label)
    : source_(source), handler_(handler), label_(std::move(label)) {}

XmlStream::~XmlStream() = default;

void XmlStream::pause() {
    if (expat_)
        expat_->pause();
    else
        paused_ = true;
}

bool XmlStream::run() {
    if (expat_)
        return expat_->run();
    if (done_)
        return false;
    paused_ = false;
    try {
        if (!started_) {
            started_ = true;
            if (!begin())
                return expat_->run();
        }
        while (!paused_) {
            if (!step()) {
                done_ = true;
                return false;
            }
        }
        return true;
    } catch (...) {
        done_ = true;
        throw;
    }
}

// Skips a UTF-8 byte order mark and the XML declaration; hands the part to expat (answering
// false) when it is in another encoding or its declaration is unusual.
bool XmlStream::begin() {
    fillTo(9); // a byte order mark and "<?xml "
    const std::string_view head(buffer_);
    const bool utf16 = head.starts_with("\xFE\xFF") || head.starts_with("\xFF\xFE") ||
                       head.starts_with(std::string_view("\0<", 2)) ||
                       head.starts_with(std::string_view("<\0", 2));
    if (!utf16) {
        if (head.starts_with("\xEF\xBB\xBF"))
            pos_ = 3;
        const bool declaration =
            buffer_.compare(pos_, 5, "<?xml") == 0 && buffer_.size() > pos_ + 5 && isSpace(buffer_[pos_ + 5]);
        if (!declaration)
            return true;
        const std::size_t end = find(pos_ + 5, "?>");
        if (end != std::string::npos &&
            declaresUtf8(std::string_view(buffer_).substr(pos_ + 5, end - pos_ - 5))) {
            pos_ = end + 2;
            return true;
        }
    }
    handedOver_ = std::make_unique<PrefixedSource>(std::move(buffer_), source_);
    expat_ = std::make_unique<ExpatStream>(*handedOver_, handler_, label_);
    return false;
}

// Reads and hands on one token; answers false at the end of the document.
bool XmlStream::step() {
    if (pos_ >= kChunk) {
        linesDropped_ += countLines(std::string_view(buffer_).substr(0, pos_));
        buffer_.erase(0, pos_);
        pos_ = 0;
    }
    if (pos_ == buffer_.size() && !fill()) {
        finish();
        return false;
    }
    if (buffer_[pos_] != '<') {
        text();
        return true;
    }
    if (!fillTo(pos_ + 2))
        fail("unclosed token");
    switch (buffer_[pos_ + 1]) {
    case '/':
        endTag();
        break;
    case '?':
        processingInstruction();
        break;
    case '!':
        commentOrSection();
        break;
    default:
        startTag();
    }
    return true;
}

void XmlStream::finish() {
    if (!rootSeen_ || depth_ > 0)
        fail("no element found");
}

bool XmlStream::fill() {
    if (sourceEnded_)
        return false;
    const std::size_t old = buffer_.size();
    buffer_.resize(old + kChunk);
    const std::size_t n = source_.read(buffer_.data() + old, kChunk);
    buffer_.resize(old + n);
    sourceEnded_ = n == 0;
    return n > 0;
}

bool XmlStream::fillTo(std::size_t size) {
    while (buffer_.size() < size)
        if (!fill())
            return false;
    return true;
}

// The position of `what` at or after `from`, reading on as needed; npos at the end of the part.
std::size_t XmlStream::find(std::size_t from, std::string_view what) {
    for (;;) {
        const std::size_t at = buffer_.find(what, from);
        if (at != std::string::npos)
            return at;
        if (buffer_.size() - pos_ > kMaxMarkup)
            fail("markup implausibly long");
        from = std::max(from, buffer_.size() - std::min(buffer_.size(), what.size() - 1));
        if (!fill())
            return std::string::npos;
    }
}

// The end of the name starting at `from` (before `end`); fails when no name starts there.
std::size_t XmlStream::nameEnd(std::size_t from, std::size_t end) const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(buffer_.data());
    if (from >= end || !isNameStart(bytes[from]))
        fail(kInvalidToken);
    std::size_t i = from + 1;
    bool ascii = bytes[from] < 0x80;
    for (; i < end && isNameChar(bytes[i]); ++i)
        ascii = ascii && bytes[i] < 0x80;
    for (std::size_t k = from; !ascii && k < i;) {
        const std::size_t length = charLength(bytes + k, i - k);
        if (length == 0)
            fail(kInvalidToken);
        k += length;
    }
    return i;
}

// Tags are parsed in one pass over the bytes at hand; a tag that runs past them is parsed again
// once more has been read. Views into the buffer are taken only once the whole tag is in, since
// reading on may move the buffer.
template <typename Parse> void XmlStream::wholeTag(Parse parse) {
    for (std::size_t want = kTagWindow;; want *= 2) {
        fillTo(pos_ + want);
        if (parse())
            return;
        if (buffer_.size() < pos_ + want)
            fail("unclosed token");
        if (want > kMaxMarkup)
            fail("a tag implausibly long");
    }
}

// The position of `c` in [from, end), or end. Most hits are a few bytes away, where a plain
// loop beats memchr's setup.
std::size_t XmlStream::scanFor(std::size_t from, std::size_t end, char c) const {
    for (const std::size_t near = std::min(from + 16, end); from < near; ++from)
        if (buffer_[from] == c)
            return from;
    if (from < end)
        if (const void* hit = std::memchr(buffer_.data() + from, c, end - from))
            return static_cast<std::size_t>(static_cast<const char*>(hit) - buffer_.data());
    return end;
}

// The first position at or after `from` (before `end`) that is not white space.
std::size_t XmlStream::skipSpaces(std::size_t from, std::size_t end) const {
    while (from < end && isSpace(buffer_[from]))
        ++from;
    return from;
}

void XmlStream::startTag() {
    wholeTag([this] { return parseStartTag(); });
}

// A start tag or an empty-element tag; answers false when it runs past the bytes at hand.
bool XmlStream::parseStartTag() {
    const std::size_t end = buffer_.size();
    std::size_t i = nameEnd(pos_ + 1, end);
    if (i == end)
        return false;
    const std::size_t nameLength = i - pos_ - 1;
    bool empty = false;
    spans_.clear();
    for (;;) {
        const std::size_t spaceStart = i;
        i = skipSpaces(i, end);
        if (i == end)
            return false;
        if (buffer_[i] == '>')
            break;
        if (buffer_[i] == '/') {
            if (i + 1 == end)
                return false;
            if (buffer_[i + 1] != '>')
                fail(kInvalidToken);
            empty = true;
            ++i;
            break;
        }
        if (i == spaceStart)
            fail(kInvalidToken);
        AttributeSpan span{i, 0, 0, 0};
        i = nameEnd(i, end);
        span.nameLength = i - span.name;
        i = skipSpaces(i, end);
        if (i == end)
            return false;
        if (buffer_[i] != '=')
            fail(kInvalidToken);
        ++i;
        i = skipSpaces(i, end);
        if (i == end)
            return false;
        if (buffer_[i] != '"' && buffer_[i] != '\'')
            fail(kInvalidToken);
        const std::size_t close = scanFor(i + 1, end, buffer_[i]);
        if (close == end)
            return false;
        span.value = i + 1;
        span.valueLength = close - i - 1;
        spans_.push_back(span);
        i = close + 1;
    }

    const std::string_view name(buffer_.data() + pos_ + 1, nameLength);
    attributes_.clear();
    while (attributeText_.size() < spans_.size())
        attributeText_.emplace_back();
    for (std::size_t k = 0; k < spans_.size(); ++k) {
        const AttributeSpan& span = spans_[k];
        const std::string_view attributeName(buffer_.data() + span.name, span.nameLength);
        // Names are compared whole, prefix included, as a parser without namespaces does.
        for (std::size_t earlier = 0; earlier < k; ++earlier)
            if (std::string_view(buffer_.data() + spans_[earlier].name, spans_[earlier].nameLength) ==
                attributeName)
                fail("duplicate attribute");
        const std::string_view raw(buffer_.data() + span.value, span.valueLength);
        attributes_.push_back(
            {localNameOf(attributeName), decode(raw, true, attributeText_[k]), attributeName});
    }
    if (depth_ == 0 && rootSeen_)
        fail("junk after document element");
    rootSeen_ = true;
    if (depth_ == limits::kMaxXmlDepth)
        fail(nestedTooDeep());
    if (depth_ == open_.size())
        open_.emplace_back();
    open_[depth_++].assign(name);
    pos_ = i + 1;
    const std::string_view local = localNameOf(name);
    handler_.startElement(local, XmlAttributes(attributes_, open_[depth_ - 1]));
    if (empty) {
        --depth_;
        handler_.endElement(local);
    }
    return true;
}

void XmlStream::endTag() {
    wholeTag([this] { return parseEndTag(); });
}

// An end tag; answers false when it runs past the bytes at hand.
bool XmlStream::parseEndTag() {
    const std::size_t end = buffer_.size();
    const std::size_t stop = nameEnd(pos_ + 2, end);
    const std::size_t i = skipSpaces(stop, end);
    if (i == end)
        return false;
    if (buffer_[i] != '>')
        fail(kInvalidToken);
    const std::string_view name(buffer_.data() + pos_ + 2, stop - pos_ - 2);
    if (depth_ == 0 || open_[depth_ - 1] != name)
        fail("mismatched tag");
    --depth_;
    pos_ = i + 1;
    handler_.endElement(localNameOf(name));
    return true;
}

void XmlStream::processingInstruction() {
    const std::size_t end = find(pos_ + 2, "?>");
    if (end == std::string::npos)
        fail("unclosed token");
    const std::size_t stop = nameEnd(pos_ + 2, end);
    if (ascii::equalsIgnoringCase(std::string_view(buffer_).substr(pos_ + 2, stop - pos_ - 2), "xml"))
        fail("XML or text declaration not at start of entity");
    if (stop < end && !isSpace(buffer_[stop]))
        fail(kInvalidToken);
    checkCharacters(std::string_view(buffer_).substr(stop, end - stop));
    pos_ = end + 2;
}

void XmlStream::commentOrSection() {
    fillTo(pos_ + 9);
    const std::string_view head = std::string_view(buffer_).substr(pos_, 9);
    if (head.starts_with("<!--")) {
        const std::size_t dashes = find(pos_ + 4, "--");
        if (dashes == std::string::npos || !fillTo(dashes + 3))
            fail("unclosed token");
        if (buffer_[dashes + 2] != '>')
            fail(kInvalidToken);
        checkCharacters(std::string_view(buffer_).substr(pos_ + 4, dashes - pos_ - 4));
        pos_ = dashes + 3;
    } else if (head == "<![CDATA[") {
        if (depth_ == 0)
            fail(kInvalidToken);
        const std::size_t close = find(pos_ + 9, "]]>");
        if (close == std::string::npos)
            fail("unclosed token");
        const std::string_view raw = std::string_view(buffer_).substr(pos_ + 9, close - pos_ - 9);
        checkCharacters(raw);
        pos_ = close + 3;
        // Only line breaks are normalised in a CDATA section.
        if (raw.find('\r') == raw.npos) {
            if (!raw.empty())
                handler_.characters(raw);
            return;
        }
        text_.clear();
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\r') {
                text_ += raw[i];
            } else {
                text_ += '\n';
                if (i + 1 < raw.size() && raw[i + 1] == '\n')
                    ++i;
            }
        }
        handler_.characters(text_);
    } else if (head == "<!DOCTYPE") {
        fail("a DOCTYPE is not allowed");
    } else {
        fail(kInvalidToken);
    }
}

void XmlStream::text() {
    const char* start = buffer_.data() + pos_;
    if (const void* lt = std::memchr(start, '<', buffer_.size() - pos_))
        return textUpTo(static_cast<std::size_t>(static_cast<const char*>(lt) - buffer_.data()));
    if (sourceEnded_)
        return textUpTo(buffer_.size());
    if (buffer_.size() - pos_ < kTextPiece) {
        fill(); // step() comes back here with more text
        return;
    }
    textUpTo(safeTextEnd());
}

// Where a long run of character data may be cut: not inside a UTF-8 sequence, a reference,
// a CR LF pair or a "]]>".
std::size_t XmlStream::safeTextEnd() const {
    std::size_t end = buffer_.size();
    for (std::size_t back = 1; back <= 4; ++back)
        if ((static_cast<unsigned char>(buffer_[end - back]) & 0xC0) == 0xC0) {
            end -= back;
            break;
        }
    const std::size_t amp = buffer_.rfind('&', end - 1);
    if (amp != std::string::npos && amp > pos_ && end - amp <= kLongestReference &&
        buffer_.find(';', amp) >= end)
        end = amp;
    for (int i = 0; i < 2 && end > pos_ + 1 && (buffer_[end - 1] == '\r' || buffer_[end - 1] == ']'); ++i)
        --end;
    return end;
}

void XmlStream::textUpTo(std::size_t end) {
    const std::string_view raw = std::string_view(buffer_).substr(pos_, end - pos_);
    if (depth_ == 0) {
        for (char c : raw)
            if (!isSpace(c))
                fail(rootSeen_ ? "junk after document element" : "syntax error");
        pos_ = end;
        return;
    }
    const std::string_view text = decode(raw, false, text_);
    pos_ = end;
    handler_.characters(text);
}

// Character data or an attribute value with its references replaced and its line breaks
// normalised (in attribute values every white-space character becomes a space). Answers `raw`
// itself when nothing needs replacing, else the text written into `out`.
std::string_view XmlStream::decode(std::string_view raw, bool attribute, std::string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(raw.data());
    const std::size_t n = raw.size();
    auto checkOther = [&](std::size_t i) {
        if (p[i] == '<')
            fail(kInvalidToken);
        if (p[i] == ']')
            return std::size_t{1};
        const std::size_t length = charLength(p + i, n - i);
        if (length == 0)
            fail(kInvalidToken);
        return length;
    };
    auto closesSection = [&](std::size_t i) {
        return !attribute && p[i] == ']' && i + 2 < n && p[i + 1] == ']' && p[i + 2] == '>';
    };
    const std::uint8_t plain = attribute ? PlainValue : PlainText;
    std::size_t i = 0;
    while (i < n) {
        if (kByteClasses[p[i]] & plain) {
            ++i;
            continue;
        }
        const unsigned char c = p[i];
        if (c == '&' || c == '\r' || (attribute && (c == '\t' || c == '\n')))
            break;
        if (closesSection(i))
            fail(kInvalidToken);
        i += checkOther(i);
    }
    if (i == n)
        return raw;

    out.assign(raw.data(), i);
    while (i < n) {
        const unsigned char c = p[i];
        if (c == '&') {
            const std::size_t semicolon = raw.find(';', i + 1);
            if (semicolon == raw.npos)
                fail(kInvalidToken);
            const std::string_view name = raw.substr(i + 1, semicolon - i - 1);
            i = semicolon + 1;
            if (name.starts_with('#')) {
                const bool hex = name.size() > 1 && name[1] == 'x';
                const std::string_view digits = name.substr(hex ? 2 : 1);
                if (digits.empty())
                    fail(kInvalidToken);
                std::uint32_t cp = 0;
                for (char d : digits) {
                    int v = -1;
                    if (d >= '0' && d <= '9')
                        v = d - '0';
                    else if (hex && d >= 'a' && d <= 'f')
                        v = d - 'a' + 10;
                    else if (hex && d >= 'A' && d <= 'F')
                        v = d - 'A' + 10;
                    if (v < 0)
                        fail(kInvalidToken);
                    cp = std::min<std::uint32_t>(cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(v),
                                                 0x110000);
                }
                if (!isXmlChar(cp))
                    fail("reference to invalid character number");
                utf8::append(out, cp);
            } else if (name == "amp") {
                out += '&';
            } else if (name == "lt") {
                out += '<';
            } else if (name == "gt") {
                out += '>';
            } else if (name == "quot") {
                out += '"';
            } else if (name == "apos") {
                out += '\'';
            } else {
                const bool isName = !name.empty() && isNameStart(static_cast<unsigned char>(name[0])) &&
                                    std::all_of(name.begin(), name.end(), [](char x) {
                                        return isNameChar(static_cast<unsigned char>(x));
                                    });
                fail(isName ? "undefined entity" : kInvalidToken);
            }
        } else if (c == '\r') {
            out += attribute ? ' ' : '\n';
            ++i;
            if (i < n && p[i] == '\n')
                ++i;
        } else if (attribute && (c == '\t' || c == '\n')) {
            out += ' ';
            ++i;
        } else if (c >= 0x20 && c < 0x80 && c != '<' && !closesSection(i)) {
            out += static_cast<char>(c);
            ++i;
        } else {
            if (closesSection(i))
                fail(kInvalidToken);
            const std::size_t length = checkOther(i);
            out.append(raw.data() + i, length);
            i += length;
        }
    }
    return out;
}

// Fails unless every character of `raw` is valid UTF-8 and allowed in XML.
void XmlStream::checkCharacters(std::string_view raw) const {
    const auto* p = reinterpret_cast<const unsigned char*>(raw.data());
    for (std::size_t i = 0; i < raw.size();) {
        const std::size_t length = charLength(p + i, raw.size() - i);
        if (length == 0)
            fail(kInvalidToken);
        i += length;
    }
}

void XmlStream::fail(std::string_view reason) const {
    const std::size_t upTo = std::min(pos_, buffer_.size());
    const std::size_t line = 1 + linesDropped_ + countLines(std::string_view(buffer_).substr(0, upTo));
    throw WorkbookError(label_ + ": damaged XML (" + std::string(reason) + " at line " +
                        std::to_string(line) + ")");
}

} // namespace cohort
