#include "biff_sheet.h"

#include "biff_records.h"
#include "workbook.h"
#include "workbook_limits.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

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

class SheetReader {
public:
    SheetReader(const BiffBook& book, std::size_t sheet)
        : book_(book), label_(book.label + " (" + book.sheets.at(sheet).name + ")"),
          records_(std::string_view(book.stream).substr(0, book.sheets.at(sheet).end),
                   book.sheets.at(sheet).offset, book.label) {}

    BiffSheetCells read() {
        std::size_t depth = 0; // charts embedded in the sheet are substreams of their own
        while (records_.next()) {
            if (records_.is(BiffRecord::Bof)) {
                ++depth;
            } else if (records_.is(BiffRecord::Eof)) {
                if (--depth == 0) {
                    order();
                    return std::move(result_);
                }
            } else if (depth == 1) {
                readRecord();
            }
        }
        throwIncomplete(book_.label);
    }

private:
    void readRecord() {
        const BiffData data = records_.data();
        switch (static_cast<BiffRecord>(records_.type())) {
        case BiffRecord::Number:
            addNumber(data, data.f64(6, label_));
            break;
        case BiffRecord::Rk:
            addNumber(data, rkValue(data.u32(6, label_)));
            break;
        case BiffRecord::MulRk:
            readMulRk(data);
            break;
        case BiffRecord::LabelSst: {
            const std::uint32_t index = data.u32(6, label_);
            if (index >= book_.sharedStrings.size())
                throwDamaged(label_, "a cell refers to a missing shared text");
            if (!book_.sharedStrings[index].empty())
                add(data, CellKind::Text, index, true);
            break;
        }
        case BiffRecord::Label:
        case BiffRecord::RString:
            addText(data, readText(data.bytes.substr(std::min<std::size_t>(6, data.size()))));
            break;
        case BiffRecord::BoolErr:
            if (data.u8(7, label_) != 0)
                add(data, CellKind::Error, data.u8(6, label_));
            else
                add(data, CellKind::Boolean, data.u8(6, label_) != 0 ? 1 : 0);
            break;
        case BiffRecord::Formula:
            readFormula(data);
            break;
        case BiffRecord::String:
            readFormulaText(data);
            break;
        default: // blank cells, formats, DIMENSION, SHRFMLA, ARRAY and the rest carry no values
            break;
        }
    }

    void readMulRk(const BiffData& data) {
        if (data.size() < 6 || (data.size() - 6) % 6 != 0)
            throwDamaged(label_, "a MULRK record of a wrong length");
        const std::size_t count = (data.size() - 6) / 6;
        const std::uint16_t row = data.u16(0, label_);
        const std::uint16_t first = data.u16(2, label_);
        if (first + count > 0x10000)
            throwDamaged(label_, "a MULRK record beyond the last column");
        for (std::size_t i = 0; i < count; ++i)
            addNumberAt(row, static_cast<std::uint16_t>(first + i), rkValue(data.u32(4 + 6 * i + 2, label_)));
    }

    void readFormula(const BiffData& data) {
        pendingText_.reset();
        if (data.u16(12, label_) != 0xFFFF) {
            addNumber(data, data.f64(6, label_));
            return;
        }
        switch (static_cast<FormulaResult>(data.u8(6, label_))) {
        case FormulaResult::Text: // the text follows in a STRING record
            pendingText_ = BiffCell{data.u16(0, label_), data.u16(2, label_), CellKind::Text, false, 0, 0};
            break;
        case FormulaResult::Boolean:
            add(data, CellKind::Boolean, data.u8(8, label_) != 0 ? 1 : 0);
            break;
        case FormulaResult::Error:
            add(data, CellKind::Error, data.u8(8, label_));
            break;
        case FormulaResult::EmptyText:
        default:
            break;
        }
    }

    void readFormulaText(const BiffData& data) {
        if (!pendingText_)
            return;
        BiffCell cell = *pendingText_;
        pendingText_.reset();
        std::string text = readText(data.bytes, true);
        if (text.empty())
            return;
        cell.index = static_cast<std::uint32_t>(result_.texts.size());
        result_.texts.push_back(std::move(text));
        push(cell);
    }

    // A LABEL or STRING text; the text of a formula result may go on in CONTINUE records.
    std::string readText(std::string_view bytes, bool continued = false) {
        BiffSegments segments(label_);
        segments.add(bytes);
        while (continued && records_.peekType() == static_cast<std::uint16_t>(BiffRecord::Continue)) {
            records_.next();
            segments.add(records_.data().bytes);
        }
        std::string text;
        if (book_.version == BiffVersion::Biff8)
            segments.readUnicode(2, text);
        else
            segments.readBytes(2, book_.codepage, text);
        return text;
    }

    void addText(const BiffData& data, std::string text) {
        if (text.empty())
            return;
        add(data, CellKind::Text, static_cast<std::uint32_t>(result_.texts.size()));
        result_.texts.push_back(std::move(text));
    }

    void addNumber(const BiffData& data, double value) {
        addNumberAt(data.u16(0, label_), data.u16(2, label_), value);
    }

    void addNumberAt(std::uint16_t row, std::uint16_t col, double value) {
        if (std::isfinite(value))
            push({row, col, CellKind::Number, false, 0, value});
        else
            push({row, col, CellKind::Error, false, kNumError, 0});
    }

    void add(const BiffData& data, CellKind kind, std::uint32_t index, bool sharedText = false) {
        push({data.u16(0, label_), data.u16(2, label_), kind, sharedText, index, 0});
    }

    void push(const BiffCell& cell) {
        if (cell.col >= limits::kMaxColumns)
            throw WorkbookError(label_ + ": more than 16384 columns");
        if (result_.cells.size() >= limits::kMaxFilledCells)
            throw WorkbookError(label_ + ": too many filled cells");
        if (!result_.cells.empty() && !before(result_.cells.back(), cell))
            sorted_ = false;
        result_.width = std::max<std::size_t>(result_.width, cell.col + 1u);
        result_.cells.push_back(cell);
    }

    static bool before(const BiffCell& a, const BiffCell& b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    }

    // Writers keep cells in row order; any other order is sorted, a later cell of the
    // same position winning.
    void order() {
        if (!sorted_)
            std::stable_sort(result_.cells.begin(), result_.cells.end(), before);
    }

    const BiffBook& book_;
    std::string label_;
    BiffRecordStream records_;
    BiffSheetCells result_;
    std::optional<BiffCell> pendingText_;
    bool sorted_ = true;
};

} // namespace

BiffSheetCells readBiffSheet(const BiffBook& book, std::size_t sheet) {
    return SheetReader(book, sheet).read();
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
