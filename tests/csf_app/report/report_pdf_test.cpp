// SPDX-License-Identifier: GPL-3.0-or-later
// The printable report read back with poppler's tools: every value, the indices and the
// interpretation are text, the diagrams are vectors, antibodies bring a second page.
#include "csf_app/calc/interpretation.h"
#include "csf_app/calc/recalculation.h"
#include "csf_app/report/report_pdf.h"
#include "tests/support/example_case_values.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace report {
namespace {

namespace fs = std::filesystem;

csf::Record exampleCase(int i) {
    csf::Record r;
    csf::copyExample(csf::test::exampleCases()[i], r);
    r.setInteger("CSF_ITEM_ID", i + 1);
    csf::recalc_Datensatz(r, true);
    return r;
}

// Standard output of a shell command.
std::string commandOutput(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    char buffer[4096];
    std::size_t n = 0;
    while (pipe && (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
        out.append(buffer, n);
    return out;
}

// The text of the PDF, rows kept as on the page, with every run of white space made one blank.
std::string pdfText(const fs::path& pdf) {
    std::string text = commandOutput("pdftotext -layout -enc UTF-8 '" + pdf.string() + "' -");
    std::string collapsed;
    for (char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r';
        if (!space)
            collapsed += c;
        else if (!collapsed.empty() && collapsed.back() != ' ')
            collapsed += ' ';
    }
    return collapsed;
}

int pageCountOf(const fs::path& pdf) {
    const std::string info = commandOutput("pdfinfo '" + pdf.string() + "'");
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
}

class ReportPdf : public ::testing::Test {
protected:
    test_support::TempFolder folder;
    fs::path write(const csf::Record& record, const LabHeader& lab = {}) {
        const fs::path path = folder.path() / "report.pdf";
        writeReportPdf({record, lab, csf::kDefaultKappaCutoff, "2026-03-01"}, path.string());
        return path;
    }
};

TEST_F(ReportPdf, Case5ShowsPatientValuesIndicesBarrierAndInterpretation) {
    const csf::Record record = exampleCase(4);
    const std::string text =
        pdfText(write(record, {"Neurochemistry Laboratory", "Hospital Road 1\n12345 Town", ""}));
    const char* expected[] = {
        "Neurochemistry Laboratory",
        "Hospital Road 1",
        "12345 Town",
        "Inflammatory process (MRZ)",
        "Rec. No.: 5",
        "50 years",
        "Sampling site: lumbar (LP)",
        // CSF, serum, quotient, limit, fraction and amount of every analyte
        "Albumin 220.00 mg/l 45.00 g/l 4.8 7.3 (age)",
        "IgG 78.00 mg/l 12.00 g/l 6.5 3.31 49.1 % 38.3 mg/l",
        "IgA 3.10 mg/l 2.50 g/l 1.2 2.12 0",
        "IgM 0.50 mg/l 1.40 g/l 0.4 0.91 0",
        "Kappa FLC 12.10 mg/l 20.00 mg/l 605.0 16.28 97.3 % 11.8 mg/l",
        "Cell count: 5/µl",
        "Total protein: 300 mg/l",
        "Lactate: 1.8 mmol/l",
        "126.0 (cut-off 6.1): raised",
        "1.35 (cut-off 0.7): raised",
        "normal (QAlb 4.8",
        "MRZ reaction",
        "positive",
        "mild up to 1.5 ×",
        // the antibody page
        "Measles IgG 12.8 3.87 raised",
        "Rubella IgG 17.2 5.19 raised",
        "VZV IgG 9.1 2.75 raised",
        "HSV IgG 2.0 0.60 normal",
        "Spinora3 3.0 · printed 2026-03-01",
        "Page 2 of 2",
    };
    for (const char* piece : expected)
        EXPECT_NE(text.find(piece), std::string::npos) << piece;
    for (const std::string& sentence : csf::interpretationSentences(record, csf::reportIndices(record)))
        EXPECT_NE(text.find(sentence), std::string::npos) << sentence;
}

// A window that writes decimal commas asks for the note on every page; without a window (the
// batch tool) or with a decimal point there is none.
TEST_F(ReportPdf, NoteOnTheDecimalPointOnlyForAScreenWithAnotherSeparator) {
    const fs::path path = folder.path() / "report.pdf";
    for (const bool otherSeparator : {false, true}) {
        writeReportPdf({exampleCase(4), {}, csf::kDefaultKappaCutoff, "2026-03-01", false, otherSeparator},
                       path.string());
        const std::string text = pdfText(path);
        std::size_t notes = 0;
        for (std::size_t at = text.find("decimal point"); at != std::string::npos;
             at = text.find("decimal point", at + 1))
            ++notes;
        EXPECT_EQ(notes, otherSeparator ? 2u : 0u) << text;
        // The footer keeps its version, date and page number beside the note.
        for (const char* piece : {"Spinora3 3.0 · printed 2026-03-01", "Page 1 of 2", "Page 2 of 2"})
            EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
        if (otherSeparator) {
            EXPECT_NE(
                text.find("Numbers are written with a decimal point (1.5 = one and a half). Page 1 of 2"),
                std::string::npos)
                << text;
        }
    }
}

TEST_F(ReportPdf, DiagramsAreVectorsNotPictures) {
    const std::string list = commandOutput("pdfimages -list '" + write(exampleCase(4)).string() + "'");
    // Only the two head lines of the listing: no image at all.
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 2) << list;
    // The diagrams' labels are text.
    const std::string text = pdfText(folder.path() / "report.pdf");
    EXPECT_NE(text.find("QAlb"), std::string::npos);
    EXPECT_NE(text.find("80%"), std::string::npos);
    // The axes write their decimals with a point, as the tables do.
    EXPECT_NE(text.find("0.5"), std::string::npos);
    EXPECT_EQ(text.find("0,5"), std::string::npos);
}

TEST_F(ReportPdf, OnePageWithoutAntibodiesTwoWithThem) {
    csf::Record record = exampleCase(4);
    EXPECT_EQ(pageCountOf(write(record)), 2);
    for (csf::FieldName field :
         std::initializer_list<csf::FieldName>{"MEASLES_QSpec", "MEASLES_AI", "RUBELLA_QSpec", "RUBELLA_AI",
                                               "VZV_QSpec", "VZV_AI", "HSV_QSpec", "HSV_AI"})
        record.clear(field);
    const fs::path path = write(record);
    EXPECT_EQ(pageCountOf(path), 1);
    EXPECT_NE(pdfText(path).find("Page 1 of 1"), std::string::npos);
}

TEST_F(ReportPdf, RemarksBecomeThePhysiciansComment) {
    csf::Record record = exampleCase(0);
    record.setString("BEM_1", "Oligoclonal bands type 2.");
    record.setString("BEM_3", "Follow-up in 3 months.");
    const std::string text = pdfText(write(record));
    EXPECT_NE(text.find("Physician's comment Oligoclonal bands type 2. Follow-up in 3 months."),
              std::string::npos)
        << text;
    // The placeholders a post leaves in empty remarks give the blank line to write on.
    record.setString("BEM_1", "_");
    record.setString("BEM_2", "_");
    record.setString("BEM_3", "  ");
    EXPECT_NE(pdfText(write(record)).find("Physician's comment ____"), std::string::npos);
}

struct FieldValue {
    csf::FieldName field;
    double value;
};

csf::Record recordOf(std::initializer_list<FieldValue> values) {
    csf::Record record;
    for (const auto& [field, value] : values)
        record.setDouble(field, value);
    return record;
}

TEST_F(ReportPdf, BloodCouldExplainTheIgMQuotient) {
    csf::Record record = recordOf({{"ALB_C", 220},
                                   {"ALB_S", 45},
                                   {"IGG_C", 30},
                                   {"IGG_S", 12},
                                   {"IGA_C", 4},
                                   {"IGA_S", 2.5},
                                   {"IGM_C", 2},
                                   {"IGM_S", 1.4},
                                   {"HSV_QSpec", 3.6}});
    record.setInteger("AGE", 50);
    csf::recalc_Datensatz(record, true);
    const std::string text = pdfText(write(record));
    EXPECT_NE(text.find("HSV IgG 3.6 1.44 borderline Blood in the CSF can produce the raised quotients"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("towards 1"), std::string::npos) << text;
}

TEST_F(ReportPdf, InfantByDatesWithUntestedMrzAndMissingValues) {
    csf::Record record =
        recordOf({{"ALB_C", 120}, {"ALB_S", 10}, {"IGG_C", 8}, {"IGG_S", 6}, {"HSV_QSpec", 1}});
    record.setInteger("AGE", 30);
    record.setInteger("Abnahmeort", 3);
    record.setValue("Geburtsdatum", csf::parseDate("2023-03-01"));
    record.setValue("SAMPLE_DATE", csf::parseDate("2023-03-11"));
    csf::recalc_Datensatz(record, true);
    const std::string text = pdfText(write(record));
    const char* expected[] = {
        "Age at sampling: 10 days",
        "Sampling site: other",
        "Date of birth: 2023-03-01",
        "Sampling date: 2023-03-11",
        "Albumin 120.00 mg/l 10.00 g/l 12.0 28.0 (age)",
        "IgA – – – – – –",
        "MRZ reaction",
        "not tested",
        "QIgM: – QLim (IgG):",
        "QLim (IgM): –",
        "age limit 28.0 × 10⁻³",
    };
    for (const char* piece : expected)
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    for (const char* wrong : {"30 years", "0.00 × 10⁻³", "0.0 %", "negative", "andere"})
        EXPECT_EQ(text.find(wrong), std::string::npos) << wrong;
}

TEST_F(ReportPdf, UnreadableLogoIsReportedAndNothingIsWritten) {
    const fs::path logo = folder.path() / "logo.png";
    std::ofstream(logo) << "not a picture";
    const fs::path path = folder.path() / "report.pdf";
    try {
        writeReportPdf({exampleCase(0), {"Lab", "", logo.string()}, 6.1, ""}, path.string());
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(logo.string()), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
}

TEST_F(ReportPdf, SvgLogoStaysAVector) {
    const fs::path logo = folder.path() / "logo.svg";
    std::ofstream(logo)
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="50">)"
        << R"(<rect width="200" height="50" fill="navy"/><text x="10" y="35">LOGO</text></svg>)";
    const fs::path path = write(exampleCase(0), {"Lab", "", logo.string()});
    EXPECT_NE(pdfText(path).find("LOGO"), std::string::npos);
    const std::string list = commandOutput("pdfimages -list '" + path.string() + "'");
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 2) << list;
}

TEST_F(ReportPdf, UnwritablePathIsReported) {
    const fs::path path = folder.path() / "missing" / "report.pdf";
    EXPECT_THROW(writeReportPdf({exampleCase(0), {}, 6.1, ""}, path.string()), std::runtime_error);
}

TEST(ReportPages, DrawnForPrintingAtTheResolution) {
    const csf::Record record = exampleCase(4);
    const std::vector<PageImage> pages = renderReportPages({record, {}, 6.1, "2026-03-01"}, 72);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].width, 595);
    EXPECT_EQ(pages[0].height, 842);
    EXPECT_GE(pages[0].stride, 595 * 4);
    // Some ink on the page: not every pixel is white.
    const auto& px = pages[0].pixels;
    std::size_t dark = 0;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4)
        dark += px[i] < 128 ? 1 : 0;
    EXPECT_GT(dark, 1000u);
}

} // namespace
} // namespace report
