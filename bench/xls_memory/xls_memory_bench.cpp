// SPDX-License-Identifier: GPL-3.0-or-later
// The XLS reader's memory on workbooks made of MULRK records, the densest cells BIFF8 has:
//   xls_memory_bench generate FILE MEGABYTES CELLS_PER_RECORD   writes such a workbook
//   xls_memory_bench read FILE                                  reads every row of every sheet
// Rows run from 0 to 65 535 and start again, so large files write each cell several times.
#include "cohort_stats/core/workbook/compound_file.h"
#include "cohort_stats/core/workbook/le_bytes.h"
#include "cohort_stats/core/workbook/workbook.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace {

void record(cohort::LeBytes& out, std::uint16_t type, const std::string& data) {
    out.u16(type);
    out.u16(static_cast<std::uint16_t>(data.size()));
    out.bytes(data);
}

std::string bof(std::uint16_t substream) {
    cohort::LeBytes data;
    data.u16(0x0600);
    data.u16(substream);
    data.zeros(12);
    return data.data;
}

std::string workbookStream(std::size_t bytes, std::uint16_t cellsPerRecord) {
    cohort::LeBytes out;
    record(out, 0x0809, bof(5));
    const std::size_t sheetOffset = out.size() + 4 + 9 + 4; // after this BOUNDSHEET and EOF
    cohort::LeBytes boundSheet;
    boundSheet.u32(static_cast<std::uint32_t>(sheetOffset));
    boundSheet.u16(0);
    boundSheet.bytes(std::string("\x01\x00S", 3));
    record(out, 0x0085, boundSheet.data);
    record(out, 0x000A, "");
    record(out, 0x0809, bof(0x10));
    for (std::uint32_t n = 0; out.size() < bytes; ++n) {
        const auto row = static_cast<std::uint16_t>(n * cellsPerRecord / 256);
        const auto first = static_cast<std::uint16_t>(n * cellsPerRecord % 256);
        cohort::LeBytes mulRk;
        mulRk.u16(row);
        mulRk.u16(first);
        for (std::uint16_t c = 0; c < cellsPerRecord; ++c) {
            mulRk.u16(15);
            mulRk.u32(((static_cast<std::uint32_t>(row) * 256 + first + c) << 2) | 2u);
        }
        mulRk.u16(static_cast<std::uint16_t>(first + cellsPerRecord - 1));
        record(out, 0x00BD, mulRk.data);
    }
    record(out, 0x000A, "");
    return out.data;
}

std::size_t readAll(const std::string& path) {
    const auto workbook = cohort::openWorkbook(path);
    std::size_t cells = 0;
    cohort::Row row;
    for (std::size_t sheet = 0; sheet < workbook->sheetCount(); ++sheet)
        for (auto rows = workbook->rows(sheet); rows->next(row);)
            for (std::size_t col = 0; col < row.size(); ++col)
                cells += row.at(col).kind != cohort::CellKind::Empty;
    return cells;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 2 ? argv[1] : "";
    if (mode == "generate" && argc == 5) {
        const std::size_t bytes = std::strtoull(argv[3], nullptr, 10) << 20;
        const int perRecord = std::atoi(argv[4]);
        if (perRecord < 1 || perRecord > 256 || 256 % perRecord != 0) {
            std::cerr << "CELLS_PER_RECORD divides 256\n";
            return 2;
        }
        std::ofstream(argv[2], std::ios::binary) << cohort::compoundFileWithStream(
            "Workbook", workbookStream(bytes, static_cast<std::uint16_t>(perRecord)));
        return 0;
    }
    if (mode == "read" && argc == 3) {
        std::cout << readAll(argv[2]) << " filled cells\n";
        return 0;
    }
    std::cerr << "usage: xls_memory_bench generate FILE MEGABYTES CELLS_PER_RECORD | read FILE\n";
    return 2;
}
