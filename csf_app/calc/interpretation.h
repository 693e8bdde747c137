// SPDX-License-Identifier: GPL-3.0-or-later
// The interpretation of a CSF record in complete sentences, built from its report indices by
// the table of rules in interpretation.cpp.
#pragma once

#include "csf_app/calc/record.h"
#include "csf_app/calc/report_indices.h"

#include <string>
#include <string_view>
#include <vector>

namespace csf {

// The sentences in report order: barrier, each class, kappa index, IgG index, antibody
// indices, MRZ reaction, cells and lactate by the norms of the age, total protein without an
// albumin quotient, then the caveats that apply.
std::vector<std::string> interpretationSentences(const Record& record, const ReportIndices& indices);

// The sentences joined with single blanks: the INTERPRETATION text.
std::string INTERPRETATION(const Record& record, const ReportIndices& indices);

// The English name of the antibody at `position` in antibodies(), as the report writes it:
// "Measles", "T. pallidum (IgG)", "TBE virus (IgM)".
std::string_view antibodyReportName(std::size_t position);

// An index with `decimals` decimals, or with more (up to four) when it would otherwise read as
// lying on the wrong side of its cut-off: 0.7045 raised above 0.7 is "0.705", not "0.70".
std::string indexText(double value, int decimals, double cutoff, bool raised);

// The IgG index as written beside its cut-off; empty without one.
std::string iggIndexText(const ReportIndices& indices);

} // namespace csf
