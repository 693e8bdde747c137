// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/row_store.h"

#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace cohort {

RowStore::RowStore(RowStore&& other) noexcept
    : blocks_(std::move(other.blocks_)), size_(std::exchange(other.size_, 0)) {}

RowStore& RowStore::operator=(RowStore&& other) noexcept {
    if (this != &other) {
        clear();
        blocks_ = std::move(other.blocks_);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

CohortRow& RowStore::checkedSlot(std::size_t index) const {
    if (index >= size_) {
        throw std::out_of_range("The cohort table has no row " + std::to_string(index + 1) + ".");
    }
    return slot(index);
}

void RowStore::push_back(CohortRow row) {
    if (size_ == blocks_.size() * kRowsPerBlock) {
        blocks_.emplace_back();
    }
    new (&slot(size_)) CohortRow(std::move(row));
    ++size_;
}

void RowStore::erase(std::size_t index) {
    checkedSlot(index);
    for (std::size_t i = index + 1; i < size_; ++i) {
        slot(i - 1) = std::move(slot(i));
    }
    slot(--size_).~CohortRow();
    if (size_ + kRowsPerBlock <= blocks_.size() * kRowsPerBlock) {
        blocks_.pop_back();
    }
}

void RowStore::eraseSorted(std::span<const std::size_t> indices) {
    if (indices.empty()) {
        return;
    }
    checkedSlot(indices.back());
    std::size_t kept = indices.front();
    std::size_t next = 0;
    for (std::size_t i = indices.front(); i < size_; ++i) {
        if (next < indices.size() && indices[next] == i) {
            ++next;
            continue;
        }
        slot(kept++) = std::move(slot(i));
    }
    while (size_ > kept) {
        slot(--size_).~CohortRow();
    }
    while (size_ + kRowsPerBlock <= blocks_.size() * kRowsPerBlock) {
        blocks_.pop_back();
    }
}

void RowStore::insert(std::size_t index, CohortRow row) {
    if (index > size_) {
        throw std::out_of_range("The cohort table has no row " + std::to_string(index + 1) + ".");
    }
    if (index == size_) {
        push_back(std::move(row));
        return;
    }
    push_back(std::move(slot(size_ - 1)));
    for (std::size_t i = size_ - 2; i > index; --i) {
        slot(i) = std::move(slot(i - 1));
    }
    slot(index) = std::move(row);
}

void RowStore::clear() noexcept {
    for (std::size_t i = 0; i < size_; ++i) {
        slot(i).~CohortRow();
    }
    size_ = 0;
    blocks_.clear();
}

} // namespace cohort
