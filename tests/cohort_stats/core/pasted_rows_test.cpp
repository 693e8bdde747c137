// SPDX-License-Identifier: GPL-3.0-or-later
// Rows pasted as tab-separated text: the typed-number rules per cell, the import's judgement per row,
// and the copy that pastes back to the same rows.
#include "cohort_stats/core/pasted_rows.h"

#include "cohort_stats/core/field_schema.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cohort {
namespace {

TEST(PastedRows, EachCellIsReadAsTypedAndEachRowJudgedAsImported) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> ids;     // rows taken
        std::vector<std::string> refused; // reasons given
    };
    const std::vector<std::size_t> shown = {fields::ID, fields::ALB_Q, fields::VEXA_Q};
    const Case cases[] = {
        {"headings in any order, comma and point", "VEXA (Q)\tid\tALB (Q)\r\n40,5\tA\t6.2\r\n", {"A"}, {}},
        {"no heading: the shown columns", "B\t6\t40\n\n", {"B"}, {}},
        {"text in a number field",
         "ID\tALB (CSF)\tALB (Ser)\nC\tn.d.\t40\nD\t200\t40\n",
         {},
         {"row 2, ID \"C\": \"n.d.\" in \"ALB (CSF)\" is not a number",
          "row 3, ID \"D\": the quotients cannot be computed"}},
        {"ambiguous group separator",
         "ID\tALB (CSF)\nE\t1.234,5\n",
         {},
         {"row 2, ID \"E\": \"1.234,5\" in \"ALB (CSF)\" is not a number"}},
        {"no identification", "\t6\t40\n", {}, {"row 1, ID \"\": no identification"}},
        {"Nr. is never taken", "Nr.\tID\tALB (Q)\tVEXA (Q)\n99\tF\t6\t40\n", {"F"}, {}},
        {"active as a spreadsheet writes it",
         "ID\tactive\tALB (Q)\tVEXA (Q)\nG\tWAHR\t6\t40\nH\tmaybe\t6\t40\n",
         {"G"},
         {"row 3, ID \"H\": \"maybe\" in \"active\" is not a number"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PastedRows pasted = readPastedRows(c.text, shown);
        std::vector<std::string> ids;
        for (const CohortRow& row : pasted.rows) {
            ids.push_back(row.text(fields::ID));
            EXPECT_TRUE(row.isEmpty(fields::Nr));
            EXPECT_GT(row.real(fields::ALB_Q), 0.0);
        }
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(pasted.refused, c.refused);
    }
    const PastedRows typed =
        readPastedRows("ID\tALB (Q)\tVEXA (Q)\tactive\nA\t6,25\t40\t1\nB\t6\t40\t\n", shown);
    ASSERT_EQ(typed.rows.size(), 2u);
    EXPECT_EQ(typed.rows[0].real(fields::ALB_Q), 6.25);
    EXPECT_TRUE(typed.rows[0].boolean(fields::active));
    EXPECT_FALSE(typed.rows[1].boolean(fields::active));
}

TEST(PastedRows, CopiedRowsPasteBackEqualInEitherDecimalSeparator) {
    CohortRow row;
    row.setBoolean(fields::active, true);
    row.setText(fields::ID, "Tab\tin ID");
    row.setText(fields::GROUP, "G");
    row.setReal(fields::ALB_CSF, 148);
    row.setReal(fields::ALB_Ser, 47.4);
    row.setReal(fields::VEXA_CSF, 0.00977);
    row.setReal(fields::VEXA_Ser, 11.89);
    row.setInteger(fields::SYMBOLS, 2);
    row.setInteger(fields::SYMBOLSIZE, 300);
    std::vector<std::size_t> columns;
    for (std::size_t field = fields::active; field < kFirstHiddenField; ++field)
        columns.push_back(field);
    CohortRow expected = row;
    expected.setText(fields::ID, "Tab in ID");
    ASSERT_TRUE(readPastedRows("ID\tALB (Q)\nx\t1\n", columns).rows.empty()); // VEXA (Q) missing
    const PastedRows complete = readPastedRows(copiedRowsText(std::vector{&row}, columns, '.'), columns);
    ASSERT_EQ(complete.rows.size(), 1u);
    expected = complete.rows[0];
    for (const char separator : {'.', ','}) {
        const std::vector<const CohortRow*> rows = {&expected};
        const std::string text = copiedRowsText(rows, columns, separator);
        EXPECT_EQ(
            text.substr(0, text.find('\n')),
            "active\tID\tGROUP\tALB (CSF)\tALB (Ser)\tALB (Q)\tVEXA (CSF)\tVEXA (Ser)\tVEXA (Q)\tSYMBOLS\t"
            "SYMBOLSIZE\tVEXA Loc (mean)\tVEXA IF (mean)\tQ MEAN\tQ LIM\tVEXA LOC\tVEXA IF");
        EXPECT_NE(text.find(separator == ',' ? "0,00977" : "0.00977"), std::string::npos);
        const PastedRows pasted = readPastedRows(text, columns);
        ASSERT_EQ(pasted.rows.size(), 1u);
        EXPECT_TRUE(pasted.rows[0] == expected);
    }
}

} // namespace
} // namespace cohort
