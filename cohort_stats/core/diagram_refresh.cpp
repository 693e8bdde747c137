#include "diagram_refresh.h"

#include "vexa_samples.h"

#include <algorithm>
#include <limits>

namespace cohort {

namespace {

int clampToInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

CohortDiagram buildCohortDiagram(const ExcelMemTable& table, char decimalSeparator) {
    const auto activeRows = [&table](const auto& take) {
        for (const CohortRow& row : table.rows()) {
            if (row.boolean(fields::active)) {
                take({row.text(fields::ID), row.real(fields::ALB_Q), row.real(fields::VEXA_Q),
                      clampToInt(row.integer(fields::SYMBOLS)), clampToInt(row.integer(fields::SYMBOLSIZE)),
                      true});
            }
        }
    };
    vexa::Sorelgram sorelgram = vexa::Build_Sorelgram(table.rowCount(), activeRows, decimalSeparator);
    return {std::move(sorelgram.document), vexa::Place_Samples(table.rowCount(), activeRows),
            std::move(sorelgram.messages)};
}

} // namespace cohort
