// SPDX-License-Identifier: GPL-3.0-or-later
// The steps of the cohort table's undo stack. Each is pushed after its change was made, so its first
// redo does nothing; undo and redo change the stored rows through the model, which tells the views.
#pragma once

#include "cohort_stats/core/cohort_row.h"

#include <QUndoCommand>

#include <cstddef>
#include <vector>

class CohortModel;

class TableCommand : public QUndoCommand {
public:
    TableCommand(CohortModel& model, const QString& text) : QUndoCommand(text), model_(model) {}
    void redo() final;
    void undo() final { apply(false); }

protected:
    // Makes the change (forward) or takes it back.
    virtual void apply(bool forward) = 0;
    CohortModel& model_;

private:
    bool done_ = false;
};

// A stored row took new values (an edit posted).
class ReplaceRowCommand : public TableCommand {
public:
    ReplaceRowCommand(CohortModel& model, std::size_t row, cohort::CohortRow before, cohort::CohortRow after);

private:
    void apply(bool forward) override;
    std::size_t row_;
    cohort::CohortRow before_;
    cohort::CohortRow after_;
};

// Rows came into the table (inserted, pasted) or left it (deleted), at the ascending places `rows`.
class RowsCommand : public TableCommand {
public:
    RowsCommand(CohortModel& model, std::vector<std::size_t> rows, std::vector<cohort::CohortRow> values,
                bool inserted);

private:
    void apply(bool forward) override;
    std::vector<std::size_t> rows_;
    std::vector<cohort::CohortRow> values_;
    bool inserted_;
};

// Rows were activated or deactivated; `before` holds their states before.
class ActiveCommand : public TableCommand {
public:
    ActiveCommand(CohortModel& model, std::vector<std::size_t> rows, std::vector<bool> before, bool active);

private:
    void apply(bool forward) override;
    std::vector<std::size_t> rows_;
    std::vector<bool> before_;
    bool active_;
};
