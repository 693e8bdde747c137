// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/cohort_row.h"

#include "ascii_text/ascii_case.h"
#include "cohort_stats/core/text_rules.h"

#include <cmath>
#include <stdexcept>

namespace cohort {

namespace {

// Where each field lives: its index among the text fields, or among the other fields' slots.
const std::array<std::uint8_t, kFieldCount>& places() {
    static const std::array<std::uint8_t, kFieldCount> result = [] {
        std::array<std::uint8_t, kFieldCount> places{};
        std::uint8_t texts = 0, slots = 0;
        for (std::size_t i = 0; i < kFieldCount; ++i)
            places[i] = fieldDefs()[i].type == FieldType::Text ? texts++ : slots++;
        return places;
    }();
    return result;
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

CohortRow::Slot& CohortRow::slot(std::size_t field) {
    return slots_[places()[field]];
}

const CohortRow::Slot& CohortRow::slot(std::size_t field) const {
    return slots_[places()[field]];
}

std::string_view CohortRow::storedText(std::size_t field) const {
    const std::size_t k = places()[field];
    const std::size_t start = k == 0 ? 0 : textEnds_[k - 1];
    return std::string_view(texts_).substr(start, textEnds_[k] - start);
}

void CohortRow::storeText(std::size_t field, std::string_view value) {
    const std::size_t k = places()[field];
    const std::size_t start = k == 0 ? 0 : textEnds_[k - 1];
    const std::size_t oldLength = textEnds_[k] - start;
    texts_.replace(start, oldLength, value);
    for (std::size_t later = k; later < kTextFields; ++later)
        textEnds_[later] = static_cast<std::uint16_t>(textEnds_[later] - oldLength + value.size());
}

bool CohortRow::operator==(const CohortRow& other) const {
    if (filled_ != other.filled_ || texts_ != other.texts_ || textEnds_ != other.textEnds_) {
        return false;
    }
    for (std::size_t field = 0; field < kFieldCount; ++field) {
        const FieldType type = fieldDefs()[field].type;
        if (isEmpty(field) || type == FieldType::Text) {
            continue;
        }
        const bool same = type == FieldType::Real ? slot(field).real == other.slot(field).real
                                                  : slot(field).integer == other.slot(field).integer;
        if (!same) {
            return false;
        }
    }
    return true;
}

FieldValue CohortRow::value(std::size_t field) const {
    if (isEmpty(field)) {
        return std::monostate{};
    }
    switch (fieldDefs().at(field).type) {
    case FieldType::Text:
        return std::string(storedText(field));
    case FieldType::Real:
        return slot(field).real;
    case FieldType::Boolean:
        return slot(field).integer != 0;
    default:
        return slot(field).integer;
    }
}

double CohortRow::real(std::size_t field) const {
    if (isEmpty(field)) {
        return 0.0;
    }
    const FieldType type = fieldDefs()[field].type;
    if (type == FieldType::Real) {
        return slot(field).real;
    }
    if (type == FieldType::Text) {
        return parsePointNumber(storedText(field)).value_or(0.0);
    }
    return static_cast<double>(slot(field).integer);
}

std::int64_t CohortRow::integer(std::size_t field) const {
    if (!isEmpty(field) && holdsWholeNumber(fieldDefs()[field].type)) {
        return slot(field).integer;
    }
    return truncateToInt64(real(field));
}

std::string CohortRow::text(std::size_t field) const {
    if (isEmpty(field)) {
        return "";
    }
    switch (fieldDefs()[field].type) {
    case FieldType::Text:
        return std::string(storedText(field));
    case FieldType::Real:
        return formatShortest(slot(field).real);
    case FieldType::Boolean:
        return slot(field).integer != 0 ? "True" : "False";
    default:
        return std::to_string(slot(field).integer);
    }
}

void CohortRow::setReal(std::size_t field, double value) {
    const FieldType type = fieldDefs().at(field).type;
    if (type == FieldType::Real) {
        slot(field).real = value;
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
    slot(field).integer = value;
    filled_ |= bit(field);
}

void CohortRow::setText(std::size_t field, std::string_view value) {
    const FieldDef& def = fieldDefs().at(field);
    if (def.type == FieldType::Text) {
        storeText(field, utf8Prefix(value, static_cast<std::size_t>(def.size)));
        filled_ |= bit(field);
    } else if (def.type == FieldType::Boolean) {
        setBoolean(field,
                   ascii::equalsIgnoringCase(value, "true") || parsePointNumber(value).value_or(0.0) != 0.0);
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
    if (fieldDefs().at(field).type == FieldType::Text)
        storeText(field, {});
    else
        slot(field).integer = 0;
}

} // namespace cohort
