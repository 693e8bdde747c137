// SPDX-License-Identifier: GPL-3.0-or-later
// Excel 97-2003 workbooks through openWorkbook(): libgsf and our BIFF reader. Input that starts
// like a compound file is taken as one; any other input is a BIFF workbook stream that is put
// into a compound file first, so that mutations reach the records rather than the container.
#include "cohort_stats/core/workbook/compound_file.h"
#include "fuzz/read_all.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        readWholeWorkbook(bytes, "fuzz.xls");
    else
        readWholeWorkbook(cohort::compoundFileWithStream("Workbook", bytes), "fuzz.xls");
    return 0;
}
