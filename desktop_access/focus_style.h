// SPDX-License-Identifier: GPL-3.0-or-later
// A visible keyboard focus where the style shows it only faintly: the current tab of a focused tab
// bar and the page of a focused text view get a frame in the highlight colour, at least 3:1 against
// their background, painted over whatever the style or a style sheet drew.
#pragma once

class QWidget;

namespace a11y {

// The contrast a focus indicator needs against what surrounds it.
inline constexpr double kFocusContrast = 3.0;

// Gives every tab bar and text view (QTextEdit) under `root` the focus frame.
void showFocusClearly(QWidget* root);

} // namespace a11y
