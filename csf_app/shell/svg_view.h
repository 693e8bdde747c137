// SPDX-License-Identifier: GPL-3.0-or-later
// Shows an SVG document drawn by librsvg: the drawing keeps its aspect ratio, is centred
// and is drawn again at the new size whenever the view is resized.
#pragma once

#include <QImage>
#include <QWidget>
#include <string>

namespace svgr {
struct RgbaImage;
}

// A copy of a rendered picture as a QImage.
QImage toImage(const svgr::RgbaImage& rgba);

class SvgView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool decorative READ isDecorative WRITE setDecorative)
public:
    explicit SvgView(const QString& objectName, QWidget* parent = nullptr);

    // Replaces the document; a hidden view draws it when it is shown. Throws
    // std::runtime_error when a visible view cannot draw it.
    void setDocument(std::string svgText);
    const std::string& document() const { return document_; }
    // How many documents were handed to this view so far.
    int documentCount() const { return documentCount_; }

    QSize sizeHint() const override { return {240, 320}; }

    // A picture that only decorates (the start page's background): screen readers pass it by.
    void setDecorative(bool decorative) { decorative_ = decorative; }
    bool isDecorative() const { return decorative_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();

    std::string document_;
    QImage image_;
    int documentCount_ = 0;
    bool decorative_ = false;
};
