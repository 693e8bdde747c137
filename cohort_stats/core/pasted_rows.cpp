// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/pasted_rows.h"

#include "cohort_stats/core/field_schema.h"
#include "cohort_stats/core/row_recalc.h"
#include "cohort_stats/core/text_rules.h"

#include <algorithm>
#include <cctype>

namespace cohort {

namespace {

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

bool sameLetters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::optional<bool> readBoolean(std::string_view text) {
    for (const std::string_view yes : {"1", "true", "wahr", "yes", "ja", "x"}) {
        if (sameLetters(text, yes)) {
            return true;
        }
    }
    for (const std::string_view no : {"0", "false", "falsch", "no", "nein", ""}) {
        if (sameLetters(text, no)) {
            return false;
        }
    }
    return std::nullopt;
}

// The fields named by the cells of `line`, or nothing when a cell names none.
std::optional<std::vector<std::size_t>> headingFields(const std::vector<std::string_view>& cells) {
    std::vector<std::size_t> fields;
    for (const std::string_view cell : cells) {
        const auto field = findField(trimBlanks(cell));
        if (!field) {
            return std::nullopt;
        }
        fields.push_back(*field);
    }
    return fields;
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// A cell's text on one line: tabs and line breaks would split the row.
std::string oneLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text;
}

} // namespace

bool storeTypedCell(CohortRow& row, std::size_t field, std::string_view text, typed::DigitGrouping grouping) {
    const FieldType type = fieldDefs().at(field).type;
    const std::string_view value = trimBlanks(text);
    if (type != FieldType::Text && type != FieldType::Boolean && value.empty()) {
        row.clear(field);
        return true;
    }
    switch (type) {
    case FieldType::Text:
        row.setText(field, text);
        return true;
    case FieldType::Real:
        if (const auto number = parseTypedNumber(value, grouping)) {
            row.setReal(field, *number);
            return true;
        }
        return false;
    case FieldType::Integer:
    case FieldType::SmallInt:
        if (const auto number = parseWholeNumber(value)) {
            row.setInteger(field, *number);
            return true;
        }
        return false;
    case FieldType::Boolean:
        if (const auto flag = readBoolean(value)) {
            row.setBoolean(field, *flag);
            return true;
        }
        return false;
    case FieldType::AutoInc:
        break;
    }
    return false;
}

PastedRows readPastedRows(std::string_view text, std::span<const std::size_t> columns,
                          typed::DigitGrouping grouping) {
    std::vector<std::string_view> lines = split(text, '\n');
    while (!lines.empty() && trimBlanks(lines.back()).empty()) {
        lines.pop_back();
    }
    PastedRows pasted;
    if (lines.empty()) {
        return pasted;
    }
    std::vector<std::size_t> fields(columns.begin(), columns.end());
    std::size_t first = 0;
    if (auto heading = headingFields(split(lines.front(), '\t'))) {
        fields = std::move(*heading);
        first = 1;
    }
    for (std::size_t line = first; line < lines.size(); ++line) {
        std::string_view content = lines[line];
        if (!content.empty() && content.back() == '\r') {
            content.remove_suffix(1);
        }
        const std::vector<std::string_view> cells = split(content, '\t');
        CohortRow row = CohortRow();
        std::string refusal;
        for (std::size_t i = 0; i < cells.size() && i < fields.size() && refusal.empty(); ++i) {
            if (fields[i] != fields::Nr && !storeTypedCell(row, fields[i], cells[i], grouping)) {
                refusal = quoted(trimBlanks(cells[i])) + " in " + quoted(fieldDefs().at(fields[i]).name) +
                          " is not a number";
            }
        }
        const std::string id = row.text(fields::ID);
        if (refusal.empty() && trimBlanks(id).empty()) {
            refusal = "no identification";
        } else if (refusal.empty() && !Recalc_Row(row)) {
            refusal = "the quotients cannot be computed";
        }
        if (refusal.empty()) {
            pasted.rows.push_back(std::move(row));
        } else {
            pasted.refused.push_back("row " + std::to_string(line + 1) + ", ID " + quoted(id) + ": " +
                                     refusal);
        }
    }
    return pasted;
}

std::string copiedRowsText(std::span<const CohortRow* const> rows, std::span<const std::size_t> columns,
                           char decimalSeparator) {
    std::string text;
    const auto cells = [&text](std::span<const std::size_t> fields, const auto& cellText) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            text += (i > 0 ? "\t" : "") + cellText(fields[i]);
        }
        text += "\n";
    };
    cells(columns, [](std::size_t field) { return std::string(fieldDefs().at(field).name); });
    for (const CohortRow* row : rows) {
        cells(columns, [row, decimalSeparator](std::size_t field) -> std::string {
            if (fieldDefs().at(field).type == FieldType::Boolean) {
                return row->boolean(field) ? "1" : "0";
            }
            const FieldValue value = row->value(field);
            if (const auto* real = std::get_if<double>(&value)) {
                std::string number = formatShortest(*real);
                std::replace(number.begin(), number.end(), '.', decimalSeparator);
                return number;
            }
            if (const auto* whole = std::get_if<std::int64_t>(&value)) {
                return std::to_string(*whole);
            }
            if (const auto* words = std::get_if<std::string>(&value)) {
                return oneLine(*words);
            }
            return {};
        });
    }
    return text;
}

} // namespace cohort
