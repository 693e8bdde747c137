// SPDX-License-Identifier: GPL-3.0-or-later
// Row storage of the cohort table: rows in fixed huge-page blocks, so that a row never moves
// while the table grows and a large import touches few pages.
#pragma once

#include "cohort_stats/core/cohort_row.h"
#include "memory/huge_pages.h"

#include <cstddef>
#include <iterator>
#include <new>
#include <span>
#include <vector>

namespace cohort {

// The rows of the cohort table, kept in huge-page blocks that never move: a row keeps its address while
// the table grows, and a hundred thousand rows cost a dozen page faults instead of several thousand.
class RowStore {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = CohortRow;
        using difference_type = std::ptrdiff_t;
        using pointer = const CohortRow*;
        using reference = const CohortRow&;

        const_iterator() = default;
        const_iterator(const RowStore* store, std::size_t index) : store_(store), index_(index) {}
        reference operator*() const { return (*store_)[index_]; }
        pointer operator->() const { return &(*store_)[index_]; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }

    private:
        const RowStore* store_ = nullptr;
        std::size_t index_ = 0;
    };

    RowStore() = default;
    ~RowStore() { clear(); }
    RowStore(RowStore&& other) noexcept;
    RowStore& operator=(RowStore&& other) noexcept;
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    CohortRow& operator[](std::size_t index) { return slot(index); }
    const CohortRow& operator[](std::size_t index) const { return slot(index); }
    // Throws std::out_of_range for an index not below size().
    CohortRow& at(std::size_t index) { return checkedSlot(index); }
    const CohortRow& at(std::size_t index) const { return checkedSlot(index); }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

    void push_back(CohortRow row);
    // Removes the row at `index`; the rows after it move up by one. Throws std::out_of_range for an
    // index not below size().
    void erase(std::size_t index);
    // Removes the rows at `indices` (ascending, each below size()) in one pass; the others keep their order.
    void eraseSorted(std::span<const std::size_t> indices);
    // Puts `row` at `index` (not above size()); the rows from there on move down by one.
    void insert(std::size_t index, CohortRow row);
    void clear() noexcept;

private:
    static constexpr std::size_t kRowsPerBlock = memory::kHugePageBytes / sizeof(CohortRow);

    CohortRow& slot(std::size_t index) const {
        auto* first = reinterpret_cast<CohortRow*>(blocks_[index / kRowsPerBlock].data());
        return *std::launder(first + index % kRowsPerBlock);
    }
    CohortRow& checkedSlot(std::size_t index) const;

    std::vector<memory::HugePageBlock> blocks_;
    std::size_t size_ = 0;
};

} // namespace cohort
