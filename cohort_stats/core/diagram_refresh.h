// The diagram of the cohort: the VEXA Sorelgram document built from the table's active rows.
#pragma once

#include "excel_mem_table.h"
#include "vexa_samples.h"

#include <string>
#include <vector>

namespace cohort {

struct CohortDiagram {
    std::string document;                     // the whole SVG text
    std::vector<vexa::Placed_Symbol> symbols; // what the document draws, for painting it directly
    std::vector<std::string> messages; // "Quotient Fehler QAlb :..." for each active row that cannot be drawn
};

// Every active row in table order becomes a symbol of kind "SYMBOLS" and size "SYMBOLSIZE"; a row
// whose quotients are not both above 0 gives an error message instead. Numbers in the messages are
// written with `decimalSeparator`.
CohortDiagram buildCohortDiagram(const ExcelMemTable& table, char decimalSeparator = '.');

} // namespace cohort
