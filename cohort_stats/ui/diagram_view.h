// SPDX-License-Identifier: GPL-3.0-or-later
// The diagram view of the cohort page: the Sorelgram painted from its geometry so that its drawn part
// (the white margins of the page cut away) fills the view, aspect ratio kept and centred. The
// background is painted once per size; a change repaints the symbols over it. The symbols are kept per
// table row, so that a change of a few rows re-reads only those.
#pragma once

#include "cohort_stats/core/diagram_refresh.h"
#include "cohort_stats/graphic/sorelgram_painter.h"

#include <QImage>
#include <QWidget>

#include <string>
#include <vector>

class DiagramView : public QWidget {
    Q_OBJECT
public:
    explicit DiagramView(QWidget* parent = nullptr);

    // Shows every row of `table`, numbers of messages written with `decimalSeparator`.
    void showAll(const cohort::ExcelMemTable& table, char decimalSeparator);
    // Shows the rows `rows` of `table` afresh, the others as they were shown.
    void showRows(const cohort::ExcelMemTable& table, std::span<const std::size_t> rows);

    // The SVG document of what is shown, built when asked for (saving).
    std::string document() const { return rows_.document(); }
    const std::vector<vexa::PlacedSymbol>& symbols() const { return rows_.symbols(); }
    const cohort::DiagramRows& rows() const { return rows_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showChange();
    void redraw();

    cohort::DiagramRows rows_;
    QRectF drawnArea_; // in diagram units
    cohort::SorelgramCanvas canvas_;
    QImage image_;
};
