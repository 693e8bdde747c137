// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/field_schema.h"

#include "ascii_text/ascii_case.h"

#include <stdexcept>
#include <string>

namespace cohort {

const std::array<FieldDef, kFieldCount>& fieldDefs() {
    static constexpr std::array<FieldDef, kFieldCount> defs{{
        {"Nr.", FieldType::AutoInc, 0, 0},
        {"active", FieldType::Boolean, 0, 0},
        {"ID", FieldType::Text, 50, 0},
        // A group label keeps its whole text (up to a spreadsheet cell's 32767 characters): a cut after
        // 10 characters made "Neuroborreliose gesichert" and "Neuroborreliose möglich" one group.
        {"GROUP", FieldType::Text, 32767, 0},
        {"ALB (CSF)", FieldType::Real, 0, 3},
        {"ALB (Ser)", FieldType::Real, 0, 3},
        {"ALB (Q)", FieldType::Real, 0, 3},
        {"VEXA (CSF)", FieldType::Real, 0, 3},
        {"VEXA (Ser)", FieldType::Real, 0, 3},
        {"VEXA (Q)", FieldType::Real, 0, 3},
        {"SYMBOLS", FieldType::Integer, 0, 0},
        {"SYMBOLSIZE", FieldType::Integer, 0, 0},
        {"VEXA Loc (mean)", FieldType::Real, 0, 0},
        {"VEXA IF (mean)", FieldType::Real, 0, 0},
        {"Q MEAN", FieldType::Real, 0, 0},
        {"Q LIM", FieldType::Real, 0, 0},
        {"VEXA LOC", FieldType::Real, 0, 0},
        {"VEXA IF", FieldType::Real, 0, 0},
        {"Alb_I", FieldType::Real, 0, 0},
        {"GRAFIK", FieldType::Integer, 0, 0},
        {"GRAFIKBEZ", FieldType::Integer, 0, 0},
        {"ID_OPTION", FieldType::Text, 10, 0},
        {"AGE_QALB", FieldType::Real, 0, 0},
        {"level_10", FieldType::SmallInt, 0, 0},
        {"level_20", FieldType::SmallInt, 0, 0},
        {"Option_2", FieldType::Text, 10, 0},
        {"Option_3", FieldType::Text, 10, 0},
        {"Age", FieldType::Real, 0, 0},
    }};
    return defs;
}

std::optional<std::size_t> findField(std::string_view name) {
    const auto& defs = fieldDefs();
    for (std::size_t i = 0; i < defs.size(); ++i) {
        if (ascii::equalsIgnoringCase(defs[i].name, name)) {
            return i;
        }
    }
    return std::nullopt;
}

std::size_t fieldIndex(std::string_view name) {
    if (auto index = findField(name)) {
        return *index;
    }
    throw std::invalid_argument("The cohort table has no field \"" + std::string(name) + "\".");
}

} // namespace cohort
