// SPDX-License-Identifier: GPL-3.0-or-later
// FocusReturn: gives the keyboard focus back to the control that had it when a command that
// shows a dialog began, once the command ends; the dialog, or committing a box before it, would
// otherwise leave the focus on the first control of the window.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

class FocusReturn {
public:
    FocusReturn() : control_(QApplication::focusWidget()) {}
    ~FocusReturn() {
        if (control_ && control_->isVisible() && control_->isEnabled())
            control_->setFocus(Qt::OtherFocusReason);
    }
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    QPointer<QWidget> control_;
};
