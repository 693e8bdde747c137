// SPDX-License-Identifier: GPL-3.0-or-later
// Accessible names and keyboard reach of VEXA's window, applied once after the window is built.
#pragma once

class QWidget;

// Names the controls of `window` from their object names and applies the common keyboard and
// size fixes.
void applyVexaAccessibility(QWidget* window);
