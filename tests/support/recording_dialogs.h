// SPDX-License-Identifier: GPL-3.0-or-later
// Stand-in for the CSF app's message boxes in window tests: records what was shown and
// answers with what the test set, so no test waits for a person.
#pragma once

#include "csf_app/shell/csf_user_dialogs.h"

#include <QStringList>

class RecordingDialogs : public CsfUserDialogs {
public:
    QStringList errors;
    QStringList questions;
    bool answer = true;
    int unsavedWorkAsked = 0;
    UnsavedWorkChoice unsavedWorkAnswer = UnsavedWorkChoice::Cancel;

    void showError(QWidget*, const QString& text) override { errors << text; }
    bool confirm(QWidget*, const QString& question) override {
        questions << question;
        return answer;
    }
    UnsavedWorkQuestion unsavedWorkQuestion;
    UnsavedWorkChoice askUnsavedWork(QWidget*, const UnsavedWorkQuestion& question) override {
        ++unsavedWorkAsked;
        unsavedWorkQuestion = question;
        return unsavedWorkAnswer;
    }
};
