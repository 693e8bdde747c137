// SPDX-License-Identifier: GPL-3.0-or-later
// The icons of the eight symbol kinds of the diagram (the pictures "SYMBOL_0" to "SYMBOL_7"), drawn
// from their SVG text at the size and in the colour asked for.
#pragma once

#include <QColor>
#include <QPixmap>

// Number of symbol kinds that have an icon.
inline constexpr int kSymbolKinds = 8;

// The icon of symbol kind `kind` at `size` x `size` logical pixels, drawn at `ratio` device pixels per
// logical pixel. Its lines and filled shapes are in `ink`, hollow shapes stay clear inside, so that the
// icon reads on any background that `ink` stands out from. A null pixmap for a kind without icon.
QPixmap symbolIcon(long long kind, int size, const QColor& ink, qreal ratio);

// What the icon of `kind` shows, for screen readers: "filled circle", "open triangle pointing
// down", …; "not drawn" for a kind without icon.
QString symbolName(long long kind);

// The program's icon, the picture "VEXA_Icon".
QPixmap programIcon(int size);
