// SPDX-License-Identifier: GPL-3.0-or-later
// The walks through both windows under the application's palette, and the checks of their texts.
#pragma once

#include <QStringList>

QStringList walkSpinora3();
QStringList walkVexa();
// The symbols of VEXA's grid: they stand out from their cells and fit them whole.
QStringList symbolCellFaults();
// The albumin quotient's mark under the application's palette: red, readable, bold.
QStringList albuminMarkFaults();
// Colours of the HTML texts of both programs.
QStringList spinora3HtmlFaults();
QStringList vexaHtmlFaults();
