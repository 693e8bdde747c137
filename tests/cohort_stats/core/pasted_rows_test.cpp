// SPDX-License-Identifier: GPL-3.0-or-later
// Rows pasted as tab-separated text: the typed-number rules per cell, the import's judgement per row,
// and the copy that pastes back to the same rows.
#include "cohort_stats/core/pasted_rows.h"

#include "cohort_stats/core/field_schema.h"

#include <atomic>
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
          "row 3, ID \"D\": no VEXA quotient (values missing or 0)"}},
        {"ambiguous group separator",
         "ID\tALB (CSF)\nE\t1.234,5\n",
         {},
         {"row 2, ID \"E\": \"1.234,5\" in \"ALB (CSF)\" is not a number"}},
        {"no identification", "\t6\t40\n", {}, {"row 1, ID \"\": no identification"}},
        {"Nr. is never taken", "Nr.\tID\tALB (Q)\tVEXA (Q)\n99\tF\t6\t40\n", {"F"}, {}},
        {"active as a spreadsheet writes it",
         "ID\tactive\tALB (Q)\tVEXA (Q)\nG\tWAHR\t6\t40\nH\tmaybe\t6\t40\n",
         {"G"},
         {"row 3, ID \"H\": \"maybe\" in \"active\" is not a truth value (1 or 0, true or false)"}},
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
    EXPECT_TRUE(typed.rows[1].boolean(fields::active)) << "an empty active cell leaves the row active";
    EXPECT_FALSE(readPastedRows("ID\tALB (Q)\tVEXA (Q)\tactive\nA\t6\t40\t0\n", shown)
                     .rows.at(0)
                     .boolean(fields::active));
}

// Pasted rows come in as imported rows do: active, their headings recognised by the import's heading
// table wherever the columns start, and each refusal naming its reason.
TEST(PastedRows, AreActiveAndRecogniseTheImportsHeadings) {
    const std::vector<std::size_t> shown = {fields::active, fields::ID, fields::ALB_Q, fields::VEXA_Q};
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> ids;
        std::vector<std::string> refused;
    } cases[] = {
        {"a selection starting at the ID column, with the import's aliases",
         "Lab. No.\tGruppe\tAlb (CSF)\tAlb (Ser)\tFKC\tFKS\nA3\tMS\t148\t47,4\t0,8\t11,89\n",
         {"A3"},
         {}},
        {"an empty heading cell skips its column", "ID\t\tQAlb\tQK\nB\tremark\t6\t40\n", {"B"}, {}},
        {"blank lines are passed over", "ID\tQAlb\tQK\n\n \t \nC\t6\t40\n", {"C"}, {}},
        {"the missing quotient is named",
         "ID\tQAlb\tQK\nD\t\t40\nE\t6\t\n",
         {},
         {"row 2, ID \"D\": no albumin quotient (values missing or 0)",
          "row 3, ID \"E\": no VEXA quotient (values missing or 0)"}},
        {"an ambiguous number is named as such",
         "ID\tQAlb\tQK\nF\t1.500\t40\n",
         {},
         {"row 2, ID \"F\": \"1.500\" in \"ALB (Q)\" is ambiguous: write 1500 or 1,5"}},
        {"an identification of NUL characters shows nothing",
         std::string("ID\tQAlb\tQK\n\0\0\t6\t40\n", 19),
         {},
         {"row 2, ID \"\\x00\\x00\": the identification shows no character"}},
        {"an identification of no-break and zero-width spaces shows nothing",
         "ID\tQAlb\tQK\n\xC2\xA0\xE2\x80\x8B\t6\t40\n",
         {},
         {"row 2, ID \"\xC2\xA0\xE2\x80\x8B\": the identification shows no character"}},
        {"a whole number field",
         "ID\tQAlb\tQK\tSYMBOLS\nG\t6\t40\t2.5\n",
         {},
         {"row 2, ID \"G\": \"2.5\" in \"SYMBOLS\" is not a whole number"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PastedRows pasted = readPastedRows(c.text, shown, typed::DigitGrouping::Point);
        std::vector<std::string> ids;
        for (const CohortRow& row : pasted.rows) {
            ids.push_back(row.text(fields::ID));
            EXPECT_TRUE(row.boolean(fields::active));
        }
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(pasted.refused, c.refused);
        EXPECT_EQ(pasted.refusedCount, c.refused.size());
    }
}

// A paste of any size: every refused line is counted, the first ten are named, each in a bounded line;
// the reading reports its lines and can be stopped.
TEST(PastedRows, RefusalsAreCountedAndTheFirstTenNamed) {
    const std::vector<std::size_t> shown = {fields::ID, fields::ALB_Q, fields::VEXA_Q};
    std::string text;
    for (int i = 0; i < 50000; ++i) {
        text += "a line without tabs " + std::string(200, 'x') + "\n";
    }
    std::size_t reported = 0;
    const PastedRows pasted = readPastedRows(
        text, shown, typed::DigitGrouping::Other,
        ImportControl{[&](const ImportProgress& progress) { reported = progress.rowsRead; }, nullptr});
    EXPECT_TRUE(pasted.rows.empty());
    EXPECT_EQ(pasted.refusedCount, 50000u);
    ASSERT_EQ(pasted.refused.size(), kRefusedRowsNamed);
    EXPECT_EQ(pasted.refused[0].rfind("row 1, ID \"a line without tabs xxxxxxxxxxxxxxxxxxxx\u2026\": ", 0),
              0u)
        << pasted.refused[0];
    EXPECT_LT(pasted.refused[0].size(), 120u);
    EXPECT_GE(reported, 50000u);
    std::atomic<bool> stop = true;
    EXPECT_THROW(readPastedRows(text, shown, typed::DigitGrouping::Other, ImportControl{{}, &stop}),
                 ImportStopped);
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
