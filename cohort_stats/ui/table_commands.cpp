// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/ui/table_commands.h"

#include "cohort_stats/ui/cohort_model.h"

#include <QObject>

void TableCommand::redo() {
    if (done_) {
        apply(true);
    }
    done_ = true;
}

ReplaceRowCommand::ReplaceRowCommand(CohortModel& model, std::size_t row, cohort::CohortRow before,
                                     cohort::CohortRow after)
    : TableCommand(model, QObject::tr("edit of row %1").arg(row + 1)), row_(row), before_(std::move(before)),
      after_(std::move(after)) {}

void ReplaceRowCommand::apply(bool forward) {
    model_.storeRow(row_, forward ? after_ : before_);
}

RowsCommand::RowsCommand(CohortModel& model, std::vector<std::size_t> rows,
                         std::vector<cohort::CohortRow> values, bool inserted)
    : TableCommand(model, inserted ? QObject::tr("%n rows inserted", nullptr, int(rows.size()))
                                   : QObject::tr("%n rows deleted", nullptr, int(rows.size()))),
      rows_(std::move(rows)), values_(std::move(values)), inserted_(inserted) {}

void RowsCommand::apply(bool forward) {
    if (forward == inserted_) {
        model_.insertStoredRows(rows_, values_);
    } else {
        model_.removeStoredRows(rows_);
    }
}

ActiveCommand::ActiveCommand(CohortModel& model, std::vector<std::size_t> rows, std::vector<bool> before,
                             bool active)
    : TableCommand(model, active ? QObject::tr("activation") : QObject::tr("deactivation")),
      rows_(std::move(rows)), before_(std::move(before)), active_(active) {}

void ActiveCommand::apply(bool forward) {
    model_.storeActive(rows_, forward ? std::vector<bool>(rows_.size(), active_) : before_);
}
