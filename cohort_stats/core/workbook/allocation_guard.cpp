// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/workbook/allocation_guard.h"

namespace cohort {
namespace {

// Owns the inner cursor and a copy of the label, so it outlives its workbook as cursors do.
class GuardedCursor : public RowCursor {
public:
    GuardedCursor(std::unique_ptr<RowCursor> inner, std::string label)
        : inner_(std::move(inner)), label_(std::move(label)) {}

    bool next(Row& row) override {
        return namingFileOnAllocationFailure(label_, [&] { return inner_->next(row); });
    }
    std::uint64_t bytesRead() const override { return inner_->bytesRead(); }

private:
    std::unique_ptr<RowCursor> inner_;
    std::string label_;
};

class GuardedWorkbook : public Workbook {
public:
    explicit GuardedWorkbook(std::unique_ptr<Workbook> inner)
        : Workbook(inner->name(), inner->sheetNames(), inner->textDecimalSeparator()),
          inner_(std::move(inner)) {
        setTextNote(inner_->textNote());
    }

    std::unique_ptr<RowCursor> rows(std::size_t sheet) const override {
        return namingFileOnAllocationFailure(name(), [&]() -> std::unique_ptr<RowCursor> {
            return std::make_unique<GuardedCursor>(inner_->rows(sheet), name());
        });
    }

private:
    std::unique_ptr<Workbook> inner_;
};

} // namespace

std::unique_ptr<Workbook> guardAllocations(std::unique_ptr<Workbook> workbook) {
    return std::make_unique<GuardedWorkbook>(std::move(workbook));
}

} // namespace cohort
