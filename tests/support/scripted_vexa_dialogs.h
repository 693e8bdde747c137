// SPDX-License-Identifier: GPL-3.0-or-later
// Dialogs for the window tests: answers given in advance, questions and messages recorded.
#pragma once

#include "cohort_stats/ui/vexa_user_dialogs.h"

#include <functional>

class ScriptedDialogs : public VexaUserDialogs {
public:
    // Answers.
    QString openName;
    std::optional<SaveChoice> saveChoice;
    bool yes = false;
    UnsavedAnswer unsavedAnswer = UnsavedAnswer::Cancel;
    // Runs while the open dialog is "shown" (a modal dialog of the test's own, say).
    std::function<void()> whileOpen;
    // Records.
    QStringList filtersShown;
    TypeChange typeChange;
    QStringList messages;
    QStringList questions;
    QStringList errors;
    QStringList unsavedQuestions;
    int openDialogs = 0;

    QString openFileName(QWidget*) override {
        ++openDialogs;
        if (whileOpen) {
            whileOpen();
        }
        return openName;
    }
    std::optional<SaveChoice> saveFileName(QWidget*, const QString&, const QStringList& filters,
                                           const TypeChange& change, bool) override {
        filtersShown = filters;
        typeChange = change;
        return saveChoice;
    }
    void showMessage(QWidget*, const QString& text) override { messages << text; }
    bool confirm(QWidget*, const QString& question) override {
        questions << question;
        return yes;
    }
    void showError(QWidget*, const QString& text) override { errors << text; }
    UnsavedAnswer askUnsaved(QWidget*, const QString& question) override {
        unsavedQuestions << question;
        return unsavedAnswer;
    }
};
