// SPDX-License-Identifier: GPL-3.0-or-later
// The sample symbols of the Sorelgram painted with QPainter: one symbol drawn from its geometry, and
// many at once through small pictures of each kind and size, drawn once per quarter pixel of offset
// and copied into place.
#pragma once

#include "vexa_diagram/vexa_samples.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <cstdint>
#include <span>
#include <unordered_map>

namespace cohort {

// One symbol; the painter's transform maps diagram units to device pixels. Open symbols get an outline
// at least one device pixel wide (a fifth more, so that it stays dark when smoothed).
void paintSymbol(QPainter& painter, const vexa::PlacedSymbol& symbol);

// Paints many symbols, in order, onto a picture; transforms are scale and shift only.
class SymbolStamps {
public:
    void paint(QPainter& painter, const QTransform& unitsToPixels,
               std::span<const vexa::PlacedSymbol> symbols);

private:
    struct Stamp {
        QImage image;
        int origin = 0; // pixels from the stamp's corner to the symbol's position
    };
    const Stamp& stamp(const vexa::PlacedSymbol& symbol, int quarterX, int quarterY);

    double scale_ = 0;
    std::unordered_map<std::uint64_t, Stamp> stamps_;
};

} // namespace cohort
