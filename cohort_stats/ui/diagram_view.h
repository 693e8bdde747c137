// The diagram view of the cohort page: the Sorelgram painted from its geometry so that its drawn part
// (the white margins of the page cut away) fills the view, aspect ratio kept and centred. The
// background is painted once per size; a change repaints the symbols over it.
#pragma once

#include "sorelgram_painter.h"
#include "vexa_samples.h"

#include <QImage>
#include <QWidget>

#include <string>
#include <vector>

class DiagramView : public QWidget {
    Q_OBJECT
public:
    explicit DiagramView(QWidget* parent = nullptr);

    // Replaces the diagram: its SVG document (kept for saving) and the symbols it draws.
    void setDiagram(std::string svgText, std::vector<vexa::Placed_Symbol> symbols);
    const std::string& document() const { return document_; }
    const std::vector<vexa::Placed_Symbol>& symbols() const { return symbols_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void redraw();

    std::string document_;
    std::vector<vexa::Placed_Symbol> symbols_;
    QRectF drawnArea_; // in diagram units
    cohort::SorelgramCanvas canvas_;
    QImage image_;
};
