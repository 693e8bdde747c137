// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of a CSF report, laid out as rows and labelled lines, before anything is drawn.
#pragma once

#include "csf_app/report/report_input.h"

#include <string>
#include <vector>

namespace report {

struct Labelled {
    std::string label, value;
};

// One row of the value table: analyte, CSF, serum, quotient, upper limit, intrathecal
// fraction, local amount; "–" where there is no value.
struct ValueRow {
    std::string analyte, csf, serum, quotient, limit, fraction, amount;
};

// One antibody with a specific quotient: name, class, QSpec, index and its class in words.
struct AntibodyRow {
    std::string name, igClass, qspec, index, judgement;
};

struct ReportContent {
    LabHeader lab;
    std::vector<Labelled> patient;
    std::vector<ValueRow> values; // the first row holds the column heads
    std::string otherValues;      // cell count, total protein, lactate
    std::vector<Labelled> findings;
    std::string gradingNote; // how the barrier is graded and the indices compared
    std::string interpretation;
    std::string comment; // the remarks, one line each; empty when there are none
    std::vector<Labelled> classValues;
    std::vector<AntibodyRow> antibodies; // the first row holds the column heads; empty: one page
    std::string antibodyNote;            // a caveat under the antibodies, empty when none applies
    std::string footer;                  // program version and date; the page number is added
    std::string numberNote;              // how numbers are written, for a reader used to another way
};

ReportContent reportContent(const ReportInput& input);

// Two pages when antibody results are present, otherwise one.
inline int pageCount(const ReportContent& content) {
    return content.antibodies.empty() ? 1 : 2;
}

} // namespace report
