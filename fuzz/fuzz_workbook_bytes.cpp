// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes through openWorkbook(): the content sniffing, ZIP containers, CSV text.
// Compound files go to fuzz_workbook_xls.
#include "fuzz/read_all.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.starts_with("\xD0\xCF\x11\xE0"))
        return 0;
    readWholeWorkbook(bytes, "fuzz.bin");
    return 0;
}
