// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/excel_mem_table.h"

#include <algorithm>
#include <atomic>

namespace cohort {

std::uint64_t ExcelMemTable::newLayoutStamp() {
    static std::atomic<std::uint64_t> lastStamp = 0;
    return ++lastStamp;
}

void ExcelMemTable::close() {
    rows_.clear();
    layoutStamp_ = newLayoutStamp();
    current_ = 0;
    nextNr_ = 1;
    open_ = false;
}

std::size_t ExcelMemTable::post(CohortRow row) {
    open_ = true;
    row.setInteger(fields::Nr, nextNr_++);
    rows_.push_back(std::move(row));
    current_ = rows_.size() - 1;
    return current_;
}

void ExcelMemTable::erase(std::size_t index) {
    rows_.erase(index);
    layoutStamp_ = newLayoutStamp();
    if (current_ >= rows_.size() && current_ > 0) {
        current_ = rows_.size() - 1;
    }
}

void ExcelMemTable::erase(std::span<const std::size_t> indices) {
    rows_.eraseSorted(indices);
    layoutStamp_ = newLayoutStamp();
    if (current_ >= rows_.size() && current_ > 0) {
        current_ = rows_.empty() ? 0 : rows_.size() - 1;
    }
}

void ExcelMemTable::restore(std::size_t index, CohortRow row) {
    open_ = true;
    nextNr_ = std::max(nextNr_, row.integer(fields::Nr) + 1);
    rows_.insert(index, std::move(row));
    layoutStamp_ = newLayoutStamp();
}

std::optional<std::size_t> ExcelMemTable::current() const {
    if (rows_.empty()) {
        return std::nullopt;
    }
    return current_;
}

void ExcelMemTable::moveTo(std::size_t index) {
    if (!rows_.empty()) {
        current_ = std::min(index, rows_.size() - 1);
    }
}

std::size_t ExcelMemTable::setActive(std::span<const std::size_t> selected, bool active) {
    std::size_t changed = 0;
    std::optional<std::size_t> firstSelected;
    for (std::size_t index : selected) {
        if (index >= rows_.size()) {
            continue;
        }
        if (!firstSelected) {
            firstSelected = index;
        }
        current_ = index;
        if (rows_[index].boolean(fields::active) != active) {
            rows_[index].setBoolean(fields::active, active);
            ++changed;
        }
    }
    if (firstSelected) {
        current_ = *firstSelected;
    }
    return changed;
}

} // namespace cohort
