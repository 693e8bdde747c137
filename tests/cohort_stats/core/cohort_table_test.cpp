// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/excel_mem_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cohort {
namespace {

TEST(FieldSchema, HasTheTwentyEightFieldsInOrder) {
    const auto& defs = fieldDefs();
    ASSERT_EQ(defs.size(), 28u);
    EXPECT_EQ(defs.front().name, "Nr.");
    EXPECT_EQ(defs[9].name, "VEXA (Q)");
    EXPECT_EQ(defs[17].name, "VEXA IF");
    EXPECT_EQ(defs[kFirstHiddenField].name, "Alb_I");
    EXPECT_EQ(defs.back().name, "Age");
}

TEST(FieldSchema, FindsNamesWithoutRegardToCase) {
    EXPECT_EQ(findField("SymbolSize"), fieldIndex("SYMBOLSIZE"));
    EXPECT_EQ(findField("VEXA LOC (MEAN)"), 12u);
    EXPECT_EQ(findField("alb (q)"), 6u);
    EXPECT_FALSE(findField("ALB(Q)").has_value());
    EXPECT_THROW(fieldIndex("nothing"), std::invalid_argument);
}

TEST(CohortRow, NewRecordIsInactiveAndOtherwiseEmpty) {
    const CohortRow row = ExcelMemTable::newRecord();
    EXPECT_FALSE(row.boolean("active"));
    EXPECT_FALSE(row.isEmpty("active"));
    for (std::size_t field = 0; field < kFieldCount; ++field) {
        if (fieldDefs()[field].name != "active") {
            EXPECT_EQ(row.value(field), FieldValue{}) << fieldDefs()[field].name;
        }
    }
}

// The identification is cut to its 50 characters; a group keeps its whole text, since a cut would
// merge groups that differ only after it.
TEST(CohortRow, CutsTextsToTheFieldLength) {
    CohortRow row;
    row.setText("ID", std::string(60, 'x'));
    row.setText("group", "Neuroborreliose gesichert");
    EXPECT_EQ(row.text("ID"), std::string(50, 'x'));
    EXPECT_EQ(row.text("GROUP"), "Neuroborreliose gesichert");
}

TEST(CohortRow, RefusesTextThatIsNoNumberInANumberField) {
    CohortRow row;
    row.setText("ALB (CSF)", "148");
    EXPECT_EQ(row.real("ALB (CSF)"), 148.0);
    row.setText("ALB (CSF)", "");
    EXPECT_TRUE(row.isEmpty("ALB (CSF)"));
    EXPECT_THROW(row.setText("ALB (CSF)", "0,8"), std::invalid_argument);
    row.setReal("SYMBOLS", 3.9);
    EXPECT_EQ(row.value("SYMBOLS"), FieldValue{std::int64_t{3}});
}

TEST(CohortRow, ComparesEachFieldAsItsType) {
    CohortRow zero;
    zero.setReal("ALB (CSF)", 0.0);
    CohortRow negativeZero;
    negativeZero.setReal("ALB (CSF)", -0.0);
    EXPECT_EQ(zero, negativeZero);

    CohortRow other = zero;
    other.setReal("ALB (CSF)", 0.5);
    EXPECT_NE(zero, other);

    CohortRow emptied = zero;
    emptied.clear("ALB (CSF)");
    EXPECT_NE(zero, emptied);
    EXPECT_EQ(emptied, CohortRow{});

    CohortRow named = zero;
    named.setText("ID", "A");
    EXPECT_NE(zero, named);
    named.clear("ID");
    EXPECT_EQ(zero, named);
}

TEST(ExcelMemTable, PostNumbersRowsAndCloseEmptiesAndRestarts) {
    ExcelMemTable table;
    EXPECT_FALSE(table.isOpen());
    table.post(ExcelMemTable::newRecord());
    table.post(ExcelMemTable::newRecord());
    EXPECT_TRUE(table.isOpen());
    EXPECT_EQ(table.row(1).integer("Nr."), 2);
    EXPECT_EQ(table.current(), 1u);
    table.erase(0);
    EXPECT_EQ(table.row(0).integer("Nr."), 2);
    EXPECT_EQ(table.current(), 0u);
    table.close();
    EXPECT_TRUE(table.isEmpty());
    EXPECT_FALSE(table.current().has_value());
    table.post(ExcelMemTable::newRecord());
    EXPECT_EQ(table.row(0).integer("Nr."), 1);
    EXPECT_THROW(table.erase(5), std::out_of_range);
}

class Activation : public ::testing::Test {
protected:
    void SetUp() override {
        for (bool active : {false, true, false, true}) {
            CohortRow row = ExcelMemTable::newRecord();
            row.setBoolean("active", active);
            table.post(row);
        }
        table.moveTo(3);
    }
    std::vector<bool> states() const {
        std::vector<bool> result;
        for (const CohortRow& row : table.rows()) {
            result.push_back(row.boolean("active"));
        }
        return result;
    }
    ExcelMemTable table;
};

TEST_F(Activation, ActivatesTheSelectedRowsAndMovesToTheFirstSelected) {
    const std::vector<std::size_t> selected{2, 0, 1};
    EXPECT_EQ(table.setActive(selected, true), 2u);
    EXPECT_EQ(states(), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(table.current(), 2u);
}

TEST_F(Activation, DeactivatesOnlyTheSelectedRows) {
    const std::vector<std::size_t> selected{3, 0};
    EXPECT_EQ(table.setActive(selected, false), 1u);
    EXPECT_EQ(states(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(table.current(), 3u);
}

TEST_F(Activation, AlreadyActiveRowsAndEmptySelectionsChangeNothing) {
    const std::vector<std::size_t> active{1, 3};
    EXPECT_EQ(table.setActive(active, true), 0u);
    table.moveTo(2);
    EXPECT_EQ(table.setActive({}, true), 0u);
    EXPECT_EQ(table.current(), 2u);
    EXPECT_EQ(states(), (std::vector<bool>{false, true, false, true}));
}

} // namespace
} // namespace cohort
