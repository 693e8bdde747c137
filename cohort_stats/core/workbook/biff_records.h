// SPDX-License-Identifier: GPL-3.0-or-later
// The records of a BIFF5/BIFF8 workbook stream (Excel 5 to 2003): a 16-bit type, a 16-bit
// length and that many bytes. Every read is checked against the record and the stream; a
// record that runs past the stream's end means the workbook is incomplete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cohort {

enum class BiffRecord : std::uint16_t {
    Bof = 0x0809,
    Eof = 0x000A,
    FilePass = 0x002F,
    Codepage = 0x0042,
    BoundSheet = 0x0085,
    Sst = 0x00FC,
    Continue = 0x003C,
    LabelSst = 0x00FD,
    Label = 0x0204,
    RString = 0x00D6,
    Number = 0x0203,
    Rk = 0x027E,
    MulRk = 0x00BD,
    BoolErr = 0x0205,
    Formula = 0x0006,
    // The formula record id of BIFF3/4, which some writers put into BIFF8 files: read alike.
    OldFormula = 0x0406,
    String = 0x0207,
    // Written by our writer; the reader passes them over.
    Window1 = 0x003D,
    DateMode = 0x0022,
    Font = 0x0031,
    Format = 0x041E,
    Xf = 0x00E0,
    Style = 0x0293,
    Dimensions = 0x0200,
    Window2 = 0x023E,
    Blank = 0x0201,
};

// Where a failure is reported: the workbook's name and the reason.
[[noreturn]] void throwDamaged(const std::string& label, std::string_view reason);
[[noreturn]] void throwIncomplete(const std::string& label);

// The payload of one record with checked little-endian reads.
struct BiffData {
    std::string_view bytes;

    std::uint8_t u8(std::size_t at, const std::string& label) const;
    std::uint16_t u16(std::size_t at, const std::string& label) const;
    std::uint32_t u32(std::size_t at, const std::string& label) const;
    double f64(std::size_t at, const std::string& label) const;
    std::size_t size() const { return bytes.size(); }
};

// Walks the records from a position of the stream.
class BiffRecordStream {
public:
    BiffRecordStream(std::string_view stream, std::size_t start, const std::string& label);

    // Reads the next record; false at the stream's end.
    bool next();
    // The type of the record after the current one, or 0 at the stream's end.
    std::uint16_t peekType() const;

    std::uint16_t type() const { return type_; }
    BiffData data() const { return {data_}; }
    bool is(BiffRecord record) const { return type_ == static_cast<std::uint16_t>(record); }
    const std::string& label() const { return label_; }
    // Where the next record starts.
    std::size_t position() const { return position_; }

private:
    std::string_view stream_;
    std::size_t position_;
    const std::string& label_;
    std::uint16_t type_ = 0;
    std::string_view data_;
};

} // namespace cohort
