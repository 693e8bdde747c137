// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/interchange/result_codes.h"

#include "ascii_text/ascii_case.h"
#include "csf_app/interchange/interchange_error.h"

#include <algorithm>
#include <array>
#include <vector>

namespace interchange {

namespace {

// The LOINC codes were checked against published LOINC records and laboratory catalogues that
// cite them; the kappa free light chains have no code here, as none could be confirmed, and come
// in by the program's own code or the laboratory's mapping.
// clang-format off
constexpr std::array<TypedField, 19> kBaseFields{{
    {"ALB_C", "1746-7", "Albumin, CSF", UnitKind::Mass, "mg/L", 100000},
    {"ALB_S", "1751-7", "Albumin, serum", UnitKind::Mass, "g/L", 100000},
    {"ALB_Q", "", "Albumin quotient", UnitKind::Quotient, "10*-3", 200000},
    {"IGG_C", "2464-6", "IgG, CSF", UnitKind::Mass, "mg/L", 100000},
    {"IGG_S", "2465-3", "IgG, serum", UnitKind::Mass, "g/L", 100000},
    {"IGG_Q", "", "IgG quotient", UnitKind::Quotient, "10*-3", 200000},
    {"IGA_C", "2457-0", "IgA, CSF", UnitKind::Mass, "mg/L", 100000},
    {"IGA_S", "2458-8", "IgA, serum", UnitKind::Mass, "g/L", 100000},
    {"IGA_Q", "", "IgA quotient", UnitKind::Quotient, "10*-3", 200000},
    {"IGM_C", "2471-1", "IgM, CSF", UnitKind::Mass, "mg/L", 100000},
    {"IGM_S", "2472-9", "IgM, serum", UnitKind::Mass, "g/L", 100000},
    {"IGM_Q", "", "IgM quotient", UnitKind::Quotient, "10*-3", 200000},
    {"VEXA_C", "", "Kappa free light chains, CSF", UnitKind::Mass, "mg/L", 100000},
    {"VEXA_S", "", "Kappa free light chains, serum", UnitKind::Mass, "mg/L", 100000},
    {"VEXA_Q", "", "Kappa free light chain quotient", UnitKind::Quotient, "10*-3", 1000000},
    {"AGE", "", "Age", UnitKind::Years, "a", 120},
    {"Cell_Count", "58470-6", "Cell count, CSF", UnitKind::CellNumber, "/uL", 100000},
    {"TP", "2880-3", "Total protein, CSF", UnitKind::Mass, "mg/L", 100000},
    {"Lactat", "2520-5", "Lactate, CSF", UnitKind::Substance, "mmol/L", 100000},
}};
// clang-format on

// Further LOINC codes read on import for a field above (not written on export).
struct LoincAlias {
    std::string_view code;
    csf::FieldName field;
};
constexpr std::array<LoincAlias, 3> kLoincAliases{{
    {"805-2", "Cell_Count"},   // leukocytes in CSF by automated count
    {"58906-9", "Cell_Count"}, // nucleated cells in CSF by manual count
    {"52816-6", "Cell_Count"}, // nucleated cells in CSF by automated count
}};

constexpr std::array<std::string_view, 15> kDerivedCodes{
    "IGG_LIM",   "IGA_LIM", "IGM_LIM",      "VEXA_LIM",       "ALB_AGE_LIMIT",
    "IGG_IF",    "IGA_IF",  "IGM_IF",       "VEXA_IF",        "KAPPA_INDEX",
    "IGG_INDEX", "BARRIER", "MRZ_REACTION", "INTERPRETATION", "CSF_REPORT",
};

// Derived values that LOINC names: the IgG index and the intrathecal IgG and IgA fractions.
struct DerivedLoinc {
    std::string_view ownCode, loinc;
};
constexpr std::array<DerivedLoinc, 3> kDerivedLoinc{{
    {"IGG_INDEX", "14117-6"},
    {"IGG_IF", "68974-5"},
    {"IGA_IF", "68973-7"},
}};

bool isLoinc(std::string_view system) {
    return ascii::equalsIgnoringCase(system, kLoincHl7) || system == kLoincUri;
}
bool isOwn(std::string_view system) {
    return system == kOwnCodesHl7 || system == kOwnCodesUri;
}

std::string_view trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Codes ending in one of these name a derived value of every class or antibody.
bool hasDerivedSuffix(std::string_view code) {
    for (const std::string_view suffix : {"_AI", "_CLASS", "_LOC", "_ABOVE_LIMIT", "_RAISED"})
        if (code.size() > suffix.size() && code.ends_with(suffix))
            return true;
    return false;
}

} // namespace

std::span<const TypedField> typedFields() {
    static const std::vector<TypedField> fields = [] {
        std::vector<TypedField> all(kBaseFields.begin(), kBaseFields.end());
        for (std::size_t a = 0; a < csf::kAntibodies.size(); ++a)
            all.push_back({csf::AntibodyFields::of(a).qSpec, "", csf::kAntibodies[a].name, UnitKind::Quotient,
                           "10*-3", 200000});
        return all;
    }();
    return fields;
}

const TypedField* typedField(csf::FieldName field) {
    for (const TypedField& f : typedFields())
        if (f.field == field)
            return &f;
    return nullptr;
}

bool isOwnDerivedCode(std::string_view code) {
    return std::find(kDerivedCodes.begin(), kDerivedCodes.end(), code) != kDerivedCodes.end() ||
           hasDerivedSuffix(code);
}

std::string_view derivedLoinc(std::string_view ownCode) {
    for (const DerivedLoinc& d : kDerivedLoinc)
        if (d.ownCode == ownCode)
            return d.loinc;
    return {};
}

CodeMap CodeMap::fromSettingsText(std::string_view iniText) {
    CodeMap map;
    bool inImport = false;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start <= iniText.size()) {
        std::size_t end = iniText.find('\n', start);
        if (end == std::string_view::npos)
            end = iniText.size();
        const std::string_view line = trim(iniText.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line.front() == '#' || line.front() == ';')
            continue;
        if (line.front() == '[') {
            inImport = ascii::equalsIgnoringCase(line, "[import]");
            continue;
        }
        if (!inImport)
            continue;
        const std::string where = "[import] line " + std::to_string(lineNumber);
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            throw InterchangeError(where + ": \"" + std::string(line) + "\" is not of the form CODE=FIELD");
        const std::string code(trim(line.substr(0, eq)));
        const std::string_view fieldName = trim(line.substr(eq + 1));
        const std::optional<csf::FieldName> field = csf::FieldName::find(fieldName);
        const TypedField* typed = field ? typedField(*field) : nullptr;
        if (!typed)
            throw InterchangeError(where + ": \"" + std::string(fieldName) +
                                   "\" is no field that an import can fill");
        if (code.empty() || !map.fields_.emplace(code, typed).second)
            throw InterchangeError(where + ": the code \"" + code + "\" is empty or mapped twice");
    }
    return map;
}

const TypedField* CodeMap::find(std::string_view code) const {
    const auto it = fields_.find(code);
    return it == fields_.end() ? nullptr : it->second;
}

CodeMatch matchCode(const LabObservation& observation, const CodeMap& localCodes) {
    if (const TypedField* local = localCodes.find(observation.code))
        return {local, "local code " + observation.code, false};
    if (isLoinc(observation.system)) {
        for (const TypedField& f : typedFields())
            if (!f.loinc.empty() && f.loinc == observation.code)
                return {&f, "LOINC " + observation.code, false};
        for (const LoincAlias& alias : kLoincAliases)
            if (alias.code == observation.code)
                return {typedField(alias.field), "LOINC " + observation.code, false};
        for (const DerivedLoinc& d : kDerivedLoinc)
            if (d.loinc == observation.code)
                return {nullptr, "LOINC " + observation.code, true};
        return {};
    }
    if (isOwn(observation.system)) {
        if (const std::optional<csf::FieldName> field = csf::FieldName::find(observation.code))
            if (const TypedField* typed = typedField(*field))
                return {typed, "own code " + observation.code, false};
        if (isOwnDerivedCode(observation.code))
            return {nullptr, "own code " + observation.code, true};
    }
    return {};
}

} // namespace interchange
