// SPDX-License-Identifier: GPL-3.0-or-later
// The window's status line showing each message whole: a status bar draws its message on one
// line and cuts what does not fit the narrow window; here the message is shown in a label that
// wraps, and the status bar keeps the message itself (currentMessage, messageChanged). A message
// belongs to the view it was said in and goes when the view changes.
#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QStatusBar;

class StatusLine : public QObject {
    Q_OBJECT
public:
    explicit StatusLine(QStatusBar* bar);

    // Called once an event is done, with what identifies the view now shown: a message said
    // during the event belongs to this view; a message of another view is cleared.
    void viewShown(const QString& view);

private:
    QStatusBar* bar_;
    QLabel* text_;
    QString messageView_;
    bool fresh_ = false; // a message said since the last viewShown
};
