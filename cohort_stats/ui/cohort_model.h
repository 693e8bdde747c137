// The cohort table as the grid sees it: one column per field less "Nr.", one row per table row, and
// the row being edited or inserted held apart until it is stored, as a data grid does.
#pragma once

#include "excel_mem_table.h"

#include <QAbstractTableModel>
#include <QLocale>

#include <cstdint>
#include <functional>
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
    // Edits start the row's editing. A number field takes a point or a comma as decimal separator,
    // whatever the locale; a text that is not a number is refused and reported by inputRefused().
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

    // The grid rule for leaving a column of `row`; it acts only on the row being edited.
    void columnExit(int row, int column);

    // The row marked by the row indicator; moves the table's current row along.
    void setCurrentRow(int row);
    // Shows every row afresh after the table changed its values outside the grid (activation).
    void refreshRows();
    // Shows the table afresh after it was changed outside the grid (load, activation); edits are dropped.
    void reload();
    // Drops the edits and makes `change` to the table (emptying it, say) while the views know that
    // the model is being reset.
    void resetWith(const std::function<void()>& change);

    // Whether rows were typed, changed or deleted (in the grid or by activation) since the table was
    // last loaded or saved; a row being edited counts when it holds a change.
    bool hasUnsavedChanges() const;
    // The table as it is now was loaded or saved.
    void markSaved() { unsaved_ = false; }
    // The table was changed outside the grid (activation).
    void markChanged() { unsaved_ = true; }

signals:
    // A text typed into the number field of `column` was not a number and was not taken.
    void inputRefused(int column, const QString& text);
    // The values of `row` were stored in the table (an edited or inserted row was posted).
    void rowStored(int row);

private:
    struct Edit {
        int row = 0;
        bool inserting = false;
        bool modified = false;
        std::uint32_t changedFields = 0; // bit i: field i changed since its column was entered
        cohort::CohortRow values;
    };

    cohort::CohortRow* beginEdit(int row);
    // Removes `row` from the views around `remove`, which takes it out of the table or the edit.
    void removeRow(int row, const std::function<void()>& remove);
    void rowChanged(int row);
    QString displayText(std::size_t field, const cohort::FieldValue& value) const;
    QString editText(const cohort::FieldValue& value) const;
    bool storeText(cohort::CohortRow& row, std::size_t field, const QString& text) const;

    cohort::ExcelMemTable& table_;
    std::optional<Edit> edit_;
    int currentRow_ = -1;
    // The row being removed: while the views hear of its removal they move their cursor off it, and
    // what they do on leaving it (storing, cancelling, column rules) must not touch it.
    std::optional<int> removing_;
    bool unsaved_ = false;
    QLocale locale_;
};
