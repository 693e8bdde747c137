// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/heading_search.h"

#include "cohort_stats/core/field_schema.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace cohort {

namespace {

constexpr std::size_t kSearchLimit = 50;

enum class Test { Equals, Contains };

// One line of the alias table; `target` is the column it sets (nullptr: the heading row only) and
// `field` the cohort field of that column.
struct Alias {
    Test test;
    std::array<std::string_view, 3> texts; // unused entries are empty
    long ColumnMap::*target;
    std::size_t field;
};

// Compared from the top; the first line that matches decides. The last line reads back the "active"
// column the export writes.
constexpr std::array<Alias, 11> kAliases{{
    {Test::Equals, {"AGE", "ALTER", ""}, nullptr, 0},
    {Test::Equals, {"GROUP", "GRUPPE", ""}, &ColumnMap::group, fields::GROUP},
    {Test::Equals, {"LABNO", "IDENTIFICATION", "ID"}, &ColumnMap::id, fields::ID},
    {Test::Contains, {"ALBC", "ALB(CSF)", ""}, &ColumnMap::albCsf, fields::ALB_CSF},
    {Test::Contains, {"ALBS", "ALB(SER)", ""}, &ColumnMap::albSer, fields::ALB_Ser},
    {Test::Contains, {"QALB", "ALB(Q)", ""}, &ColumnMap::albQ, fields::ALB_Q},
    {Test::Contains, {"FKC", "VEXA(CSF)", "KC"}, &ColumnMap::vexaCsf, fields::VEXA_CSF},
    {Test::Contains, {"FKS", "VEXA(SER)", "KS"}, &ColumnMap::vexaSer, fields::VEXA_Ser},
    {Test::Contains, {"QFK", "VEXA(Q)", "QK"}, &ColumnMap::vexaQ, fields::VEXA_Q},
    {Test::Contains, {"SYMBOLS", "PUNKTART", ""}, &ColumnMap::symbols, fields::SYMBOLS},
    {Test::Equals, {"ACTIVE", "AKTIV", ""}, &ColumnMap::active, fields::active},
}};

bool matches(const Alias& alias, std::string_view heading) {
    return std::any_of(alias.texts.begin(), alias.texts.end(), [&](std::string_view text) {
        if (text.empty()) {
            return false;
        }
        return alias.test == Test::Equals ? heading == text : heading.find(text) != std::string_view::npos;
    });
}

const Alias* findAlias(const std::string& heading) {
    const auto alias =
        std::find_if(kAliases.begin(), kAliases.end(), [&](const Alias& a) { return matches(a, heading); });
    return alias == kAliases.end() ? nullptr : &*alias;
}

bool searchComplete(const ColumnMap& map) {
    const bool allFound = std::min({map.vexaSer, map.vexaCsf, map.vexaQ, map.id, map.albSer, map.albCsf,
                                    map.albQ, map.headingRow}) >= 0;
    return allFound && map.symbols > 0;
}

} // namespace

bool ColumnMap::importable() const {
    const bool vexaSide = (vexaCsf >= 0 && vexaSer >= 0) || vexaQ >= 0;
    const bool albSide = (albCsf >= 0 && albSer >= 0) || albQ >= 0;
    return id >= 0 && headingRow >= 0 && vexaSide && albSide;
}

std::string normalizeHeading(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (c == ' ' || c == '.') {
            continue;
        }
        result.push_back((c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return result;
}

std::optional<std::size_t> aliasField(std::string_view heading) {
    const Alias* alias = findAlias(normalizeHeading(heading));
    if (alias == nullptr || alias->target == nullptr) {
        return std::nullopt;
    }
    return alias->field;
}

ColumnMap findHeadings(std::span<const Row> rows) {
    ColumnMap map;
    const std::size_t rowCount = std::min(rows.size(), kSearchLimit);
    for (std::size_t r = 0; r < rowCount; ++r) {
        const Row& row = rows[r];
        const std::size_t cellCount = std::min(row.size(), kSearchLimit);
        for (std::size_t c = 0; c < cellCount; ++c) {
            const Alias* alias = findAlias(normalizeHeading(row.at(c).text));
            if (alias != nullptr) {
                map.headingRow = static_cast<long>(r);
                if (alias->target != nullptr) {
                    map.*(alias->target) = static_cast<long>(c);
                }
            }
            if (searchComplete(map)) {
                return map;
            }
        }
    }
    return map;
}

} // namespace cohort
