// SPDX-License-Identifier: GPL-3.0-or-later
// VEXA, the cohort statistics program: the main window, then the help form shown on its "Help" page.
#include "cohort_stats/core/cohort_files.h"
#include "cohort_stats/ui/help_form.h"
#include "cohort_stats/ui/main_form.h"
#include "cohort_stats/ui/vexa_user_dialogs.h"
#include "desktop_access/window_geometry.h"
#include "packaging/program_info/desktop_program_start.h"
#include "packaging/program_info/system_folder.h"
#include "quit_signals/quit_signals.h"

#include <QApplication>
#include <QTimer>
#include <clocale>

namespace {

constexpr char kUsage[] = R"(Usage: VEXA [OPTION]... [WORKBOOK]...
Show the quotients of many cerebrospinal fluid samples in one VEXA Sorelgram, for
statistics only: each row of the table gives the VEXA (kappa free light chain)
and albumin quotients, the reference quotients, the intrathecal fraction and the
locally synthesised amount. The table can be edited, saved back to Excel, and
the diagram saved as a picture.

Without a WORKBOOK the window opens with the built-in template. Each WORKBOOK
(Excel .xlsx or .xls, OpenDocument .ods, or .csv) is loaded into the table, all
of them together.

Options:
      --help     print this help and exit
      --version  print the version and exit

Qt's own options, such as -platform or -style, are also understood.
)";

} // namespace

int main(int argc, char* argv[]) {
    if (!program_info::startDesktopProgram(argc, argv, "VEXA", kUsage))
        return 0;
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C"); // files get a decimal point; what is shown follows QLocale
    QApplication::setApplicationName(QStringLiteral("VEXA"));
    QApplication::setDesktopFileName(QStringLiteral("vexa"));
    WidgetDialogs dialogs;
    // Ended from outside, VEXA writes nothing: its table lives in memory only. Heard from the start, also
    // while a message of the start-up is open: ending the loops then closes that message, and the
    // program stops before its own loop begins (an exit asked for before it would be forgotten).
    bool quitRequested = false;
    const QuitOnSignals quitOnSignals([&quitRequested] {
        quitRequested = true;
        QCoreApplication::exit(0);
    });
    // Installed in a system folder, the example workbooks go straight into the user's data folder.
    const std::filesystem::path programFolder = QApplication::applicationDirPath().toStdString();
    TMainForm mainForm(dialogs, program_info::isSystemFolder(programFolder) ? cohort::userDataFolder()
                                                                            : programFolder);
    a11y::rememberGeometry(&mainForm, QStringLiteral("VEXA"));
    auto* helpForm = new THelpForm;
    mainForm.FMHelpContainerCreateFMXForm(helpForm);
    if (quitRequested)
        return 0;
    mainForm.show();
    // Workbooks handed over by the file manager, read once the event loop runs, so that closing the
    // window while they are read ends the program.
    if (QApplication::arguments().size() > 1)
        QTimer::singleShot(0, &mainForm,
                           [&mainForm] { mainForm.loadFiles(QApplication::arguments().mid(1)); });
    return QApplication::exec();
}
