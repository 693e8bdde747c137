// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes of the CSF app behind a small interface, so that tests replace them
// and never wait for a person.
#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

// The answers to closing the window while the record on screen holds unsaved values.
enum class UnsavedWorkChoice { SaveToArchive, Discard, Cancel };

// What closing asks: the sentence about the unsaved values and the caption of the button that
// saves them ("Save to Archive" for the user's own interpretation, "Save" for an archive record).
struct UnsavedWorkQuestion {
    QString text;
    QString saveCaption;
};

class CsfUserDialogs {
public:
    virtual ~CsfUserDialogs() = default;
    // The general error report: the text of an error that ended an event.
    virtual void showError(QWidget* parent, const QString& text) = 0;
    // A yes/no question; true when the person answers yes.
    virtual bool confirm(QWidget* parent, const QString& question) = 0;
    // Closing the window: save, "Discard" or "Cancel".
    virtual UnsavedWorkChoice askUnsavedWork(QWidget* parent, const UnsavedWorkQuestion& question) = 0;
};

// The real dialogs: the plain-text message boxes both windows share.
class MessageBoxDialogs : public CsfUserDialogs {
    Q_DECLARE_TR_FUNCTIONS(MessageBoxDialogs)

public:
    void showError(QWidget* parent, const QString& text) override;
    bool confirm(QWidget* parent, const QString& question) override;
    UnsavedWorkChoice askUnsavedWork(QWidget* parent, const UnsavedWorkQuestion& question) override;
};
