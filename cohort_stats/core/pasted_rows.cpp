// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/pasted_rows.h"

#include "cohort_stats/core/field_schema.h"
#include "cohort_stats/core/group_names.h"
#include "cohort_stats/core/heading_search.h"
#include "cohort_stats/core/row_recalc.h"
#include "cohort_stats/core/text_rules.h"
#include "utf8/utf8.h"

#include <algorithm>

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

// The field a heading names: a field name, or a heading of the import's alias table.
std::optional<std::size_t> headingField(std::string_view heading) {
    if (const auto field = findField(heading)) {
        return field;
    }
    return aliasField(heading);
}

constexpr std::size_t kSkipped = kFieldCount; // a column without a heading

// The fields named by the cells of the first line, or nothing when a cell names none or none is filled.
std::optional<std::vector<std::size_t>> headingFields(const std::vector<std::string_view>& cells) {
    std::vector<std::size_t> fields;
    bool named = false;
    for (const std::string_view cell : cells) {
        const std::string_view heading = trimBlanks(cell);
        if (heading.empty()) {
            fields.push_back(kSkipped);
            continue;
        }
        const auto field = headingField(heading);
        if (!field) {
            return std::nullopt;
        }
        fields.push_back(*field);
        named = true;
    }
    if (!named) {
        return std::nullopt;
    }
    return fields;
}

// A cell's text in a message: quoted, at most 40 characters, control characters written as \xHH, so
// that no pasted text can make the message long or unreadable.
std::string shownText(std::string_view text) {
    constexpr std::size_t kShown = 40;
    const std::string_view shown = utf8::prefix(text, kShown);
    std::string out = "\"";
    for (const char c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            constexpr char kHex[] = "0123456789ABCDEF";
            out += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0xF];
        } else {
            out.push_back(c);
        }
    }
    return out + (shown.size() < text.size() ? "\u2026\"" : "\"");
}

// Why `text` cannot be stored in `field`, as a sentence part: "\"n.d.\" in \"ALB (CSF)\" is not a number".
std::string cellRefusal(std::size_t field, std::string_view text, typed::DigitGrouping grouping) {
    const FieldDef& def = fieldDefs().at(field);
    const std::string_view value = trimBlanks(text);
    const std::string where = shownText(value) + " in " + shownText(def.name);
    switch (def.type) {
    case FieldType::Real: {
        // typedNumberRefusal begins with the text in quotes; the field goes after it.
        const std::string why = typedNumberRefusal(value, grouping);
        const std::size_t quotedText = value.size() + 2;
        return where + (why.size() > quotedText ? why.substr(quotedText) : " is not a number");
    }
    case FieldType::Integer:
    case FieldType::SmallInt:
        return where + " is not a whole number";
    case FieldType::Boolean:
        return where + " is not a truth value (1 or 0, true or false)";
    case FieldType::Text:
    case FieldType::AutoInc:
        break;
    }
    return where + " cannot be stored";
}

// Why the quotients of a row cannot be computed, as the import report says it.
std::string quotientRefusal(const CohortRow& row) {
    if (!(row.real(fields::ALB_Q) > 0.01)) {
        return "no albumin quotient (values missing or 0)";
    }
    return "no VEXA quotient (values missing or 0)";
}

// A row read from one line of cells: empty when taken, else why not.
std::string readRow(const std::vector<std::string_view>& cells, const std::vector<std::size_t>& columns,
                    typed::DigitGrouping grouping, CohortRow& row) {
    row.setBoolean(fields::active, true);
    for (std::size_t i = 0; i < cells.size() && i < columns.size(); ++i) {
        if (columns[i] != fields::Nr && columns[i] != kSkipped &&
            !storeTypedCell(row, columns[i], cells[i], grouping)) {
            return cellRefusal(columns[i], cells[i], grouping);
        }
    }
    const std::string id = row.text(fields::ID);
    if (trimBlanks(id).empty()) {
        return "no identification";
    }
    if (!hasVisibleCharacter(id)) {
        return "the identification shows no character";
    }
    if (!Recalc_Row(row)) {
        return quotientRefusal(row);
    }
    return {};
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
        if (value.empty()) {
            return true;
        }
        if (const auto flag = readTruthValue(value)) {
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
                          typed::DigitGrouping grouping, const ImportControl& control) {
    PastedRows pasted;
    std::vector<std::size_t> cellFields(columns.begin(), columns.end());
    bool first = true;
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        if (control.stop != nullptr && control.stop->load(std::memory_order_relaxed)) {
            throw ImportStopped();
        }
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view content = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (control.progress && lineNumber % kRowsPerProgress == 0) {
            control.progress(ImportProgress{lineNumber, std::min<std::uint64_t>(start, text.size())});
        }
        if (!content.empty() && content.back() == '\r') {
            content.remove_suffix(1);
        }
        if (trimBlanks(content).empty()) {
            continue;
        }
        const std::vector<std::string_view> cells = split(content, '\t');
        if (first) {
            first = false;
            if (auto heading = headingFields(cells)) {
                cellFields = std::move(*heading);
                continue;
            }
        }
        CohortRow row;
        const std::string refusal = readRow(cells, cellFields, grouping, row);
        if (refusal.empty()) {
            pasted.rows.push_back(std::move(row));
            continue;
        }
        if (++pasted.refusedCount <= kRefusedRowsNamed) {
            pasted.refused.push_back("row " + std::to_string(lineNumber) + ", ID " +
                                     shownText(row.text(fields::ID)) + ": " + refusal);
        }
    }
    if (control.progress) {
        control.progress(ImportProgress{lineNumber, text.size()});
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
