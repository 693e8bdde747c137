// SPDX-License-Identifier: GPL-3.0-or-later
// One row of the cohort table: a value or emptiness for each of the 28 fields, addressed by
// field name (any letter case) or by index (see `fields`).
#pragma once

#include "cohort_stats/core/field_schema.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace cohort {

// A field's value as a whole: empty, Boolean, whole number (auto-increment and integer fields), real,
// or text.
using FieldValue = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

class CohortRow {
public:
    // A new row, typed in the grid or appended by an import: "active" false, every other field empty.
    CohortRow();

    FieldValue value(std::size_t field) const;
    FieldValue value(std::string_view name) const { return value(fieldIndex(name)); }
    bool isEmpty(std::size_t field) const { return (filled_ & bit(field)) == 0; }
    bool isEmpty(std::string_view name) const { return isEmpty(fieldIndex(name)); }

    // Reading as the field types convert: an empty number reads 0, an empty text "", an empty
    // Boolean false. A whole-number field read as real gives its value, and the reverse truncates.
    double real(std::size_t field) const;
    double real(std::string_view name) const { return real(fieldIndex(name)); }
    std::int64_t integer(std::size_t field) const;
    std::int64_t integer(std::string_view name) const { return integer(fieldIndex(name)); }
    bool boolean(std::size_t field) const { return real(field) != 0.0; }
    bool boolean(std::string_view name) const { return boolean(fieldIndex(name)); }
    std::string text(std::size_t field) const;
    std::string text(std::string_view name) const { return text(fieldIndex(name)); }

    // Writing converts to the field's type; a text is cut to the field's length. setText() on a
    // number field takes a point-decimal number or "" (empty) and throws std::invalid_argument
    // for any other text.
    void setReal(std::size_t field, double value);
    void setReal(std::string_view name, double value) { setReal(fieldIndex(name), value); }
    void setInteger(std::size_t field, std::int64_t value);
    void setInteger(std::string_view name, std::int64_t value) { setInteger(fieldIndex(name), value); }
    void setBoolean(std::size_t field, bool value) { setInteger(field, value ? 1 : 0); }
    void setBoolean(std::string_view name, bool value) { setBoolean(fieldIndex(name), value); }
    void setText(std::size_t field, std::string_view value);
    void setText(std::string_view name, std::string_view value) { setText(fieldIndex(name), value); }
    void clear(std::size_t field);
    void clear(std::string_view name) { clear(fieldIndex(name)); }

    // Equal when every field holds the same value, compared as the field's type (0.0 equals -0.0).
    bool operator==(const CohortRow& other) const;

private:
    static std::uint32_t bit(std::size_t field) { return std::uint32_t{1} << field; }

    // Numbers, Booleans and whole numbers share one slot per field; the schema says which it holds.
    union Slot {
        double real;
        std::int64_t integer;
    };
    static constexpr std::size_t kTextFields = 5;

    Slot& slot(std::size_t field);
    const Slot& slot(std::size_t field) const;
    std::string_view storedText(std::size_t field) const;
    void storeText(std::size_t field, std::string_view value);

    // Kept small: a large table holds a hundred thousand rows and more.
    std::array<Slot, kFieldCount - kTextFields> slots_{};
    std::string texts_;                                 // the texts one after another
    std::array<std::uint16_t, kTextFields> textEnds_{}; // where each text ends in texts_
    std::uint32_t filled_ = 0;                          // bit i: field i holds a value
};

} // namespace cohort
