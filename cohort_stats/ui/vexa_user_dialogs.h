// SPDX-License-Identifier: GPL-3.0-or-later
// File dialogs and message boxes of the cohort program behind a small interface, so that tests
// replace them and never wait for a person.
#pragma once

#include "desktop_dialogs/file_dialogs.h"
#include "desktop_dialogs/message_boxes.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

class VexaUserDialogs {
public:
    using SaveChoice = desktop_dialogs::SaveChoice;
    using TypeChange = desktop_dialogs::TypeChange;
    // The answers to the question before unsaved rows would be lost.
    using UnsavedAnswer = desktop_dialogs::UnsavedChoice;

    virtual ~VexaUserDialogs() = default;

    // The file-open dialog without a file-type filter; an empty name when cancelled.
    virtual QString openFileName(QWidget* parent) = 0;
    // A save dialog offering `filters` ("Description (*.ext)"), in that order, that adds no
    // extension. With `askOverwrite` false the dialog never asks about an existing file (the caller
    // does). Nothing when cancelled.
    virtual std::optional<SaveChoice> saveFileName(QWidget* parent, const QString& title,
                                                   const QStringList& filters, const TypeChange& typeChange,
                                                   bool askOverwrite) = 0;
    // A message with the button OK.
    virtual void showMessage(QWidget* parent, const QString& text) = 0;
    // A question with the buttons Yes and No; true for Yes.
    virtual bool confirm(QWidget* parent, const QString& question) = 0;
    // The general error report: the text of an error that ended an action.
    virtual void showError(QWidget* parent, const QString& text) = 0;
    // A question with the buttons "Save to Excel", "Discard" and "Cancel".
    virtual UnsavedAnswer askUnsaved(QWidget* parent, const QString& question) = 0;
};

// The real dialogs: the plain-text message boxes and file dialogs both windows share.
class WidgetDialogs : public VexaUserDialogs {
    Q_DECLARE_TR_FUNCTIONS(WidgetDialogs)

public:
    QString openFileName(QWidget* parent) override;
    std::optional<SaveChoice> saveFileName(QWidget* parent, const QString& title, const QStringList& filters,
                                           const TypeChange& typeChange, bool askOverwrite) override;
    void showMessage(QWidget* parent, const QString& text) override;
    bool confirm(QWidget* parent, const QString& question) override;
    void showError(QWidget* parent, const QString& text) override;
    UnsavedAnswer askUnsaved(QWidget* parent, const QString& question) override;
};
