// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/diagram_refresh.h"

#include <gtest/gtest.h>

#include <string>

namespace cohort {
namespace {

CohortRow drawnRow(const char* id, double albQ, double vexaQ, bool active) {
    CohortRow row;
    row.setText("ID", id);
    row.setReal("ALB (Q)", albQ);
    row.setReal("VEXA (Q)", vexaQ);
    row.setBoolean("active", active);
    return row;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) {
        ++n;
    }
    return n;
}

TEST(CohortDiagram, DrawsActiveRowsAndReportsRowsWithoutQuotients) {
    ExcelMemTable table;
    table.post(drawnRow("drawn", 5, 20, true));
    table.post(drawnRow("inactive", 5, 20, false));
    table.post(drawnRow("no albumin", 0, 20, true));
    const CohortDiagram diagram = buildCohortDiagram(table);
    // A hand-typed row (empty symbol fields) is a filled circle of size 200 centred on (4734, 15665).
    EXPECT_EQ(count(diagram.document, "<rect x=\"4634\" y=\"15565\""), 1u);
    EXPECT_EQ(count(diagram.document, "width=\"200\""), 1u);
    ASSERT_EQ(diagram.messages.size(), 1u);
    EXPECT_NE(diagram.messages[0].find("Ident = no albumin"), std::string::npos);
    EXPECT_NE(diagram.messages[0].find("Quotient Fehler QAlb :"), std::string::npos);
    EXPECT_EQ(diagram.document.rfind("</svg>"), diagram.document.find("</svg>"));
}

TEST(CohortDiagram, UsesSymbolKindAndSize) {
    ExcelMemTable table;
    CohortRow row = drawnRow("A", 5, 20, true);
    row.setInteger("SYMBOLS", 3);
    row.setInteger("SYMBOLSIZE", 300);
    table.post(row);
    const std::string withTriangle = buildCohortDiagram(table).document;
    EXPECT_EQ(count(withTriangle, "class=\"triangle\""), 1u);

    table.row(0).setInteger("SYMBOLS", 8);
    const std::string withNothing = buildCohortDiagram(table).document;
    EXPECT_EQ(count(withNothing, "class=\"triangle\""), 0u);
    EXPECT_LT(withNothing.size(), withTriangle.size());
}

// Rows removed and added between two refreshes move the rows after them: the refresh that is told
// only of the rows it touched must still show what a full read shows.
TEST(DiagramRows, RowsDeletedOrInsertedBetweenRefreshesMatchAFullRead) {
    ExcelMemTable table;
    for (int i = 1; i <= 6; ++i) {
        table.post(drawnRow(("R" + std::to_string(i)).c_str(), 2.0 * i, 10.0 * i, i != 4));
    }
    table.post(drawnRow("no albumin", 0, 20, true));
    DiagramRows shown;
    shown.readAll(table);

    const auto expectFullRead = [&shown, &table](const char* step) {
        SCOPED_TRACE(step);
        DiagramRows full;
        full.readAll(table);
        EXPECT_EQ(shown.symbols(), full.symbols());
        EXPECT_EQ(shown.messages(), full.messages());
        EXPECT_TRUE(shown.document() == buildCohortDiagram(table).document);
    };

    table.erase(1);
    table.post(drawnRow("added", 30, 90, true));
    const std::size_t added[] = {table.rowCount() - 1};
    shown.readRows(table, added);
    expectFullRead("one row deleted, one added");

    table.erase(0);
    table.row(0).setReal("VEXA (Q)", 55);
    const std::size_t touched[] = {0};
    shown.readRows(table, touched);
    expectFullRead("one row deleted, one changed");

    table.close();
    table.post(drawnRow("other", 3, 12, true));
    for (int i = 0; i < 5; ++i) {
        table.post(drawnRow("other", 4, 16, false));
    }
    shown.readRows(table, {});
    expectFullRead("a new table of as many rows");
}

} // namespace
} // namespace cohort
