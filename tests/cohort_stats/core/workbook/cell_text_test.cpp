// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers as cell texts and A1 references.
#include "cohort_stats/core/workbook/cell.h"
#include "cohort_stats/core/workbook/cell_text.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace cohort {
namespace {

// As a spreadsheet's General format shows them: laboratory numbers used as identifications stay
// whole numbers, never exponent form below 1e15.
TEST(CellText, NumbersAreWrittenInTheShortestFormThatReadsBack) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {3.122362869, "3.122362869"},
        {1.0, "1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {67.28, "67.28"},
        {-2.5, "-2.5"},
        {1e-5, "0.00001"},
        {148, "148"},
        {1e21, "1e+21"},
        {0.8, "0.8"},
        {100000, "100000"},
        {23000000, "23000000"},
        {200000, "200000"},
        {999999999999999, "999999999999999"},
        {1e15, "1e+15"},
        {1e-15, "0.000000000000001"},
        {1e-16, "1e-16"},
        {-0.0, "0"},
        {-123456.5, "-123456.5"},
        {0.1234567890123456, "0.1234567890123456"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatNumber(c.value), c.text);
        EXPECT_EQ(parseNumber(c.text), c.value) << c.text;
    }
}

// A text kept as it stands must be exactly what the formatting would write; checked on edge cases
// and on the shortest forms of many values of every magnitude, cut to fewer digits as well.
TEST(CellText, TextsKeptAsTheyStandAreTheShortestForm) {
    const struct {
        const char* text;
        bool kept;
    } cases[] = {
        {"0", true},
        {"0.113", true},
        {"-42", true},
        {"10000", true},
        {"100000", true},
        {"0.001", true},
        {"0.0001", true},
        {"0.000000000000001", true},
        {"0.0000000000000001", false},
        {"0.00000000000000123", true},
        {"123456789012345", true},
        {"1234567890123456", false},
        {"0.1234567890123456", false},
        {"-0", false},
        {"00", false},
        {"01", false},
        {"1.50", false},
        {".5", false},
        {"5.", false},
        {"1e-05", false},
        {"+1", false},
        {"1,5", false},
        {"", false},
        {"-", false},
        {"0.0", false},
        {"-0.5", true},
        {"67.28", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isShortestNumberText(c.text), c.kept) << c.text;
        if (c.kept) {
            EXPECT_EQ(formatNumber(*parseNumber(c.text)), c.text);
        }
    }
    std::mt19937_64 random(20261214);
    std::size_t kept = 0;
    for (int i = 0; i < 200000; ++i) {
        const double value = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                                        std::uniform_int_distribution<int>(-60, 60)(random));
        const std::string shortest = formatNumber(value);
        for (std::size_t cut : {shortest.size(), std::size_t{4}, std::size_t{7}, std::size_t{12}}) {
            const std::string text = shortest.substr(0, cut);
            if (isShortestNumberText(text)) {
                ++kept;
                ASSERT_EQ(formatNumber(*parseNumber(text)), text);
            }
        }
    }
    EXPECT_GT(kept, 200000u); // the check does fire on ordinary numbers
}

TEST(CellText, IndicesAreDigitsUpToTheLimit) {
    constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();
    const struct {
        const char* text;
        std::size_t max;
        std::optional<std::size_t> value;
    } cases[] = {
        {"0", 10, 0},
        {"12", 100, 12},
        {"007", 10, 7},
        {"", 10, std::nullopt},
        {"1a", 10, std::nullopt},
        {"-1", 10, std::nullopt},
        {"+1", 10, std::nullopt},
        {" 1", 10, std::nullopt},
        {"1048576", 1048576, 1048576},
        {"1048577", 1048576, std::nullopt},
        {"18446744073709551615", kAll, kAll},
        {"18446744073709551616", kAll, std::nullopt},
        {"00000000000000000000001", 10, 1},
        {"5", 4, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseIndex(c.text, c.max), c.value) << c.text;
}

TEST(Row, NumberCellsCarryTheirValueAndReusedCellsForgetIt) {
    Row row;
    row.set(0, CellKind::Number, "1e-05");
    row.setNumber(2, 0.1 + 0.2, "0.30000000000000004");
    EXPECT_EQ(row.at(0).number, 1e-5);
    EXPECT_EQ(row.at(1).number, 0.0) << "a gap is an empty cell";
    EXPECT_EQ(row.at(2).number, 0.1 + 0.2);
    row.clear(1, 3);
    row.set(2, CellKind::Text, "3.5");
    EXPECT_EQ(row.at(0).kind, CellKind::Empty);
    EXPECT_EQ(row.at(0).number, 0.0) << "a gap forgets the number of the row before";
    EXPECT_EQ(row.at(2).number, 0.0) << "a text cell has no value, even where a number stood before";
}

TEST(CellText, OnlyPointDecimalNumbersAreNumbers) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"3.1223628689999998", 3.122362869},
        {"1e3", 1000.0},
        {".5", 0.5},
        {"-0.25", -0.25},
        {"0,8", std::nullopt},
        {"n.d.", std::nullopt},
        {"<1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"+1", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"", std::nullopt},
        {"1e999", std::nullopt},
        {"KS12", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseNumber(c.text), c.value) << c.text;
}

TEST(CellText, CellReferences) {
    const struct {
        const char* reference;
        bool valid;
        std::size_t row, col;
    } cases[] = {
        {"A1", true, 0, 0},    {"b12", true, 11, 1},
        {"AA10", true, 9, 26}, {"XFD1048576", true, 1048575, 16383},
        {"XFE1", false, 0, 0}, {"A1048577", false, 0, 0},
        {"A0", false, 0, 0},   {"1A", false, 0, 0},
        {"", false, 0, 0},     {"I", true, 0, 8},
    };
    for (const auto& c : cases) {
        const auto position = parseCellReference(c.reference);
        ASSERT_EQ(position.has_value(), c.valid) << c.reference;
        if (position) {
            EXPECT_EQ(position->row, c.row) << c.reference;
            EXPECT_EQ(position->col, c.col) << c.reference;
        }
    }
}

TEST(CellText, RowsHoldCellsUpToTheSheetWidth) {
    Row row;
    row.clear(4, 5);
    EXPECT_EQ(row.size(), 0u) << "a row without filled cells has no cells";
    row.set(1, CellKind::Text, "x");
    row.set(3, CellKind::Empty, "ignored");
    EXPECT_EQ(row.size(), 5u);
    EXPECT_EQ(row.at(1).text, "x");
    EXPECT_TRUE(row.at(4).empty());
    EXPECT_THROW(row.at(5), std::out_of_range);
    row.set(7, CellKind::Number, "2");
    EXPECT_EQ(row.size(), 8u) << "a row wider than the sheet keeps its own cells";
    row.clear(5, 5);
    row.set(0, CellKind::Number, "1");
    EXPECT_TRUE(row.at(1).empty()) << "storage reused for the next row starts empty";
}

} // namespace
} // namespace cohort
