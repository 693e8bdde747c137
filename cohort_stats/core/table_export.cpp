// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/table_export.h"

#include "cohort_stats/core/row_recalc.h"
#include "cohort_stats/core/workbook/workbook_writer.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace cohort {

namespace {

void writeField(WorkbookWriter& writer, std::uint32_t sheetRow, const CohortRow& row, std::size_t field) {
    const FieldDef& def = fieldDefs()[field];
    const auto col = static_cast<std::uint16_t>(field);
    switch (def.type) {
    case FieldType::Text:
        // An empty text leaves the cell empty, which every reader takes as the empty text.
        if (const std::string text = row.text(field); !text.empty()) {
            writer.writeText(sheetRow, col, text);
        }
        break;
    case FieldType::AutoInc: // a number, so that a spreadsheet sorts 1, 2, 10
    case FieldType::Integer:
    case FieldType::SmallInt:
        writer.writeNumber(sheetRow, col, static_cast<double>(row.integer(field)), 0);
        break;
    case FieldType::Boolean:
        writer.writeBoolean(sheetRow, col, row.boolean(field));
        break;
    case FieldType::Real:
        // An unknown intrathecal fraction stays an empty cell: a 0 would read as "none made".
        if (field == fields::VEXA_IF || field == fields::VEXA_IF_mean) {
            const std::size_t loc = field == fields::VEXA_IF ? fields::VEXA_LOC : fields::VEXA_Loc_mean;
            if (const auto fraction = intrathecalFraction(row, field, loc)) {
                writer.writeNumber(sheetRow, col, *fraction, 6);
            }
            break;
        }
        writer.writeNumber(sheetRow, col, row.real(field), 6);
        break;
    }
}

} // namespace

std::string DoExport(ExcelMemTable& table, const std::filesystem::path& filename) {
    const auto format = formatForExtension(filename);
    if (!format) {
        throw WorkbookError("Cannot write \"" + filename.string() +
                            "\": the file name must end in .xls (Excel 97-2003) or .xlsx (Excel 2007).");
    }
    // Refused before anything is written: the writer would fail only at the first row too many.
    if (const std::uint32_t rows = worksheetRows(*format); table.rowCount() >= rows) {
        const std::string kept = std::to_string(rows - 1);
        throw WorkbookError("Cannot write \"" + filename.string() + "\": the table has " +
                            std::to_string(table.rowCount()) + " rows, and an " + formatName(*format) +
                            " worksheet holds " + std::to_string(rows) + " rows (the headings and " + kept +
                            " rows of the table), so only the first " + kept +
                            " would be kept; nothing was written.");
    }
    auto writer = createWorkbookWriter(filename, *format);
    writer->addSheet("VEXA");
    for (std::size_t field = 0; field < kFieldCount; ++field) {
        writer->writeText(0, static_cast<std::uint16_t>(field), fieldDefs()[field].name);
    }
    table.first();
    for (std::size_t index = 0; index < table.rowCount(); ++index) {
        table.moveTo(index);
        for (std::size_t field = 0; field < kFieldCount; ++field) {
            writeField(*writer, static_cast<std::uint32_t>(index + 1), table.row(index), field);
        }
    }
    writer->save();
    const std::size_t replaced = writer->textsWithCharactersReplaced();
    if (replaced == 0) {
        return {};
    }
    return std::to_string(replaced) + (replaced == 1 ? " text held" : " texts held") +
           " a character which XLSX cannot keep (NUL, another control character, U+FFFE or U+FFFF); written "
           "with U+FFFD in its place";
}

ExcelMemTable snapshotForExport(const ExcelMemTable& table) {
    ExcelMemTable copy;
    for (std::size_t index = 0; index < table.rowCount(); ++index) {
        copy.restore(index, table.row(index));
    }
    return copy;
}

std::string exportedWorkbookBytes(ExcelMemTable& table, const std::filesystem::path& filename,
                                  std::string& note) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vexa-export-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw WorkbookError("Cannot write \"" + filename.string() + "\": no temporary folder can be made (" +
                            std::strerror(errno) + ")");
    }
    const std::filesystem::path folder = pattern;
    struct Remove {
        std::filesystem::path folder;
        ~Remove() {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } remove{folder};
    const std::filesystem::path temporary = folder / ("export" + filename.extension().string());
    note = DoExport(table, temporary);
    std::ifstream in(temporary, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        throw WorkbookError("Cannot write \"" + filename.string() + "\": the workbook cannot be read back");
    }
    return bytes;
}

} // namespace cohort
