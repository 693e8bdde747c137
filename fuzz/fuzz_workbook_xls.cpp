// Compound files (Excel 97-2003) through openWorkbook() and FreeXL.
#include "read_all.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return 0;
    readWholeWorkbook(bytes, "fuzz.xls");
    return 0;
}
