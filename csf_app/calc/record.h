// SPDX-License-Identifier: GPL-3.0-or-later
// The patient record: the field schema of the archive table TblItem and one record of it,
// a nullable value per field (empty is distinct from zero), fields named by FieldName.
#pragma once

#include "csf_app/calc/tbl_item_fields.h"

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace csf {

struct FieldDef {
    std::string name; // spelling of the archive table
    FieldType type;
    int size; // maximum length in characters for String, 0 otherwise
};

using Date = std::chrono::year_month_day;
// One field value; std::monostate is the empty value. Integer and AutoInc fields hold
// int32_t, Double fields double, String fields std::string, Boolean bool, Date Date.
using Value = std::variant<std::monostate, std::int32_t, double, std::string, bool, Date>;

// All fields of TblItem in stored order.
std::span<const FieldDef> tblItemFields();
std::string_view fieldTypeName(FieldType type);

// "YYYY-MM-DD" text of a date, and its reading (throws FieldError on a bad text).
std::string formatDate(Date date);
Date parseDate(std::string_view text);

class Record {
public:
    Record();

    const Value& value(int index) const { return values_.at(index); }
    const Value& value(FieldName field) const { return values_[field.index()]; }
    // Stores a value of the field's own kind (an int32_t is accepted for a Double field);
    // throws FieldError for any other kind.
    void setValue(int index, Value v);
    void setValue(FieldName field, Value v) { setValue(field.index(), std::move(v)); }

    bool isEmpty(FieldName field) const;
    void clear(FieldName field);

    // Readings: an empty field reads as 0, false or "".
    double asDouble(FieldName field) const;
    std::int32_t asInteger(FieldName field) const; // a real is rounded half to even
    bool asBoolean(FieldName field) const;
    std::string asString(FieldName field) const;

    // Writings convert to the field's type: a real into an Integer field is rounded half to
    // even, a text into a number field is read locale-free (empty text clears the field),
    // a text longer than a String field's size is cut. Throws FieldError when impossible.
    void setDouble(FieldName field, double v);
    void setInteger(FieldName field, std::int32_t v);
    void setBoolean(FieldName field, bool v);
    void setString(FieldName field, std::string_view text);

    bool operator==(const Record&) const = default;

private:
    std::vector<Value> values_;
};

} // namespace csf
