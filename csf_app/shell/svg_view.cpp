// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/shell/svg_view.h"

#include "svg_render/svg_render.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <stdexcept>

namespace {

// A diagram is a picture to a screen reader: its name, and a description of the values it shows. A
// decorative one keeps the plain interface of a widget.
QAccessibleInterface* pictureInterface(const QString& className, QObject* object) {
    auto* view = qobject_cast<SvgView*>(object);
    if (className != QLatin1String("SvgView") || view == nullptr || view->isDecorative())
        return nullptr;
    return new QAccessibleWidget(view, QAccessible::Graphic);
}

} // namespace

QImage toImage(const svgr::RgbaImage& rgba) {
    const QImage wrapped(rgba.pixels.data(), rgba.width, rgba.height, rgba.width * 4,
                         QImage::Format_RGBA8888);
    return wrapped.copy();
}

SvgView::SvgView(const QString& objectName, QWidget* parent) : QWidget(parent) {
    static const bool factoryInstalled = (QAccessible::installFactory(pictureInterface), true);
    Q_UNUSED(factoryInstalled);
    setObjectName(objectName);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAutoFillBackground(true);
    // The paper of the drawing: the diagrams are drawn in dark ink on white in every palette.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void SvgView::setDocument(std::string svgText) {
    document_ = std::move(svgText);
    ++documentCount_;
    image_ = QImage();
    // A hidden view draws its document when it is first painted.
    if (isVisible())
        render();
    update();
}

void SvgView::render() {
    const qreal ratio = devicePixelRatioF();
    const int w = qRound(width() * ratio);
    const int h = qRound(height() * ratio);
    if (document_.empty() || w <= 0 || h <= 0)
        return;
    image_ = toImage(svgr::renderSvg(document_, w, h));
    image_.setDevicePixelRatio(ratio);
}

void SvgView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    try {
        render();
    } catch (const std::exception&) {
        image_ = QImage(); // the document was drawn before; a failing size shows nothing
    }
}

void SvgView::paintEvent(QPaintEvent*) {
    if (image_.isNull()) {
        try {
            render();
        } catch (const std::exception&) {
            // a document that cannot be drawn at this size shows nothing
        }
    }
    QPainter p(this);
    if (!image_.isNull())
        p.drawImage(QPointF(0, 0), image_);
    if (hasFocus()) { // a diagram reached by Tab, for its description
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}
