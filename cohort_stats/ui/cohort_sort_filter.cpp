// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/ui/cohort_sort_filter.h"

#include "cohort_stats/core/field_schema.h"
#include "cohort_stats/ui/cohort_model.h"

CohortSortFilter::CohortSortFilter(CohortModel& model, QObject* parent)
    : QSortFilterProxyModel(parent), model_(model) {
    setSourceModel(&model);
    // Rows keep their place while they are edited; a new sort or filter orders them afresh.
    setDynamicSortFilter(false);
}

void CohortSortFilter::setQuickFilter(const QString& text) {
    filter_ = text.trimmed();
    // Rows shown again take their place in the order of the sorted column.
    invalidate();
}

bool CohortSortFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const std::size_t field = CohortModel::fieldOf(left.column());
    return model_.rowValues(left.row()).value(field) < model_.rowValues(right.row()).value(field);
}

bool CohortSortFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (filter_.isEmpty() || model_.isEditing(sourceRow)) {
        return true;
    }
    const cohort::CohortRow& row = model_.rowValues(sourceRow);
    for (const std::size_t field : {cohort::fields::ID, cohort::fields::GROUP}) {
        if (QString::fromStdString(row.text(field)).contains(filter_, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}
