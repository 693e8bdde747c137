// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/interchange/ucum_units.h"

#include <array>

namespace interchange {

namespace {

struct UnitFactor {
    std::string_view unit;
    int exponent; // a value in this unit times 10^exponent is in the kind's base unit
};

// Base units: g/L, mmol/L, cells per µL, the quotient × 10³, years.
constexpr std::array<UnitFactor, 8> kMass{{
    {"g/L", 0},
    {"g/dL", 1},
    {"mg/dL", -2},
    {"mg/L", -3},
    {"mg/mL", 0},
    {"ug/mL", -3},
    {"ug/L", -6},
    {"ng/mL", -6},
}};
constexpr std::array<UnitFactor, 3> kSubstance{{{"mmol/L", 0}, {"umol/L", -3}, {"mol/L", 3}}};
constexpr std::array<UnitFactor, 9> kCellNumber{{
    {"/uL", 0},
    {"{cells}/uL", 0},
    {"/mm3", 0},
    {"10*6/L", 0},
    {"/nL", 3},
    {"10*3/uL", 3},
    {"10*9/L", 3},
    {"10*3/mL", 0},
    {"/L", -6},
}};
constexpr std::array<UnitFactor, 3> kQuotient{{{"10*-3", 0}, {"1", 3}, {"%", 1}}};
constexpr std::array<UnitFactor, 1> kYears{{{"a", 0}}};

template <std::size_t N>
const UnitFactor* lookup(const std::array<UnitFactor, N>& table, std::string_view unit) {
    for (const UnitFactor& u : table)
        if (u.unit == unit)
            return &u;
    return nullptr;
}

const UnitFactor* lookupKind(UnitKind kind, std::string_view unit) {
    switch (kind) {
    case UnitKind::Mass:
        return lookup(kMass, unit);
    case UnitKind::Substance:
        return lookup(kSubstance, unit);
    case UnitKind::CellNumber:
        return lookup(kCellNumber, unit);
    case UnitKind::Quotient:
        return lookup(kQuotient, unit);
    case UnitKind::Years:
        return lookup(kYears, unit);
    }
    return nullptr;
}

// The unit as UCUM spells it: µ and μ as u, and litre written l as L (UCUM knows both).
std::string canonical(std::string_view unit) {
    std::string out;
    for (std::size_t i = 0; i < unit.size(); ++i) {
        if (unit.substr(i).starts_with("\xC2\xB5") || unit.substr(i).starts_with("\xCE\xBC")) {
            out += 'u';
            ++i;
        } else {
            out += unit[i];
        }
    }
    const std::size_t slash = out.rfind('/');
    if (slash != std::string::npos && !out.empty() && out.back() == 'l' && out.size() - slash <= 3)
        out.back() = 'L';
    return out;
}

std::string_view kindText(UnitKind kind) {
    switch (kind) {
    case UnitKind::Mass:
        return "a mass concentration";
    case UnitKind::Substance:
        return "a substance concentration";
    case UnitKind::CellNumber:
        return "a cell count per volume";
    case UnitKind::Quotient:
        return "a quotient";
    case UnitKind::Years:
        return "an age in years";
    }
    return "";
}

// Whether the unit is one of another kind, so the refusal can say why.
std::string_view otherKind(std::string_view unit, UnitKind kind) {
    for (const UnitKind other :
         {UnitKind::Mass, UnitKind::Substance, UnitKind::CellNumber, UnitKind::Quotient, UnitKind::Years})
        if (other != kind && lookupKind(other, unit))
            return kindText(other);
    return {};
}

} // namespace

std::variant<double, std::string> toFieldUnit(double value, std::string_view unit, const TypedField& field) {
    const std::string given = canonical(unit);
    if (given.empty())
        return std::string("no unit given; ") + std::string(field.text) + " needs " +
               std::string(kindText(field.kind)) + " such as " + std::string(field.unit);
    const UnitFactor* from = lookupKind(field.kind, given);
    if (!from) {
        const std::string_view other = otherKind(given, field.kind);
        if (!other.empty())
            return "the unit \"" + std::string(unit) + "\" is " + std::string(other) + ", but " +
                   std::string(field.text) + " is " + std::string(kindText(field.kind)) + " (" +
                   std::string(field.unit) + ")";
        return "the unit \"" + std::string(unit) + "\" is not known for " + std::string(field.text);
    }
    const UnitFactor* to = lookupKind(field.kind, field.unit);
    // Multiplying or dividing by an exact power of ten keeps 22 mg/dL at exactly 220 mg/L.
    const int shift = from->exponent - to->exponent;
    double scale = 1;
    for (int i = 0; i < (shift < 0 ? -shift : shift); ++i)
        scale *= 10;
    return shift < 0 ? value / scale : value * scale;
}

} // namespace interchange
