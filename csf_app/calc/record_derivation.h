// SPDX-License-Identifier: GPL-3.0-or-later
// Everything shown about a record, derived from the record alone: the recalculated values, the
// albumin age limit and its mark, the findings and their interpretation, and the numbers the
// Ig(X) and VEXA diagrams plot. The window, the teaching pages, the report and the batch tool
// all show this one derivation, so they cannot disagree.
#pragma once

#include "csf_app/calc/record.h"
#include "csf_app/calc/report_indices.h"

#include <optional>
#include <string>

namespace csf {

// The quotients (× 10⁻³) and the age the Ig(X) Sorelgram plots; 0 where a value is missing.
struct IgxInputs {
    double albQ = 0, iggQ = 0, igaQ = 0, igmQ = 0;
    double age = 0; // the age at sampling when both dates are present, else the typed age

    bool operator==(const IgxInputs&) const = default;
};

// The two quotients of the VEXA page's patient symbol.
struct VexaInputs {
    double vexaQ = 0, albQ = 0;

    bool operator==(const VexaInputs&) const = default;
};

struct RecordDerivation {
    // The record after the recalculation chain: quotients, limits and antibody indices as
    // the record's concentrations give them. When the chain cannot run, the record as it is.
    Record record;
    std::string calcError; // why the chain stopped; empty when it ran
    std::optional<double> samplingAge;
    std::string ageStatement;       // which age the limits use, in words (csf::ageStatement)
    bool albQAboveAgeLimit = false; // the red mark of the albumin quotient
    ReportIndices indices;
    std::string interpretation;
    IgxInputs igx;
    VexaInputs vexa;
};

RecordDerivation deriveRecord(const Record& record, double kappaCutoff = kDefaultKappaCutoff);

} // namespace csf
