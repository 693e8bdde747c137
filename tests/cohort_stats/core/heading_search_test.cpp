// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/heading_search.h"

#include "tests/cohort_stats/core/memory_sheet.h"

#include <gtest/gtest.h>

namespace cohort {
namespace {

using testing::MemorySheet;
using testing::SheetTexts;

ColumnMap search(const SheetTexts& texts) {
    MemorySheet sheet(texts);
    std::vector<Row> rows;
    Row row;
    while (sheet.next(row)) {
        rows.push_back(row);
    }
    return findHeadings(rows);
}

TEST(NormalizeHeading, UpperCaseWithoutBlanksAndPoints) {
    EXPECT_EQ(normalizeHeading("Lab. No."), "LABNO");
    EXPECT_EQ(normalizeHeading("Alb (CSF)"), "ALB(CSF)");
    EXPECT_EQ(normalizeHeading("vexa (q)"), "VEXA(Q)");
}

TEST(HeadingSearch, EachAliasFindsItsColumn) {
    struct Case {
        const char* heading;
        long ColumnMap::*column;
    };
    const Case cases[] = {
        {"Gruppe", &ColumnMap::group},
        {"GROUP", &ColumnMap::group},
        {"Lab. No.", &ColumnMap::id},
        {"Identification", &ColumnMap::id},
        {"id", &ColumnMap::id},
        {"Alb (CSF)", &ColumnMap::albCsf},
        {"AlbC", &ColumnMap::albCsf},
        {"Alb (Ser)", &ColumnMap::albSer},
        {"ALBS", &ColumnMap::albSer},
        {"QAlb", &ColumnMap::albQ},
        {"ALB (Q)", &ColumnMap::albQ},
        {"FKC", &ColumnMap::vexaCsf},
        {"VEXA (CSF)", &ColumnMap::vexaCsf},
        {"KC", &ColumnMap::vexaCsf},
        {"FKS", &ColumnMap::vexaSer},
        {"VEXA (Ser)", &ColumnMap::vexaSer},
        {"QFK", &ColumnMap::vexaQ},
        {"Vexa (Q)", &ColumnMap::vexaQ},
        {"QK", &ColumnMap::vexaQ},
        {"Symbols", &ColumnMap::symbols},
        {"Punktart", &ColumnMap::symbols},
    };
    for (const Case& c : cases) {
        const ColumnMap map = search({{}, {"x", "y", c.heading}});
        EXPECT_EQ(map.*(c.column), 2) << c.heading;
        EXPECT_EQ(map.headingRow, 1) << c.heading;
    }
}

TEST(HeadingSearch, UnknownHeadingsAreNotRecognised) {
    for (const char* heading : {"ID-Nr", "Patient", "IDs", "Age group"}) {
        const ColumnMap map = search({{heading}});
        EXPECT_EQ(map.id, -1) << heading;
        EXPECT_EQ(map.headingRow, -1) << heading;
    }
}

TEST(HeadingSearch, AgeMovesOnlyTheHeadingRow) {
    const ColumnMap map = search({{"ID", "QAlb", "QK"}, {}, {"Alter"}});
    EXPECT_EQ(map.headingRow, 2);
    EXPECT_EQ(map.id, 0);
}

TEST(HeadingSearch, FirstMatchingAliasDecides) {
    // "QALB(KS)" contains both "QALB" and "KS": the albumin quotient line comes first.
    const ColumnMap map = search({{"QAlb (KS)"}});
    EXPECT_EQ(map.albQ, 0);
    EXPECT_EQ(map.vexaSer, -1);
}

TEST(HeadingSearch, IdentificationLikeKS12MovesTheHeadingRowWithoutSymbols) {
    const ColumnMap map =
        search({{"ID", "QAlb", "FKS", "FKC"}, {"A1", "3", "10", "1"}, {"KS12", "4", "11", "2"}});
    EXPECT_EQ(map.headingRow, 2);
    EXPECT_EQ(map.vexaSer, 0);
}

TEST(HeadingSearch, StopsOnceEverythingAndTheSymbolColumnAreFound) {
    const ColumnMap map = search({{"ID", "QAlb", "ALBC", "ALBS", "FKS", "FKC", "QK", "SYMBOLS"},
                                  {"KS12", "4", "11", "2", "1", "1", "1", "1"}});
    EXPECT_EQ(map.headingRow, 0);
    EXPECT_EQ(map.vexaSer, 4);
    EXPECT_TRUE(map.importable());
}

TEST(HeadingSearch, LooksOnlyAtTheFirstFiftyRowsAndColumns) {
    SheetTexts texts(51);
    texts[50] = {"ID", "QAlb", "QK"};
    EXPECT_EQ(search(texts).headingRow, -1);
    SheetTexts wide(1, std::vector<std::string>(51));
    wide[0][50] = "ID";
    EXPECT_EQ(search(wide).id, -1);
    wide[0][49] = "ID";
    EXPECT_EQ(search(wide).id, 49);
}

TEST(ColumnMap, ImportableNeedsIdentificationAndBothSides) {
    struct Case {
        SheetTexts texts;
        bool importable;
    };
    const Case cases[] = {
        {{{"ID", "QAlb", "QK"}}, true},
        {{{"ID", "ALBC", "ALBS", "FKC", "FKS"}}, true},
        {{{"ID", "ALBC", "FKC", "FKS"}}, false}, // albumin serum missing
        {{{"ID", "QAlb", "FKC"}}, false},        // VEXA serum missing
        {{{"QAlb", "QK"}}, false},               // no identification
    };
    for (const Case& c : cases) {
        EXPECT_EQ(search(c.texts).importable(), c.importable) << c.texts[0][1];
    }
}

} // namespace
} // namespace cohort
