// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/ui/diagram_legend.h"

#include "cohort_stats/ui/cohort_model.h"
#include "cohort_stats/ui/symbol_delegate.h"
#include "cohort_stats/ui/symbol_icons.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kGap = 6;
constexpr int kEntryGap = 18;

} // namespace

DiagramLegend::DiagramLegend(const cohort::ExcelMemTable& table, CohortModel& model, QWidget* parent)
    : QWidget(parent), table_(table) {
    setObjectName("GroupLegend");
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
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
    updateGeometry();
    update();
}

std::vector<QRect> DiagramLegend::entryRects(int width) const {
    const QFontMetrics metrics(font());
    const int icon = SymbolDelegate::iconSide(metrics);
    const int line = std::max(icon, metrics.height());
    std::vector<QRect> rects;
    int x = kGap, y = kGap;
    for (const auto& entry : entries_) {
        const int w = icon + kGap / 2 + metrics.horizontalAdvance(QString::fromStdString(entry.group)) + 1;
        if (x > kGap && x + w > width - kGap) { // the next line
            x = kGap;
            y += line + kGap;
        }
        rects.emplace_back(x, y, w, line);
        x += w + kEntryGap;
    }
    return rects;
}

int DiagramLegend::heightForWidth(int width) const {
    const std::vector<QRect> rects = entryRects(width);
    return rects.empty() ? 0 : rects.back().bottom() + 1 + kGap;
}

QSize DiagramLegend::sizeHint() const {
    return {width(), heightForWidth(width())};
}

QSize DiagramLegend::minimumSizeHint() const {
    return {0, heightForWidth(width())};
}

void DiagramLegend::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

void DiagramLegend::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The legend lies on the diagram's white paper, under any palette: black ink.
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font());
    const int icon = SymbolDelegate::iconSide(metrics);
    const std::vector<QRect> rects = entryRects(width());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const QRect& r = rects[i];
        painter.drawPixmap(r.left(), r.top() + (r.height() - icon) / 2,
                           symbolIcon(entries_[i].symbol, icon, Qt::black, devicePixelRatio()));
        painter.drawText(r.adjusted(icon + kGap / 2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         QString::fromStdString(entries_[i].group));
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
