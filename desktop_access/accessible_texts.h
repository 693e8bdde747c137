// SPDX-License-Identifier: GPL-3.0-or-later
// Accessible names and descriptions from a table keyed by object name, and the keyboard and size
// fixes every window of the suite wants, applied once after a window is built.
#pragma once

#include <QString>
#include <span>

class QWidget;

namespace a11y {

struct AccessibleText {
    const char* objectName;
    const char* name;
    const char* description = "";
};

// Gives every widget under `root` (itself included) whose object name is in `table` its name and,
// where the table has one, its description.
void applyAccessibleTexts(QWidget* root, std::span<const AccessibleText> table);

// For every widget under `root`: push buttons at least kMinTarget px high and activated by Return;
// scroll areas give the focus to their controls, or show it with a frame when they have none;
// labels dimmed through the placeholder colour, and the placeholders of line edits, get a dim
// colour that keeps the text contrast.
void applyCommonFixes(QWidget* root);

inline constexpr int kMinTarget = 24;

} // namespace a11y
