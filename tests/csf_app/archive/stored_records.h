// SPDX-License-Identifier: GPL-3.0-or-later
// Records for the archive tests whose every field holds a value of its own kind, and the records
// of the stored archive of each schema version (tests/csf_app/archive/data).
#pragma once

#include "csf_app/calc/record.h"

#include <cstdint>
#include <string>
#include <vector>

namespace csf::test {

// A record with every field set to a value of its own (texts with umlauts, reals that have
// no short decimal form, negative numbers, dates, both truth values).
inline Record fullRecord(std::int32_t id, int seed) {
    Record r;
    const auto fields = tblItemFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const int n = static_cast<int>(i);
        switch (fields[i].type) {
        case FieldType::Integer:
            r.setValue(n, Value{static_cast<std::int32_t>((seed * 1000 + n) * (n % 2 ? -1 : 1))});
            break;
        case FieldType::Double:
            r.setValue(n, Value{n / 3.0 + seed * 1e-7});
            break;
        case FieldType::String:
            r.setValue(n, Value{"Mü" + std::to_string(seed) + "ß " + std::to_string(n)});
            break;
        case FieldType::Date:
            r.setValue(
                n, Value{Date{std::chrono::year{1950 + seed}, std::chrono::month{2}, std::chrono::day{28}}});
            break;
        case FieldType::Boolean:
            r.setValue(n, Value{(n + seed) % 2 == 0});
            break;
        case FieldType::AutoInc:
            r.setValue(n, Value{id});
            break;
        }
    }
    return r;
}

// Zero, false and the empty text in every field: distinct from empty values.
inline Record zeroRecord(std::int32_t id) {
    Record r;
    const auto fields = tblItemFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const int n = static_cast<int>(i);
        switch (fields[i].type) {
        case FieldType::Integer:
            r.setValue(n, Value{std::int32_t{0}});
            break;
        case FieldType::Double:
            r.setValue(n, Value{0.0});
            break;
        case FieldType::String:
            r.setValue(n, Value{std::string()});
            break;
        case FieldType::Boolean:
            r.setValue(n, Value{false});
            break;
        default:
            break;
        }
    }
    r.setValue("ID", id);
    return r;
}

inline Record emptyRecord(std::int32_t id) {
    Record r;
    r.setValue("ID", id);
    return r;
}

// The records of every stored archive, with the counter at 39 (the next ID 40).
inline std::vector<Record> storedRecords() {
    return {fullRecord(3, 1), zeroRecord(7), emptyRecord(8), fullRecord(12, 2)};
}
inline constexpr std::int64_t kStoredNextId = 40;

} // namespace csf::test
