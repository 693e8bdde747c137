#include "cohort_row.h"

#include "text_rules.h"

#include <cmath>
#include <stdexcept>

namespace cohort {

namespace {

// The text slot of each text field, -1 for the other fields.
const std::array<int, kFieldCount>& textSlots() {
    static const std::array<int, kFieldCount> slots = [] {
        std::array<int, kFieldCount> result{};
        int next = 0;
        for (std::size_t i = 0; i < kFieldCount; ++i) {
            result[i] = fieldDefs()[i].type == FieldType::Text ? next++ : -1;
        }
        return result;
    }();
    return slots;
}

bool holdsWholeNumber(FieldType type) {
    return type == FieldType::Integer || type == FieldType::SmallInt || type == FieldType::AutoInc ||
           type == FieldType::Boolean;
}

std::int64_t truncateToInt64(double value) {
    return std::isfinite(value) && std::fabs(value) < 9.2e18 ? static_cast<std::int64_t>(value) : 0;
}

} // namespace

CohortRow::CohortRow() {
    setBoolean(fields::active, false);
}

FieldValue CohortRow::value(std::size_t field) const {
    if (isEmpty(field)) {
        return std::monostate{};
    }
    switch (fieldDefs().at(field).type) {
    case FieldType::Text:
        return texts_[static_cast<std::size_t>(textSlots()[field])];
    case FieldType::Real:
        return slots_[field].real;
    case FieldType::Boolean:
        return slots_[field].integer != 0;
    default:
        return slots_[field].integer;
    }
}

double CohortRow::real(std::size_t field) const {
    if (isEmpty(field)) {
        return 0.0;
    }
    const FieldType type = fieldDefs()[field].type;
    if (type == FieldType::Real) {
        return slots_[field].real;
    }
    if (type == FieldType::Text) {
        return parsePointNumber(texts_[static_cast<std::size_t>(textSlots()[field])]).value_or(0.0);
    }
    return static_cast<double>(slots_[field].integer);
}

std::int64_t CohortRow::integer(std::size_t field) const {
    if (!isEmpty(field) && holdsWholeNumber(fieldDefs()[field].type)) {
        return slots_[field].integer;
    }
    return truncateToInt64(real(field));
}

std::string CohortRow::text(std::size_t field) const {
    if (isEmpty(field)) {
        return "";
    }
    switch (fieldDefs()[field].type) {
    case FieldType::Text:
        return texts_[static_cast<std::size_t>(textSlots()[field])];
    case FieldType::Real:
        return formatShortest(slots_[field].real);
    case FieldType::Boolean:
        return slots_[field].integer != 0 ? "True" : "False";
    default:
        return std::to_string(slots_[field].integer);
    }
}

void CohortRow::setReal(std::size_t field, double value) {
    const FieldType type = fieldDefs().at(field).type;
    if (type == FieldType::Real) {
        slots_[field].real = value;
        filled_ |= bit(field);
    } else if (type == FieldType::Text) {
        setText(field, formatShortest(value));
    } else if (type == FieldType::Boolean) {
        setInteger(field, value != 0.0 ? 1 : 0);
    } else {
        setInteger(field, truncateToInt64(value));
    }
}

void CohortRow::setInteger(std::size_t field, std::int64_t value) {
    const FieldType type = fieldDefs().at(field).type;
    if (type == FieldType::Boolean) {
        value = value != 0 ? 1 : 0;
    } else if (!holdsWholeNumber(type)) {
        setReal(field, static_cast<double>(value));
        return;
    }
    slots_[field].integer = value;
    filled_ |= bit(field);
}

void CohortRow::setText(std::size_t field, std::string_view value) {
    const FieldDef& def = fieldDefs().at(field);
    if (def.type == FieldType::Text) {
        texts_[static_cast<std::size_t>(textSlots()[field])] =
            utf8Prefix(value, static_cast<std::size_t>(def.size));
        filled_ |= bit(field);
    } else if (def.type == FieldType::Boolean) {
        setBoolean(field, equalsNoCase(value, "true") || parsePointNumber(value).value_or(0.0) != 0.0);
    } else if (value.empty()) {
        clear(field);
    } else if (auto number = parsePointNumber(value)) {
        setReal(field, *number);
    } else {
        throw std::invalid_argument("\"" + std::string(value) + "\" is not a valid value for the field \"" +
                                    std::string(def.name) + "\".");
    }
}

void CohortRow::clear(std::size_t field) {
    filled_ &= ~bit(field);
    slots_.at(field).integer = 0;
    if (const int slot = textSlots()[field]; slot >= 0) {
        texts_[static_cast<std::size_t>(slot)].clear();
    }
}

} // namespace cohort
