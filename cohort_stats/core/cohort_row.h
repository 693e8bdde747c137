// One row of the cohort table: a value or emptiness for each of the 28 fields, addressed by
// field name (any letter case) or index.
#pragma once

#include "field_schema.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace cohort {

// Empty, Boolean, whole number (auto-increment and integer fields), real, or text.
using FieldValue = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

class CohortRow {
public:
    // A new row as ExcelMemTableNewRecord makes it: "active" false, every other field empty.
    CohortRow();

    const FieldValue& value(std::size_t field) const { return values_.at(field); }
    const FieldValue& value(std::string_view name) const { return value(fieldIndex(name)); }
    bool isEmpty(std::string_view name) const;

    // Reading as the field types convert: an empty number reads 0, an empty text "", an empty
    // Boolean false. A whole-number field read as real gives its value, and the reverse truncates.
    double real(std::string_view name) const;
    std::int64_t integer(std::string_view name) const;
    bool boolean(std::string_view name) const;
    std::string text(std::string_view name) const;
    std::string text(std::size_t field) const;

    // Writing converts to the field's type; a text is cut to the field's length. setText() on a
    // number field takes a point-decimal number or "" (empty) and throws std::invalid_argument
    // for any other text.
    void setReal(std::string_view name, double value);
    void setInteger(std::string_view name, std::int64_t value);
    void setBoolean(std::string_view name, bool value);
    void setText(std::string_view name, std::string_view value);
    void clear(std::string_view name);
    // Sets a whole field value as it is, with no conversion (used by the table for "Nr.").
    void setValue(std::size_t field, FieldValue value) { values_.at(field) = std::move(value); }

    bool operator==(const CohortRow&) const = default;

private:
    void setNumber(std::size_t field, double value);
    std::array<FieldValue, kFieldCount> values_;
};

}  // namespace cohort
