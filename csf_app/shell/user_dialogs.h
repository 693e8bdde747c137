// Message boxes of the CSF app behind a small interface, so that tests replace them
// and never wait for a person.
#pragma once

#include <QString>

class QWidget;

class UserDialogs {
public:
    virtual ~UserDialogs() = default;
    // The general error report: the text of an error that ended an event.
    virtual void showError(QWidget* parent, const QString& text) = 0;
    // A yes/no question; true when the person answers yes.
    virtual bool confirm(QWidget* parent, const QString& question) = 0;
};

// The real dialogs: modal QMessageBox windows.
class MessageBoxDialogs : public UserDialogs {
public:
    void showError(QWidget* parent, const QString& text) override;
    bool confirm(QWidget* parent, const QString& question) override;
};
