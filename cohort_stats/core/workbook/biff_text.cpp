// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/workbook/biff_text.h"

#include "cohort_stats/core/workbook/biff_records.h"
#include "cohort_stats/core/workbook/workbook_limits.h"
#include "utf8/utf8.h"

#include <cerrno>
#include <iconv.h>

namespace cohort {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

void appendCapped(std::string& out, std::string_view text) {
    if (out.size() + text.size() <= limits::kMaxCellBytes)
        out.append(text);
}

void appendCodePoint(std::string& out, char32_t code) {
    appendCapped(out, utf8::encode(code).view());
}

// UTF-16 code units to UTF-8; a surrogate pair may be split between two calls.
class Utf16Decoder {
public:
    explicit Utf16Decoder(std::string& out) : out_(out) {}
    void unit(char16_t u) {
        if (u >= 0xDC00 && u < 0xE000 && high_ != 0) {
            appendCodePoint(out_, 0x10000 + ((char32_t(high_) - 0xD800) << 10) + (u - 0xDC00));
            high_ = 0;
            return;
        }
        finish();
        if (u >= 0xD800 && u < 0xDC00)
            high_ = u;
        else
            appendCodePoint(out_, u); // a lone low surrogate is written as U+FFFD
    }
    void finish() {
        if (high_ != 0)
            appendCapped(out_, kReplacement);
        high_ = 0;
    }

private:
    std::string& out_;
    char16_t high_ = 0;
};

// The converter's name of a code page number of a CODEPAGE record.
std::string iconvName(std::uint16_t codepage) {
    struct Named {
        std::uint16_t codepage;
        const char* name;
    };
    static constexpr Named kNames[] = {
        {367, "ASCII"},
        {1200, "CP1252"}, // BIFF5 texts are bytes: a workbook marked UTF-16 holds Windows
                          // 1252
        {1361, "JOHAB"},
        {10000, "MACINTOSH"},
        {10007, "MAC-CYRILLIC"},
        {10029, "MAC-CENTRALEUROPE"},
        {10079, "MAC-IS"},
        {32768, "MACINTOSH"},
        {32769, "CP1252"},
    };
    for (const Named& named : kNames)
        if (named.codepage == codepage)
            return named.name;
    return "CP" + std::to_string(codepage);
}

// Code pages whose texts are converted whole: the double-byte ones, and those with combining
// marks (Hebrew 1255, Vietnamese 1258), whose converter holds a letter back until it knows
// whether a mark follows it, so a single byte converts to nothing.
bool convertedWhole(std::uint16_t codepage) {
    for (const std::uint16_t whole : {932, 936, 949, 950, 1361, 1255, 1258})
        if (codepage == whole)
            return true;
    return false;
}

// A text to UTF-8 through iconv; a byte that starts no character becomes U+FFFD.
void appendConverted(const std::string& codepage, std::string_view bytes, std::string& out) {
    iconv_t convert = iconv_open("UTF-8", codepage.c_str());
    if (convert == reinterpret_cast<iconv_t>(-1)) {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            appendCapped(out,
                         static_cast<unsigned char>(bytes[i]) < 0x80 ? bytes.substr(i, 1) : kReplacement);
        return;
    }
    std::string input(bytes);
    char* in = input.data();
    std::size_t inLeft = input.size();
    char buffer[256];
    // Moves what the converter holds back into `out` (a null input asks it to flush).
    const auto step = [&](char** from, std::size_t* left) {
        char* outPointer = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t done = iconv(convert, from, left, &outPointer, &outLeft);
        appendCapped(out, std::string_view(buffer, static_cast<std::size_t>(outPointer - buffer)));
        return done != static_cast<std::size_t>(-1) ? 0 : errno;
    };
    while (inLeft > 0) {
        const int error = step(&in, &inLeft);
        if (error != 0 && error != E2BIG) {
            while (step(nullptr, nullptr) == E2BIG) {
            }
            appendCapped(out, kReplacement); // an invalid or cut character: skip one byte
            ++in;
            --inLeft;
        }
    }
    while (step(nullptr, nullptr) == E2BIG) {
    }
    iconv_close(convert);
}

} // namespace

ByteCodepage::ByteCodepage(std::uint16_t codepage) {
    if (convertedWhole(codepage)) {
        wholeTexts_ = iconvName(codepage);
        return;
    }
    iconv_t convert = iconv_open("UTF-8", iconvName(codepage).c_str());
    if (convert == reinterpret_cast<iconv_t>(-1))
        convert = iconv_open("UTF-8", "CP1252");
    for (unsigned byte = 0; byte < 256; ++byte) {
        std::string& text = utf8_[byte];
        if (byte < 0x80) {
            text.assign(1, static_cast<char>(byte));
            continue;
        }
        char in = static_cast<char>(byte);
        char out[8];
        char* inPointer = &in;
        char* outPointer = out;
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        if (convert != reinterpret_cast<iconv_t>(-1) &&
            iconv(convert, &inPointer, &inLeft, &outPointer, &outLeft) != static_cast<std::size_t>(-1) &&
            outPointer != out) {
            text.assign(out, outPointer);
        } else {
            text = kReplacement;
        }
        if (convert != reinterpret_cast<iconv_t>(-1))
            iconv(convert, nullptr, nullptr, nullptr, nullptr);
    }
    if (convert != reinterpret_cast<iconv_t>(-1))
        iconv_close(convert);
}

void ByteCodepage::append(std::string_view bytes, std::string& out) const {
    if (!wholeTexts_.empty())
        return appendConverted(wholeTexts_, bytes, out);
    for (const char c : bytes)
        appendCapped(out, utf8_[static_cast<unsigned char>(c)]);
}

bool BiffSegments::nextSegment() {
    offset_ = 0;
    if (!following_.empty()) {
        BiffRecordStream record(stream_, following_.front(), label_);
        following_ = following_.subspan(1);
        record.next();
        segment_ = record.data().bytes;
        return true;
    }
    if (!records_ || records_->peekType() != static_cast<std::uint16_t>(BiffRecord::Continue))
        return false;
    const std::size_t at = records_->position();
    records_->next();
    segment_ = records_->data().bytes;
    if (reached_ && !segment_.empty())
        reached_->push_back(static_cast<std::uint32_t>(at));
    return true;
}

bool BiffSegments::atEnd() {
    while (offset_ == segment_.size())
        if (!nextSegment())
            return true;
    return false;
}

std::string_view BiffSegments::current() {
    if (atEnd())
        throwDamaged(label_, "a text runs past its record");
    return segment_.substr(offset_);
}

std::uint8_t BiffSegments::u8() {
    const auto value = static_cast<unsigned char>(current()[0]);
    ++offset_;
    return value;
}

std::uint16_t BiffSegments::u16() {
    const std::uint16_t low = u8();
    return static_cast<std::uint16_t>(low | (u8() << 8));
}

std::uint32_t BiffSegments::u32() {
    const std::uint32_t low = u16();
    return low | (static_cast<std::uint32_t>(u16()) << 16);
}

void BiffSegments::skip(std::size_t count) {
    while (count > 0) {
        const std::size_t step = std::min(count, current().size());
        offset_ += step;
        count -= step;
    }
}

std::uint32_t BiffSegments::readCount(std::size_t countBytes) {
    return countBytes == 1 ? u8() : u16();
}

template <typename Take> void BiffSegments::walkUnicode(std::size_t countBytes, Take take) {
    std::size_t remaining = readCount(countBytes);
    const std::uint8_t options = u8();
    const std::size_t runs = (options & 0x08) != 0 ? u16() : 0;
    const std::size_t phonetic = (options & 0x04) != 0 ? u32() : 0;
    bool wide = (options & 0x01) != 0;
    while (remaining > 0) {
        if (offset_ == segment_.size()) {
            // The characters go on in the next record, which starts with its own option byte.
            if (!nextSegment())
                throwDamaged(label_, "a text runs past its record");
            wide = (u8() & 0x01) != 0;
            continue;
        }
        const std::string_view bytes = current();
        const std::size_t count = std::min(remaining, wide ? bytes.size() / 2 : bytes.size());
        if (count == 0)
            throwDamaged(label_, "a text is cut inside a character");
        take(bytes.substr(0, wide ? 2 * count : count), wide);
        offset_ += wide ? 2 * count : count;
        remaining -= count;
    }
    skip(4 * runs + phonetic);
}

void BiffSegments::readUnicode(std::size_t countBytes, std::string& out) {
    Utf16Decoder decoder(out);
    walkUnicode(countBytes, [&](std::string_view bytes, bool wide) {
        if (wide) {
            for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
                decoder.unit(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                   (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        } else {
            decoder.finish();
            for (const char c : bytes)
                appendCodePoint(out, static_cast<unsigned char>(c));
        }
    });
    decoder.finish();
}

void BiffSegments::skipUnicode(std::size_t countBytes) {
    walkUnicode(countBytes, [](std::string_view, bool) {});
}

void BiffSegments::readBytes(std::size_t countBytes, const ByteCodepage& codepage, std::string& out) {
    std::size_t remaining = readCount(countBytes);
    std::string text; // whole, so that a double-byte character may span two records
    while (remaining > 0) {
        const std::string_view bytes = current();
        const std::size_t count = std::min(remaining, bytes.size());
        text.append(bytes.substr(0, count));
        offset_ += count;
        remaining -= count;
    }
    codepage.append(text, out);
}

} // namespace cohort
