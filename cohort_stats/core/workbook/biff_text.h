// SPDX-License-Identifier: GPL-3.0-or-later
// Texts of BIFF records as UTF-8. BIFF8 stores Unicode strings, one byte per character
// (Latin-1) or two (UTF-16), that may run on into CONTINUE records; BIFF5 stores bytes of
// the workbook's code page. Texts longer than a cell may hold are cut, but always read whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cohort {

// The code page of BIFF5 texts: a single-byte one (Windows 1252, 1250, 437, Mac Roman, ...)
// as a table of UTF-8 texts, or one converted per text: double-byte (932, 936, 949, 950, 1361)
// or with combining marks (1255, 1258).
class ByteCodepage {
public:
    // The code page number of a CODEPAGE record; an unknown one reads as Windows 1252.
    explicit ByteCodepage(std::uint16_t codepage = 1252);
    // Appends the whole text `bytes` as UTF-8; bytes that form no character become U+FFFD.
    void append(std::string_view bytes, std::string& out) const;

private:
    std::array<std::string, 256> utf8_;
    std::string wholeTexts_; // the converter's name of a code page converted per text, else empty
};

// The payload of a record and of the CONTINUE records after it, read as one sequence;
// only the characters of a BIFF8 text start each following record with a fresh option byte.
class BiffSegments {
public:
    explicit BiffSegments(const std::string& label) : label_(label) {}

    void add(std::string_view bytes);
    bool atEnd();

    // A BIFF8 string whose character count takes `countBytes` (1 or 2) bytes; its rich-text
    // runs and phonetic data are skipped.
    void readUnicode(std::size_t countBytes, std::string& out);
    // A BIFF5 string of bytes in the workbook's code page.
    void readBytes(std::size_t countBytes, const ByteCodepage& codepage, std::string& out);

    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    void skip(std::size_t count);

private:
    // The bytes left in the current segment, moving to the next segment when it is used up.
    std::string_view current();
    std::uint32_t readCount(std::size_t countBytes);

    const std::string& label_;
    std::vector<std::string_view> segments_;
    std::size_t segment_ = 0;
    std::size_t offset_ = 0;
};

} // namespace cohort
