// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/workbook/biff_sheet.h"

#include "cohort_stats/core/workbook/biff_records.h"
#include "cohort_stats/core/workbook/workbook.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace cohort {
namespace {

// The value of an RK number: 30 bits of an integer or of a double's high bits, maybe / 100.
double rkValue(std::uint32_t rk) {
    double value;
    if ((rk & 0x02) != 0) {
        value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) != 0 ? value / 100 : value;
}

enum class FormulaResult : std::uint8_t { Text = 0, Boolean = 1, Error = 2, EmptyText = 3 };

constexpr std::uint8_t kNumError = 0x24;
constexpr std::size_t kColumns = 256;
constexpr std::uint16_t kShrFmla = 0x04BC, kArray = 0x0221, kTable = 0x0236;

// A filled cell as a record yields it.
struct CellValue {
    std::uint16_t row;
    std::uint16_t col;
    CellKind kind;
    double number = 0;      // Number
    std::string_view text;  // Text
    std::uint32_t code = 0; // Boolean: 0 or 1; Error: the error code
};

// Decodes the cell records of a sheet, handing every filled cell to a callback.
class CellDecoder {
public:
    CellDecoder(const BiffBook& book, const std::string& label) : book_(book), label_(label) {}

    // Decodes the record `records` has just read; a FORMULA whose result is a text also reads
    // the STRING record that directly follows it (after its SHRFMLA, ARRAY or TABLE record).
    template <typename Visit> void decode(BiffRecordStream& records, Visit visit) {
        const BiffData data = records.data();
        switch (static_cast<BiffRecord>(records.type())) {
        case BiffRecord::Number:
            visitNumber(data.u16(0, label_), data.u16(2, label_), data.f64(6, label_), visit);
            break;
        case BiffRecord::Rk:
            visitNumber(data.u16(0, label_), data.u16(2, label_), rkValue(data.u32(6, label_)), visit);
            break;
        case BiffRecord::MulRk:
            decodeMulRk(data, visit);
            break;
        case BiffRecord::LabelSst: {
            const std::uint32_t index = data.u32(6, label_);
            if (index >= book_.sharedStrings.size())
                throwDamaged(label_, "a cell refers to a missing shared text");
            text_.clear();
            book_.sharedStrings.text(book_.stream, index, book_.label, text_);
            visitText(data, text_, visit);
            break;
        }
        case BiffRecord::Label:
        case BiffRecord::RString:
            visitText(data,
                      readText(records, data.bytes.substr(std::min<std::size_t>(6, data.size())), false),
                      visit);
            break;
        case BiffRecord::BoolErr:
            if (data.u8(7, label_) != 0)
                visit(CellValue{
                    data.u16(0, label_), data.u16(2, label_), CellKind::Error, 0, {}, data.u8(6, label_)});
            else
                visit(CellValue{data.u16(0, label_),
                                data.u16(2, label_),
                                CellKind::Boolean,
                                0,
                                {},
                                data.u8(6, label_) != 0 ? 1u : 0u});
            break;
        case BiffRecord::Formula:
        case BiffRecord::OldFormula:
            decodeFormula(records, data, visit);
            break;
        default: // blank cells, formats, DIMENSION, a STRING without its formula and the rest carry no values
            break;
        }
    }

private:
    template <typename Visit>
    void visitNumber(std::uint16_t row, std::uint16_t col, double value, Visit& visit) {
        if (std::isfinite(value))
            visit(CellValue{row, col, CellKind::Number, value, {}, 0});
        else
            visit(CellValue{row, col, CellKind::Error, 0, {}, kNumError});
    }

    template <typename Visit> void visitText(const BiffData& data, std::string_view text, Visit& visit) {
        if (!text.empty())
            visit(CellValue{data.u16(0, label_), data.u16(2, label_), CellKind::Text, 0, text});
    }

    template <typename Visit> void decodeMulRk(const BiffData& data, Visit& visit) {
        if (data.size() < 6 || (data.size() - 6) % 6 != 0)
            throwDamaged(label_, "a MULRK record of a wrong length");
        const std::size_t count = (data.size() - 6) / 6;
        const std::uint16_t row = data.u16(0, label_);
        const std::uint16_t first = data.u16(2, label_);
        if (first + count > 0x10000)
            throwDamaged(label_, "a MULRK record beyond the last column");
        for (std::size_t i = 0; i < count; ++i)
            visitNumber(row, static_cast<std::uint16_t>(first + i), rkValue(data.u32(4 + 6 * i + 2, label_)),
                        visit);
    }

    template <typename Visit>
    void decodeFormula(BiffRecordStream& records, const BiffData& data, Visit& visit) {
        const std::uint16_t row = data.u16(0, label_), col = data.u16(2, label_);
        if (data.u16(12, label_) != 0xFFFF) {
            visitNumber(row, col, data.f64(6, label_), visit);
            return;
        }
        switch (static_cast<FormulaResult>(data.u8(6, label_))) {
        case FormulaResult::Text:
            while (records.peekType() == kShrFmla || records.peekType() == kArray ||
                   records.peekType() == kTable)
                records.next();
            if (records.peekType() == static_cast<std::uint16_t>(BiffRecord::String)) {
                records.next();
                visitText(data, readText(records, records.data().bytes, true), visit);
            }
            break;
        case FormulaResult::Boolean:
            visit(CellValue{row, col, CellKind::Boolean, 0, {}, data.u8(8, label_) != 0 ? 1u : 0u});
            break;
        case FormulaResult::Error:
            visit(CellValue{row, col, CellKind::Error, 0, {}, data.u8(8, label_)});
            break;
        case FormulaResult::EmptyText:
        default:
            break;
        }
    }

    // A LABEL or STRING text; the text of a formula result may go on in CONTINUE records.
    const std::string& readText(BiffRecordStream& records, std::string_view bytes, bool continued) {
        BiffSegments segments(label_, bytes, continued ? &records : nullptr);
        text_.clear();
        if (book_.version == BiffVersion::Biff8)
            segments.readUnicode(2, text_);
        else
            segments.readBytes(2, book_.codepage, text_);
        return text_;
    }

    const BiffBook& book_;
    const std::string& label_;
    std::string text_;
};

std::uint16_t recordRow(std::string_view stream, std::uint32_t offset) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(stream[offset + 4]) |
                                      (static_cast<unsigned char>(stream[offset + 5]) << 8));
}

} // namespace

BiffSheet::BiffSheet(const BiffBook& book, std::size_t sheet)
    : book_(book), label_(book.label + " (" + book.sheets.at(sheet).name + ")"),
      records_(std::string_view(book.stream).substr(0, book.sheets.at(sheet).end)) {
    const std::size_t maxRows = book.version == BiffVersion::Biff8 ? 65536 : 16384;
    BiffRecordStream records(records_, book.sheets.at(sheet).offset, book.label);
    CellDecoder decoder(book_, label_);
    bool inRowOrder = true;
    std::size_t rows = 0;
    std::size_t depth = 0; // charts embedded in the sheet are substreams of their own
    while (true) {
        const std::size_t offset = records.position();
        if (!records.next())
            throwIncomplete(book.label);
        if (records.is(BiffRecord::Bof)) {
            ++depth;
        } else if (records.is(BiffRecord::Eof)) {
            if (--depth == 0)
                break;
        } else if (depth == 1) {
            bool filled = false;
            decoder.decode(records, [&](const CellValue& cell) {
                if (cell.row >= maxRows || cell.col >= kColumns)
                    throwDamaged(label_, "a cell beyond the " + std::to_string(maxRows) + " rows and " +
                                             std::to_string(kColumns) + " columns of the format");
                filled = true;
                width_ = std::max<std::size_t>(width_, cell.col + 1u);
                rows = std::max<std::size_t>(rows, cell.row + 1u);
            });
            if (!filled)
                continue;
            const auto at = static_cast<std::uint32_t>(offset);
            if (!cells_.empty() && recordRow(records_, cells_.back()) > recordRow(records_, at))
                inRowOrder = false;
            cells_.push_back(at);
        }
    }
    // Writers keep records in row order; any other order is sorted, keeping the file order
    // within a row so that a later cell of the same position wins.
    if (!inRowOrder)
        std::stable_sort(cells_.begin(), cells_.end(), [this](std::uint32_t a, std::uint32_t b) {
            return recordRow(records_, a) < recordRow(records_, b);
        });
    cells_.shrink_to_fit();
    rowStarts_.assign(rows + 1, 0);
    for (std::uint32_t at : cells_)
        ++rowStarts_[recordRow(records_, at) + 1u];
    for (std::size_t r = 1; r < rowStarts_.size(); ++r)
        rowStarts_[r] += rowStarts_[r - 1];
    if (rows == 0)
        rowStarts_.clear();
}

void BiffSheet::readRow(std::size_t index, Row& row) const {
    row.clear(index, width_);
    CellDecoder decoder(book_, label_);
    NumberBuffer number;
    for (std::uint32_t i = rowStarts_.at(index); i < rowStarts_.at(index + 1); ++i) {
        BiffRecordStream records(records_, cells_[i], book_.label);
        records.next();
        decoder.decode(records, [&](const CellValue& cell) {
            switch (cell.kind) {
            case CellKind::Number:
                row.setNumber(cell.col, cell.number, formatNumber(cell.number, number));
                break;
            case CellKind::Text:
                row.set(cell.col, CellKind::Text, cell.text);
                break;
            case CellKind::Boolean:
                row.set(cell.col, CellKind::Boolean, cell.code != 0 ? "TRUE" : "FALSE");
                break;
            case CellKind::Error:
                row.set(cell.col, CellKind::Error, biffErrorText(cell.code));
                break;
            case CellKind::Empty:
                break;
            }
        });
    }
}

std::string_view biffErrorText(std::uint32_t code) {
    switch (code) {
    case 0x00:
        return "#NULL!";
    case 0x07:
        return "#DIV/0!";
    case 0x0F:
        return "#VALUE!";
    case 0x17:
        return "#REF!";
    case 0x1D:
        return "#NAME?";
    case 0x24:
        return "#NUM!";
    default:
        return "#N/A";
    }
}

} // namespace cohort
