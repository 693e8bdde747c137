// SPDX-License-Identifier: GPL-3.0-or-later
// Spinora3: the CSF app. The data module loads the archive before the window is created and
// outlives it; every record the window posts is written at once.
#include "csf_app/shell/csf_main_form.h"
#include "csf_app/shell/csf_user_dialogs.h"
#include "packaging/program_info/desktop_program_start.h"

#include "csf_app/archive/archive_error.h"
#include "csf_app/archive/archive_location.h"
#include "csf_app/archive/data_module.h"
#include "quit_signals/quit_signals.h"

#include "desktop_access/window_geometry.h"

#include <QApplication>
#include <clocale>
#include <memory>

namespace {

constexpr char kUsage[] = R"(Usage: Spinora3 [OPTION]...
Judge the cerebrospinal fluid of one patient: the quotients of albumin, IgG, IgA,
IgM and kappa free light chains against their reference limits, antibody indices,
the Ig(X) and VEXA Sorelgrams and a printable report. Records are kept in an
archive; teaching texts explain the diagrams with example cases.

The archive is the file Spinora3/ITEM.DB in the user's data folder
($XDG_DATA_HOME, or ~/.local/share). Only one Spinora3 at a time opens it.

Options:
      --help     print this help and exit
      --version  print the version and exit

Qt's own options, such as -platform or -style, are also understood.
)";

} // namespace

int main(int argc, char** argv) {
    if (!program_info::startDesktopProgram(argc, argv, "Spinora3", kUsage))
        return 0;
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C"); // files get a decimal point; what is shown follows QLocale
    QApplication::setApplicationName(QStringLiteral("Spinora3"));
    QApplication::setApplicationDisplayName(QStringLiteral("Spinora 3"));
    QApplication::setDesktopFileName(QStringLiteral("spinora3"));
    MessageBoxDialogs dialogs;

    // Ended from outside in any state, a start-up message included: the window, once there, keeps
    // what was typed; the data module then frees the archive.
    TCSFMainForm* window = nullptr;
    const QuitOnSignals quitOnSignals([&window] {
        if (window)
            window->postPendingEdit();
        QCoreApplication::exit(0);
    });
    std::unique_ptr<csf::Tdm> dm;
    try {
        dm = std::make_unique<csf::Tdm>(csf::defaultArchivePath());
    } catch (const csf::ArchiveError& e) {
        dialogs.showError(nullptr, QString::fromUtf8(e.what()));
        return quitOnSignals.signalled() ? 0 : 1;
    }
    if (quitOnSignals.signalled())
        return 0;
    TCSFMainForm form(*dm, dialogs);
    window = &form;
    a11y::rememberGeometry(&form, QStringLiteral("Spinora3"));
    form.show();
    for (const std::string& message : dm->messages()) {
        if (quitOnSignals.signalled())
            break;
        dialogs.showError(&form, QString::fromStdString(message));
    }
    if (quitOnSignals.signalled())
        return 0;                  // the signal closed a message; the main loop would run on without it
    const int status = app.exec(); // the window goes first, then the data module
    window = nullptr;
    return status;
}
