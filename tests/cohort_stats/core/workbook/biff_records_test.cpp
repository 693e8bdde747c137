// SPDX-License-Identifier: GPL-3.0-or-later
// XLS records built byte by byte: every cell record and formula result, shared strings spread
// over CONTINUE records, BIFF5 code pages, and damaged, cut or encrypted workbook streams.
#include "cohort_stats/core/workbook/compound_file.h"
#include "cohort_stats/core/workbook/le_bytes.h"
#include "tests/cohort_stats/core/workbook/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace cohort {
namespace {

using test::Table;

constexpr std::uint16_t kBiff8 = 0x0600;
constexpr std::uint16_t kBiff5 = 0x0500;

std::string record(std::uint16_t type, const std::string& data) {
    LeBytes bytes;
    bytes.u16(type);
    bytes.u16(static_cast<std::uint16_t>(data.size()));
    bytes.bytes(data);
    return bytes.data;
}

std::string bof(std::uint16_t version, std::uint16_t substream) {
    LeBytes data;
    data.u16(version);
    data.u16(substream);
    data.zeros(12);
    return record(0x0809, data.data);
}

const std::string kEof = record(0x000A, "");

// A cell record: row, column, format index, then the value bytes.
std::string cell(std::uint16_t type, std::uint16_t row, std::uint16_t col, const std::string& value) {
    LeBytes data;
    data.u16(row);
    data.u16(col);
    data.u16(15);
    data.bytes(value);
    return record(type, data.data);
}

std::string f64(double v) {
    LeBytes bytes;
    bytes.f64(v);
    return bytes.data;
}

std::string u32(std::uint32_t v) {
    LeBytes bytes;
    bytes.u32(v);
    return bytes.data;
}

std::string number(std::uint16_t row, std::uint16_t col, double v) {
    return cell(0x0203, row, col, f64(v));
}

// A BIFF8 string: 16-bit count, options, one byte per character (Latin-1).
std::string text8(const std::string& latin1) {
    LeBytes bytes;
    bytes.u16(static_cast<std::uint16_t>(latin1.size()));
    bytes.u8(0);
    bytes.bytes(latin1);
    return bytes.data;
}

// A formula cell with its 8 result bytes, options, and a formula of one token; `type` 0x0406 is
// the formula record id of BIFF3/4.
std::string formula(std::uint16_t row, std::uint16_t col, const std::string& result,
                    std::uint16_t type = 0x0006) {
    return cell(type, row, col, result + std::string(6, '\0') + std::string("\x03\x00\x1E\x01\x00", 5));
}

std::string specialResult(std::uint8_t kind, std::uint8_t value) {
    return std::string{static_cast<char>(kind), 0, static_cast<char>(value), 0, 0, 0, '\xFF', '\xFF'};
}

struct Sheet {
    std::string name;
    std::string records;
};

// A workbook stream: globals (BOF, `globals`, one BOUNDSHEET per sheet, EOF), then the sheets.
std::string workbookStream(const std::string& globals, const std::vector<Sheet>& sheets,
                           std::uint16_t version = kBiff8) {
    auto boundSheet = [&](std::uint32_t offset, const std::string& name) {
        LeBytes data;
        data.u32(offset);
        data.u16(0);
        data.u8(static_cast<std::uint8_t>(name.size()));
        if (version == kBiff8)
            data.u8(0);
        data.bytes(name);
        return record(0x0085, data.data);
    };
    std::size_t offset = bof(version, 5).size() + globals.size() + kEof.size();
    for (const Sheet& sheet : sheets)
        offset += boundSheet(0, sheet.name).size();
    std::string head = bof(version, 5) + globals;
    std::string body;
    for (const Sheet& sheet : sheets) {
        head += boundSheet(static_cast<std::uint32_t>(offset + body.size()), sheet.name);
        body += bof(version, 0x10) + sheet.records + kEof;
    }
    return head + kEof + body;
}

std::unique_ptr<Workbook> openStream(const std::string& stream) {
    return openWorkbook(compoundFileWithStream("Workbook", stream), "crafted.xls");
}

TEST(BiffRecords, EveryCellRecordAndFormulaResult) {
    const std::string mulRk = [] {
        LeBytes data;
        data.u16(2);
        data.u16(1);
        for (std::uint32_t rk : {(7u << 2) | 2u, (1234u << 2) | 3u, 0x3FE00000u}) {
            data.u16(15);
            data.u32(rk);
        }
        data.u16(3);
        return record(0x00BD, data.data);
    }();
    const std::string dimensionOfTheWholeSheet =
        record(0x0200, u32(0) + u32(65536) + std::string("\0\0\0\x01\0\0", 6));
    const std::string sheet =
        dimensionOfTheWholeSheet + number(0, 0, 3.122362869) + cell(0x027E, 0, 1, u32((42u << 2) | 2u)) +
        cell(0x027E, 0, 2, u32((static_cast<std::uint32_t>(-5) << 2) | 3u)) +
        cell(0x0205, 1, 0, std::string("\x01\x00", 2)) + cell(0x0205, 1, 1, std::string("\x07\x01", 2)) +
        cell(0x0204, 1, 2, text8("Etikett")) + cell(0x0201, 1, 3, "") + mulRk + formula(3, 0, f64(0.25)) +
        formula(3, 1, specialResult(0, 0)) + record(0x04BC, std::string(10, '\0')) +
        record(0x0207, text8("Ergebnis")) + formula(3, 2, specialResult(1, 1)) +
        formula(3, 3, specialResult(2, 0x2A)) + formula(3, 4, specialResult(3, 0)) +
        number(4, 0, std::numeric_limits<double>::infinity());
    const auto workbook = openStream(workbookStream("", {{"Alles", sheet}}));
    EXPECT_EQ(test::readSheet(*workbook, 0), (Table{{"n:3.122362869", "n:42", "n:-0.05", ""},
                                                    {"b:TRUE", "e:#DIV/0!", "t:Etikett", ""},
                                                    {"", "n:7", "n:12.34", "n:0.5"},
                                                    {"n:0.25", "t:Ergebnis", "b:TRUE", "e:#N/A"},
                                                    {"e:#NUM!", "", "", ""}}));
}

TEST(BiffRecords, FormulasOfTheOlderRecordIdAreReadAlike) {
    for (const std::uint16_t type : {std::uint16_t{0x0006}, std::uint16_t{0x0406}}) {
        const std::string sheet = formula(0, 0, f64(1.5), type) + formula(1, 0, specialResult(0, 0), type) +
                                  record(0x0207, text8("Text")) + formula(2, 0, specialResult(1, 0), type);
        const auto workbook = openStream(workbookStream("", {{"F", sheet}}));
        EXPECT_EQ(test::readSheet(*workbook, 0), (Table{{"n:1.5"}, {"t:Text"}, {"b:FALSE"}})) << type;
    }
}

TEST(BiffRecords, SharedStringsGoOnInContinueRecords) {
    // String 0: "Grüße" whose characters change from one byte each to two bytes each at the
    // record boundary, with two rich-text runs and phonetic data that are skipped.
    LeBytes first;
    first.u32(3);
    first.u32(3);
    first.u16(5);
    first.u8(0x0C);
    first.u16(2);
    first.u32(6);
    first.bytes("Gr\xFC");
    LeBytes second;
    second.u8(0x01);
    for (char16_t c : std::u16string(u"ße"))
        second.u16(c);
    second.zeros(8 + 6);
    second.bytes(text8("zwei"));
    // String 2 is an emoji in UTF-16 whose surrogate pair is split between two records.
    second.u16(2);
    second.u8(0x01);
    second.u16(0xD83D);
    LeBytes third;
    third.u8(0x01);
    third.u16(0xDE00);
    // Empty CONTINUE records inside a text are passed over, in the table and in a formula's text.
    const std::string empty = record(0x003C, "") + record(0x003C, "");
    const std::string sheet = cell(0x00FD, 0, 0, u32(0)) + cell(0x00FD, 0, 1, u32(1)) +
                              cell(0x00FD, 0, 2, u32(2)) + formula(0, 3, specialResult(0, 0)) +
                              record(0x0207, std::string("\x02\x00\x00"
                                                         "c",
                                                         4)) +
                              empty +
                              record(0x003C, std::string("\x00"
                                                         "d",
                                                         2));
    const std::string globals =
        record(0x00FC, first.data) + record(0x003C, second.data) + empty + record(0x003C, third.data);
    const auto workbook = openStream(workbookStream(globals, {{"Texte", sheet}}));
    EXPECT_EQ(test::readSheet(*workbook, 0), (Table{{"t:Grüße", "t:zwei", "t:\xF0\x9F\x98\x80", "t:cd"}}));
}

TEST(BiffRecords, CellsComeInRowOrderAndEmbeddedChartsAreSkipped) {
    const std::string chart = bof(kBiff8, 0x20) + number(0, 5, 99) + kEof;
    const std::string sheet = number(2, 1, 3) + number(0, 0, 1) + chart + number(0, 0, 2) + number(1, 0, 4);
    const auto workbook = openStream(workbookStream("", {{"Reihen", sheet}}));
    EXPECT_EQ(test::readSheet(*workbook, 0), (Table{{"n:2", ""}, {"n:4", ""}, {"", "n:3"}}))
        << "a later cell of the same position wins";
}

TEST(BiffRecords, Biff5TextsAreReadInTheWorkbookCodePage) {
    auto label = [](const std::string& bytes) {
        LeBytes data;
        data.u16(static_cast<std::uint16_t>(bytes.size()));
        data.bytes(bytes);
        return data.data;
    };
    const std::string codepage1250 = record(0x0042, std::string("\xE2\x04", 2));
    const auto workbook = openStream(
        workbookStream(codepage1250, {{"Bl\xE4tter", cell(0x0204, 0, 0, label("\x8A\xE8\xF0"))}}, kBiff5));
    EXPECT_EQ(workbook->sheetNames(), std::vector<std::string>{"Blätter"});
    EXPECT_EQ(test::readSheet(*workbook, 0), (Table{{"t:Ščđ"}}));

    // A text in every code page Excel writes texts in; Hebrew and Vietnamese carry combining
    // marks (a tone mark after its letter), the double-byte pages two bytes a character, and a
    // cut last character becomes U+FFFD.
    const struct {
        std::uint16_t codepage;
        std::string bytes;
        const char* text;
    } codepages[] = {
        {1250,
         "\xA3\xF3"
         "d\x9F",
         "t:Łódź"},
        {1251, "\xCF\xF0\xE8\xE2\xE5\xF2", "t:Привет"},
        {1252,
         "Gr\xF6\xDF"
         "e",
         "t:Größe"},
        {1253, "\xC5\xEB\xEB\xDC\xE4\xE1", "t:Ελλάδα"},
        {1254, "A\xF0r\xFD", "t:Ağrı"},
        {1255, "\xF9\xEC\xE5\xED", "t:שלום"},
        {1256, "\xD3\xE1\xC7\xE3", "t:سلام"},
        {1257, "\xCD\xE7\xEDis", "t:Ķēķis"},
        {1258, "Ti\xEA\xECng Vi\xEA\xF2t", "t:Tiếng Việt"},
        {874, "\xC0\xD2\xC9\xD2\xE4\xB7\xC2", "t:ภาษาไทย"},
        {932, "\x93\xFA\x96{\x8C\xEA", "t:日本語"},
        {932, "A\x93\xFA\x96", "t:A日\xEF\xBF\xBD"},
        {936, "\xD6\xD0\xCE\xC4", "t:中文"},
        {949, "\xC7\xD1\xB1\xB9\xBE\xEE", "t:한국어"},
        {950, "\xA4\xA4\xA4\xE5", "t:中文"},
        {1361,
         "\xD0"
         "e\x8A\x82\xB4\xE1",
         "t:한국어"},
        {10000, "Caf\x8E", "t:Café"},
        {32768, "Caf\x8E", "t:Café"},
        {10007, "\x8F\xF0\xE8\xE2\xE5\xF2", "t:Привет"},
        {10029,
         "\xFC\x97"
         "d\x90",
         "t:Łódź"},
        {10079, "\xDE\x97r", "t:Þór"},
    };
    for (const auto& c : codepages) {
        LeBytes codepage;
        codepage.u16(c.codepage);
        const auto book = openStream(workbookStream(record(0x0042, codepage.data),
                                                    {{"S", cell(0x0204, 0, 0, label(c.bytes))}}, kBiff5));
        EXPECT_EQ(test::readSheet(*book, 0), (Table{{c.text}})) << c.codepage;
    }
}

TEST(BiffRecords, AStringRecordBelongsOnlyToTheFormulaDirectlyBeforeIt) {
    const std::string sheet = formula(0, 0, specialResult(0, 0)) + number(0, 1, 5) +
                              record(0x0207, text8("stray")) + formula(1, 0, specialResult(0, 0)) +
                              record(0x0221, std::string(14, '\0')) + record(0x0207, text8("array"));
    const auto workbook = openStream(workbookStream("", {{"S", sheet}}));
    EXPECT_EQ(test::readSheet(*workbook, 0), (Table{{"", "n:5"}, {"t:array", ""}}));
}

TEST(BiffRecords, DeclaredSheetSizesCostNothing) {
    const std::string dimension = record(0x0200, u32(0) + u32(65536) + std::string("\0\0\0\x01\0\0", 6));
    std::vector<Sheet> sheets;
    for (int i = 0; i < 200; ++i)
        sheets.push_back({"S" + std::to_string(i), dimension});
    const auto workbook = openStream(workbookStream("", sheets));
    ASSERT_EQ(workbook->sheetCount(), 200u);
    for (std::size_t sheet = 0; sheet < 200; ++sheet)
        EXPECT_EQ(test::readSheet(*workbook, sheet), Table{});
}

struct BadStream {
    const char* what;
    std::string stream;
    const char* message;
};

TEST(BiffRecords, DamagedEncryptedAndCutStreamsGiveClearErrors) {
    const std::string good = workbookStream("", {{"A", number(0, 0, 1)}});
    const std::size_t boundSheet = good.find(record(0x0085, "").substr(0, 2));
    const std::size_t boundSheetSize = 4 + static_cast<unsigned char>(good[boundSheet + 2]);
    const std::string sameSheetTwice = good.substr(0, boundSheet + boundSheetSize) +
                                       good.substr(boundSheet, boundSheetSize) +
                                       good.substr(boundSheet + boundSheetSize);
    const BadStream cases[] = {
        {"encrypted", workbookStream(record(0x002F, std::string(54, '\x01')), {{"A", ""}}),
         "crafted.xls is protected by a password; open it in your spreadsheet program, remove the password "
         "and save it again"},
        {"cut inside a record", good.substr(0, good.size() - 6), "is incomplete"},
        {"no end of the sheet", good.substr(0, good.size() - 4), "is incomplete"},
        {"missing shared text", workbookStream("", {{"A", cell(0x00FD, 0, 0, u32(0))}}),
         "missing shared text"},
        {"sheet outside the stream", good.substr(0, good.find(bof(kBiff8, 0x10))),
         "does not start where the workbook says"},
        {"short record", workbookStream("", {{"A", record(0x0203, "\0\0")}}), "shorter than its contents"},
        {"MULRK of a wrong length", workbookStream("", {{"A", record(0x00BD, std::string(9, '\0'))}}),
         "MULRK"},
        {"column beyond IV", workbookStream("", {{"A", number(0, 256, 1)}}), "rows and 256 columns"},
        {"BIFF5 row beyond 16384", workbookStream("", {{"A", number(16384, 0, 1)}}, kBiff5),
         "16384 rows and 256 columns"},
        {"text past its record", workbookStream("", {{"A", cell(0x0204, 0, 0, text8("abc").substr(0, 4))}}),
         "text runs past its record"},
        {"two sheets at one place", sameSheetTwice, "two worksheets start at the same place"},
        {"Excel 4", record(0x0409, std::string(6, '\0')), "Excel 4.0 or older"},
        {"no workbook", "", "no workbook start"},
    };
    for (const auto& c : cases) {
        try {
            const auto workbook = openStream(c.stream);
            for (std::size_t sheet = 0; sheet < workbook->sheetCount(); ++sheet)
                test::readSheet(*workbook, sheet);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const WorkbookError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
            EXPECT_TRUE(std::string(e.what()).starts_with("crafted.xls")) << c.what << ": " << e.what();
        }
    }
}

} // namespace
} // namespace cohort
