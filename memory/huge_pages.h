// SPDX-License-Identifier: GPL-3.0-or-later
// Huge-page memory for large tables: a hint to the kernel for existing buffers, and a
// fixed-size block that is allocated aligned to a huge page.
#pragma once

#include <cstddef>

namespace memory {

inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// Asks the kernel to back the whole huge pages inside [data, data + bytes) with huge pages: a large
// buffer about to be filled then costs one page fault for every 2 MiB instead of one for every 4 KiB.
// Only a hint: the contents stay as they are, and nothing changes where the kernel declines.
void adviseHugePages(void* data, std::size_t bytes) noexcept;

// kHugePageBytes of zero-filled memory aligned to a huge page and advised as above.
class HugePageBlock {
public:
    HugePageBlock(); // throws std::bad_alloc
    ~HugePageBlock();
    HugePageBlock(HugePageBlock&& other) noexcept;
    HugePageBlock& operator=(HugePageBlock&& other) noexcept;
    HugePageBlock(const HugePageBlock&) = delete;
    HugePageBlock& operator=(const HugePageBlock&) = delete;

    std::byte* data() const { return data_; }

private:
    std::byte* data_ = nullptr;
};

} // namespace memory
