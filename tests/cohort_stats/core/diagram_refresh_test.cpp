#include "diagram_refresh.h"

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

} // namespace
} // namespace cohort
