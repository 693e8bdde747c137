// SPDX-License-Identifier: GPL-3.0-or-later
// Writing through a temporary file: links at the target or at the old fixed temporary name are
// replaced, never followed; failures and signals leave no temporary file behind.
#include "cohort_stats/core/workbook/workbook_writer.h"
#include "csf_app/report/report_pdf.h"
#include "safe_file/safe_file.h"
#include "svg_render/svg_render.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Names in the folder other than the ones given.
std::vector<std::string> othersIn(const fs::path& folder, const std::vector<std::string>& known) {
    std::vector<std::string> others;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (std::find(known.begin(), known.end(), name) == known.end())
            others.push_back(name);
    }
    return others;
}

const char* const kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>";

struct Writer {
    const char* name;
    const char* file;
    std::function<void(const fs::path&)> write;
};

const csf::RecordDerivation kEmptyRecord = csf::deriveRecord(csf::Record{});

const Writer kWriters[] = {
    {"writeFile", "a.txt", [](const fs::path& p) { safe_file::writeFile(p, "new"); }},
    {"report", "r.pdf",
     [](const fs::path& p) {
         report::writeReportPdf({kEmptyRecord, {}, ""}, p);
     }},
    {"PNG picture", "d.png", [](const fs::path& p) { svgr::writePng(svgr::renderSvg(kSvg, 4, 4), p); }},
    {"PDF picture", "d.pdf", [](const fs::path& p) { svgr::writePdf(kSvg, 10, 10, p.string()); }},
    {"XLSX export", "t.xlsx",
     [](const fs::path& p) {
         auto writer = cohort::createWorkbookWriter(p, cohort::WorkbookFormat::Xlsx);
         writer->writeNumber(0, 0, 1);
         writer->save();
     }},
    {"XLS export", "t.xls",
     [](const fs::path& p) {
         auto writer = cohort::createWorkbookWriter(p, cohort::WorkbookFormat::Xls);
         writer->writeNumber(0, 0, 1);
         writer->save();
     }},
};

TEST(SafeFile, EveryWriterReplacesLinksAndLeavesTheirTargetsAlone) {
    for (const Writer& w : kWriters) {
        test_support::TempFolder folder;
        const std::string oldTemporary = std::string(w.file) + ".tmp";
        const fs::path target = folder.path() / w.file, victim = folder.path() / "victim.txt";
        std::ofstream(victim) << "victim";
        // A link named like the fixed temporary name writers once used.
        fs::create_symlink(victim, folder.path() / oldTemporary);
        w.write(target);
        EXPECT_FALSE(fs::is_symlink(target)) << w.name;
        EXPECT_TRUE(fs::is_symlink(folder.path() / oldTemporary)) << w.name;
        // The user's own file of that name, and a link at the target itself.
        fs::remove(folder.path() / oldTemporary);
        std::ofstream(folder.path() / oldTemporary) << "own";
        fs::remove(target);
        fs::create_symlink(victim, target);
        w.write(target);
        EXPECT_FALSE(fs::is_symlink(target)) << w.name << ": the link at the target is replaced";
        EXPECT_GT(fs::file_size(target), 0u) << w.name;
        EXPECT_EQ(slurp(victim), "victim") << w.name;
        EXPECT_EQ(slurp(folder.path() / oldTemporary), "own") << w.name;
        EXPECT_EQ(othersIn(folder.path(), {w.file, "victim.txt", oldTemporary}), std::vector<std::string>{})
            << w.name;
    }
}

fs::perms permissionsOf(const fs::path& path) {
    return fs::symlink_status(path).permissions() & fs::perms::all;
}

TEST(SafeFile, EveryWriterKeepsThePermissionsOfTheFileItReplaces) {
    using fs::perms;
    const perms modes[] = {perms::owner_read | perms::owner_write,
                           perms::owner_read | perms::owner_write | perms::group_read,
                           perms::owner_all | perms::group_read | perms::others_read};
    const mode_t mask = umask(022);
    for (const Writer& w : kWriters) {
        test_support::TempFolder folder;
        const fs::path target = folder.path() / w.file;
        for (const perms mode : modes) {
            std::ofstream(target) << "old";
            fs::permissions(target, mode);
            w.write(target);
            EXPECT_EQ(permissionsOf(target), mode) << w.name;
        }
        if (geteuid() == 0) { // only root can give a file to someone else
            ASSERT_EQ(::chown(target.c_str(), 4321, 4322), 0);
            w.write(target);
            struct stat written {};
            ASSERT_EQ(::stat(target.c_str(), &written), 0);
            EXPECT_EQ(written.st_uid, 4321u) << w.name;
            EXPECT_EQ(written.st_gid, 4322u) << w.name;
        }
        // A link at the target is replaced by a new file: the linked file's mode is not taken over.
        const fs::path linked = folder.path() / "private.txt";
        std::ofstream(linked) << "private";
        fs::permissions(linked, perms::owner_read | perms::owner_write);
        fs::remove(target);
        fs::create_symlink(linked, target);
        w.write(target);
        EXPECT_EQ(permissionsOf(target), perms(0644)) << w.name;
        // A new file gets the permissions of the user's umask.
        fs::remove(target);
        w.write(target);
        EXPECT_EQ(permissionsOf(target), perms(0644)) << w.name;
    }
    umask(mask);
}

TEST(SafeFile, AFailedWriteKeepsTheOldTargetAndLeavesNoTemporary) {
    test_support::TempFolder folder;
    const fs::path target = folder.path() / "keep.txt";
    std::ofstream(target) << "old";
    {
        safe_file::TemporaryFile file(target);
        file.write("half");
    } // abandoned: not committed
    EXPECT_EQ(slurp(target), "old");
    EXPECT_EQ(othersIn(folder.path(), {"keep.txt"}), std::vector<std::string>{});
    try {
        safe_file::writeFile(folder.path() / "missing" / "x.txt", "x");
        ADD_FAILURE() << "no error";
    } catch (const safe_file::Error& e) {
        EXPECT_NE(std::string(e.what()).find("x.txt: cannot be written ("), std::string::npos) << e.what();
    }
}

TEST(SafeFile, ASignalRemovesTheTemporaryFiles) {
    for (int signal : {SIGTERM, SIGINT}) {
        test_support::TempFolder folder;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            safe_file::removeTemporariesOnSignals();
            safe_file::TemporaryFile first(folder.path() / "a.xlsx"), second(folder.path() / "b.svg");
            first.write("partial");
            std::raise(signal);
            _exit(0); // not reached
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(othersIn(folder.path(), {}), std::vector<std::string>{}) << signal;
    }
}

} // namespace
