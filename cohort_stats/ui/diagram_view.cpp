#include "diagram_view.h"

#include "svg_render.h"

#include <QPainter>

DiagramView::DiagramView(QWidget* parent) : QWidget(parent) {
    setObjectName("web");
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

QImage DiagramView::render(const std::string& svgText) const {
    const qreal ratio = devicePixelRatioF();
    const int width = std::max(1, qRound(this->width() * ratio));
    const int height = std::max(1, qRound(this->height() * ratio));
    svgr::RgbaImage rgba = svgr::Render_Svg(svgText, width, height);
    QImage image(rgba.pixels.data(), rgba.width, rgba.height, rgba.width * 4, QImage::Format_RGBA8888);
    QImage copy = image.copy();
    copy.setDevicePixelRatio(ratio);
    return copy;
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
        painter.drawImage(QPoint(0, 0), image_);
    }
}
