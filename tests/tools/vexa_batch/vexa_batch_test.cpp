// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/cohort_files.h"
#include "cohort_stats/core/workbook/workbook.h"
#include "cohort_stats/core/workbook/workbook_writer.h"
#include "cohort_stats/core/workbook/zip_archive.h"
#include "tests/support/compound_file_fixture.h"
#include "tests/support/temp_folder.h"
#include "tools/vexa_batch/vexa_batch_options.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace {

using test_support::TempFolder;
namespace fs = std::filesystem;

struct BatchRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs vexa-batch with `args` (already quoted) in `folder`, after the shell command `setUp`.
BatchRun runBatch(const TempFolder& folder, const std::string& args, const std::string& setUp = "true") {
    const fs::path out = folder / "stdout.txt";
    const fs::path err = folder / "stderr.txt";
    const std::string command = "cd '" + folder.path().string() + "' && " + setUp + " && '" VEXA_BATCH "' " +
                                args + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    BatchRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(out), readFile(err)};
    fs::remove(out);
    fs::remove(err);
    return run;
}

void writeTemplate(const fs::path& path) {
    std::ofstream(path, std::ios::binary) << cohort::templateWorkbook();
}

std::size_t countRows(const fs::path& workbook) {
    const auto book = cohort::openWorkbook(workbook);
    auto rows = book->rows(0);
    cohort::Row row;
    std::size_t count = 0;
    while (rows->next(row)) {
        ++count;
    }
    return count;
}

TEST(VexaBatchOptions, ReadsOptionsAndInputs) {
    const char* argv[] = {"vexa-batch", "--export", "out.xlsx", "--svg=d.svg", "a.xlsx", "--", "--graphic"};
    const vexa_batch::Options options = vexa_batch::parseOptions(7, argv);
    EXPECT_EQ(options.exportFile, "out.xlsx");
    EXPECT_EQ(options.svgFile, "d.svg");
    EXPECT_TRUE(options.graphicFile.empty());
    EXPECT_EQ(options.inputs, (std::vector<std::string>{"a.xlsx", "--graphic"}));
}

TEST(VexaBatch, WrongUsageExitsWithTwo) {
    TempFolder folder;
    writeTemplate(folder / "in.xlsx");
    const char* cases[] = {
        "",                                    // no workbook
        "--bogus in.xlsx",                     // unknown option
        "--export out.csv in.xlsx",            // not an Excel name
        "--export in.xlsx in.xlsx",            // would overwrite the input
        "--svg ./in.xlsx in.xlsx",             // the same file written differently
        "--svg a.svg --graphic a.svg in.xlsx", // two outputs on one file
        "--svg a.svg --svg b.svg in.xlsx",     // given twice
        "in.xlsx --export",                    // missing value
    };
    const std::string before = readFile(folder / "in.xlsx");
    for (const char* args : cases) {
        const BatchRun run = runBatch(folder, args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_NE(run.err.find("vexa-batch: "), std::string::npos) << args;
        EXPECT_TRUE(run.out.empty()) << args;
    }
    EXPECT_EQ(readFile(folder / "in.xlsx"), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 1);
}

TEST(VexaBatch, HelpExplainsTheOptions) {
    TempFolder folder;
    const BatchRun run = runBatch(folder, "--help");
    EXPECT_EQ(run.status, 0);
    for (const char* part : {"Usage: vexa-batch", "--export", "--svg", "--graphic", "Exit status"}) {
        EXPECT_NE(run.out.find(part), std::string::npos) << part;
    }
}

TEST(VexaBatch, TemplateGivesAllFourOutputs) {
    TempFolder folder;
    writeTemplate(folder / "Vorlage.xlsx");
    for (const char* exported : {"cohort.xlsx", "cohort.xls"}) {
        const BatchRun run = runBatch(folder, std::string("--export ") + exported +
                                                  " --svg diagram.svg --graphic diagram.png Vorlage.xlsx");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "Vorlage.xlsx: sheet \"Vorlage\": 1 rows imported, 0 rows discarded\n");
        EXPECT_EQ(countRows(folder / exported), 2u);
    }
    const std::string svg = readFile(folder / "diagram.svg");
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("class=\"triangle\""), std::string::npos);
    EXPECT_EQ(readFile(folder / "diagram.png").substr(1, 3), "PNG");
    EXPECT_EQ(runBatch(folder, "--graphic diagram.pdf Vorlage.xlsx").status, 0);
    EXPECT_EQ(readFile(folder / "diagram.pdf").substr(0, 4), "%PDF");
}

TEST(VexaBatch, ImportsSeveralWorkbooksIntoOneTable) {
    TempFolder folder;
    // A workbook of 300 rows on two sheets, one without headings, every tenth row without quotients.
    auto writer = cohort::createWorkbookWriter(folder / "many.xlsx", cohort::WorkbookFormat::Xlsx);
    writer->addSheet("notes");
    writer->writeText(0, 0, "nothing to import");
    writer->addSheet("cohort");
    const char* headings[] = {"Lab. No.", "Gruppe", "QAlb", "FKC", "FKS", "Punktart"};
    for (std::uint16_t c = 0; c < 6; ++c) {
        writer->writeText(0, c, headings[c]);
    }
    for (std::uint32_t r = 1; r <= 300; ++r) {
        writer->writeText(r, 0, "P" + std::to_string(r));
        writer->writeText(r, 1, r % 2 ? "MS" : "control");
        writer->writeNumber(r, 2, r % 10 ? 2.0 + r % 50 : 0.0);
        writer->writeNumber(r, 3, 0.1 + r * 0.01);
        writer->writeNumber(r, 4, 10.0 + r % 7);
        writer->writeNumber(r, 5, r % 8);
    }
    writer->save();
    writeTemplate(folder / "Vorlage.xlsx");

    const BatchRun run = runBatch(folder, "--export all.xls many.xlsx Vorlage.xlsx");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "many.xlsx: sheet \"notes\": headings not found, skipped\n"
                       "many.xlsx: sheet \"cohort\": 270 rows imported, 30 rows discarded\n"
                       "Vorlage.xlsx: sheet \"Vorlage\": 1 rows imported, 0 rows discarded\n");
    EXPECT_EQ(countRows(folder / "all.xls"), 272u);
}

// The console lines and every file are the same whatever the locale vexa-batch runs in; of the
// XLSX only docProps/core.xml, which holds the time of writing, may differ.
TEST(VexaBatch, WritesTheSameInTheCAndTheGermanLocale) {
    TempFolder folder;
    writeTemplate(folder / "Vorlage.xlsx");
    std::ofstream(folder / "labor.csv", std::ios::binary) << "ID;ALB (CSF);ALB (Ser);VEXA (CSF);VEXA (Ser)\n"
                                                             "P1;148;47,4;0,8;11,89\n"
                                                             "P2;210,5;39,8;1,25;10,4\n";
    std::vector<BatchRun> runs;
    for (const std::string locale : {"C.UTF-8", "de_DE.UTF-8"}) {
        runs.push_back(runBatch(folder,
                                "--export '" + locale + ".xlsx' --svg '" + locale + ".svg' --graphic '" +
                                    locale + ".png' Vorlage.xlsx labor.csv",
                                "export LC_ALL=" + locale + " LANG=" + locale));
        EXPECT_EQ(runs.back().status, 0) << runs.back().err;
    }
    EXPECT_EQ(runs[0].out, runs[1].out);
    EXPECT_NE(runs[0].out.find("labor.csv: sheet \"labor\" (UTF-8, 3 records): 2 rows imported, 0 rows "
                               "discarded (numbers read with "
                               "decimal commas"),
              std::string::npos)
        << runs[0].out;
    EXPECT_EQ(readFile(folder / "C.UTF-8.svg"), readFile(folder / "de_DE.UTF-8.svg"));
    EXPECT_EQ(readFile(folder / "C.UTF-8.png"), readFile(folder / "de_DE.UTF-8.png"));
    const auto c = cohort::ZipArchive::openFile(folder / "C.UTF-8.xlsx", "C");
    const auto german = cohort::ZipArchive::openFile(folder / "de_DE.UTF-8.xlsx", "de_DE");
    for (const char* part :
         {"xl/worksheets/sheet1.xml", "xl/styles.xml", "xl/workbook.xml", "docProps/app.xml"}) {
        ASSERT_TRUE(c->readAll(part).has_value()) << part;
        EXPECT_EQ(c->readAll(part), german->readAll(part)) << part;
    }
    EXPECT_NE(german->readAll("xl/worksheets/sheet1.xml")->find("<v>47.4</v>"), std::string::npos);
}

// A CSV from Excel on a German Windows (semicolons, Windows-1252, the byte after 64 KiB of ASCII): every
// output takes its texts, the statistics as JSON included, and the sheet's line names the encoding.
TEST(VexaBatch, WindowsCsvGivesEveryOutput) {
    TempFolder folder;
    std::string csv = "ID;GROUP;ALB (CSF);ALB (Ser);VEXA (CSF);VEXA (Ser)\r\n";
    for (int i = 0; i < 2000; ++i) {
        csv += "P" + std::to_string(i) + ";Kontrolle;148;47,4;0,8;11,89\r\n";
    }
    csv += "100000;Neuroborreliose m\xF6glich;210,5;39,8;1,25;10,4\r\n";
    std::ofstream(folder / "labor.csv", std::ios::binary) << csv;
    const BatchRun run = runBatch(folder, "--export out.xlsx --svg out.svg --stats stats.json labor.csv");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("labor.csv: sheet \"labor\" (Windows-1252, 2002 records): 2001 rows imported"),
              std::string::npos)
        << run.out;
    EXPECT_NE(readFile(folder / "stats.json").find("Neuroborreliose m\xC3\xB6glich"), std::string::npos);
    const auto exported = cohort::openWorkbook(folder / "out.xlsx");
    auto rows = exported->rows(0);
    cohort::Row row;
    std::string lastId, lastGroup;
    while (rows->next(row)) {
        lastId = row.at(2).text;
        lastGroup = row.at(3).text;
    }
    EXPECT_EQ(lastId, "100000");
    EXPECT_EQ(lastGroup, "Neuroborreliose m\xC3\xB6glich");
}

// A NUL inside a text of an XLS workbook: the XLSX export writes U+FFFD there and says so.
TEST(VexaBatch, NulInATextIsReplacedInTheXlsxExportAndReported) {
    TempFolder folder;
    auto writer = cohort::createWorkbookWriter(folder / "nul.xls", cohort::WorkbookFormat::Xls);
    const char* headings[] = {"Lab. No.", "QAlb", "FKC", "FKS"};
    for (std::uint16_t c = 0; c < 4; ++c) {
        writer->writeText(0, c, headings[c]);
    }
    writer->writeText(1, 0, std::string("P\0 1", 4));
    for (std::uint16_t c = 1; c < 4; ++c) {
        writer->writeNumber(1, c, 5.0 * c);
    }
    writer->save();
    const BatchRun run = runBatch(folder, "--export out.xlsx nul.xls");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("out.xlsx: 1 text held a character which XLSX cannot keep (NUL, another control "
                           "character, U+FFFE or U+FFFF); written with U+FFFD"),
              std::string::npos)
        << run.out;
    EXPECT_NE(readFile(folder / "out.xlsx").size(), 0u);
}

TEST(VexaBatch, UnreadableWorkbookWritesNothingAndExitsWithOne) {
    TempFolder folder;
    writeTemplate(folder / "Vorlage.xlsx");
    std::ofstream(folder / "broken.xlsx") << "PK\x03\x04 truncated";
    const BatchRun run =
        runBatch(folder, "--export out.xlsx --svg out.svg Vorlage.xlsx broken.xlsx missing.xls");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("broken.xlsx"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("missing.xls"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(folder / "out.xlsx"));
    EXPECT_FALSE(fs::exists(folder / "out.svg"));
}

// A 40 000-entry sibling chain in 128 KiB sectors: libgsf would walk it recursively and overflow
// its stack; the file is refused with a message instead.
TEST(VexaBatch, CompoundFileWithHugeSectorsIsRefusedNotACrash) {
    TempFolder folder;
    std::ofstream(folder / "chain.xls", std::ios::binary) << test_support::chainOfSiblings(40000, {}, 17);
    const BatchRun run = runBatch(folder, "--export out.xlsx chain.xls");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(
        run.err.find("chain.xls: not a readable Excel 97-2003 workbook (damaged compound file: sectors of "
                     "2^17 bytes"),
        std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(folder / "out.xlsx"));
}

// A sheet name or a file name from outside may hold terminal controls: printed as escapes.
TEST(VexaBatch, ControlCharactersAreEscapedInEveryLine) {
    TempFolder folder;
    {
        auto writer = cohort::createWorkbookWriter(folder / "esc.xls", cohort::WorkbookFormat::Xls);
        writer->addSheet("Kohorte\x1B"
                         "c\x07");
        writer->writeText(0, 0, "x");
        writer->save();
    }
    const BatchRun run = runBatch(folder, "esc.xls 'missing\x1B]0;title\x07.xls'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "esc.xls: sheet \"Kohorte\\x1Bc\\x07\": headings not found, skipped\n");
    EXPECT_NE(run.err.find("missing\\x1B]0;title\\x07.xls"), std::string::npos) << run.err;
    for (const std::string& text : {run.out, run.err}) {
        EXPECT_EQ(text.find_first_of("\x1B\x07"), std::string::npos) << text;
    }
}

TEST(VexaBatch, UnwritableOutputExitsWithOneAndLeavesNoFile) {
    TempFolder folder;
    writeTemplate(folder / "Vorlage.xlsx");
    const BatchRun run =
        runBatch(folder, "--export no/such/folder.xlsx --graphic picture.xyz --svg ok.svg Vorlage.xlsx");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no/such/folder.xlsx"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("picture.xyz"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::exists(folder / "ok.svg")); // the outputs that can be written are written
    EXPECT_FALSE(fs::exists(folder / "picture.xyz"));
}

// Under a file-size limit (ulimit -f) a write fails like one on a full disk: a message, exit
// status 1 and no half-written file, rather than the process ending without a word.
TEST(VexaBatch, FileSizeLimitFailsTheWriteWithAMessage) {
    TempFolder folder;
    writeTemplate(folder / "Vorlage.xlsx");
    const BatchRun run = runBatch(folder, "--svg diagram.svg Vorlage.xlsx", "ulimit -f 4");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("diagram.svg"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(folder / "diagram.svg"));
}

// SIGTERM while the workbook is written: the temporary file goes, the workbook that was there stays.
// The signal is sent once the temporary file is seen; the export of this many rows then runs for a
// second or more, so the signal always lands inside it.
TEST(VexaBatch, TerminatedExportLeavesTheOldWorkbookAndNoTemporary) {
    TempFolder folder;
    {
        std::ofstream csv(folder / "big.csv");
        csv << "ID,GROUP,ALB (CSF),ALB (Ser),VEXA (CSF),VEXA (Ser)\n";
        for (int i = 0; i < 100000; ++i) {
            csv << 'S' << i << ",A," << 148 + i % 300 << ",47.4," << 0.8 + i % 7 << ",11.89\n";
        }
    }
    std::ofstream(folder / "big.xlsx") << "old";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet < 0 || dup2(quiet, STDOUT_FILENO) < 0 || chdir(folder.path().c_str()) != 0) {
            _exit(127);
        }
        execl(VEXA_BATCH, "vexa-batch", "--export", "big.xlsx", "big.csv", static_cast<char*>(nullptr));
        _exit(127);
    }
    const auto temporaryThere = [&] {
        const std::vector<std::string> names = folder.files();
        return std::any_of(names.begin(), names.end(),
                           [](const std::string& name) { return name.starts_with(".big.xlsx.tmp-"); });
    };
    int status = 0;
    bool writing = false;
    while (!writing && waitpid(child, &status, WNOHANG) == 0) {
        writing = temporaryThere();
        if (!writing) {
            usleep(1000);
        }
    }
    ASSERT_TRUE(writing) << "vexa-batch ended before its temporary file was seen: " << status;
    kill(child, SIGTERM);
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(folder.files(), (std::vector<std::string>{"big.csv", "big.xlsx"}));
    EXPECT_EQ(readFile(folder / "big.xlsx"), "old");
}

} // namespace
