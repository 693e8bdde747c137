// SPDX-License-Identifier: GPL-3.0-or-later
#include "memory/huge_pages.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>
#include <utility>

namespace memory {

namespace {

std::uintptr_t alignUp(std::uintptr_t address) {
    return (address + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
}
std::uintptr_t alignDown(std::uintptr_t address) {
    return address & ~(kHugePageBytes - 1);
}

} // namespace

void adviseHugePages(void* data, std::size_t bytes) noexcept {
    const auto address = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = alignUp(address);
    const std::uintptr_t last = alignDown(address + bytes);
    if (first < last) {
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
}

// Maps twice the size and unmaps what lies outside the aligned middle: mmap only promises 4 KiB alignment.
HugePageBlock::HugePageBlock() {
    void* mapped =
        mmap(nullptr, 2 * kHugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = alignUp(start);
    if (aligned > start) {
        munmap(mapped, aligned - start);
    }
    if (const std::uintptr_t tail = start + 2 * kHugePageBytes - (aligned + kHugePageBytes); tail > 0) {
        munmap(reinterpret_cast<void*>(aligned + kHugePageBytes), tail);
    }
    data_ = reinterpret_cast<std::byte*>(aligned);
    adviseHugePages(data_, kHugePageBytes);
}

HugePageBlock::~HugePageBlock() {
    if (data_ != nullptr) {
        munmap(data_, kHugePageBytes);
    }
}

HugePageBlock::HugePageBlock(HugePageBlock&& other) noexcept : data_(std::exchange(other.data_, nullptr)) {}

HugePageBlock& HugePageBlock::operator=(HugePageBlock&& other) noexcept {
    if (this != &other) {
        HugePageBlock gone(std::move(*this));
        data_ = std::exchange(other.data_, nullptr);
    }
    return *this;
}

} // namespace memory
