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
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <vector>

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
        writeReportPdf({csf::deriveRecord(record), lab, "2026-03-01"}, path.string());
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
        "123.7 (cut-off 6.1): raised",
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

// The report prints the derivation it is given, the one the window shows: its findings at the
// cut-off it was derived with and its interpretation, word for word; it derives nothing again.
TEST_F(ReportPdf, PrintsTheDerivationItIsGiven) {
    csf::RecordDerivation derived = csf::deriveRecord(exampleCase(4), 150);
    derived.interpretation = "The interpretation exactly as the window shows it.";
    const fs::path path = folder.path() / "report.pdf";
    writeReportPdf({derived, {}, "2026-03-01"}, path.string());
    const std::string text = pdfText(path);
    EXPECT_NE(text.find("123.7 (cut-off 150): not raised"), std::string::npos) << text;
    EXPECT_NE(text.find("The interpretation exactly as the window shows it."), std::string::npos) << text;
}

// A window that writes decimal commas asks for the note on every page; without a window (the
// batch tool) or with a decimal point there is none.
TEST_F(ReportPdf, NoteOnTheDecimalPointOnlyForAScreenWithAnotherSeparator) {
    const fs::path path = folder.path() / "report.pdf";
    for (const bool otherSeparator : {false, true}) {
        writeReportPdf({csf::deriveRecord(exampleCase(4)), {}, "2026-03-01", false, otherSeparator},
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

// An index under 0.01 is computed: the table writes "< 0.01" and judges it normal.
TEST_F(ReportPdf, ATinyIndexIsWrittenAndJudged) {
    csf::Record record =
        recordOf({{"ALB_C", 200}, {"ALB_S", 45}, {"IGG_C", 20}, {"IGG_S", 10}, {"MEASLES_QSpec", 0.008}});
    record.setInteger("AGE", 40);
    csf::recalc_Datensatz(record, true);
    const std::string text = pdfText(write(record));
    EXPECT_NE(text.find("Measles IgG 0.0 < 0.01 normal"), std::string::npos) << text;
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
        "IgG 8.00 mg/l 6.00 g/l 1.3 9.69 0.0 % 0.00 mg/l", // measured, at or below its limit
        "MRZ reaction",
        "not tested",
        "QIgM: – QLim (IgG):",
        "QLim (IgM): –",
        "age limit 28.0 × 10⁻³",
    };
    for (const char* piece : expected)
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    for (const char* wrong : {"30 years", "0.00 × 10⁻³", "IgA 0", "negative", "andere"})
        EXPECT_EQ(text.find(wrong), std::string::npos) << wrong;
}

TEST_F(ReportPdf, UnreadableLogoIsReportedAndNothingIsWritten) {
    const fs::path logo = folder.path() / "logo.png";
    std::ofstream(logo) << "not a picture";
    const fs::path path = folder.path() / "report.pdf";
    try {
        writeReportPdf({csf::deriveRecord(exampleCase(0)), {"Lab", "", logo.string()}, ""}, path.string());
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
    EXPECT_THROW(writeReportPdf({csf::deriveRecord(exampleCase(0)), {}, ""}, path.string()),
                 std::runtime_error);
}

// A word of the PDF and its box in points, as pdftotext -bbox places it.
struct Word {
    std::string text;
    double xMin, yMin, xMax, yMax;
};

// The words of one page, read from pdftotext's -bbox output.
std::vector<Word> wordsOfPage(const fs::path& pdf, int page) {
    const std::string html = commandOutput("pdftotext -bbox -f " + std::to_string(page) + " -l " +
                                           std::to_string(page) + " '" + pdf.string() + "' -");
    static const std::regex word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    // pdftotext writes a decimal point whatever the locale; from_chars reads it so too.
    const auto number = [](const std::ssub_match& m) {
        double v = 0;
        std::from_chars(&*m.first, &*m.first + m.length(), v);
        return v;
    };
    std::vector<Word> words;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it)
        words.push_back({(*it)[5], number((*it)[1]), number((*it)[2]), number((*it)[3]), number((*it)[4])});
    return words;
}

std::string pageSizeOf(const fs::path& pdf) {
    const std::string info = commandOutput("pdfinfo '" + pdf.string() + "'");
    const std::size_t at = info.find("Page size:");
    return at == std::string::npos ? "" : info.substr(at, info.find('\n', at) - at);
}

// The printed pages are the saved pages on other paper: the same words, each moved by one scale
// factor for both directions and one offset, so that nothing is stretched or reflowed; no page
// becomes a picture.
TEST_F(ReportPdf, PrintedOnAnyPaperAsTheSavedPagesScaledWithoutDistortion) {
    const csf::RecordDerivation case5 = csf::deriveRecord(exampleCase(4));
    const ReportInput input{case5, {}, "2026-03-01"};
    const fs::path saved = folder.path() / "saved.pdf";
    writeReportPdf(input, saved.string());
    struct Paper {
        const char* name;
        double width, height;         // asked for
        double pageWidth, pageHeight; // the pages made
        const char* pdfinfoSize;
    };
    const Paper papers[] = {
        {"A4", kA4Width, kA4Height, kA4Width, kA4Height, "595.28 x 841.89 pts (A4)"},
        {"A4 in whole points", 595, 842, kA4Width, kA4Height, "595.28 x 841.89 pts (A4)"},
        {"Letter", 612, 792, 612, 792, "612 x 792 pts (letter)"},
        {"A4 landscape", kA4Height, kA4Width, kA4Height, kA4Width, "841.89 x 595.28 pts"},
        {"A5", 419.53, 595.28, 419.53, 595.28, "419.53 x 595.28 pts"},
    };
    for (const Paper& paper : papers) {
        SCOPED_TRACE(paper.name);
        const fs::path printed = folder.path() / (std::string(paper.name) + ".pdf");
        writeReportPdf(input, printed.string(), {.width = paper.width, .height = paper.height});
        EXPECT_EQ(pageCountOf(printed), 2);
        EXPECT_NE(pageSizeOf(printed).find(paper.pdfinfoSize), std::string::npos) << pageSizeOf(printed);
        const std::string images = commandOutput("pdfimages -list '" + printed.string() + "'");
        EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2) << images;

        const double scale = std::min(paper.pageWidth / kA4Width, paper.pageHeight / kA4Height);
        const double dx = (paper.pageWidth - kA4Width * scale) / 2,
                     dy = (paper.pageHeight - kA4Height * scale) / 2;
        for (int page : {1, 2}) {
            const std::vector<Word> a4 = wordsOfPage(saved, page), moved = wordsOfPage(printed, page);
            ASSERT_EQ(a4.size(), moved.size());
            ASSERT_GT(a4.size(), 20u);
            // Each saved word has its printed copy where the scale and offset put it (pdftotext's
            // reading order can change with the scale, so the copy is looked for by place).
            for (const Word& word : a4) {
                const Word expected{word.text, word.xMin * scale + dx, word.yMin * scale + dy,
                                    word.xMax * scale + dx, word.yMax * scale + dy};
                double nearest = 1e9;
                for (const Word& candidate : moved)
                    if (candidate.text == word.text)
                        nearest = std::min(nearest, std::max({std::abs(candidate.xMin - expected.xMin),
                                                              std::abs(candidate.yMin - expected.yMin),
                                                              std::abs(candidate.xMax - expected.xMax),
                                                              std::abs(candidate.yMax - expected.yMax)}));
                // pdftotext measures the glyph boxes after scaling, to about a hundredth of a point.
                EXPECT_LT(nearest, 0.05) << word.text << " at " << word.xMin << ", " << word.yMin;
            }
        }
    }
}

// The PDF carries its fonts, and only the ones the report names: the same glyphs on every machine.
TEST_F(ReportPdf, EmbedsOnlyTheReportsNamedFonts) {
    const std::string fonts = commandOutput("pdffonts '" + write(exampleCase(4)).string() + "'");
    std::istringstream lines(fonts);
    std::string line;
    int count = 0;
    for (int header = 0; header < 2 && std::getline(lines, line); ++header) {
    }
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_TRUE(line.find("+LiberationSans") != std::string::npos ||
                    line.find("+DejaVuSans") != std::string::npos)
            << line;
        EXPECT_NE(line.find(" yes yes "), std::string::npos) << "not embedded: " << line;
    }
    EXPECT_GE(count, 2) << fonts;
}

TEST_F(ReportPdf, PrintsTheChosenPagesAndRefusesPagesItHasNot) {
    const csf::RecordDerivation case5 = csf::deriveRecord(exampleCase(4));
    const ReportInput twoPages{case5, {}, "2026-03-01"};
    ASSERT_EQ(reportPageCount(twoPages), 2);
    const fs::path second = folder.path() / "second.pdf";
    writeReportPdf(twoPages, second.string(), {.firstPage = 2, .lastPage = 2});
    EXPECT_EQ(pageCountOf(second), 1);
    const fs::path saved = folder.path() / "saved.pdf";
    writeReportPdf(twoPages, saved.string());
    const std::vector<Word> printed = wordsOfPage(second, 1), page2 = wordsOfPage(saved, 2);
    ASSERT_EQ(printed.size(), page2.size());
    for (std::size_t i = 0; i < printed.size(); ++i) {
        EXPECT_EQ(printed[i].text, page2[i].text);
        EXPECT_DOUBLE_EQ(printed[i].yMin, page2[i].yMin);
    }

    const PaperLayout wrong[] = {{.firstPage = 0, .lastPage = 1},
                                 {.firstPage = 1, .lastPage = 3},
                                 {.firstPage = 3, .lastPage = 3},
                                 {.firstPage = 2, .lastPage = 1},
                                 {.width = 0, .height = 0}};
    for (const PaperLayout& paper : wrong)
        EXPECT_THROW(reportPdf(twoPages, paper), std::runtime_error);
}

} // namespace
} // namespace report
