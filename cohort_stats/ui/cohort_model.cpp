// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/ui/cohort_model.h"

#include "cohort_stats/core/pasted_rows.h"
#include "cohort_stats/ui/locale_grouping.h"
#include "cohort_stats/ui/symbol_icons.h"
#include "cohort_stats/ui/table_commands.h"

#include <algorithm>

#include <cmath>

namespace {

using cohort::FieldType;

const cohort::FieldDef& def(std::size_t field) {
    return cohort::fieldDefs().at(field);
}

bool isNumber(FieldType type) {
    return type == FieldType::Real || type == FieldType::Integer || type == FieldType::SmallInt ||
           type == FieldType::AutoInc;
}

// Row indicator texts: the current row, a row being edited, a row being inserted.
constexpr const char16_t* kCurrentMark = u"\u25B6";
constexpr const char16_t* kEditMark = u"\u270E";
constexpr const char16_t* kInsertMark = u"*";

} // namespace

CohortModel::CohortModel(cohort::ExcelMemTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table), pending_(table, *this) {
    locale_.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
}

int CohortModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(pending_.rowCount());
}

int CohortModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(cohort::kFieldCount) - 1;
}

const cohort::CohortRow& CohortModel::rowValues(int row) const {
    return pending_.rowValues(static_cast<std::size_t>(row));
}

std::optional<int> CohortModel::editingRow() const {
    const auto row = pending_.editingRow();
    return row ? std::optional<int>(static_cast<int>(*row)) : std::nullopt;
}

QString CohortModel::displayText(std::size_t field, const cohort::FieldValue& value) const {
    if (const auto* real = std::get_if<double>(&value)) {
        // A display precision means that many significant digits, but whole digits are never cut.
        const int precision = def(field).precision;
        if (precision == 0) {
            return locale_.toString(*real, 'g', QLocale::FloatingPointShortest);
        }
        const int wholeDigits =
            *real == 0 ? 1 : static_cast<int>(std::floor(std::log10(std::fabs(*real)))) + 1;
        return locale_.toString(*real, 'g', std::max(precision, wholeDigits));
    }
    return editText(value);
}

QString CohortModel::editText(const cohort::FieldValue& value) const {
    if (const auto* real = std::get_if<double>(&value)) {
        return locale_.toString(*real, 'g', QLocale::FloatingPointShortest);
    }
    if (const auto* whole = std::get_if<std::int64_t>(&value)) {
        return locale_.toString(static_cast<qlonglong>(*whole));
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        return QString::fromStdString(*text);
    }
    return {};
}

QVariant CohortModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const std::size_t field = fieldOf(index.column());
    const cohort::CohortRow& row = rowValues(index.row());
    const FieldType type = def(field).type;
    switch (role) {
    case Qt::CheckStateRole:
        if (type == FieldType::Boolean) {
            return row.boolean(def(field).name) ? Qt::Checked : Qt::Unchecked;
        }
        return {};
    case Qt::DisplayRole:
        return type == FieldType::Boolean ? QVariant() : QVariant(displayText(field, row.value(field)));
    case Qt::EditRole:
        return type == FieldType::Boolean ? QVariant() : QVariant(editText(row.value(field)));
    case Qt::TextAlignmentRole:
        return isNumber(type) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                              : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::AccessibleTextRole: {
        // A symbol cell shows an icon: the reader says the shape and the number behind it.
        if (field != cohort::fieldIndex("SYMBOLS"))
            return {};
        const QString shown = displayText(field, row.value(field));
        bool whole = false;
        const long long kind = editText(row.value(field)).toLongLong(&whole);
        return whole ? QStringLiteral("%1 (%2)").arg(symbolName(kind), shown) : QVariant(shown);
    }
    default:
        return {};
    }
}

QVariant CohortModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::AccessibleTextRole && orientation == Qt::Vertical) {
        // The row indicator's marks in words, with the row's number.
        const QString number = QString::number(section + 1);
        if (isEditing(section)) {
            return pending_.isInserting() ? tr("row %1, new").arg(number)
                                          : tr("row %1, being edited").arg(number);
        }
        return section == currentRow_ ? tr("row %1, current").arg(number) : tr("row %1").arg(number);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Horizontal) {
        return QString::fromUtf8(def(fieldOf(section)).name);
    }
    // The row indicator marks the current row and a row being edited or inserted; the ID stays in
    // view in the frozen columns.
    if (isEditing(section)) {
        return QString::fromUtf16(pending_.isInserting() ? kInsertMark : kEditMark);
    }
    return section == currentRow_ ? QString::fromUtf16(kCurrentMark) : QString();
}

Qt::ItemFlags CohortModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    const FieldType type = def(fieldOf(index.column())).type;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (type == FieldType::Boolean) {
        return flags | Qt::ItemIsUserCheckable;
    }
    return type == FieldType::AutoInc ? flags : flags | Qt::ItemIsEditable;
}

bool CohortModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)) ||
        pending_.isBeingRemoved(static_cast<std::size_t>(index.row()))) {
        return false;
    }
    const std::size_t field = fieldOf(index.column());
    cohort::CohortRow candidate = rowValues(index.row());
    if (role == Qt::CheckStateRole) {
        candidate.setBoolean(def(field).name, value.value<Qt::CheckState>() == Qt::Checked);
    } else if (role != Qt::EditRole) {
        return false;
    } else if (!cohort::storeTypedCell(candidate, field, value.toString().toStdString(),
                                       localeDigitGrouping())) {
        emit inputRefused(index.column(), value.toString());
        return false;
    }
    return pending_.change(static_cast<std::size_t>(index.row()), field, std::move(candidate));
}

int CohortModel::appendRow() {
    return static_cast<int>(pending_.append());
}

void CohortModel::leaveRow(int row) {
    pending_.leave(static_cast<std::size_t>(row));
}

void CohortModel::post() {
    pending_.post();
}

void CohortModel::cancel() {
    pending_.cancel();
}

void CohortModel::deleteRow(int row) {
    pending_.deleteRow(static_cast<std::size_t>(row));
}

void CohortModel::deleteRows(const std::vector<std::size_t>& rows) {
    pending_.deleteRows(rows);
}

void CohortModel::appendRows(std::vector<cohort::CohortRow> rows) {
    if (const auto row = editingRow()) {
        pending_.leave(static_cast<std::size_t>(*row));
    }
    if (rows.empty()) {
        return;
    }
    const std::size_t first = table_.rowCount();
    beginInsertRows({}, static_cast<int>(first), static_cast<int>(first + rows.size() - 1));
    std::vector<std::size_t> places;
    for (cohort::CohortRow& row : rows) {
        places.push_back(table_.post(std::move(row)));
        row = table_.row(places.back());
    }
    endInsertRows();
    pending_.markChanged();
    undo_.push(new RowsCommand(*this, std::move(places), std::move(rows), true));
    emit tableChanged({});
}

std::size_t CohortModel::setActive(std::span<const std::size_t> rows, bool active) {
    std::vector<std::size_t> changed;
    std::vector<bool> before;
    for (const std::size_t row : rows) {
        if (row < table_.rowCount() && table_.row(row).boolean(cohort::fields::active) != active) {
            changed.push_back(row);
            before.push_back(!active);
        }
    }
    table_.setActive(rows, active);
    if (!changed.empty()) {
        pending_.markChanged();
        const auto [low, high] = std::minmax_element(changed.begin(), changed.end());
        showRowsChanged(*low, *high);
        emit tableChanged(changed);
        undo_.push(new ActiveCommand(*this, changed, std::move(before), active));
    }
    return changed.size();
}

void CohortModel::storeRow(std::size_t row, const cohort::CohortRow& values) {
    table_.row(row) = values;
    pending_.markChanged();
    showRowsChanged(row, row);
    emit tableChanged({row});
}

void CohortModel::insertStoredRows(const std::vector<std::size_t>& rows,
                                   const std::vector<cohort::CohortRow>& values) {
    const bool reset = rows.size() > cohort::PendingRow::kRowsRemovedOneByOne;
    if (reset) {
        beginResetModel();
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!reset) {
            beginInsertRows({}, static_cast<int>(rows[i]), static_cast<int>(rows[i]));
        }
        table_.restore(rows[i], values[i]);
        if (!reset) {
            endInsertRows();
        }
    }
    if (reset) {
        endResetModel();
    }
    pending_.markChanged();
    emit tableChanged({});
}

void CohortModel::removeStoredRows(const std::vector<std::size_t>& rows) {
    if (rows.size() > cohort::PendingRow::kRowsRemovedOneByOne) {
        beginResetModel();
        table_.erase(rows);
        endResetModel();
    } else {
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            beginRemoveRows({}, static_cast<int>(*row), static_cast<int>(*row));
            table_.erase(*row);
            endRemoveRows();
        }
    }
    pending_.markChanged();
    emit tableChanged({});
}

void CohortModel::storeActive(const std::vector<std::size_t>& rows, const std::vector<bool>& states) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        table_.row(rows[i]).setBoolean(cohort::fields::active, states[i]);
    }
    pending_.markChanged();
    if (!rows.empty()) {
        const auto [low, high] = std::minmax_element(rows.begin(), rows.end());
        showRowsChanged(*low, *high);
    }
    emit tableChanged(rows);
}

void CohortModel::showRowsChanged(std::size_t first, std::size_t last) {
    emit dataChanged(index(static_cast<int>(first), 0), index(static_cast<int>(last), columnCount() - 1));
}

void CohortModel::columnExit(int row, int column) {
    pending_.columnExit(static_cast<std::size_t>(row), fieldOf(column));
}

void CohortModel::rowInsertBegins(std::size_t row) {
    beginInsertRows({}, static_cast<int>(row), static_cast<int>(row));
}

void CohortModel::rowInsertEnds() {
    endInsertRows();
}

void CohortModel::rowRemovalBegins(std::size_t row) {
    beginRemoveRows({}, static_cast<int>(row), static_cast<int>(row));
}

void CohortModel::rowRemovalEnds() {
    endRemoveRows();
}

void CohortModel::rowValuesChanged(std::size_t row) {
    const int shown = static_cast<int>(row);
    emit dataChanged(index(shown, 0), index(shown, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, shown, shown);
}

void CohortModel::editMarkChanged(std::size_t row) {
    emit headerDataChanged(Qt::Vertical, static_cast<int>(row), static_cast<int>(row));
}

void CohortModel::rowPosted(std::size_t row) {
    emit tableChanged({row});
}

void CohortModel::rowAppended(std::size_t row) {
    undo_.push(new RowsCommand(*this, {row}, {table_.row(row)}, true));
}

void CohortModel::rowReplaced(std::size_t row, const cohort::CohortRow& before) {
    undo_.push(new ReplaceRowCommand(*this, row, before, table_.row(row)));
}

void CohortModel::rowsDeleted(const std::vector<std::size_t>& rows,
                              const std::vector<cohort::CohortRow>& values) {
    undo_.push(new RowsCommand(*this, rows, values, false));
    emit tableChanged({});
}

void CohortModel::setCurrentRow(int row) {
    const int previous = currentRow_;
    currentRow_ = row;
    if (row >= 0 && static_cast<std::size_t>(row) < table_.rowCount()) {
        table_.moveTo(static_cast<std::size_t>(row));
    }
    if (previous >= 0 && previous < rowCount()) {
        emit headerDataChanged(Qt::Vertical, previous, previous);
    }
    if (row >= 0 && row < rowCount()) {
        emit headerDataChanged(Qt::Vertical, row, row);
    }
}

void CohortModel::reload() {
    resetWith([] {});
}

void CohortModel::resetWith(const std::function<void()>& change) {
    beginResetModel();
    pending_.discard();
    undo_.clear();
    change();
    endResetModel();
}
