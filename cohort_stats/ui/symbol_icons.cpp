// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/ui/symbol_icons.h"

#include "resources/vexa/vexa_resources.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <algorithm>
#include <string>

namespace {

QPixmap drawSvg(const QByteArray& svg, int size, qreal ratio) {
    QSvgRenderer renderer(svg);
    const int pixels = qRound(size * ratio);
    QPixmap pixmap(pixels, pixels);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(0, 0, size, size));
    return pixmap;
}

// Width of the symbols' view box, in the units of their stroke widths.
constexpr double kViewBoxWidth = 110;
// Thinner outlines than this, in device pixels, fade into the background at a cell's size.
constexpr double kLeastOutlinePixels = 1.5;

// The symbol pictures are black on white paper: black becomes the ink, the white inside of a hollow
// shape becomes clear, and the outlines are made at least kLeastOutlinePixels wide at `pixels`.
QByteArray inked(std::string_view svg, const QColor& ink, int pixels) {
    QString text = QString::fromUtf8(svg.data(), static_cast<qsizetype>(svg.size()));
    text.replace(QStringLiteral("fill=\"white\""), QStringLiteral("fill=\"none\""));
    text.replace(QStringLiteral("\"black\""), '"' + ink.name(QColor::HexRgb) + '"');
    const double leastWidth = kLeastOutlinePixels * kViewBoxWidth / std::max(pixels, 1);
    static const QRegularExpression strokeWidth(QStringLiteral("stroke-width=\"([0-9.]+)\""));
    QString result;
    qsizetype done = 0;
    for (auto it = strokeWidth.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const double width = std::max(m.captured(1).toDouble(), leastWidth);
        result += text.mid(done, m.capturedStart() - done) + QStringLiteral("stroke-width=\"%1\"").arg(width);
        done = m.capturedEnd();
    }
    return (result + text.mid(done)).toUtf8();
}

} // namespace

QPixmap symbolIcon(long long kind, int size, const QColor& ink, qreal ratio) {
    // The grid paints a symbol for every visible cell on every repaint: each kind, size, ink and
    // ratio is drawn from its SVG once.
    const QString key =
        QStringLiteral("vexa-symbol:%1:%2:%3:%4").arg(kind).arg(size).arg(ink.rgba()).arg(ratio);
    QPixmap icon;
    if (QPixmapCache::find(key, &icon)) {
        return icon;
    }
    const auto svg = vexaResources().find("SYMBOL_" + std::to_string(kind));
    if (!svg) {
        return {};
    }
    icon = drawSvg(inked(*svg, ink, qRound(size * ratio)), size, ratio);
    QPixmapCache::insert(key, icon);
    return icon;
}

QPixmap programIcon(int size) {
    // Drawn at the screens' device pixel ratio, so that it stays sharp on a high-resolution screen.
    const std::string_view svg = vexaResources().get("VEXA_Icon");
    return drawSvg(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())), size,
                   qGuiApp->devicePixelRatio());
}

QString symbolName(long long kind) {
    static const char* const names[kSymbolKinds] = {
        "filled circle",   "open circle",
        "filled triangle", "filled triangle pointing down",
        "open triangle",   "open triangle pointing down",
        "filled square",   "open square",
    };
    return kind >= 0 && kind < kSymbolKinds ? QString::fromLatin1(names[kind]) : QStringLiteral("not drawn");
}
