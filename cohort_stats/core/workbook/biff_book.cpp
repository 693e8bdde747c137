// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/workbook/biff_book.h"

#include "cohort_stats/core/workbook/biff_records.h"
#include "cohort_stats/core/workbook/workbook.h"
#include "cohort_stats/core/workbook/workbook_messages.h"

#include <algorithm>

namespace cohort {
namespace {

constexpr std::uint16_t kBiff8 = 0x0600;
constexpr std::uint16_t kBiff5 = 0x0500;
constexpr std::uint16_t kGlobalsSubstream = 0x0005;
constexpr std::uint16_t kWorksheetSubstream = 0x0010;
constexpr std::uint8_t kWorksheetType = 0x00;
// BOF records of Excel 2.x to 4.0 files.
constexpr std::uint16_t kOldBofs[] = {0x0009, 0x0209, 0x0409};

std::string sheetName(const BiffData& data, const BiffBook& book) {
    BiffSegments segments(book.label, data.bytes.substr(std::min<std::size_t>(6, data.size())));
    std::string name;
    if (book.version == BiffVersion::Biff8)
        segments.readUnicode(1, name);
    else
        segments.readBytes(1, book.codepage, name);
    return name;
}

// Whether the sheet at `offset` starts with the BOF of a worksheet (a chart sheet is left out).
bool startsWorksheet(const BiffBook& book, std::size_t offset) {
    BiffRecordStream records(book.stream, offset, book.label);
    if (!records.next() || !records.is(BiffRecord::Bof))
        throwDamaged(book.label, "a worksheet does not start where the workbook says");
    return records.data().u16(2, book.label) == kWorksheetSubstream;
}

// Each sheet ends before the next one starts, so that sheets declared inside one another cannot
// make the reading of a stream take longer than a few passes over it.
void setSheetEnds(const BiffBook& book, std::vector<BiffSheetEntry>& sheets) {
    std::vector<std::size_t> starts;
    for (const BiffSheetEntry& sheet : sheets)
        starts.push_back(sheet.offset);
    std::sort(starts.begin(), starts.end());
    if (std::adjacent_find(starts.begin(), starts.end()) != starts.end())
        throwDamaged(book.label, "two worksheets start at the same place");
    for (BiffSheetEntry& sheet : sheets) {
        const auto next = std::upper_bound(starts.begin(), starts.end(), sheet.offset);
        sheet.end = next == starts.end() ? book.stream.size() : *next;
    }
}

void readGlobals(BiffBook& book) {
    BiffRecordStream records(book.stream, 0, book.label);
    if (!records.next())
        throwIncomplete(book.label);
    for (const std::uint16_t old : kOldBofs)
        if (records.type() == old)
            throw WorkbookError(oldExcelMessage(book.label));
    if (!records.is(BiffRecord::Bof))
        throwDamaged(book.label, "no workbook start");
    const std::uint16_t version = records.data().u16(0, book.label);
    if (version != kBiff8 && version != kBiff5)
        throwDamaged(book.label, "unknown BIFF version");
    if (records.data().u16(2, book.label) != kGlobalsSubstream)
        throwDamaged(book.label, "no workbook globals");
    book.version = version == kBiff8 ? BiffVersion::Biff8 : BiffVersion::Biff5;

    std::vector<BiffSheetEntry> declared;
    for (std::size_t start = records.position(); records.next(); start = records.position()) {
        const BiffData data = records.data();
        switch (static_cast<BiffRecord>(records.type())) {
        case BiffRecord::FilePass:
            throw WorkbookError(book.label +
                                " is protected by a password; open it in your spreadsheet program, "
                                "remove the password and save it again");
        case BiffRecord::Codepage:
            if (book.version == BiffVersion::Biff5)
                book.codepage = ByteCodepage(data.u16(0, book.label));
            break;
        case BiffRecord::BoundSheet:
            if (data.u8(5, book.label) == kWorksheetType)
                declared.push_back({sheetName(data, book), data.u32(0, book.label)});
            break;
        case BiffRecord::Sst:
            if (book.version == BiffVersion::Biff8)
                book.sharedStrings.read(records, book.stream, start);
            break;
        case BiffRecord::Eof:
            setSheetEnds(book, declared);
            for (BiffSheetEntry& sheet : declared)
                if (startsWorksheet(book, sheet.offset))
                    book.sheets.push_back(std::move(sheet));
            return;
        default:
            break;
        }
    }
    throwIncomplete(book.label);
}

} // namespace

std::shared_ptr<const BiffBook> readBiffBook(std::string stream, std::string label) {
    auto book = std::make_shared<BiffBook>();
    book->stream = std::move(stream);
    book->label = std::move(label);
    readGlobals(*book);
    return book;
}

} // namespace cohort
