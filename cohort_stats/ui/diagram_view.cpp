#include "diagram_view.h"

#include "svg_render.h"
#include "visible_outlines.h"

#include <QPainter>

DiagramView::DiagramView(QWidget* parent) : QWidget(parent) {
    setObjectName("web");
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

namespace {

QImage toImage(const svgr::RgbaImage& rgba) {
    return QImage(rgba.pixels.data(), rgba.width, rgba.height, rgba.width * 4, QImage::Format_RGBA8888)
        .copy();
}

// The smallest rectangle holding every pixel that is not white, with a small margin.
QRect drawnArea(const QImage& image) {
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
    if (right < 0) {
        return image.rect();
    }
    return QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(-4, -4, 4, 4).intersected(image.rect());
}

} // namespace

QImage DiagramView::render(const std::string& svgText) const {
    const qreal ratio = devicePixelRatioF();
    const int width = std::max(1, qRound(this->width() * ratio));
    const int height = std::max(1, qRound(this->height() * ratio));
    // The document has wide white margins: it is drawn a second time, larger, so that the drawn part
    // fills the view, and cut out.
    const QImage first =
        toImage(svgr::Render_Svg(svgText, width, height)).convertToFormat(QImage::Format_RGB32);
    const QRect area = drawnArea(first);
    const double scale = std::min(double(width) / area.width(), double(height) / area.height());
    const int largeWidth = qRound(width * scale);
    const int largeHeight = qRound(height * scale);
    const QImage large = toImage(svgr::Render_Svg(
        cohort::withVisibleOutlines(svgText, largeWidth, largeHeight), largeWidth, largeHeight));
    const QRect cut(qRound(area.x() * scale), qRound(area.y() * scale),
                    std::min(width, qRound(area.width() * scale)),
                    std::min(height, qRound(area.height() * scale)));
    QImage image = large.copy(cut);
    image.setDevicePixelRatio(ratio);
    return image;
}

void DiagramView::setDocument(std::string svgText) {
    image_ = render(svgText);
    document_ = std::move(svgText);
    update();
}

void DiagramView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!document_.empty()) {
        image_ = render(document_);
    }
}

void DiagramView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!image_.isNull()) {
        const QSizeF size = image_.deviceIndependentSize();
        painter.drawImage(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), image_);
    }
}
