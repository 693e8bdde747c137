// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/shell/csf_user_dialogs.h"

#include "desktop_dialogs/message_boxes.h"

void MessageBoxDialogs::showError(QWidget* parent, const QString& text) {
    desktop_dialogs::showError(parent, text);
}

bool MessageBoxDialogs::confirm(QWidget* parent, const QString& question) {
    return desktop_dialogs::askYesNo(parent, question);
}

UnsavedWorkChoice MessageBoxDialogs::askUnsavedWork(QWidget* parent, const UnsavedWorkQuestion& question) {
    const auto choice = desktop_dialogs::askSaveOrDiscard(parent, question.text, question.saveCaption);
    if (choice == desktop_dialogs::UnsavedChoice::Save) {
        return UnsavedWorkChoice::SaveToArchive;
    }
    return choice == desktop_dialogs::UnsavedChoice::Discard ? UnsavedWorkChoice::Discard
                                                             : UnsavedWorkChoice::Cancel;
}
