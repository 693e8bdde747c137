#include "cohort_row.h"

#include "text_rules.h"

#include <cmath>
#include <stdexcept>

namespace cohort {

namespace {

double asReal(const FieldValue& v) {
    if (const auto* d = std::get_if<double>(&v)) {
        return *d;
    }
    if (const auto* i = std::get_if<std::int64_t>(&v)) {
        return static_cast<double>(*i);
    }
    if (const auto* b = std::get_if<bool>(&v)) {
        return *b ? 1.0 : 0.0;
    }
    if (const auto* s = std::get_if<std::string>(&v)) {
        return parsePointNumber(*s).value_or(0.0);
    }
    return 0.0;
}

}  // namespace

CohortRow::CohortRow() { values_[fieldIndex("active")] = false; }

bool CohortRow::isEmpty(std::string_view name) const {
    return std::holds_alternative<std::monostate>(value(name));
}

double CohortRow::real(std::string_view name) const { return asReal(value(name)); }

std::int64_t CohortRow::integer(std::string_view name) const {
    const FieldValue& v = value(name);
    if (const auto* i = std::get_if<std::int64_t>(&v)) {
        return *i;
    }
    const double d = asReal(v);
    return std::isfinite(d) && std::fabs(d) < 9.2e18 ? static_cast<std::int64_t>(d) : 0;
}

bool CohortRow::boolean(std::string_view name) const {
    const FieldValue& v = value(name);
    if (const auto* b = std::get_if<bool>(&v)) {
        return *b;
    }
    return asReal(v) != 0.0;
}

std::string CohortRow::text(std::string_view name) const { return text(fieldIndex(name)); }

std::string CohortRow::text(std::size_t field) const {
    const FieldValue& v = values_.at(field);
    if (const auto* s = std::get_if<std::string>(&v)) {
        return *s;
    }
    if (const auto* b = std::get_if<bool>(&v)) {
        return *b ? "True" : "False";
    }
    if (const auto* i = std::get_if<std::int64_t>(&v)) {
        return std::to_string(*i);
    }
    if (const auto* d = std::get_if<double>(&v)) {
        return formatShortest(*d);
    }
    return "";
}

void CohortRow::setNumber(std::size_t field, double value) {
    switch (fieldDefs()[field].type) {
    case FieldType::Real:
        values_[field] = value;
        break;
    case FieldType::Boolean:
        values_[field] = value != 0.0;
        break;
    case FieldType::Text:
        values_[field] = utf8Prefix(formatShortest(value), static_cast<std::size_t>(fieldDefs()[field].size));
        break;
    default:
        values_[field] = std::isfinite(value) && std::fabs(value) < 9.2e18 ? static_cast<std::int64_t>(value)
                                                                          : std::int64_t{0};
        break;
    }
}

void CohortRow::setReal(std::string_view name, double value) { setNumber(fieldIndex(name), value); }

void CohortRow::setInteger(std::string_view name, std::int64_t value) {
    const std::size_t field = fieldIndex(name);
    const FieldType type = fieldDefs()[field].type;
    if (type == FieldType::Integer || type == FieldType::SmallInt || type == FieldType::AutoInc) {
        values_[field] = value;
    } else {
        setNumber(field, static_cast<double>(value));
    }
}

void CohortRow::setBoolean(std::string_view name, bool value) { setNumber(fieldIndex(name), value ? 1.0 : 0.0); }

void CohortRow::setText(std::string_view name, std::string_view value) {
    const std::size_t field = fieldIndex(name);
    const FieldDef& def = fieldDefs()[field];
    if (def.type == FieldType::Text) {
        values_[field] = utf8Prefix(value, static_cast<std::size_t>(def.size));
    } else if (def.type == FieldType::Boolean) {
        values_[field] = equalsNoCase(value, "true") || parsePointNumber(value).value_or(0.0) != 0.0;
    } else if (value.empty()) {
        values_[field] = std::monostate{};
    } else if (auto number = parsePointNumber(value)) {
        setNumber(field, *number);
    } else {
        throw std::invalid_argument("\"" + std::string(value) + "\" is not a valid value for the field \"" +
                                    std::string(def.name) + "\".");
    }
}

void CohortRow::clear(std::string_view name) { values_[fieldIndex(name)] = std::monostate{}; }

}  // namespace cohort
