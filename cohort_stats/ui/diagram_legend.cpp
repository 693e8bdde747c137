// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/ui/diagram_legend.h"

#include "cohort_stats/ui/cohort_model.h"
#include "cohort_stats/ui/symbol_icons.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kIconSize = 14;
constexpr int kGap = 6;
constexpr int kEntryGap = 18;

} // namespace

DiagramLegend::DiagramLegend(const cohort::ExcelMemTable& table, CohortModel& model, QWidget* parent)
    : QWidget(parent), table_(table) {
    setObjectName("GroupLegend");
    setFixedHeight(kIconSize + 2 * kGap);
    refreshTimer_.setSingleShot(true);
    connect(&refreshTimer_, &QTimer::timeout, this, &DiagramLegend::refresh);
    const auto later = [this] { refreshTimer_.start(0); };
    connect(&model, &CohortModel::modelReset, this, later);
    connect(&model, &CohortModel::rowsInserted, this, later);
    connect(&model, &CohortModel::rowsRemoved, this, later);
    connect(&model, &CohortModel::dataChanged, this, later);
    refresh();
}

void DiagramLegend::refresh() {
    auto legend = cohort_stats::groupSymbols(table_);
    entries_ = legend ? std::move(*legend) : std::vector<cohort_stats::GroupSymbol>{};
    setVisible(!entries_.empty());
    update();
}

void DiagramLegend::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The legend lies on the diagram's white paper, under any palette: black ink.
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font());
    int x = kGap;
    for (const auto& entry : entries_) {
        painter.drawPixmap(x, kGap, symbolIcon(entry.symbol, kIconSize, Qt::black, devicePixelRatio()));
        x += kIconSize + kGap / 2;
        const QString name = QString::fromStdString(entry.group);
        painter.drawText(QRect(x, 0, metrics.horizontalAdvance(name) + 1, height()), Qt::AlignVCenter, name);
        x += metrics.horizontalAdvance(name) + kEntryGap;
    }
}

QWidget* withLegend(QWidget* diagram, DiagramLegend* legend, QWidget* parent) {
    auto* pane = new QWidget(parent);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(diagram, 1);
    column->addWidget(legend);
    return pane;
}
