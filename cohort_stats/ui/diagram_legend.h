// SPDX-License-Identifier: GPL-3.0-or-later
// The legend under the diagram: each group's symbol and name, shown when every group's drawn rows
// share one symbol, hidden otherwise. Read from the table again after each change of it.
#pragma once

#include "cohort_stats/core/excel_mem_table.h"
#include "cohort_stats/statistics/group_symbols.h"

#include <QTimer>
#include <QWidget>

#include <vector>

class CohortModel;

class DiagramLegend : public QWidget {
    Q_OBJECT
public:
    DiagramLegend(const cohort::ExcelMemTable& table, CohortModel& model, QWidget* parent = nullptr);

    const std::vector<cohort_stats::GroupSymbol>& entries() const { return entries_; }
    void refresh();

    // Where each entry (its symbol and group name) is drawn at `width`: the entries follow each other
    // and wrap onto further lines; a line is as high as the font's, so nothing is cut at any font size.
    std::vector<QRect> entryRects(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    const cohort::ExcelMemTable& table_;
    std::vector<cohort_stats::GroupSymbol> entries_;
    QTimer refreshTimer_;
};

// The diagram with its legend below it.
QWidget* withLegend(QWidget* diagram, DiagramLegend* legend, QWidget* parent);
