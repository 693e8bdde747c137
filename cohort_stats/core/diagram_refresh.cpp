// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/diagram_refresh.h"

#include <algorithm>
#include <limits>

namespace cohort {

namespace {

int clampToInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

vexa::Sample sampleOf(const CohortRow& row) {
    return {row.text(fields::ID),
            row.real(fields::ALB_Q),
            row.real(fields::VEXA_Q),
            clampToInt(row.integer(fields::SYMBOLS)),
            clampToInt(row.integer(fields::SYMBOLSIZE)),
            row.boolean(fields::active)};
}

} // namespace

CohortDiagram buildCohortDiagram(const ExcelMemTable& table, char decimalSeparator) {
    const auto activeRows = [&table](const auto& take) {
        for (const CohortRow& row : table.rows()) {
            if (row.boolean(fields::active)) {
                take(sampleOf(row));
            }
        }
    };
    vexa::Sorelgram sorelgram = vexa::buildSorelgram(table.rowCount(), activeRows, decimalSeparator);
    return {std::move(sorelgram.document), vexa::placeSamples(table.rowCount(), activeRows),
            std::move(sorelgram.messages)};
}

void DiagramRows::readAll(const ExcelMemTable& table, char decimalSeparator) {
    decimalSeparator_ = decimalSeparator;
    layoutStamp_ = table.layoutStamp();
    rows_.assign(table.rowCount(), Row{});
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        readRow(table, index);
    }
    collectSymbols();
}

void DiagramRows::readRows(const ExcelMemTable& table, std::span<const std::size_t> rows) {
    if (table.rowCount() != rows_.size() || table.layoutStamp() != layoutStamp_) {
        readAll(table, decimalSeparator_);
        return;
    }
    for (const std::size_t index : rows) {
        if (index < rows_.size()) {
            readRow(table, index);
        }
    }
    collectSymbols();
}

void DiagramRows::readRow(const ExcelMemTable& table, std::size_t index) {
    Row& row = rows_[index];
    row.sample = sampleOf(table.row(index));
    const std::optional<vexa::PlacedSymbol> placed = vexa::placeSample(row.sample);
    row.placed = placed.has_value();
    row.symbol = placed.value_or(vexa::PlacedSymbol{});
    row.message.clear();
    if (row.placed || !row.sample.active) {
        return;
    }
    // Only a row that is not drawn can have a message.
    std::vector<std::string> messages =
        vexa::buildSampleSymbols(std::span(&row.sample, 1), decimalSeparator_).messages;
    if (!messages.empty()) {
        row.message = std::move(messages.front());
    }
}

void DiagramRows::collectSymbols() {
    symbols_.clear();
    symbols_.reserve(rows_.size());
    for (const Row& row : rows_) {
        if (row.placed) {
            symbols_.push_back(row.symbol);
        }
    }
}

std::vector<std::string> DiagramRows::messages() const {
    std::vector<std::string> messages;
    for (const Row& row : rows_) {
        if (!row.message.empty()) {
            messages.push_back(row.message);
        }
    }
    return messages;
}

std::string DiagramRows::document() const {
    ++documentsBuilt_;
    const auto samples = [this](const auto& take) {
        for (const Row& row : rows_) {
            take(row.sample);
        }
    };
    return vexa::buildSorelgram(rows_.size(), samples, decimalSeparator_).document;
}

} // namespace cohort
