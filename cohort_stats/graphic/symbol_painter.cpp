// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/graphic/symbol_painter.h"

#include "vexa_diagram/vexa_geometry.h"
#include "vexa_diagram/vexa_show_point.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace cohort {

namespace {

// The least width of an open symbol's outline, in device pixels: a line of exactly one pixel that does
// not fall on the pixel grid is smoothed into two pale pixels; a little more keeps it dark.
constexpr double kOutlinePixels = 1.2;
// Symbols wider than this many pixels are drawn directly instead of stamped.
constexpr int kLargestStamp = 128;
constexpr int kQuarters = 4;

template <std::size_t N> QPolygonF polygon(const std::array<vexa::Point, N>& corners) {
    QPolygonF result;
    result.reserve(int(N));
    for (const vexa::Point& p : corners) {
        result << QPointF(double(p.x), double(p.y));
    }
    return result;
}

QPen outlinePen(double width) {
    return QPen(Qt::black, width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
}

double unitsPerPixel(const QTransform& t) {
    const double scale = std::min(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
    return scale > 0 ? 1 / scale : 1;
}

bool isOpen(int art) {
    return art == vexa::OpenCircle || art == vexa::OpenTriangleUp || art == vexa::OpenTriangleDown ||
           art == vexa::OpenSquare;
}

} // namespace

void paintSymbol(QPainter& painter, const vexa::PlacedSymbol& symbol) {
    const bool open = isOpen(symbol.art);
    const double width =
        open ? std::max<double>(vexa::kOutlineWidth, kOutlinePixels * unitsPerPixel(painter.transform()))
             : vexa::kOutlineWidth;
    painter.setPen(outlinePen(width));
    painter.setBrush(open ? Qt::white : Qt::black);
    const vexa::SymbolBox box = vexa::boxAt(symbol.position, symbol.size);
    switch (symbol.art) {
    case vexa::FilledCircle:
    case vexa::OpenCircle:
        painter.drawEllipse(QRectF(double(box.L), double(box.T), double(box.S), double(box.S)));
        break;
    case vexa::FilledTriangleUp:
    case vexa::OpenTriangleUp:
        painter.drawPolygon(polygon(vexa::triangleCorners(box, true)));
        break;
    case vexa::FilledTriangleDown:
    case vexa::OpenTriangleDown:
        painter.drawPolygon(polygon(vexa::triangleCorners(box, false)));
        break;
    case vexa::FilledSquare:
    case vexa::OpenSquare:
        painter.drawPolygon(polygon(vexa::squareCorners(box)));
        break;
    default:
        break;
    }
}

const SymbolStamps::Stamp& SymbolStamps::stamp(const vexa::PlacedSymbol& symbol, int quarterX, int quarterY) {
    const std::uint64_t key = (std::uint64_t(std::uint32_t(symbol.size)) << 16) |
                              (std::uint64_t(symbol.art & 0xff) << 8) | (quarterX << 4) | quarterY;
    auto found = stamps_.find(key);
    if (found != stamps_.end()) {
        return found->second;
    }
    // The symbol drawn at the stamp's origin; it reaches at most a size and a pen from its position.
    const int origin = int(std::ceil(symbol.size * scale_)) + 3;
    Stamp made{QImage(2 * origin + 1, 2 * origin + 1, QImage::Format_ARGB32_Premultiplied), origin};
    made.image.fill(Qt::transparent);
    QPainter painter(&made.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(QTransform(scale_, 0, 0, scale_, origin + double(quarterX) / kQuarters,
                                    origin + double(quarterY) / kQuarters));
    paintSymbol(painter, {{0, 0}, symbol.size, symbol.art});
    painter.end();
    return stamps_.emplace(key, std::move(made)).first->second;
}

void SymbolStamps::paint(QPainter& painter, const QTransform& unitsToPixels,
                         std::span<const vexa::PlacedSymbol> symbols) {
    if (unitsToPixels.m11() != scale_) {
        stamps_.clear();
        scale_ = unitsToPixels.m11();
    }
    painter.save();
    painter.resetTransform();
    for (const vexa::PlacedSymbol& symbol : symbols) {
        if (symbol.size * scale_ > kLargestStamp) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setTransform(unitsToPixels);
            paintSymbol(painter, symbol);
            painter.resetTransform();
            continue;
        }
        const QPointF at = unitsToPixels.map(QPointF(double(symbol.position.x), double(symbol.position.y)));
        const double x = std::floor(at.x() * kQuarters + 0.5) / kQuarters;
        const double y = std::floor(at.y() * kQuarters + 0.5) / kQuarters;
        const int pixelX = int(std::floor(x));
        const int pixelY = int(std::floor(y));
        const Stamp& s = stamp(symbol, int((x - pixelX) * kQuarters), int((y - pixelY) * kQuarters));
        painter.drawImage(QPoint(pixelX - s.origin, pixelY - s.origin), s.image);
    }
    painter.restore();
}

} // namespace cohort
