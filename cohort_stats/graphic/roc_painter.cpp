// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/graphic/roc_painter.h"

#include "cohort_stats/graphic/cohort_graphic.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace cohort {
namespace {

using cohort_stats::Accuracy;

// Numbers in the picture are written with a point, as in the other diagrams.
QString decimal(double value, int digits) {
    return QString::number(value, 'f', digits);
}

QString fourDigits(double value) {
    return QString::number(value, 'g', 4);
}

// The square plot inside `area`, with room for the tick labels and the axis titles.
QRectF plotArea(const QRectF& area, double unit) {
    const double side = std::min(area.width() - 9 * unit, area.height() - 8 * unit);
    return {area.left() + 7 * unit, area.top() + 2 * unit + (area.height() - 8 * unit - side) / 2, side,
            side};
}

// A point of the curve: 1 - specificity across, sensitivity up.
QPointF at(const QRectF& plot, double specificity, double sensitivity) {
    return {plot.left() + (1.0 - specificity) * plot.width(), plot.bottom() - sensitivity * plot.height()};
}

void drawAxes(QPainter& p, const QRectF& plot, double unit) {
    p.setPen(QPen(Qt::black, unit / 8));
    p.drawRect(plot);
    const QFontMetricsF metrics(p.font());
    for (int i = 0; i <= 5; ++i) {
        const double share = i / 5.0;
        const QString label = decimal(share, 1);
        const double x = plot.left() + share * plot.width();
        const double y = plot.bottom() - share * plot.height();
        p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + unit / 2));
        p.drawLine(QPointF(plot.left() - unit / 2, y), QPointF(plot.left(), y));
        p.drawText(QPointF(x - metrics.horizontalAdvance(label) / 2, plot.bottom() + 2 * unit), label);
        p.drawText(QPointF(plot.left() - unit - metrics.horizontalAdvance(label), y + metrics.ascent() / 3),
                   label);
    }
    const QString across = QStringLiteral("1 - specificity");
    p.drawText(QPointF(plot.center().x() - metrics.horizontalAdvance(across) / 2, plot.bottom() + 4 * unit),
               across);
    p.save();
    p.translate(plot.left() - 4.5 * unit, plot.center().y());
    p.rotate(-90);
    const QString up = QStringLiteral("sensitivity");
    p.drawText(QPointF(-metrics.horizontalAdvance(up) / 2, 0), up);
    p.restore();
    p.setPen(QPen(Qt::gray, unit / 8, Qt::DashLine));
    p.drawLine(plot.bottomLeft(), plot.topRight());
}

// Points closer than a quarter pixel to the last one drawn add nothing to the line and are left out, so
// that a curve of a hundred thousand thresholds draws as fast as one of a few hundred.
void drawCurve(QPainter& p, const QRectF& plot, const Accuracy& a, double unit) {
    const auto& points = a.roc.curve;
    QPainterPath curve(at(plot, points.front().specificity, points.front().sensitivity));
    const double pixel = 0.25 / std::max(1e-9, p.transform().m11());
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPointF xy = at(plot, points[i].specificity, points[i].sensitivity);
        const QPointF step = xy - curve.currentPosition();
        if (i + 1 == points.size() || std::abs(step.x()) + std::abs(step.y()) >= pixel) {
            curve.lineTo(xy);
        }
    }
    p.setPen(QPen(QColor(0, 70, 160), unit / 4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
}

// A marked point with its label to the right (or to the left near the right edge).
void drawMark(QPainter& p, const QRectF& plot, QPointF xy, const QString& label, bool filled, double unit) {
    p.setPen(QPen(Qt::black, unit / 8));
    p.setBrush(filled ? QBrush(Qt::black) : QBrush(Qt::white));
    const double r = unit / 2;
    if (filled) {
        p.drawEllipse(xy, r, r);
    } else {
        p.drawRect(QRectF(xy.x() - r, xy.y() - r, 2 * r, 2 * r));
    }
    const QFontMetricsF metrics(p.font());
    const double width = metrics.horizontalAdvance(label);
    const double x = xy.x() + unit + width < plot.right() ? xy.x() + unit : xy.x() - unit - width;
    p.drawText(QPointF(x, xy.y() + (filled ? -unit / 2 : unit + metrics.ascent() / 2)), label);
}

void drawAucText(QPainter& p, const QRectF& plot, const Accuracy& a, double unit) {
    QString text = QStringLiteral("AUC ") + decimal(a.roc.auc, 3);
    if (a.roc.aucInterval) {
        text += QStringLiteral(" (95 % CI ") + decimal(a.roc.aucInterval->low, 3) + QStringLiteral(" to ") +
                decimal(a.roc.aucInterval->high, 3) + QStringLiteral(")");
    }
    const QFontMetricsF metrics(p.font());
    p.setPen(Qt::black);
    p.drawText(QPointF(plot.right() - unit - metrics.horizontalAdvance(text), plot.bottom() - unit), text);
}

void paintInto(QPaintDevice& device, const cohort_stats::CohortStatistics& statistics) {
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0, 0, device.width(), device.height()), Qt::white);
    paintRoc(painter, QRectF(0, 0, device.width(), device.height()), statistics);
}

std::runtime_error pictureError(const QString& path, const QString& reason) {
    return std::runtime_error(
        QStringLiteral("Cannot save the ROC picture \"%1\": %2").arg(path, reason).toStdString());
}

// Draws the vectors into memory (a few megabytes for the longest curves) and writes the file whole.
template <typename Device>
void saveVectors(const cohort_stats::CohortStatistics& statistics, const QString& path, Device&& open) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        auto device = open(buffer);
        paintInto(*device, statistics);
    }
    writeGraphicFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace

void paintRoc(QPainter& painter, const QRectF& area, const cohort_stats::CohortStatistics& statistics) {
    const double unit = std::min(area.width(), area.height()) / 40;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(1.4 * unit))));
    painter.setFont(font);
    const QRectF plot = plotArea(area, unit);
    drawAxes(painter, plot, unit);
    const QString marker = QString::fromStdString(std::string(cohort_stats::measureName(statistics.marker)));
    if (!statistics.accuracy) {
        painter.setPen(Qt::black);
        painter.drawText(plot, Qt::AlignCenter | Qt::TextWordWrap,
                         QString::fromStdString(statistics.accuracyNote.empty()
                                                    ? "Tick positive and negative groups for the ROC curve"
                                                    : "No ROC curve: " + statistics.accuracyNote));
        return;
    }
    const Accuracy& a = *statistics.accuracy;
    painter.setPen(Qt::black);
    painter.drawText(QPointF(plot.left(), plot.top() - unit / 2),
                     QStringLiteral("ROC of ") + marker +
                         QStringLiteral(": %1 cases, %2 controls").arg(a.cases).arg(a.controls));
    drawCurve(painter, plot, a, unit);
    const auto& youden = a.roc.youden;
    drawMark(painter, plot, at(plot, youden.specificity, youden.sensitivity),
             QStringLiteral("Youden ") +
                 (std::isfinite(youden.threshold) ? fourDigits(youden.threshold) : QStringLiteral("none")),
             true, unit);
    drawMark(painter, plot, at(plot, a.atCutoff.specificity, a.atCutoff.sensitivity),
             QStringLiteral("cut-off ") + fourDigits(statistics.cutoff), false, unit);
    drawAucText(painter, plot, a, unit);
}

void saveRocPicture(const cohort_stats::CohortStatistics& statistics, const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QStringLiteral("png")) {
        QImage image(kRocPictureSize, kRocPictureSize, QImage::Format_RGB32);
        paintInto(image, statistics);
        saveGraphic(image, path);
    } else if (suffix == QStringLiteral("svg")) {
        saveVectors(statistics, path, [](QIODevice& output) {
            auto svg = std::make_unique<QSvgGenerator>();
            svg->setOutputDevice(&output);
            svg->setSize(QSize(kRocPictureSize, kRocPictureSize));
            svg->setViewBox(QRect(0, 0, kRocPictureSize, kRocPictureSize));
            svg->setTitle(QStringLiteral("ROC curve"));
            return svg;
        });
    } else if (suffix == QStringLiteral("pdf")) {
        saveVectors(statistics, path, [](QIODevice& output) {
            auto pdf = std::make_unique<QPdfWriter>(&output);
            pdf->setPageSize(
                QPageSize(QSizeF(kRocPictureSize * 0.72, kRocPictureSize * 0.72), QPageSize::Point));
            pdf->setPageMargins(QMarginsF(0, 0, 0, 0));
            pdf->setResolution(90);
            return pdf;
        });
    } else {
        throw pictureError(path, QStringLiteral("the name must end in .png, .svg or .pdf"));
    }
}

} // namespace cohort
