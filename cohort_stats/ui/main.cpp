// VEXA, the cohort statistics program: the main window, then the help form shown on its "Help" page.
#include "help_form.h"
#include "main_form.h"
#include "user_dialogs.h"

#include <QApplication>
#include <csignal>

int main(int argc, char* argv[]) {
    std::signal(SIGXFSZ, SIG_IGN); // past a file-size limit a write fails (EFBIG) and is reported
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VEXA"));
    QApplication::setDesktopFileName(QStringLiteral("vexa"));
    WidgetDialogs dialogs;
    TMainForm mainForm(dialogs, QApplication::applicationDirPath().toStdString());
    auto* helpForm = new THelpForm;
    mainForm.FMHelpContainerCreateFMXForm(helpForm);
    mainForm.show();
    return QApplication::exec();
}
