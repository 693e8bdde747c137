// SPDX-License-Identifier: GPL-3.0-or-later
// The VEXA Sorelgram drawn with QPainter straight from its geometry: the background (frame, titles,
// axes, ticks, labels and reference curves) and the sample symbols over it.
#pragma once

#include "cohort_stats/graphic/symbol_painter.h"
#include "vexa_diagram/vexa_samples.h"

#include <QImage>
#include <QRectF>
#include <QTransform>

#include <span>

namespace cohort {

// Diagram units to the pixels of a picture of `size`, as librsvg places the document: the view box
// fitted into the picture, centred, aspect ratio kept.
QTransform pageTransform(QSizeF size);

// The smallest rectangle in diagram units holding everything the background draws.
QRectF backgroundArea();
// The smallest rectangle in diagram units holding every symbol.
QRectF symbolsArea(std::span<const vexa::PlacedSymbol> symbols);

// Draws the pictures of one size and mapping; the background is drawn once and kept until the size or
// the mapping changes.
class SorelgramCanvas {
public:
    // A picture of `size` pixels (white where nothing is drawn) with units mapped by `unitsToPixels`.
    QImage draw(QSize size, const QTransform& unitsToPixels, std::span<const vexa::PlacedSymbol> symbols);

private:
    QImage background_;
    QTransform transform_;
    SymbolStamps stamps_;
};

} // namespace cohort
