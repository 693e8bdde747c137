// SPDX-License-Identifier: GPL-3.0-or-later
// VEXA's window with its examples in a temporary folder, for accessibility_look.
#include "cohort_stats/ui/help_form.h"
#include "cohort_stats/ui/main_form.h"
#include "cohort_stats/ui/vexa_user_dialogs.h"

#include <QApplication>
#include <QTemporaryDir>

int lookVexa() {
    QTemporaryDir dir;
    WidgetDialogs dialogs;
    TMainForm form(dialogs, dir.path().toStdString());
    form.FMHelpContainerCreateFMXForm(new THelpForm);
    form.show();
    return QApplication::exec();
}
