// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/ui/diagram_view.h"

#include <QPainter>

DiagramView::DiagramView(QWidget* parent) : QWidget(parent) {
    setObjectName("web");
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    drawnArea_ = cohort::backgroundArea();
}

namespace {

constexpr double kMarginPixels = 4;

// Maps `area` (diagram units) into a picture of `size` pixels: fitted with a small margin, centred.
QTransform fitTransform(const QRectF& area, QSize size) {
    const double fit = std::min((size.width() - 2 * kMarginPixels) / area.width(),
                                (size.height() - 2 * kMarginPixels) / area.height());
    const double scale = std::max(fit, 1e-6);
    const QPointF offset(size.width() / 2.0 - area.center().x() * scale,
                         size.height() / 2.0 - area.center().y() * scale);
    return QTransform(scale, 0, 0, scale, offset.x(), offset.y());
}

} // namespace

void DiagramView::showAll(const cohort::ExcelMemTable& table, char decimalSeparator) {
    rows_.readAll(table, decimalSeparator);
    showChange();
}

void DiagramView::showRows(const cohort::ExcelMemTable& table, std::span<const std::size_t> rows) {
    rows_.readRows(table, rows);
    showChange();
}

void DiagramView::showChange() {
    drawnArea_ = cohort::backgroundArea().united(cohort::symbolsArea(rows_.symbols()));
    setAccessibleDescription(
        tr("VEXA Sorelgram of the cohort: %n sample(s) drawn", nullptr,
           static_cast<int>(rows_.symbols().size())) +
        tr(", %n row(s) without usable quotients", nullptr, static_cast<int>(rows_.messages().size())));
    redraw();
    update();
}

void DiagramView::redraw() {
    const qreal ratio = devicePixelRatioF();
    const QSize size(std::max(1, qRound(width() * ratio)), std::max(1, qRound(height() * ratio)));
    image_ = canvas_.draw(size, fitTransform(drawnArea_, size), rows_.symbols());
    image_.setDevicePixelRatio(ratio);
}

void DiagramView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    redraw();
}

void DiagramView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), image_);
    if (hasFocus()) { // reached by Tab, for its description
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}
