// SPDX-License-Identifier: GPL-3.0-or-later
// The CSF app's window over an archive in a temporary folder, for accessibility_look.
#include "csf_app/archive/data_module.h"
#include "csf_app/shell/csf_main_form.h"
#include "csf_app/shell/csf_user_dialogs.h"

#include <QApplication>
#include <QTemporaryDir>

int lookSpinora3() {
    QTemporaryDir dir;
    MessageBoxDialogs dialogs;
    csf::Tdm dm(std::filesystem::path(dir.path().toStdString()) / "ITEM.DB");
    TCSFMainForm form(dm, dialogs);
    form.show();
    return QApplication::exec();
}
