// SPDX-License-Identifier: GPL-3.0-or-later
// The diagram of the cohort: the VEXA Sorelgram document built from the table's active rows.
#pragma once

#include "cohort_stats/core/excel_mem_table.h"
#include "vexa_diagram/vexa_samples.h"

#include <span>
#include <string>
#include <vector>

namespace cohort {

struct CohortDiagram {
    std::string document;                    // the whole SVG text
    std::vector<vexa::PlacedSymbol> symbols; // what the document draws, for painting it directly
    std::vector<std::string> messages; // "Quotient Fehler QAlb :..." for each active row that cannot be drawn
};

// Every active row in table order becomes a symbol of kind "SYMBOLS" and size "SYMBOLSIZE"; a row
// whose quotients are not both above 0 gives an error message instead. Numbers in the messages are
// written with `decimalSeparator`.
CohortDiagram buildCohortDiagram(const ExcelMemTable& table, char decimalSeparator = '.');

// The same diagram kept row by row, so that a change of a few rows re-reads only those rows. The SVG
// document is built only when asked for, from the rows as they were last read.
class DiagramRows {
public:
    // Reads every row of `table`.
    void readAll(const ExcelMemTable& table, char decimalSeparator = '.');
    // Reads the rows `rows` of `table` again; every row when rows have been added to or removed from
    // the table since, as they move the rows after them.
    void readRows(const ExcelMemTable& table, std::span<const std::size_t> rows);

    // The symbols of the rows last read, in table order, as buildCohortDiagram places them.
    const std::vector<vexa::PlacedSymbol>& symbols() const { return symbols_; }
    // The error messages of the rows last read, in table order.
    std::vector<std::string> messages() const;
    // The whole SVG document of the rows last read.
    std::string document() const;
    // How many documents were built: a change of rows builds none.
    std::size_t documentsBuilt() const { return documentsBuilt_; }

private:
    struct Row {
        vexa::Sample sample;
        bool placed = false; // whether the row draws a symbol
        vexa::PlacedSymbol symbol;
        std::string message; // empty when the row can be drawn or is inactive
    };

    void readRow(const ExcelMemTable& table, std::size_t index);
    void collectSymbols();

    std::vector<Row> rows_;
    std::vector<vexa::PlacedSymbol> symbols_;
    char decimalSeparator_ = '.';
    std::uint64_t layoutStamp_ = 0; // the table's layout when every row was last read
    mutable std::size_t documentsBuilt_ = 0;
};

} // namespace cohort
