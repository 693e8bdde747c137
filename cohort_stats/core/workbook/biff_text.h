// SPDX-License-Identifier: GPL-3.0-or-later
// Texts of BIFF records as UTF-8. BIFF8 stores Unicode strings, one byte per character
// (Latin-1) or two (UTF-16), that may run on into CONTINUE records; BIFF5 stores bytes of
// the workbook's code page. Texts longer than a cell may hold are cut, but always read whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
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

class BiffRecordStream;

// The payload of a record and of the CONTINUE records after it, read as one sequence;
// only the characters of a BIFF8 text start each following record with a fresh option byte.
// The CONTINUE records are taken from the record stream one at a time as the reading reaches
// them, so a text costs no memory for the records it spans, however many (or empty) they are.
class BiffSegments {
public:
    // `first` is the payload (or its tail) of the record `records` has just read; without
    // `records` the sequence ends with `first`. The stream offset of every non-empty CONTINUE
    // record reached is added to `reached` when one is given.
    BiffSegments(const std::string& label, std::string_view first, BiffRecordStream* records = nullptr,
                 std::vector<std::uint32_t>* reached = nullptr)
        : label_(label), segment_(first), records_(records), reached_(reached) {}
    // The records after `first` are those at the offsets `following` of `stream` (a list made
    // through `reached`), so that empty records between them cost nothing.
    BiffSegments(const std::string& label, std::string_view first, std::string_view stream,
                 std::span<const std::uint32_t> following)
        : label_(label), segment_(first), stream_(stream), following_(following) {}

    // Whether nothing is left, moving past used-up and empty segments.
    bool atEnd();
    // The current segment (the record's payload or the tail given first) and the offset of the
    // next byte to read in it.
    std::string_view segment() const { return segment_; }
    std::size_t offset() const { return offset_; }

    // A BIFF8 string whose character count takes `countBytes` (1 or 2) bytes; its rich-text
    // runs and phonetic data are skipped.
    void readUnicode(std::size_t countBytes, std::string& out);
    // A BIFF8 string as readUnicode() reads it, without keeping its characters.
    void skipUnicode(std::size_t countBytes);
    // A BIFF5 string of bytes in the workbook's code page.
    void readBytes(std::size_t countBytes, const ByteCodepage& codepage, std::string& out);

    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    void skip(std::size_t count);

private:
    // The bytes left in the current segment, moving to the next segment when it is used up.
    std::string_view current();
    // Moves to the payload of the CONTINUE record that follows; false when none follows.
    bool nextSegment();
    std::uint32_t readCount(std::size_t countBytes);
    // Walks a BIFF8 string, handing each run of characters (bytes, wide or not) to `take`.
    template <typename Take> void walkUnicode(std::size_t countBytes, Take take);

    const std::string& label_;
    std::string_view segment_;
    std::size_t offset_ = 0;
    BiffRecordStream* records_ = nullptr;
    std::vector<std::uint32_t>* reached_ = nullptr;
    std::string_view stream_;
    std::span<const std::uint32_t> following_;
};

} // namespace cohort
