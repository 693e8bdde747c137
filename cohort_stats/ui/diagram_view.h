// The diagram view of the cohort page: the SVG document drawn by librsvg so that its drawn part fills
// the view, keeping its aspect ratio and centred; drawn again whenever the view is resized.
#pragma once

#include <QImage>
#include <QWidget>

#include <string>

class DiagramView : public QWidget {
    Q_OBJECT
public:
    explicit DiagramView(QWidget* parent = nullptr);

    // Replaces the document. Throws std::runtime_error when it cannot be drawn; the view keeps its
    // last document then.
    void setDocument(std::string svgText);
    const std::string& document() const { return document_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage render(const std::string& svgText) const;

    std::string document_;
    QImage image_;
};
