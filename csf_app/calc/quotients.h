// SPDX-License-Identifier: GPL-3.0-or-later
// Quotient formulas (CSF/serum × 1000) with their rounding, and the analytes of the entry
// page with their fields, limit curve and quotient box.
#pragma once

#include "csf_app/calc/number_boxes.h"
#include "csf_app/calc/reference_curves.h"
#include "csf_app/calc/tbl_item_fields.h"

#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

namespace csf {

// A calculation that cannot be carried out; the message is for a person.
class CalcError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A measured value counts as present only above 0.01.
inline bool isPresent(double v) {
    return v > 0.01;
}

// (Round(100·C) div Round(10·S)) / 10: cut to one decimal. Throws CalcError when the serum
// value rounds to zero tenths.
double albuminQuotient(double c, double s);
// Round(10·C/S) / 10, halves to even.
double igQuotient(double c, double s);
// Round(10·(1000·C/S)) / 10, halves to even; both values in mg/l.
double vexaQuotient(double c, double s);

enum class Analyte { Alb, IgG, IgA, IgM, VEXA };

struct AnalyteRule {
    Analyte analyte;
    FieldName c, s, q;            // record fields
    std::optional<FieldName> lim; // limit field, none for albumin and VEXA
    IGX_art art;                  // curve of the limit
    bool chainWritesLimit;        // the recalculation chain derives the limit (IgG, IgM)
    double (*quotient)(double c, double s);
    BoxRange qBox;
};

const AnalyteRule& analyteRule(Analyte analyte);
// The analytes in the order of the recalculation chain.
std::span<const AnalyteRule> analyteRules();

} // namespace csf
