// SPDX-License-Identifier: GPL-3.0-or-later
// XLS (Excel 5 to 2003): the workbook stream is taken from the compound file whole, its
// globals are read at opening, each worksheet is indexed when its cursor first moves and its
// rows are decoded one at a time.
#include "cohort_stats/core/workbook/biff_book.h"
#include "cohort_stats/core/workbook/biff_sheet.h"
#include "cohort_stats/core/workbook/compound_file_reader.h"
#include "cohort_stats/core/workbook/readers.h"

#include <optional>

namespace cohort {
namespace {

class XlsCursor : public RowCursor {
public:
    XlsCursor(std::shared_ptr<const BiffBook> book, std::size_t sheet)
        : book_(std::move(book)), sheet_(sheet) {}

    bool next(Row& row) override {
        if (!cells_)
            cells_.emplace(*book_, sheet_);
        if (nextIndex_ >= cells_->rowCount())
            return false;
        cells_->readRow(nextIndex_++, row);
        return true;
    }

private:
    std::shared_ptr<const BiffBook> book_;
    std::size_t sheet_;
    std::optional<BiffSheet> cells_;
    std::size_t nextIndex_ = 0;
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
