// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/graphic/sorelgram_painter.h"

#include "vexa_diagram/vexa_geometry.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

namespace cohort {

namespace {

QPointF at(const vexa::Point& p) {
    return QPointF(double(p.x), double(p.y));
}

// A black pen `width` units wide, flat ends and round joins, as the document strokes.
QPen blackPen(double width) {
    return QPen(Qt::black, width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
}

QFont labelFont(int size, int weight) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(size);
    font.setWeight(QFont::Weight(weight));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

struct BackgroundPainter {
    QPainter& painter;

    void operator()(const vexa::Frame& frame) const {
        QPolygonF corners;
        for (const vexa::Point& p : frame.corners) {
            corners << at(p);
        }
        painter.setPen(blackPen(vexa::kOutlineWidth));
        painter.setBrush(Qt::white);
        painter.drawPolygon(corners);
    }

    void operator()(const vexa::Line& line) const {
        painter.setPen(blackPen(line.width));
        painter.drawLine(at(line.from), at(line.to));
    }

    void operator()(const vexa::Label& label) const {
        const QFont font = labelFont(label.fontSize, label.fontWeight);
        const QString text = QString::fromStdString(label.text);
        double width = QFontMetricsF(font).horizontalAdvance(text);
        QFont spanFont;
        QString spanText;
        if (label.span) {
            spanFont = labelFont(label.span->fontSize,
                                 label.span->fontWeight != 0 ? label.span->fontWeight : label.fontWeight);
            spanText = QString::fromStdString(label.span->text);
            width += label.span->dx + QFontMetricsF(spanFont).horizontalAdvance(spanText);
        }
        QPointF origin = at(label.at);
        if (label.anchorEnd) {
            origin.rx() -= width;
        }
        painter.setPen(Qt::black);
        painter.setFont(font);
        painter.drawText(origin, text);
        if (label.span) {
            painter.setFont(spanFont);
            painter.drawText(origin + QPointF(QFontMetricsF(font).horizontalAdvance(text) + label.span->dx,
                                              label.span->dy),
                             spanText);
        }
    }
};

void paintCurve(QPainter& painter, const vexa::Curve& curve) {
    QPen pen = blackPen(curve.width);
    if (!curve.dashes.empty()) {
        QList<qreal> pattern;
        for (int length : curve.dashes) {
            pattern << double(length) / curve.width; // the pen counts in its own widths
        }
        pen.setDashPattern(pattern);
    }
    QPainterPath path(at(curve.points.front()));
    for (const vexa::Point& p : curve.points) {
        path.lineTo(at(p));
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

QImage drawBackground(QSize size, const QTransform& unitsToPixels) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setTransform(unitsToPixels);
    for (const vexa::BackgroundElement& element : vexa::backgroundElements()) {
        std::visit(BackgroundPainter{painter}, element);
    }
    for (const vexa::Curve& curve : vexa::referenceCurves()) {
        paintCurve(painter, curve);
    }
    return image;
}

// The smallest rectangle holding every pixel that is not white, or an empty one.
QRect drawnPixels(const QImage& image) {
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0xffffffu) != 0xffffffu) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

QTransform pageTransform(QSizeF size) {
    const double scale = std::min(size.width() / vexa::kViewWidth, size.height() / vexa::kViewHeight);
    return QTransform(scale, 0, 0, scale, (size.width() - vexa::kViewWidth * scale) / 2,
                      (size.height() - vexa::kViewHeight * scale) / 2);
}

QRectF backgroundArea() {
    static const QRectF area = [] {
        constexpr double Scale = 0.1; // a tenth of a unit's precision is plenty for a margin
        const QTransform transform = QTransform::fromScale(Scale, Scale);
        const QRect pixels = drawnPixels(
            drawBackground(QSize(int(vexa::kViewWidth * Scale), int(vexa::kViewHeight * Scale)), transform));
        return transform.inverted().mapRect(QRectF(pixels.adjusted(0, 0, 1, 1)));
    }();
    return area;
}

QRectF symbolsArea(std::span<const vexa::PlacedSymbol> symbols) {
    if (symbols.empty()) {
        return {};
    }
    std::int64_t left = std::numeric_limits<std::int64_t>::max(), top = left;
    std::int64_t right = std::numeric_limits<std::int64_t>::min(), bottom = right;
    for (const vexa::PlacedSymbol& symbol : symbols) {
        const vexa::SymbolBox box = vexa::boxAt(symbol.position, symbol.size);
        left = std::min(left, box.L);
        right = std::max(right, box.R);
        top = std::min(top, box.T - box.h); // the square stands half a size higher
        bottom = std::max(bottom, box.T + box.S);
    }
    return QRectF(QPointF(double(left), double(top)), QPointF(double(right), double(bottom)));
}

QImage SorelgramCanvas::draw(QSize size, const QTransform& unitsToPixels,
                             std::span<const vexa::PlacedSymbol> symbols) {
    if (background_.size() != size || transform_ != unitsToPixels) {
        background_ = drawBackground(size, unitsToPixels);
        transform_ = unitsToPixels;
    }
    QImage image = background_.copy();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    stamps_.paint(painter, unitsToPixels, symbols);
    painter.end();
    return image;
}

} // namespace cohort
