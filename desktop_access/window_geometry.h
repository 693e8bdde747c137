// SPDX-License-Identifier: GPL-3.0-or-later
// Window size and position kept between runs (per program, in ~/.config/<program>/window.conf, apart
// from the program's own settings file), and the focus given back to where it was after a dialog closes.
#pragma once

#include <QString>

class QWidget;

namespace a11y {

// Restores the geometry a former run of `program` kept, fits the window into the screen's available
// area, and keeps the geometry again when the window closes.
void rememberGeometry(QWidget* window, const QString& program);

// Once per program: after a dialog closes, the focus goes back to the control that had it before.
void returnFocusAfterDialogs();

} // namespace a11y
