// SPDX-License-Identifier: GPL-3.0-or-later
// The fields of the archive table TblItem as compile-time data, and FieldName, one field of
// it named without regard to case. A FieldName made from a string literal is looked up while
// compiling, so a name that is no field does not compile; a name made at run time goes
// through FieldName::find() or FieldName::at().
#pragma once

#include "ascii_text/ascii_case.h"
#include "csf_app/calc/antibodies.h"

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace csf {

enum class FieldType { Integer, Double, String, Date, Boolean, AutoInc };

// Raised for an unknown field name or a value that does not fit the field.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FieldSpec {
    std::string_view name; // spelling of the archive table (a suffix for antibody fields)
    FieldType type;
};

namespace tbl_item {

constexpr FieldType I = FieldType::Integer;
constexpr FieldType D = FieldType::Double;
constexpr FieldType S = FieldType::String;

// Fields before the antibody groups, in stored order.
// clang-format off
inline constexpr std::array<FieldSpec, 59> kBaseFields{{
    {"CSF_ITEM_ID", I}, {"NAME", S}, {"BEM_1", S}, {"BEM_2", S}, {"BEM_3", S},
    {"Geburtsdatum", FieldType::Date}, {"AGE", I}, {"Abnahmeort", I}, {"Pointsize", I},
    {"Pointkind", I}, {"Aktiv", I}, {"Cell_Count", I}, {"TP", I}, {"Lactat", D},
    {"ALB_C", D}, {"ALB_S", D}, {"ALB_Q", D}, {"ALB_I", D},
    {"IGG_C", D}, {"IGG_S", D}, {"IGG_Q", D}, {"IGG_I", D}, {"IGG_IF", D}, {"IGG_MEAN", D}, {"IGG_LIM", D}, {"IGG_LOC", D},
    {"IGA_C", D}, {"IGA_S", D}, {"IGA_Q", D}, {"IGA_I", D}, {"IGA_IF", D}, {"IGA_MEAN", D}, {"IGA_LIM", D}, {"IGA_LOC", D},
    {"IGM_C", D}, {"IGM_S", D}, {"IGM_Q", D}, {"IGM_I", D}, {"IGM_IF", D}, {"IGM_MEAN", D}, {"IGM_LIM", D}, {"IGM_LOC", D},
    {"CEA_C", D}, {"CEA_S", D}, {"CEA_Q", D}, {"CEA_I", D}, {"CEA_IF", D}, {"CEA_MEAN", D}, {"CEA_LIM", D}, {"CEA_LOC", D},
    {"VEXA_C", D}, {"VEXA_S", D}, {"VEXA_Q", D}, {"VEXA_IF", D}, {"VEXA_MEAN", D}, {"VEXA_LIM", D}, {"VEXA_LOC", D},
    {"ID", FieldType::AutoInc}, {"Satzart", I},
}};
// clang-format on

// Each antibody of kAntibodies holds these fields, named key + suffix, in this order.
inline constexpr std::array<FieldSpec, 5> kAntibodyFields{{
    {"_QSpec", D},
    {"_AI", D},
    {"_n", FieldType::Boolean},
    {"_b", FieldType::Boolean},
    {"_p", FieldType::Boolean},
}};

// Fields after the antibody groups, in stored order: each came with a schema version of the
// archive file (csf_app/archive/schema_versions.h), and a new field is appended here.
inline constexpr std::array<FieldSpec, 2> kAppendedFields{{
    {"SAMPLE_DATE", FieldType::Date}, // the date the sample was taken
    {"ERY_C", FieldType::Integer},    // erythrocytes per µl of CSF
}};

inline constexpr int kAppendedFieldsStart =
    static_cast<int>(kBaseFields.size() + kAntibodies.size() * kAntibodyFields.size());
inline constexpr int kFieldCount = kAppendedFieldsStart + static_cast<int>(kAppendedFields.size());

// Index of a field in stored order, without regard to case; -1 when there is none.
constexpr int lookup(std::string_view name) {
    for (std::size_t i = 0; i < kBaseFields.size(); ++i)
        if (ascii::equalsIgnoringCase(name, kBaseFields[i].name))
            return static_cast<int>(i);
    for (std::size_t a = 0; a < kAntibodies.size(); ++a) {
        const std::string_view key = kAntibodies[a].key;
        if (name.size() <= key.size() || !ascii::equalsIgnoringCase(name.substr(0, key.size()), key))
            continue;
        for (std::size_t s = 0; s < kAntibodyFields.size(); ++s)
            if (ascii::equalsIgnoringCase(name.substr(key.size()), kAntibodyFields[s].name))
                return static_cast<int>(kBaseFields.size() + a * kAntibodyFields.size() + s);
    }
    for (std::size_t i = 0; i < kAppendedFields.size(); ++i)
        if (ascii::equalsIgnoringCase(name, kAppendedFields[i].name))
            return kAppendedFieldsStart + static_cast<int>(i);
    return -1;
}

} // namespace tbl_item

class FieldName {
public:
    // A literal field name, checked while compiling.
    consteval FieldName(const char* name) : index_(tbl_item::lookup(name)) {
        if (index_ < 0)
            throw "no field of TblItem has this name";
    }

    // The field of a name made at run time, or nothing when there is none.
    static constexpr std::optional<FieldName> find(std::string_view name) {
        const int index = tbl_item::lookup(name);
        return index < 0 ? std::nullopt : std::optional<FieldName>(FieldName(index));
    }
    // As find(), but throws FieldError for an unknown name.
    static FieldName at(std::string_view name);

    // Position of the field in stored order.
    constexpr int index() const { return index_; }

    constexpr bool operator==(const FieldName&) const = default;

private:
    constexpr explicit FieldName(int index) : index_(index) {}
    friend struct AntibodyFields;

    int index_;
};

// The record fields of one antibody.
struct AntibodyFields {
    FieldName qSpec, ai, n, b, p;

    // The fields of the antibody at `position` in antibodies().
    static constexpr AntibodyFields of(std::size_t position) {
        const int first =
            static_cast<int>(tbl_item::kBaseFields.size() + position * tbl_item::kAntibodyFields.size());
        return {FieldName(first), FieldName(first + 1), FieldName(first + 2), FieldName(first + 3),
                FieldName(first + 4)};
    }
};

// English names for the fields that the archive table names in German, for code outside the
// calculation.
inline constexpr FieldName kBirthDateField = "Geburtsdatum";
inline constexpr FieldName kSamplingSiteField = "Abnahmeort";
inline constexpr FieldName kLactateField = "Lactat";
inline constexpr FieldName kErythrocyteField = "ERY_C";

} // namespace csf
