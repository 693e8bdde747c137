// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/ui/vexa_user_dialogs.h"

QString WidgetDialogs::openFileName(QWidget* parent) {
    return desktop_dialogs::openFileName(parent);
}

std::optional<VexaUserDialogs::SaveChoice> WidgetDialogs::saveFileName(QWidget* parent, const QString& title,
                                                                       const QStringList& filters,
                                                                       const TypeChange& typeChange,
                                                                       bool askOverwrite) {
    return desktop_dialogs::saveFileName(
        parent, {.title = title, .filters = filters, .askOverwrite = askOverwrite, .typeChange = typeChange});
}

void WidgetDialogs::showMessage(QWidget* parent, const QString& text) {
    desktop_dialogs::showInformation(parent, text);
}

bool WidgetDialogs::confirm(QWidget* parent, const QString& question) {
    return desktop_dialogs::askYesNo(parent, question);
}

void WidgetDialogs::showError(QWidget* parent, const QString& text) {
    desktop_dialogs::showError(parent, text);
}

VexaUserDialogs::UnsavedAnswer WidgetDialogs::askUnsaved(QWidget* parent, const QString& question) {
    return desktop_dialogs::askSaveOrDiscard(parent, question, tr("Save to Excel"));
}
