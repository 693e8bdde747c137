// XLS (Excel 5 to 2003): the workbook stream is taken from the compound file whole, its
// globals are read at opening and each worksheet's cells when its cursor first moves.
#include "biff_book.h"
#include "biff_sheet.h"
#include "compound_file_reader.h"
#include "readers.h"

#include <optional>

namespace cohort {
namespace {

class XlsCursor : public RowCursor {
public:
    XlsCursor(std::shared_ptr<const BiffBook> book, std::size_t sheet)
        : book_(std::move(book)), sheet_(sheet) {}

    bool next(Row& row) override {
        if (!sheetCells_)
            sheetCells_ = readBiffSheet(*book_, sheet_);
        const std::vector<BiffCell>& cells = sheetCells_->cells;
        if (position_ >= cells.size())
            return false;
        row.clear(nextIndex_, sheetCells_->width);
        for (; position_ < cells.size() && cells[position_].row == nextIndex_; ++position_)
            setCell(row, cells[position_]);
        ++nextIndex_;
        return true;
    }

private:
    void setCell(Row& row, const BiffCell& cell) {
        switch (cell.kind) {
        case CellKind::Number:
            row.setNumber(cell.col, cell.number, formatNumber(cell.number, number_));
            break;
        case CellKind::Text:
            row.set(cell.col, CellKind::Text,
                    cell.sharedText ? book_->sharedStrings[cell.index] : sheetCells_->texts[cell.index]);
            break;
        case CellKind::Boolean:
            row.set(cell.col, CellKind::Boolean, cell.index != 0 ? "TRUE" : "FALSE");
            break;
        case CellKind::Error:
            row.set(cell.col, CellKind::Error, biffErrorText(cell.index));
            break;
        case CellKind::Empty:
            break;
        }
    }

    std::shared_ptr<const BiffBook> book_;
    std::size_t sheet_;
    std::optional<BiffSheetCells> sheetCells_;
    std::size_t position_ = 0;
    std::size_t nextIndex_ = 0;
    NumberBuffer number_;
};

class XlsWorkbook : public Workbook {
public:
    explicit XlsWorkbook(std::shared_ptr<const BiffBook> book)
        : Workbook(book->label, names(*book)), book_(std::move(book)) {}

    std::unique_ptr<RowCursor> rows(std::size_t sheet) const override {
        if (sheet >= book_->sheets.size())
            throw std::out_of_range("no worksheet " + std::to_string(sheet));
        return std::make_unique<XlsCursor>(book_, sheet);
    }

private:
    static std::vector<std::string> names(const BiffBook& book) {
        std::vector<std::string> result;
        for (const BiffSheetEntry& sheet : book.sheets)
            result.push_back(sheet.name);
        return result;
    }

    std::shared_ptr<const BiffBook> book_;
};

} // namespace

std::unique_ptr<Workbook> openXls(const std::filesystem::path& path, std::string label) {
    std::string stream = readWorkbookStream(path, label);
    return std::make_unique<XlsWorkbook>(readBiffBook(std::move(stream), std::move(label)));
}

std::unique_ptr<Workbook> openXls(std::string_view bytes, std::string label) {
    std::string stream = readWorkbookStream(bytes, label);
    return std::make_unique<XlsWorkbook>(readBiffBook(std::move(stream), std::move(label)));
}

} // namespace cohort
