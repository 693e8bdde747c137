// The 28 fields of the cohort table in their order, with type, text length and display precision.
// Field names are looked up without regard to case.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace cohort {

enum class FieldType { AutoInc, Boolean, Text, Real, Integer, SmallInt };

struct FieldDef {
    std::string_view name;
    FieldType type;
    int size;       // maximum length in characters for text fields, else 0
    int precision;  // significant digits shown by the grid, 0 = default
};

inline constexpr std::size_t kFieldCount = 28;

// Index of the first field the grid hides after every load ("Alb_I"); the grid column is field - 1.
inline constexpr std::size_t kFirstHiddenField = 18;

const std::array<FieldDef, kFieldCount>& fieldDefs();

// Index of the field called `name` (any letter case), or nothing.
std::optional<std::size_t> findField(std::string_view name);
// As findField(), but throws std::invalid_argument naming the field when there is none.
std::size_t fieldIndex(std::string_view name);

}  // namespace cohort
