// The patient record: the field schema of the archive table TblItem and one record of it,
// a nullable value per field (empty is distinct from zero), fields found by name without
// regard to case.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace csf {

enum class FieldType { Integer, Double, String, Date, Boolean, AutoInc };

struct FieldDef {
    std::string name; // spelling of the archive table
    FieldType type;
    int size; // maximum length in characters for String, 0 otherwise
};

// Raised for an unknown field name or a value that does not fit the field.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Date = std::chrono::year_month_day;
// One field value; std::monostate is the empty value. Integer and AutoInc fields hold
// int32_t, Double fields double, String fields std::string, Boolean bool, Date Date.
using Value = std::variant<std::monostate, std::int32_t, double, std::string, bool, Date>;

// All fields of TblItem in stored order.
std::span<const FieldDef> tblItemFields();
// Index of a field, without regard to case; throws FieldError for an unknown name.
int fieldIndex(std::string_view name);
// Index of a field or -1 when there is none of that name.
int findField(std::string_view name);
std::string_view fieldTypeName(FieldType type);

// "YYYY-MM-DD" text of a date, and its reading (throws FieldError on a bad text).
std::string formatDate(Date date);
Date parseDate(std::string_view text);

class Record {
public:
    Record();

    const Value& value(int index) const { return values_.at(index); }
    const Value& value(std::string_view name) const { return values_[fieldIndex(name)]; }
    // Stores a value of the field's own kind (an int32_t is accepted for a Double field);
    // throws FieldError for any other kind.
    void setValue(int index, Value v);
    void setValue(std::string_view name, Value v) { setValue(fieldIndex(name), std::move(v)); }

    bool isEmpty(std::string_view name) const;
    void clear(std::string_view name);

    // Readings: an empty field reads as 0, false or "".
    double asDouble(std::string_view name) const;
    std::int32_t asInteger(std::string_view name) const; // a real is rounded half to even
    bool asBoolean(std::string_view name) const;
    std::string asString(std::string_view name) const;

    // Writings convert to the field's type: a real into an Integer field is rounded half to
    // even, a text into a number field is read locale-free (empty text clears the field),
    // a text longer than a String field's size is cut. Throws FieldError when impossible.
    void setDouble(std::string_view name, double v);
    void setInteger(std::string_view name, std::int32_t v);
    void setBoolean(std::string_view name, bool v);
    void setString(std::string_view name, std::string_view text);

    bool operator==(const Record&) const = default;

private:
    std::vector<Value> values_;
};

} // namespace csf
