// SPDX-License-Identifier: GPL-3.0-or-later
// Compound files whose directory has an absurd shape: a chain of tens of thousands of sibling
// entries, a loop, or a chain just long enough to be real. Each is read or refused cleanly.
#include "tests/cohort_stats/core/workbook/test_support.h"
#include "tests/support/compound_file_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace cohort {
namespace {

using test_support::chainOfSiblings;
using test_support::DirectoryEntry;
using test_support::kNoEntry;

// Sibling i (from 1) gets siblings 2i and 2i + 1 as its left and right: 15 levels for 20 000.
void balanced(std::vector<DirectoryEntry>& entries) {
    const std::size_t count = entries.size() - 1;
    for (std::size_t i = 1; i <= count; ++i) {
        entries[i].left = 2 * i <= count ? std::uint32_t(2 * i) : kNoEntry;
        entries[i].right = 2 * i + 1 <= count ? std::uint32_t(2 * i + 1) : kNoEntry;
    }
}

TEST(CompoundDirectory, AbsurdShapesAreRefusedAndRealOnesRead) {
    struct Case {
        const char* what;
        std::string file;
        const char* refusal; // nullptr: the workbook is read
    };
    const Case cases[] = {
        {"a chain of 40 000 siblings", chainOfSiblings(40000), "its directory is nested more than"},
        {"a chain of 2000 siblings", chainOfSiblings(2000), "its directory is nested more than"},
        {"a balanced tree of 20 000 siblings", chainOfSiblings(20000, balanced),
         "its directory holds more than"},
        {"a loop", chainOfSiblings(5, [](auto& e) { e[3].right = 2; }), "its directory loops"},
        {"a child pointing at the root", chainOfSiblings(3, [](auto& e) { e[2].child = 0; }),
         "its directory loops"},
        {"a chain of 300 siblings", chainOfSiblings(300), nullptr},
        {"one stream", chainOfSiblings(1), nullptr},
        {"a chain of 300 siblings in 4096-byte sectors", chainOfSiblings(300, {}, 12), nullptr},
        {"a chain of 40 000 siblings in 4096-byte sectors", chainOfSiblings(40000, {}, 12),
         "its directory is nested more than"},
        {"a chain of 40 000 siblings in 128 KiB sectors", chainOfSiblings(40000, {}, 17),
         "sectors of 2^17 bytes"},
    };
    for (const Case& c : cases) {
        try {
            const auto workbook = openWorkbook(c.file, "shape.xls");
            EXPECT_EQ(c.refusal, nullptr) << c.what << " was read";
            EXPECT_EQ(workbook->sheetNames(), std::vector<std::string>{"S"}) << c.what;
        } catch (const WorkbookError& e) {
            ASSERT_NE(c.refusal, nullptr) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << c.what << ": " << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("shape.xls: ", 0), 0u) << e.what();
        }
    }
}

// Sectors of 128 KiB up to 1 GiB are accepted by the container library, written by no
// spreadsheet program, and refused before any directory is walked.
TEST(CompoundDirectory, SectorSizesNoSpreadsheetProgramWritesAreRefused) {
    for (unsigned shift = 17; shift <= 30; ++shift) {
        std::string file = chainOfSiblings(2);
        file[0x1E] = static_cast<char>(shift);
        const std::string expected =
            "damaged compound file: sectors of 2^" + std::to_string(shift) + " bytes";
        try {
            openWorkbook(file, "sectors.xls");
            ADD_FAILURE() << shift << " was read";
        } catch (const WorkbookError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace cohort
