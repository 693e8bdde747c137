// SPDX-License-Identifier: GPL-3.0-or-later
// Accessible names, descriptions and keyboard reach of the CSF app's window, applied once after
// the window is built: names from a table keyed by object name, the class boxes of the antibody
// page named by their antibody, read-only value fields that still take the focus.
#pragma once

class QWidget;

// Names the controls of `window`, lets the read-only value fields take the focus and applies the
// common keyboard and size fixes.
void applyCsfAccessibility(QWidget* window);
