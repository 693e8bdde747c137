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
QPainterPath curvePath(QPainter& p, const QRectF& plot, const std::vector<cohort_stats::RocPoint>& points) {
    QPainterPath curve(at(plot, points.front().specificity, points.front().sensitivity));
    const double pixel = 0.25 / std::max(1e-9, p.transform().m11());
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPointF xy = at(plot, points[i].specificity, points[i].sensitivity);
        const QPointF step = xy - curve.currentPosition();
        if (i + 1 == points.size() || std::abs(step.x()) + std::abs(step.y()) >= pixel) {
            curve.lineTo(xy);
        }
    }
    return curve;
}

const QColor kFirstCurve(0, 70, 160);
const QColor kSecondCurve(190, 60, 0);

void drawCurve(QPainter& p, const QRectF& plot, const cohort_stats::RocAnalysis& roc, const QColor& colour,
               Qt::PenStyle style, double unit) {
    p.setPen(QPen(colour, unit / 4, style));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curvePath(p, plot, roc.curve));
}

// The Wilson interval of the sensitivity at every point, as a shaded band around the curve.
void drawSensitivityBand(QPainter& p, const QRectF& plot, const Accuracy& a, double level) {
    std::vector<cohort_stats::RocPoint> low, high;
    for (const cohort_stats::RocPoint& point : a.roc.curve) {
        const auto positives = static_cast<std::size_t>(std::lround(point.sensitivity * a.cases));
        const cohort_stats::Interval i = cohort_stats::wilsonInterval(positives, a.cases, level);
        low.push_back({point.threshold, i.low, point.specificity});
        high.push_back({point.threshold, i.high, point.specificity});
    }
    QPainterPath band = curvePath(p, plot, high);
    for (auto it = low.rbegin(); it != low.rend(); ++it) {
        band.lineTo(at(plot, it->specificity, it->sensitivity));
    }
    band.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kFirstCurve.red(), kFirstCurve.green(), kFirstCurve.blue(), 50));
    p.drawPath(band);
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

QString levelText(double level) {
    return QString::number(std::lround(level * 100)) + QStringLiteral(" % CI ");
}

QString aucText(const cohort_stats::RocAnalysis& roc, double level) {
    QString text = QStringLiteral("AUC ") + decimal(roc.auc, 3);
    if (roc.aucInterval) {
        text += QStringLiteral(" (") + levelText(level) + decimal(roc.aucInterval->low, 3) +
                QStringLiteral(" to ") + decimal(roc.aucInterval->high, 3) + QStringLiteral(")");
    }
    return text;
}

QString markerName(cohort_stats::Measure m) {
    return QString::fromStdString(std::string(cohort_stats::measureName(m)));
}

// The legend in the lower right corner: a line sample and the AUC of each curve, and the paired test.
void drawLegend(QPainter& p, const QRectF& plot, const cohort_stats::CohortStatistics& statistics,
                double unit) {
    const Accuracy& a = *statistics.accuracy;
    struct Entry {
        QColor colour;
        Qt::PenStyle style;
        QString text;
    };
    std::vector<Entry> entries{
        {kFirstCurve, Qt::SolidLine,
         markerName(statistics.marker) + QStringLiteral("  ") + aucText(a.roc, statistics.level)}};
    if (a.otherRoc && a.markerComparison) {
        const cohort_stats::PairedRocTest& t = *a.markerComparison;
        entries.push_back(
            {kSecondCurve, Qt::DashLine,
             markerName(a.otherMarker) + QStringLiteral("  ") + aucText(*a.otherRoc, statistics.level)});
        entries.push_back({Qt::transparent, Qt::NoPen,
                           QStringLiteral("paired DeLong test: %1 cases, %2 controls, p = %3")
                               .arg(t.cases)
                               .arg(t.controls)
                               .arg(QString::number(t.pValue, 'g', 3))});
    }
    const QFontMetricsF metrics(p.font());
    double width = 0;
    for (const Entry& e : entries) {
        width = std::max(width, metrics.horizontalAdvance(e.text));
    }
    const double line = metrics.height() * 1.2, sample = 2.5 * unit;
    QRectF box(plot.right() - width - sample - 2 * unit, plot.bottom() - entries.size() * line - 1.5 * unit,
               width + sample + 1.5 * unit, entries.size() * line + unit);
    p.setPen(QPen(Qt::gray, unit / 10));
    p.setBrush(Qt::white);
    p.drawRect(box);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const double y = box.top() + unit / 2 + (i + 0.5) * line;
        if (entries[i].style != Qt::NoPen) {
            p.setPen(QPen(entries[i].colour, unit / 4, entries[i].style));
            p.drawLine(QPointF(box.left() + unit / 2, y),
                       QPointF(box.left() + unit / 2 + sample - unit / 2, y));
        }
        p.setPen(Qt::black);
        p.drawText(QPointF(box.left() + unit / 2 + sample, y + metrics.ascent() / 3), entries[i].text);
    }
}

// "MS, CIS (12) against Control (10)".
QString groupsText(const Accuracy& a) {
    const auto names = [](const std::vector<std::string>& groups) {
        QStringList list;
        for (const std::string& g : groups) {
            list << QString::fromStdString(g);
        }
        return list.join(QStringLiteral(", "));
    };
    return QStringLiteral("%1 (%2) against %3 (%4)")
        .arg(names(a.positive))
        .arg(a.cases)
        .arg(names(a.negative))
        .arg(a.controls);
}

void paintInto(QPaintDevice& device, const cohort_stats::CohortStatistics& statistics, bool band) {
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0, 0, device.width(), device.height()), Qt::white);
    paintRoc(painter, QRectF(0, 0, device.width(), device.height()), statistics, band);
}

std::runtime_error pictureError(const QString& path, const QString& reason) {
    return std::runtime_error(
        QStringLiteral("Cannot save the ROC picture \"%1\": %2").arg(path, reason).toStdString());
}

// Draws the vectors into memory (a few megabytes for the longest curves) and writes the file whole.
template <typename Device>
void saveVectors(const cohort_stats::CohortStatistics& statistics, const QString& path, bool band,
                 Device&& open) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        auto device = open(buffer);
        paintInto(*device, statistics, band);
    }
    writeGraphicFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace

void paintRoc(QPainter& painter, const QRectF& area, const cohort_stats::CohortStatistics& statistics,
              bool sensitivityBand) {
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
                     QStringLiteral("ROC of ") + marker + QStringLiteral(": ") + groupsText(a));
    if (sensitivityBand) {
        drawSensitivityBand(painter, plot, a, statistics.level);
    }
    if (a.otherRoc) {
        drawCurve(painter, plot, *a.otherRoc, kSecondCurve, Qt::DashLine, unit);
    }
    drawCurve(painter, plot, a.roc, kFirstCurve, Qt::SolidLine, unit);
    const auto& youden = a.roc.youden;
    drawMark(painter, plot, at(plot, youden.specificity, youden.sensitivity),
             QStringLiteral("Youden ") +
                 (std::isfinite(youden.threshold) ? fourDigits(youden.threshold) : QStringLiteral("none")),
             true, unit);
    drawMark(painter, plot, at(plot, a.atCutoff.specificity, a.atCutoff.sensitivity),
             QStringLiteral("cut-off ") + fourDigits(statistics.cutoff), false, unit);
    drawLegend(painter, plot, statistics, unit);
}

void saveRocPicture(const cohort_stats::CohortStatistics& statistics, const QString& path,
                    const RocPicture& picture) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool sized = picture.widthMm > 0 && picture.heightMm > 0;
    const int dpi = picture.dotsPerInch > 0 ? picture.dotsPerInch : 96;
    // Points of the vector formats and pixels of the raster ones, from the size on paper.
    const QSizeF points = sized ? QSizeF(picture.widthMm / 25.4 * 72, picture.heightMm / 25.4 * 72)
                                : QSizeF(kRocPictureSize * 0.72, kRocPictureSize * 0.72);
    const QSize pixels = sized ? QSize(static_cast<int>(std::lround(picture.widthMm / 25.4 * dpi)),
                                       static_cast<int>(std::lround(picture.heightMm / 25.4 * dpi)))
                               : QSize(kRocPictureSize, kRocPictureSize);
    if (suffix == QStringLiteral("png") || suffix == QStringLiteral("tif") ||
        suffix == QStringLiteral("tiff")) {
        QImage image(pixels, QImage::Format_RGB32);
        image.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
        image.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
        paintInto(image, statistics, picture.sensitivityBand);
        saveGraphic(image, path);
    } else if (suffix == QStringLiteral("svg")) {
        // The drawing is laid out on the pixel grid of 96 dpi; the document's size says millimetres.
        const QSize view = sized ? QSize(static_cast<int>(std::lround(picture.widthMm / 25.4 * 96)),
                                         static_cast<int>(std::lround(picture.heightMm / 25.4 * 96)))
                                 : QSize(kRocPictureSize, kRocPictureSize);
        saveVectors(statistics, path, picture.sensitivityBand, [&](QIODevice& output) {
            auto svg = std::make_unique<QSvgGenerator>();
            svg->setOutputDevice(&output);
            svg->setSize(view);
            svg->setViewBox(QRect(QPoint(0, 0), view));
            svg->setResolution(96);
            svg->setTitle(QStringLiteral("ROC curve"));
            return svg;
        });
    } else if (suffix == QStringLiteral("pdf")) {
        saveVectors(statistics, path, picture.sensitivityBand, [&](QIODevice& output) {
            auto pdf = std::make_unique<QPdfWriter>(&output);
            pdf->setPageSize(sized
                                 ? QPageSize(QSizeF(picture.widthMm, picture.heightMm), QPageSize::Millimeter)
                                 : QPageSize(points, QPageSize::Point));
            pdf->setPageMargins(QMarginsF(0, 0, 0, 0));
            pdf->setResolution(90);
            return pdf;
        });
    } else {
        throw pictureError(path, QStringLiteral("the name must end in .png, .tif, .svg or .pdf"));
    }
}

} // namespace cohort
