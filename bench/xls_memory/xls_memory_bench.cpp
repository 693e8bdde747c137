// SPDX-License-Identifier: GPL-3.0-or-later
// The XLS reader's memory on workbooks of the records that cost it most:
//   xls_memory_bench generate FILE MEGABYTES KIND   writes such a workbook, KIND one of
//     256, 2     MULRK records of 256 or 2 cells, the densest cells BIFF8 has; rows run from 0 to
//                65 535 and start again, so large files write each cell several times
//     sst        half the file short strings in the shared string table, half cells showing them
//     continue   empty CONTINUE records inside a shared string and inside a formula's text
//   xls_memory_bench read FILE                      reads every row of every sheet
#include "cohort_stats/core/workbook/compound_file.h"
#include "cohort_stats/core/workbook/le_bytes.h"
#include "cohort_stats/core/workbook/workbook.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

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

constexpr std::size_t kMaxPayload = 8224;

// The globals of a workbook with one sheet: BOF, `records`, BOUNDSHEET, EOF; then the sheet's BOF.
cohort::LeBytes globalsAndSheetStart(const std::string& records) {
    cohort::LeBytes out;
    record(out, 0x0809, bof(5));
    out.bytes(records);
    const std::size_t sheetOffset = out.size() + 4 + 9 + 4; // after this BOUNDSHEET and EOF
    cohort::LeBytes boundSheet;
    boundSheet.u32(static_cast<std::uint32_t>(sheetOffset));
    boundSheet.u16(0);
    boundSheet.bytes(std::string("\x01\x00S", 3));
    record(out, 0x0085, boundSheet.data);
    record(out, 0x000A, "");
    record(out, 0x0809, bof(0x10));
    return out;
}

std::string cellHeader(std::uint32_t row, std::uint32_t col) {
    cohort::LeBytes cell;
    cell.u16(static_cast<std::uint16_t>(row));
    cell.u16(static_cast<std::uint16_t>(col));
    cell.u16(15);
    return cell.data;
}

std::string mulRkStream(std::size_t bytes, std::uint16_t cellsPerRecord) {
    cohort::LeBytes out = globalsAndSheetStart("");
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

// Strings of one to seven characters filling half the stream, then LABELSST cells showing them in
// order, 256 a row.
std::string sharedStringStream(std::size_t bytes) {
    std::vector<std::string> payloads{std::string(8, '\0')};
    std::uint32_t count = 0;
    for (std::size_t total = 0; total < bytes / 2; ++count) {
        const std::string text = std::to_string(count % 10000000);
        cohort::LeBytes string;
        string.u16(static_cast<std::uint16_t>(text.size()));
        string.u8(0);
        string.bytes(text);
        if (payloads.back().size() + string.size() > kMaxPayload)
            payloads.emplace_back();
        payloads.back() += string.data;
        total += string.size();
    }
    cohort::LeBytes counts;
    counts.u32(count);
    counts.u32(count);
    payloads.front().replace(0, 8, counts.data);
    cohort::LeBytes table;
    for (std::size_t i = 0; i < payloads.size(); ++i)
        record(table, i == 0 ? 0x00FC : 0x003C, payloads[i]);
    cohort::LeBytes out = globalsAndSheetStart(table.data);
    for (std::uint32_t n = 0; out.size() < bytes; ++n) {
        cohort::LeBytes index;
        index.u32(n % count);
        record(out, 0x00FD, cellHeader(n / 256 % 65536, n % 256) + index.data);
    }
    record(out, 0x000A, "");
    return out.data;
}

// A two-character text whose second character follows after empty CONTINUE records filling
// half the stream: in the shared string table, and as a formula's text in the sheet.
std::string continueStream(std::size_t bytes) {
    const std::size_t empties = bytes / 2 / 4;
    cohort::LeBytes emptyRecords;
    for (std::size_t i = 0; i < empties; ++i)
        record(emptyRecords, 0x003C, "");
    cohort::LeBytes sst;
    sst.u32(1);
    sst.u32(1);
    sst.bytes(std::string("\x02\x00\x00"
                          "a",
                          4));
    cohort::LeBytes table;
    record(table, 0x00FC, sst.data);
    table.bytes(emptyRecords.data);
    record(table, 0x003C,
           std::string("\x00"
                       "b",
                       2));
    cohort::LeBytes out = globalsAndSheetStart(table.data);
    cohort::LeBytes index;
    index.u32(0);
    record(out, 0x00FD, cellHeader(0, 0) + index.data);
    const std::string textResult("\x00\x00\x00\x00\x00\x00\xFF\xFF\x00\x00\x00\x00\x00\x00", 14);
    record(out, 0x0006, cellHeader(0, 1) + textResult + std::string("\x03\x00\x1E\x01\x00", 5));
    record(out, 0x0207,
           std::string("\x02\x00\x00"
                       "c",
                       4));
    out.bytes(emptyRecords.data);
    record(out, 0x003C,
           std::string("\x00"
                       "d",
                       2));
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
        const std::string kind = argv[4];
        std::string stream;
        if (kind == "256" || kind == "2")
            stream = mulRkStream(bytes, static_cast<std::uint16_t>(std::stoi(kind)));
        else if (kind == "sst")
            stream = sharedStringStream(bytes);
        else if (kind == "continue")
            stream = continueStream(bytes);
        else {
            std::cerr << "KIND is 256, 2, sst or continue\n";
            return 2;
        }
        std::ofstream(argv[2], std::ios::binary) << cohort::compoundFileWithStream("Workbook", stream);
        return 0;
    }
    if (mode == "read" && argc == 3) {
        std::cout << readAll(argv[2]) << " filled cells\n";
        return 0;
    }
    std::cerr << "usage: xls_memory_bench generate FILE MEGABYTES 256|2|sst|continue | read FILE\n";
    return 2;
}
