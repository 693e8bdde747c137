// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes of the CSF app behind a small interface, so that tests replace them
// and never wait for a person.
#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

// The answers to a question about the unsaved values of the work record (at close, before
// the next patient).
enum class UnsavedWorkChoice { SaveToArchive, Discard, Cancel };

class CsfUserDialogs {
public:
    virtual ~CsfUserDialogs() = default;
    // The general error report: the text of an error that ended an event.
    virtual void showError(QWidget* parent, const QString& text) = 0;
    // A yes/no question; true when the person answers yes.
    virtual bool confirm(QWidget* parent, const QString& question) = 0;
    // The question about unsaved values: "Save to Archive", "Discard" or "Cancel".
    virtual UnsavedWorkChoice askUnsavedWork(QWidget* parent, const QString& question) = 0;
};

// The real dialogs: the plain-text message boxes both windows share.
class MessageBoxDialogs : public CsfUserDialogs {
    Q_DECLARE_TR_FUNCTIONS(MessageBoxDialogs)

public:
    void showError(QWidget* parent, const QString& text) override;
    bool confirm(QWidget* parent, const QString& question) override;
    UnsavedWorkChoice askUnsavedWork(QWidget* parent, const QString& question) override;
};
