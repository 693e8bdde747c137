// SPDX-License-Identifier: GPL-3.0-or-later
// The same LibreOffice workbook, quotients computed by formulas, imported from XLS, XLSX and ODS.
#include "cohort_stats/core/cohort_files.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cohort {
namespace {

const std::filesystem::path kData = std::filesystem::path(TEST_DATA_DIR) / "xls";

// Values equal; numbers to 12 significant digits, since XLSX and ODS keep 15 where XLS keeps all.
void expectSameValue(const FieldValue& xls, const FieldValue& other, const std::string& where) {
    if (std::holds_alternative<double>(xls) && std::holds_alternative<double>(other)) {
        const double a = std::get<double>(xls);
        const double b = std::get<double>(other);
        EXPECT_NEAR(a, b, 1e-12 * std::max(1.0, std::abs(a))) << where;
    } else {
        EXPECT_EQ(xls, other) << where;
    }
}

TEST(XlsImport, FormulaQuotientsImportAsFromXlsxAndOds) {
    ExcelMemTable fromXls;
    const auto results = loadExcelFile(kData / "quotients.xls", fromXls);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].recognised);
    EXPECT_EQ(results[0].rowsImported, 4u);
    EXPECT_EQ(results[0].rowsDiscarded, 1u) << "the row of sums has no quotients";
    ASSERT_EQ(fromXls.rowCount(), 4u);
    EXPECT_EQ(fromXls.row(3).text("ID"), "患者 😀");
    EXPECT_NEAR(fromXls.row(0).real("ALB (Q)"), 6.25, 0.1) << "the quotient formula's result";
    for (const char* other : {"quotients.xlsx", "quotients.ods"}) {
        ExcelMemTable table;
        loadExcelFile(kData / other, table);
        ASSERT_EQ(table.rowCount(), fromXls.rowCount()) << other;
        for (std::size_t row = 0; row < table.rowCount(); ++row)
            for (std::size_t field = 0; field < kFieldCount; ++field)
                expectSameValue(fromXls.row(row).value(field), table.row(row).value(field),
                                std::string(other) + " row " + std::to_string(row) + " field " +
                                    std::string(fieldDefs()[field].name));
    }
}

} // namespace
} // namespace cohort
