// The cohort table as the grid sees it: one column per field less "Nr.", one row per table row, and
// the row being edited or inserted held apart until it is stored, as a data grid does.
#pragma once

#include "excel_mem_table.h"

#include <QAbstractTableModel>
#include <QLocale>

#include <optional>

class CohortModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CohortModel(cohort::ExcelMemTable& table, QObject* parent = nullptr);

    // Grid column of a field and the reverse: the column index is the field index minus 1.
    static int columnOf(std::size_t field) { return static_cast<int>(field) - 1; }
    static std::size_t fieldOf(int column) { return static_cast<std::size_t>(column) + 1; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Edits start the row's editing; a text that is not a number for a number field is refused.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The row being edited or inserted, if any.
    std::optional<int> editingRow() const;
    // Whether the row being edited or inserted is `row`.
    bool isEditing(int row) const { return editingRow() == row; }
    // The values shown in `row`: those being edited, or the stored ones.
    const cohort::CohortRow& rowValues(int row) const;

    // Starts inserting a new row after the last one and answers its index.
    int appendRow();
    // Leaving `row`: stores it when it is being edited, or drops it when it was inserted and never
    // changed (a grid cancels an untouched new row on leaving).
    void leaveRow(int row);
    // Stores the row being edited or inserted.
    void post();
    // Drops the edits of the row being edited, and the row itself when it was being inserted.
    void cancel();
    // Deletes `row` from the table (or drops it when it is being inserted).
    void deleteRow(int row);

    // The grid rules for leaving and entering a column of `row`; they act only on the row being edited.
    void columnExit(int row, int column);
    void columnEnter(int row, int column);

    // The row marked by the row indicator; moves the table's current row along.
    void setCurrentRow(int row);
    // Shows every row afresh after the table changed its values outside the grid (activation).
    void refreshRows();
    // Shows the table afresh after it was changed outside the grid (load, activation); edits are dropped.
    void reload();

private:
    struct Edit {
        int row = 0;
        bool inserting = false;
        bool modified = false;
        cohort::CohortRow values;
    };

    cohort::CohortRow* beginEdit(int row);
    void rowChanged(int row);
    QString displayText(std::size_t field, const cohort::FieldValue& value) const;
    QString editText(const cohort::FieldValue& value) const;
    bool storeText(cohort::CohortRow& row, std::size_t field, const QString& text) const;

    cohort::ExcelMemTable& table_;
    std::optional<Edit> edit_;
    int currentRow_ = -1;
    QLocale locale_;
};
