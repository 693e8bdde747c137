#include "diagram_refresh.h"

#include "vexa_samples.h"

#include <algorithm>
#include <limits>

namespace cohort {

namespace {

int clampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

CohortDiagram buildCohortDiagram(const ExcelMemTable& table, char decimalSeparator) {
    std::vector<vexa::Sample> samples;
    samples.reserve(table.rowCount());
    for (const CohortRow& row : table.rows()) {
        if (!row.boolean("active")) {
            continue;
        }
        samples.push_back({row.text("ID"), row.real("ALB (Q)"), row.real("VEXA (Q)"),
                           clampToInt(row.integer("SYMBOLS")), clampToInt(row.integer("SYMBOLSIZE")), true});
    }
    vexa::Sorelgram sorelgram = vexa::Build_Sorelgram(samples, decimalSeparator);
    return {std::move(sorelgram.document), std::move(sorelgram.messages)};
}

}  // namespace cohort
