#include "cohort_model.h"

#include "grid_rules.h"
#include "text_rules.h"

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
    : QAbstractTableModel(parent), table_(table) {
    locale_.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
}

int CohortModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) {
        return 0;
    }
    const bool inserting = edit_ && edit_->inserting;
    return static_cast<int>(table_.rowCount()) + (inserting ? 1 : 0);
}

int CohortModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(cohort::kFieldCount) - 1;
}

const cohort::CohortRow& CohortModel::rowValues(int row) const {
    if (edit_ && edit_->row == row) {
        return edit_->values;
    }
    return table_.row(static_cast<std::size_t>(row));
}

std::optional<int> CohortModel::editingRow() const {
    return edit_ ? std::optional<int>(edit_->row) : std::nullopt;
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
    default:
        return {};
    }
}

QVariant CohortModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Horizontal) {
        return QString::fromUtf8(def(fieldOf(section)).name);
    }
    // The row indicator carries the row's ID, so the ID stays in view when the grid scrolls right.
    QString mark;
    if (edit_ && edit_->row == section) {
        mark = QString::fromUtf16(edit_->inserting ? kInsertMark : kEditMark);
    } else if (section == currentRow_) {
        mark = QString::fromUtf16(kCurrentMark);
    }
    const QString id = QString::fromStdString(rowValues(section).text(cohort::fields::ID));
    return id.isEmpty() ? mark : mark + QLatin1Char(' ') + id;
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

bool CohortModel::storeText(cohort::CohortRow& row, std::size_t field, const QString& text) const {
    const QString trimmed = text.trimmed();
    const FieldType type = def(field).type;
    if (type != FieldType::Text && trimmed.isEmpty()) {
        row.clear(field);
        return true;
    }
    switch (type) {
    case FieldType::Text:
        row.setText(field, text.toStdString());
        return true;
    case FieldType::Real:
        if (const auto value = cohort::parseTypedNumber(trimmed.toStdString())) {
            row.setReal(field, *value);
            return true;
        }
        return false;
    case FieldType::Integer:
    case FieldType::SmallInt:
        if (const auto value = cohort::parseWholeNumber(trimmed.toStdString())) {
            row.setInteger(field, *value);
            return true;
        }
        return false;
    case FieldType::Boolean:
    case FieldType::AutoInc:
        break;
    }
    return false;
}

bool CohortModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)) ||
        removing_ == index.row()) {
        return false;
    }
    const std::size_t field = fieldOf(index.column());
    cohort::CohortRow candidate = rowValues(index.row());
    if (role == Qt::CheckStateRole) {
        candidate.setBoolean(def(field).name, value.value<Qt::CheckState>() == Qt::Checked);
    } else if (role != Qt::EditRole) {
        return false;
    } else if (!storeText(candidate, field, value.toString())) {
        emit inputRefused(index.column(), value.toString());
        return false;
    }
    // An editor closed without a change leaves the row as it is, not in editing.
    if (candidate == rowValues(index.row())) {
        return true;
    }
    cohort::CohortRow* row = beginEdit(index.row());
    *row = std::move(candidate);
    edit_->modified = true;
    edit_->changedFields |= std::uint32_t{1} << field;
    rowChanged(index.row());
    return true;
}

cohort::CohortRow* CohortModel::beginEdit(int row) {
    if (!edit_ || edit_->row != row) {
        post();
        edit_ = Edit{row, false, false, 0, table_.row(static_cast<std::size_t>(row))};
        emit headerDataChanged(Qt::Vertical, row, row);
    }
    return &edit_->values;
}

void CohortModel::rowChanged(int row) {
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, row, row);
}

int CohortModel::appendRow() {
    post();
    const int row = rowCount();
    beginInsertRows({}, row, row);
    edit_ = Edit{row, true, false, 0, cohort::ExcelMemTable::newRecord()};
    endInsertRows();
    return row;
}

void CohortModel::leaveRow(int row) {
    if (!edit_ || edit_->row != row || removing_ == row) {
        return;
    }
    if (edit_->inserting && !edit_->modified) {
        cancel();
    } else {
        post();
    }
}

void CohortModel::post() {
    if (!edit_ || removing_ == edit_->row) {
        return;
    }
    const Edit edit = std::move(*edit_);
    edit_.reset();
    if (edit.inserting) {
        table_.post(edit.values);
    } else {
        table_.row(static_cast<std::size_t>(edit.row)) = edit.values;
    }
    unsaved_ = unsaved_ || edit.modified;
    rowChanged(edit.row);
    emit rowStored(edit.row);
}

void CohortModel::cancel() {
    if (!edit_ || removing_) {
        return;
    }
    const int row = edit_->row;
    if (edit_->inserting) {
        removeRow(row, [this] { edit_.reset(); });
    } else {
        edit_.reset();
        rowChanged(row);
    }
}

void CohortModel::deleteRow(int row) {
    if (removing_) {
        return;
    }
    if (edit_ && edit_->row == row && edit_->inserting) {
        cancel();
        return;
    }
    post();
    removeRow(row, [this, row] { table_.erase(static_cast<std::size_t>(row)); });
    unsaved_ = true;
}

void CohortModel::removeRow(int row, const std::function<void()>& remove) {
    removing_ = row;
    beginRemoveRows({}, row, row);
    remove();
    endRemoveRows();
    removing_.reset();
}

bool CohortModel::hasUnsavedChanges() const {
    return unsaved_ || (edit_ && edit_->modified);
}

void CohortModel::columnExit(int row, int column) {
    if (!edit_ || edit_->row != row || removing_ == row) {
        return;
    }
    const std::uint32_t fieldBit = std::uint32_t{1} << fieldOf(column);
    const bool changed = (edit_->changedFields & fieldBit) != 0;
    edit_->changedFields &= ~fieldBit;
    // What the rule computes is no change of the person's: a new row only tabbed through stays untouched.
    if (cohort::JvDBGrid1ColExit(edit_->values, def(fieldOf(column)).name, true, changed)) {
        rowChanged(row);
    }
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
    edit_.reset();
    change();
    endResetModel();
}

void CohortModel::refreshRows() {
    if (rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    }
}
