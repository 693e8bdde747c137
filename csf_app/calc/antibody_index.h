// SPDX-License-Identifier: GPL-3.0-or-later
// Antibody index: the antibody-specific quotient divided by the quotient of its
// immunoglobulin class (or by the class limit when the class quotient lies above it), and
// its class normal (n), borderline (b) or raised (p).
#pragma once

#include "csf_app/calc/antibodies.h"
#include "csf_app/calc/record.h"

#include <string_view>

namespace csf {

struct AiClass {
    bool n = false, b = false, p = false;
    bool operator==(const AiClass&) const = default;
};

// n: 0.01 <= v < 1.4; b: 1.4 <= v <= 1.6; p: v > 1.6; below 0.01 none.
AiClass classifyAi(double v);

// The AI box's change: while editing, stores the box value as the index of antibody `key`
// and sets its three class flags.
void aiChange(Record& record, std::string_view key, double boxValue, bool editing);

// Computes the index of antibody ss of class IG ("IgG" or "IgM") into the record, held in
// the AI box's range and classed. When the QSpec or the denominator is 0.0001 or less (no
// QSpec, or a class without quotient or limit) the index and its flags are emptied. Runs
// only in an editing context.
void Recalc_AI(Record& record, std::string_view ss, std::string_view IG);

// Leaving a QSpec box: while editing, stores the box value and computes that index.
void qSpecExit(Record& record, const Antibody& antibody, double boxValue, bool editing);

// Last step of the recalculation chain: all fourteen indices, only while editing.
void recalc_QSpec(Record& record, bool editing);

} // namespace csf
