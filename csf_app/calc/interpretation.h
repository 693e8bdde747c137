// The interpretation of a CSF record in complete sentences, built from its report indices by
// the table of rules in interpretation.cpp.
#pragma once

#include "record.h"
#include "report_indices.h"

#include <string>
#include <vector>

namespace csf {

// The sentences in report order: barrier, each class, kappa index, IgG index, antibody
// indices, MRZ reaction, then the caveats that apply.
std::vector<std::string> interpretationSentences(const Record& record, const ReportIndices& indices);

// The sentences joined with single blanks: the INTERPRETATION text.
std::string INTERPRETATION(const Record& record, const ReportIndices& indices);

} // namespace csf
