// SPDX-License-Identifier: GPL-3.0-or-later
// The walk through VEXA's window: its three pages with the help form in place.
#include "tests/accessibility/walks.h"

#include "tests/accessibility/walk_checks.h"

#include "cohort_stats/ui/help_form.h"
#include "cohort_stats/ui/main_form.h"
#include "resources/vexa/vexa_resources.h"
#include "tests/support/scripted_vexa_dialogs.h"

#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

QStringList walkVexa() {
    QStringList faults;
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    TMainForm form(dialogs, dir.path().toStdString());
    form.FMHelpContainerCreateFMXForm(new THelpForm);
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        faults << QStringLiteral("VEXA does not become active");
    // Never larger than the screen's free area; and at twice the scale on a 1366 × 768 screen (683 ×
    // 384 points less the frame) the window can still shrink to fit, its pages scrolling.
    const QSize available = form.screen()->availableGeometry().size();
    if (form.width() > available.width() || form.height() > available.height())
        faults << QStringLiteral("VEXA opens at %1 x %2 on a screen of %3 x %4")
                      .arg(form.width())
                      .arg(form.height())
                      .arg(available.width())
                      .arg(available.height());
    const QSize halfScreen(1366 / 2 - 16, 768 / 2 - 48);
    if (form.minimumSizeHint().width() > halfScreen.width() ||
        form.minimumSizeHint().height() > halfScreen.height())
        faults << QStringLiteral("VEXA cannot shrink below %1 x %2")
                      .arg(form.minimumSizeHint().width())
                      .arg(form.minimumSizeHint().height());
    QTabWidget& pages = form.pages();
    for (int i = 0; i < pages.count(); ++i) {
        pages.setCurrentIndex(i);
        QTest::qWait(1);
        faults << checkPage(&form, QStringLiteral("VEXA ") + pages.tabText(i));
    }
    return faults;
}

QStringList vexaHtmlFaults() {
    QStringList faults;
    for (std::string_view name : vexaResources().names()) {
        const QString text = QString::fromUtf8(vexaResources().get(name));
        if (text.contains(QStringLiteral("<body"), Qt::CaseInsensitive))
            faults << htmlColourFaults(text, QString::fromUtf8(name));
    }
    return faults;
}
