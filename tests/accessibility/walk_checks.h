// SPDX-License-Identifier: GPL-3.0-or-later
// What the accessibility walk checks on the page a window shows: names of the controls, a Tab
// round through them, and the contrast of the labels' text; and the two palettes it runs under.
#pragma once

#include <QPalette>
#include <QStringList>
#include <functional>

class QWidget;

// The light palette of the Fusion style, and a dark one as dark desktop themes give it.
QPalette lightPalette();
QPalette darkPalette();

// Every visible control that takes the focus or shows a value has an accessible name.
QStringList unnamedControls(QWidget* window);
// Tab from the first control reaches every visible control and comes back to the first. `skip`
// names controls left out of the round.
QStringList tabRoundFaults(QWidget* window, const std::function<bool(QWidget*)>& skip = {});
// Every visible, enabled label's text colour (palette or style sheet) against the background it
// is drawn on reaches 4.5:1.
QStringList lowContrastLabels(QWidget* window);

// Every visible button with a caption has an accessible name that contains the caption (the words a
// person sees are the words a speech-input user says and a reader hears).
QStringList namesWithoutTheirCaption(QWidget* window);
// Every visible picture (a diagram view: SvgView, DiagramView, RocView) has a name and a description.
QStringList undescribedPictures(QWidget* window);

// Every visible line edit's placeholder reaches 4.5:1 on the box.
QStringList lowContrastPlaceholders(QWidget* window);

// Every visible tab bar and text view shows its keyboard focus: given the focus, enough of its
// pixels change by 3:1 or more (a frame, not a tint).
QStringList faintFocus(QWidget* window);

// The checks on the page `window` shows now, prefixed with `page`.
QStringList checkPage(QWidget* window, const QString& page, const std::function<bool(QWidget*)>& skip = {});

// Every text fragment of an HTML text that fixes its colour fixes its background too, at 4.5:1 or
// more, and none fixes a background under the palette's text colour.
QStringList htmlColourFaults(const QString& html, const QString& name);
