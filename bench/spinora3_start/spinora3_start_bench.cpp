// SPDX-License-Identifier: GPL-3.0-or-later
// The start of Spinora3 on a large archive, as main() runs it: the data module opens the archive,
// the window is made and shown, then the archive view is entered (its list filled, the first record
// shown). run.sh measures the peak memory of the process around it.
//     spinora3_start_bench generate FILE COUNT   writes an archive of COUNT records
//     spinora3_start_bench start FILE            starts on it and prints the times in ms
#include "bench/archive/bench_archive.h"
#include "csf_app/archive/data_module.h"
#include "csf_app/shell/csf_main_form.h"
#include "csf_app/shell/csf_user_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

int start(int argc, char** argv, const std::filesystem::path& file) {
    const auto t0 = std::chrono::steady_clock::now();
    QApplication app(argc, argv);
    MessageBoxDialogs dialogs;
    csf::Tdm dm(file);
    if (!dm.messages().empty() || !dm.saving()) {
        std::fprintf(stderr, "%s\n", dm.messages().empty() ? "no archive" : dm.messages()[0].c_str());
        return 1;
    }
    TCSFMainForm form(dm, dialogs);
    form.show();
    QApplication::processEvents();
    const double shown = msSince(t0);
    auto* archive = form.findChild<QAbstractButton*>(QStringLiteral("CornerArchive"));
    if (!archive)
        return 1;
    archive->click();
    QApplication::processEvents();
    const double archiveView = msSince(t0);
    std::printf("window shown %.0f ms, archive view %.0f ms, record %d of %d\n", shown, archiveView,
                dm.TblItem.recNo(), dm.TblItem.recordCount());
    return dm.TblItem.recordCount() > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 2 ? argv[1] : "";
    if (mode == "generate" && argc == 4) {
        bench_archive::writeBenchArchive(argv[2], std::atoi(argv[3]));
        return 0;
    }
    if (mode == "start" && argc == 3)
        return start(argc, argv, argv[2]);
    std::fprintf(stderr, "usage: spinora3_start_bench generate FILE COUNT | start FILE\n");
    return 2;
}
